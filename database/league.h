// The in-memory league as the codecs fill it from a league record's head.
#pragma once

#include <cstdint>

constexpr int LEAGUE_NAME_SIZE = 36;

class League {
public:
    // Name language text 0, kind 1.
    League();
    virtual ~League();

    char name[LEAGUE_NAME_SIZE];
    int32_t kind;
};
