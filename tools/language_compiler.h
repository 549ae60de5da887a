// Compiles a UTF-8 text source into language-file bytes ("twedit.ldf").
//
// Source format, one text per line:
//     123 = Text of number 123
// Blank lines and lines whose first non-blank character is '#' are skipped. Blanks around the number
// and right after '=' are skipped; the rest of the line (without a final CR) is the text. Escapes in a
// text: \n line break, \t tab, \\ backslash, \s a space (for a text that begins with one). Numbers may
// come in any order but only once; numbers left out become empty texts, and the count is the highest
// number plus 1. Every character must exist in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Language-file bytes of texts already in Windows-1252: count, then each text and a NUL.
std::vector<uint8_t> BuildLanguageBytes(const std::vector<std::string>& texts);

// Parses a source into its texts (Windows-1252, by number); 1/0 with "line N: ..." in *error.
int ParseLanguageSource(const std::string& source, std::vector<std::string>* texts, std::string* error);
// Source text to language-file bytes; 1/0.
int CompileLanguageSource(const std::string& source, std::vector<uint8_t>* out, std::string* error);
// Source file to language file (program names); 1/0.
int CompileLanguageFile(const char* sourceName, const char* outName, std::string* error);
