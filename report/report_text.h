#pragma once
// Text for scripts and people: JSON strings and CSV fields (RFC 4180), the disc's windows-1251
// texts in UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

namespace report {

std::string jsonString(std::string_view utf8);
std::string csvField(std::string_view utf8);
// For a terminal: control characters (C0, DEL, and C1 as UTF-8 writes them) shown escaped, as
// \n, \t, \e or \xHH, so that no text of a disc or a file's name can move the cursor, retitle
// the terminal or forge a line. Everything else as it is.
std::string terminalText(std::string_view utf8);
// Writes `text` to `out`: exact, unless `out` is a terminal, where every line has its control and
// direction characters escaped as terminalText does (its CR LF or LF line ends kept), as ls shows
// names. CSV and JSON piped or redirected stay exact.
void writeOut(std::string_view text, std::FILE* out);
// The same for lines each ended by '\n', which stay.
std::string terminalLines(std::string_view utf8);

}  // namespace report
