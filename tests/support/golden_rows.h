// Text dumps of a few screen rows, for golden files that look at one part of the screen.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace testsupport {

// Rows `first`..`last`, each as three lines: the 80 glyphs (UTF-8, NUL as U+2400), the
// foreground and the background colour digits (hex); then the cursor.
std::string golden_rows(const platform::TextScreen& screen, int first, int last);

}  // namespace testsupport
