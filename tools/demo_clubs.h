// A data set of five clubs with their players for the league editor's scripted runs.
#pragma once

#include <string>

// Writes "verein.twk" and "spieler.twk" into the home's data set "editor\<dataSet>\" (made when
// missing): five clubs, four of nation 12 (one without players) and two of them with the demo home's
// big club pictures, and their players; 1, or 0 with the reason in *error.
int WriteDemoClubDataSet(const char* home, const char* dataSet, std::string* error);
