// The in-memory club as the codecs fill it from a club record's head.
#pragma once

#include <cstdint>

constexpr int CLUB_NAME_SIZE = 44;
constexpr int CLUB_PICTURE_SIZE = 128;

class Club {
public:
    // Rating 0, name language text 0, no pictures.
    Club();
    virtual ~Club();

    uint32_t rating;
    char name[CLUB_NAME_SIZE];
    char bigPicture[CLUB_PICTURE_SIZE];
    char smallPicture[CLUB_PICTURE_SIZE];
};
