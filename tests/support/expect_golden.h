// Golden files and scratch directories for the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Compares `actual` with tests/golden/<name>. With UPDATE_GOLDEN=1 in the environment the
// golden file is written instead. On a mismatch the actual text is written beside the
// golden file as <name>.actual.txt and the first differing lines are shown.
::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual);

// A fresh empty directory under the system's temporary directory, removed at exit of
// the scope that owns it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);
// The bundled sample data, as make run uses it.
std::filesystem::path sample_dir();

}  // namespace testsupport
