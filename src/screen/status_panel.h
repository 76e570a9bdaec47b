// The receiver status panel: row 7 of the screen, decoded from the 25-character status
// text that the suite keeps in TEMP.DAT.
#pragma once

#include <string>

#include "frame/zedoraze.h"
#include "platform/text_screen.h"

namespace zedoraze {

// Fills the fields whose codes have a row in the code tables; a field whose code has no
// row keeps what it held.
void decode_status(const std::string& StatusText, StatusFields& fields);
// Prints the fields on row 7 in yellow on brown; leaves the colour at white on blue.
void show_status(platform::TextScreen& screen, const StatusFields& fields);

}  // namespace zedoraze
