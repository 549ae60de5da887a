// The program's file layer: base path, the two disk packs, the extension map and the embedded pack.
#pragma once

class LoadClass;

// The embedded pack the program carries in its own image.
constexpr char EMBEDDED_PACK_NAME[] = "SpriteResource";

// Creates the file layer over a home directory given with its trailing separator; the caller owns it.
// Names are then looked for on disk, in "resource\gfx.pak", in "resource\gfx3d.pak" (both relative to
// the current directory, skipped when missing) and last in the embedded pack.
LoadClass* SetupResources(const char* homeDirectory);
