// A small data set of our own for scripted runs: seven players, four of them in one club.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes "spieler.twk" and "verein.twk" into the folder (a data set of "Editor\"); 1, or 0 with the
// reason in *error.
int WriteDemoTables(const char* folder, std::string* error);
// The bytes of the two tables.
void BuildDemoTables(std::vector<uint8_t>* players, std::vector<uint8_t>* clubs);
