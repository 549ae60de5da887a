// One club of the editors' club lists: four words its owner fills, then the club decoded from its head.
#pragma once

#include "database/club.h"

#include <cstdint>

struct ClubEntry {
    int32_t clubId;  // the record id; -1 for the no-club entry
    uint32_t listNumber;
    int32_t nationCode;  // -1 for the no-club entry
    uint32_t averageStrength;
    Club club;
};
