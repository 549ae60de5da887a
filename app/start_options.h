// The command-line options: "GDI" for a window instead of the full screen, "SOFTMOUSE" for the
// toolkit's own cursor.
#pragma once

#include <cstdint>

struct StartOptions {
    int32_t fullScreen = 1;
    int32_t softMouse = 0;
};

// Scans the command-line text after the program name (Windows-1252) word by word. Bytes count as
// signed: the scan ends at the first byte below the space (the end, a control character, any byte of
// 0x80 and above) and at an empty word. Spaces before a word are skipped; a double quote opens a
// stretch up to the next one in which spaces belong to the word, the quotes too. Each word is cut to
// 31 characters and upper-cased before it is compared; other words are ignored.
void ScanOptions(const char* commandLine, StartOptions* options);
