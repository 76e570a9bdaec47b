// The row-9 entry field for one end of the path: a latitude, then a longitude.
#pragma once

#include <string>

#include "platform/console.h"

namespace zedoraze {

// Lets the user type a new latitude and longitude into the template on row 9. The
// caller's texts are written only when the whole field ends, both together.
void enter_position(platform::Console& console, std::string& latitude, std::string& longitude,
                    const std::string& label);

}  // namespace zedoraze
