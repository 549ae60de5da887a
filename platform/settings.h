// The registry values the program reads, kept on Linux in a plain-text settings file.
//
// The file is found at $TWEDIT_REGISTRY when that is set, else at $XDG_CONFIG_HOME/twedit/registry.ini,
// else at $HOME/.config/twedit/registry.ini. It is UTF-8 text in the form of an INI file:
//     [HKEY_LOCAL_MACHINE\SOFTWARE\VENDOR\Menu\Data]
//     Path=/home/me/twedit-home
// A section names the hive and the key joined by '\'; hive, key and value names are compared without
// regard to ASCII case. Blanks around names and values are dropped, a value in double quotes loses
// them, lines starting with ';' or '#' are comments, CR LF and LF both end a line. The first matching
// value counts. Nothing is ever written back.
#pragma once

#include <string>

namespace platform {

// Where the settings file is looked for (the variables above, read now).
std::string RegistryFilePath();
// Reads one value as program text (Windows-1252); 1 when the file, the key and the value exist, else 0
// and *out is left alone.
int ReadRegistryString(const char* hive, const char* key, const char* value, std::string* out);
// The same over the text of a settings file given in memory.
int FindRegistryString(const std::string& text, const char* hive, const char* key, const char* value,
                       std::string* out);

}  // namespace platform
