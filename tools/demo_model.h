// The demo home's 3D models, drawn in code: a low-poly skinned player with a trot and a standing
// animation, the podium it stands on, and the shadow textures.
#pragma once

#include "tools/model_writer.h"
#include "tools/texture_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// The files, under "engine\objects\" (models, weights) and "engine\textures\" (the podium's texture).
constexpr char DEMO_PLAYER_MODEL[] = "spieler.cof";
constexpr char DEMO_PLAYER_WEIGHTS[] = "spieler.mae";
constexpr char DEMO_PODIUM_MODEL[] = "spielerpodest.cof";
constexpr char DEMO_TROT_ANIMATION[] = "traben.cof";
constexpr char DEMO_STAND_ANIMATION[] = "stehen.cof";
constexpr char DEMO_PODIUM_TEXTURE[] = "podest_t0";

// The player: about 1.8 tall, feet at y 0, facing +z (its right hand at +x). Mesh 0 "spieler" holds
// every vertex and is skinned to the bones that follow it in the mesh list, each the mesh of its
// node: "hips" (the stride node), "chest", "neck", "head", "upperarm_r", "forearm_r", "hand_r",
// "upperarm_l", "forearm_l", "hand_l", "thigh_r", "shin_r", "ankle_r", "thigh_l", "shin_l", "ankle_l".
// Its textures are the nine kit texture names, material i drawing kit part i + 1. Texture
// coordinates run top to bottom in v; u goes once round a part, the front (+z) at u 0.5, except on the
// shirt, whose front and back each span u 0 to 1 seen from their own side.
CofFile MakeDemoPlayer();
MaeFile MakeDemoPlayerWeights();
// The player's animation 1, a trot loop of 20 frames, and animation 2, a standing pose of 40 frames.
CofFile MakeDemoTrot();
CofFile MakeDemoStanding();
// An octagonal podium, its top at 1.04, with one texture and one lamp.
CofFile MakeDemoPodium();
TexFile MakeDemoPodiumTexture();

// Writes the models and the podium's texture into the home's engine folders (made when missing).
int WriteDemoModels(const char* home, std::string* error);

// The shadow textures, sides 8, 16, 32, 64 and 128, under "engine\textures\particles\": black, so that
// their masks (the same pictures) leave every texel transparent until the engine fills them.
constexpr int DEMO_SHADOW_TEXTURES = 5;
int DemoShadowSide(int k);
std::vector<uint8_t> MakeDemoShadowTexture(int k);
int WriteDemoShadowTextures(const char* home, std::string* error);
