// Demo clubs: the club pictures of the demo home, and a data set of five clubs with their players for
// the league editor's scripted runs.
#pragma once

#include <string>

// The big club pictures the demo home holds in "pics\teams\big\".
extern const char* const DEMO_CLUB_PICTURES[];
extern const int DEMO_CLUB_PICTURE_COUNT;
// Writes the club pictures into the home's "pics\teams\big\"; 1, or 0 with the reason in *error.
int WriteDemoClubPictures(const char* home, std::string* error);
// Writes "verein.twk" and "spieler.twk" into the home's data set "editor\<dataSet>\" (made when
// missing): five clubs, four of nation 12, and their players; 1, or 0 with the reason in *error.
int WriteDemoClubDataSet(const char* home, const char* dataSet, std::string* error);
