// A small data set for the demo home and the scripted runs: six players in three clubs, the middle club
// in both of two leagues, with pictures for some of them.
#pragma once

#include <string>

// Ids: players 101..106 (two to a club), clubs 11 "Adler" (players 101, 102), 12 "Baeren" (103, 104)
// and 13 "Cobra" (105, 106), leagues 21 "Nordliga" (clubs 11, 12) and 22 "Suedliga" (12, 13).
// Pictures: players 101 and 103, the big and small picture of club 11, the big picture of club 12;
// the others have the no-picture names.
constexpr int DEMO_DATA_PLAYERS = 6;

// Writes the tables into "Editor\<name>\" of the home and the pictures into its picture folders (which
// must exist); 1, or 0 with the reason in *error.
int WriteDemoDataSet(const char* home, const char* name, std::string* error);
