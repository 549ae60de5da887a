// A kit as the composition takes it: shirt number, sponsor picture, and a design and subdesign per part.
#pragma once

#include <cstdint>

// The parts a kit is chosen for, in the order of the counting arrays and of the request.
enum KitDesignPart : int {
    KIT_DESIGN_SHIRT = 0,
    KIT_DESIGN_SHOE = 1,
    KIT_DESIGN_SHORTS = 2,
    KIT_DESIGN_SKIN = 3,
    KIT_DESIGN_SOCKS = 4,
    KIT_DESIGN_PARTS = 5,
};

// The configuration file of a part, in "engine\textures\configfiles\".
inline const char* KitConfigFileName(int part)
{
    static const char* const names[KIT_DESIGN_PARTS] = {"shirtdata.cfg", "shoedata.cfg", "shortsdata.cfg",
                                                         "skindata.cfg", "socksdata.cfg"};
    return names[part];
}

// Designs and subdesigns count from 1.
struct KitChoice {
    int32_t design;
    int32_t subdesign;
};

struct KitRequest {
    int32_t shirtNumber;
    int32_t sponsor;  // 0 none, else the sponsor picture's number
    int32_t sponsorVariant;
    KitChoice parts[KIT_DESIGN_PARTS];
};
static_assert(sizeof(KitRequest) == 13 * 4, "thirteen words");
