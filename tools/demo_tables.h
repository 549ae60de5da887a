// A small data set of our own for scripted runs: seven players, four of them in one club.
#pragma once

#include <string>

// Writes "spieler.twk" and "verein.twk" into the folder (a data set of "Editor\"); 1, or 0 with the
// reason in *error.
int WriteDemoTables(const char* folder, std::string* error);
