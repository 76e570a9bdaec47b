// Curses key codes as PC keys. Kept apart from the console so that the table can be
// checked without a terminal.
#include <curses.h>

#include "platform/terminal_render.h"

namespace platform {

std::optional<Key> key_from_function_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10))
    return extended_key(static_cast<char>(scan::kF1 + (code - KEY_F(1))));
  switch (code) {
    case KEY_UP:
      return extended_key(scan::kUp);
    case KEY_DOWN:
      return extended_key(scan::kDown);
    case KEY_LEFT:
      return extended_key(scan::kLeft);
    case KEY_RIGHT:
      return extended_key(scan::kRight);
    // Some terminals send the editing-pad names, or the keypad's corners, for these.
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return extended_key(scan::kHome);
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return extended_key(scan::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return extended_key(scan::kPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return extended_key(scan::kPgDn);
    case KEY_IC:
      return extended_key(scan::kIns);
    case KEY_DC:
      return extended_key(scan::kDel);
    case KEY_ENTER:
      return Key(1, kEnter);
    case KEY_BACKSPACE:
      return Key(1, kBackspace);
    default:
      return std::nullopt;
  }
}

}  // namespace platform
