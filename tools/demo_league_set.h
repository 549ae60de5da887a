// A small data set of our own for the scripted runs: leagues, clubs and players of two nations.
#pragma once

#include <string>

// Nation 54 (the first in the sorted nation list of the demo texts): "First Division" (id 1, level 1)
// and "Second Division" (id 2, level 2) of 12 clubs each; nation 2: "Premier League" (id 3) of 10
// clubs. Clubs are numbered 1.. in league order, each with 3 players of its own numbered 1.. in club
// order.
constexpr int DEMO_LEAGUE_SET_NATION = 54;

// Writes "Liga.twk", "verein.twk" and "spieler.twk" into folder (made when missing); 1, or 0 with the
// reason in *error.
int WriteDemoLeagueSet(const char* folder, std::string* error);
