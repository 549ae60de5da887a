// Conversion between the program's Windows-1252 texts and UTF-8 on disk and on screen.
#pragma once

#include <string>

namespace platform {

std::string Cp1252ToUtf8(const std::string& text);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(const std::string& text);
// Decodes one UTF-8 character at *pos and advances; returns the code point, or 0xFFFD for a bad sequence.
unsigned DecodeUtf8(const std::string& text, size_t* pos);
// The Windows-1252 code for a code point, or -1 when it has none.
int CodePointToCp1252(unsigned codePoint);

}  // namespace platform
