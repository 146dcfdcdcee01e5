#pragma once
// Text for scripts and people: JSON strings and CSV fields (RFC 4180), the disc's windows-1251
// texts in UTF-8.
#include <string>
#include <string_view>

namespace report {

std::string jsonString(std::string_view utf8);
std::string csvField(std::string_view utf8);

}  // namespace report
