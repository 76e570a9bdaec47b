#include "support/expect_golden.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual) {
  const std::filesystem::path golden = std::filesystem::path(ZEDORAZE_GOLDEN_DIR) / name;
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    write_file(golden, actual);
    return ::testing::AssertionSuccess() << "updated " << golden;
  }
  if (!std::filesystem::exists(golden))
    return ::testing::AssertionFailure()
           << golden << " is missing; run the test with UPDATE_GOLDEN=1 to create it";
  const std::string expected = read_file(golden);
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::filesystem::path out = golden.string() + ".actual.txt";
  write_file(out, actual);
  auto a = lines(actual);
  auto e = lines(expected);
  auto result = ::testing::AssertionFailure();
  result << name << " differs from the golden file (actual written to " << out << "):\n";
  int shown = 0;
  for (std::size_t i = 0; i < std::max(a.size(), e.size()) && shown < 6; ++i) {
    const std::string al = i < a.size() ? a[i] : "<none>";
    const std::string el = i < e.size() ? e[i] : "<none>";
    if (al != el) {
      result << "  line " << i + 1 << "\n    expected: " << el << "\n    actual:   " << al << "\n";
      ++shown;
    }
  }
  return result;
}

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zedoraze-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path sample_dir() {
  return std::filesystem::path(ZEDORAZE_SOURCE_DIR) / "sample";
}

}  // namespace testsupport
