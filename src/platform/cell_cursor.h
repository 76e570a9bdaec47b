// The print position of a character grid that does not scroll, shared by the text
// screen and the graphics screen's text layer.
#pragma once

namespace platform {

// Moves the position (from 1) past the cell just written: on along the row, then to the
// start of the next one. Returns false when the bottom right cell was written, so the
// rest of the text has nowhere to go.
inline bool advance_cell(int& row, int& col, int rows, int cols) {
  if (col < cols) {
    ++col;
    return true;
  }
  if (row < rows) {
    col = 1;
    ++row;
    return true;
  }
  return false;
}

}  // namespace platform
