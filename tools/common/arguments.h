// Reading the tools' command-line values: a refusal is one line for the user and exit
// status 2, and nothing has been written when it comes.
#pragma once

#include <string>

namespace tools {

[[noreturn]] void refuse(const std::string& message);

// A sunspot number typed after `option`: any finite real, the whole text a number.
float parse_sunspot_number(const std::string& option, const std::string& text);

}  // namespace tools
