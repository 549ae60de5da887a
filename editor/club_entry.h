// One club of the club lists of the league and scenario editors: the club's ids, nation and average
// strength beside its decoded head.
#pragma once

#include "database/club.h"

#include <cstdint>

struct ClubEntry {
    uint32_t clubId;           // the record's id
    uint32_t listNumber;       // the record index while a list is built, then the place in the list
    uint32_t nationCode;       // the head's nation code
    uint32_t averageStrength;  // the head's average strength; 0 for a club without players
    Club club;                 // decoded from the head
};
