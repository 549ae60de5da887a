// The demo home's kits, drawn in code: the five kit configuration files with their designs and
// subdesigns, the kit textures they name, the shirt numbers and the sponsor picture.
#pragma once

#include "engine3d/kit_request.h"
#include "tools/texture_writer.h"

#include <string>

// The designs of each part (KitDesignPart) and the subdesigns of each design. Shirt designs: 1 stripes,
// 2 hoops (two subdesigns each or more), 3 plain, 4 pure green (its only subdesign).
constexpr int DEMO_KIT_MAX_DESIGNS = 4;
extern const int DEMO_KIT_SUBDESIGNS[KIT_DESIGN_PARTS][DEMO_KIT_MAX_DESIGNS];  // 0 past the last design
int DemoKitDesigns(int part);
constexpr int DEMO_KIT_GREEN_DESIGN = 4;
// The pure green shirt: full green, blue 1, so that the engine does not take it for its transparent key.
constexpr uint32_t DEMO_KIT_GREEN = 0x00FF01;

// The main and the trim colour (0x00RRGGBB) of a design's first subdesign.
uint32_t DemoKitColour(int part, int design, int trim);

// The configuration file's text, lines ending in CR LF.
std::string MakeDemoKitConfig(int part);
// The texture name (without ".tex") of name k of a subdesign line of a design.
std::string DemoKitTextureName(int part, int design, int subdesign, int k);
// The texture itself.
TexFile MakeDemoKitTexture(int part, int design, int subdesign, int k);

// Number pictures over key green, the size of a shirt back: one digit below 10 (units 1 to 9), the tens
// digit left of the middle (1 to 9) or the units digit right of it (0 to 9).
constexpr int DEMO_SHIRT_SIDE = 64;
TexFile MakeDemoNumberTexture(int digit, int place);  // place 0 alone, 1 tens, 2 units
// The sponsor picture 1, variant 1: a gold band over key green, the size of a shirt front.
TexFile MakeDemoSponsorTexture();

// Writes the configuration files under "engine\textures\configfiles\" and the textures under
// "engine\textures\soccertextures\", "soccernumbers\" and "soccerwerbung\".
int WriteDemoKits(const char* home, std::string* error);
