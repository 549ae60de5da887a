// Where the program lives and the game's home directory it works in.
#pragma once

#include <string>

// The folder of the running executable, with a trailing separator.
std::string ProgramDirectory();
// The path with a '\' appended when it is longer than two characters and ends in no separator.
std::string WithTrailingSeparator(const std::string& path);
// The "Path" value of HKEY_LOCAL_MACHINE "SOFTWARE\VENDOR\Menu\Data" from the settings file; 1 when
// the file, the key and the value are there.
int ReadHomeFromRegistry(std::string* home);
// The registry's home directory, else the program directory; with its trailing separator.
std::string HomeDirectory(const std::string& programDirectory);
