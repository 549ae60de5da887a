// One club of the editors' club lists: the club's ids, nation and average strength beside its decoded
// head.
#pragma once

#include "database/club.h"

#include <cstdint>

struct ClubEntry {
    int32_t clubId;            // the record's id; -1 for the no-club entry
    uint32_t listNumber;       // the record index while a list is built, then the place in the list
    int32_t nationCode;        // the head's nation code; -1 for the no-club entry
    uint32_t averageStrength;  // the head's average strength; 0 for a club without players
    Club club;                 // decoded from the head
};
