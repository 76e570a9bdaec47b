#include "support/golden_rows.h"

#include "platform/cp437.h"

namespace testsupport {

std::string golden_rows(const platform::TextScreen& screen, int first, int last) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int row = first; row <= last; ++row) {
    std::string glyphs, fg, bg;
    for (int col = 1; col <= platform::kTextCols; ++col) {
      const platform::Cell& c = screen.at(row, col);
      glyphs +=
          c.ch == 0 ? platform::utf8(U'\u2400') : platform::utf8(platform::cp437_to_unicode(c.ch));
      fg += hex[c.fg & 15];
      bg += hex[c.bg & 15];
    }
    const std::string label = (row < 10 ? "0" : "") + std::to_string(row);
    out += "row " + label + " |" + glyphs + "|\n";
    out += "fg     |" + fg + "|\n";
    out += "bg     |" + bg + "|\n";
  }
  out += "cursor " + std::to_string(screen.cursor_row()) + " " +
         std::to_string(screen.cursor_col()) + (screen.cursor_visible() ? " visible" : " hidden") +
         "\n";
  return out;
}

}  // namespace testsupport
