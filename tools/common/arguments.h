// Reading the tools' command-line values: a refusal is one line for the user and exit
// status 2, and nothing has been written when it comes.
#pragma once

#include <optional>
#include <string>

namespace tools {

[[noreturn]] void refuse(const std::string& message);

// "--name=value": cuts the value off `option` and returns it; nothing for other words.
std::optional<std::string> split_attached_value(std::string& option);

// A sunspot number typed after `option`: any finite real, the whole text a number.
float parse_sunspot_number(const std::string& option, const std::string& text);

}  // namespace tools
