// The 3D engine's texture: size levels of 32-bit texels read from BMP and ".tex" files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LoadClass;
struct RenderSettings;

constexpr int TEXTURE_LEVELS = 12;
constexpr int TEXTURE_SETS = 3;
constexpr int TEXTURE_NAME_SIZE = 256;
constexpr int TEXTURE_MAX_SIZE = 256;
// A .tex file holds at most twelve levels, so its sides are at most 2048.
constexpr int TEX_MAX_SIDE = 1 << (TEXTURE_LEVELS - 1);

constexpr int TEXTURE_ERROR_OPEN = 2306;  // a BMP or .tex file cannot be opened
constexpr int TEXTURE_ERROR_BMP = 2307;   // not a BMP of 8 or 24 bits the engine can use
constexpr int TEXTURE_ERROR_TEX = 2308;   // a .tex level of no pixels, or not 8 or 24 bits

// Key green: transparent texels hold exactly this value.
constexpr uint32_t TEXTURE_KEY = 0x0000FF00;

struct TextureLevel {
    int32_t width = 0, height = 0;
    int32_t log2Width = 0;
    uint32_t* pixels = nullptr;  // owned; width x height of 0xAARRGGBB, row 0 at the top
};

// A .tex file in memory while loading.
struct TexSource {
    int32_t bitsPerPixel = 0;  // 8 or 24
    int32_t lastLevel = -1;
    std::vector<uint8_t> palette;  // 768 bytes of red, green, blue (8 bits)
    int32_t width[TEXTURE_LEVELS] = {};
    int32_t height[TEXTURE_LEVELS] = {};
    std::vector<uint8_t> data[TEXTURE_LEVELS];  // rows bottom first

    void Clear();
};

class Texture3D {
public:
    // Loads the texture and stores 0 or an error code through error. secondName is the alpha mask
    // (alpha) and the first overlay (overlay); thirdName the second overlay, null or empty for none.
    Texture3D(LoadClass* files, int* error, const char* name, const char* secondName, const char* thirdName,
              int number, int colourKey, int alpha, int overlay, int tryTex, int reserved, int memoryTexture,
              RenderSettings* settings);
    // An empty texture, for the decoders.
    Texture3D();
    ~Texture3D();
    Texture3D(const Texture3D&) = delete;
    Texture3D& operator=(const Texture3D&) = delete;

    void FreeLevels();
    // width x height texels into level 0; 0 when the texture keeps no pixels in memory.
    int CopyPixels(const uint32_t* buffer);
    // Bytes of texel memory, also kept in memorySize.
    int MeasureSize();

    // The readers over bytes in memory. DecodeBmp fills levels[set][level]: 0, TEXTURE_ERROR_BMP, or
    // TEXTURE_TOO_LARGE (nothing allocated) for a picture beyond the size limit.
    static constexpr int TEXTURE_TOO_LARGE = -1;
    int DecodeBmp(const uint8_t* data, size_t size, int set, int level);
    // Checks every size against the bytes there before anything is kept; 0 or TEXTURE_ERROR_TEX.
    static int DecodeTex(const uint8_t* data, size_t size, TexSource* source);
    // Source level s of record A (sets 0, 1) or B (set 2) into levels[set][d]; 0 or TEXTURE_ERROR_TEX.
    int ConvertTexLevel(int set, int d, int s);

    char name[TEXTURE_NAME_SIZE] = {};
    TextureLevel levels[TEXTURE_SETS][TEXTURE_LEVELS];
    TexSource sourceA, sourceB;
    int32_t alpha = 0;
    int32_t colourKey = 0;
    int32_t mipmapped = 0;
    int32_t hasKeyTexels = 0;  // a loaded pixel became key green; decides the keyed span filler
    int32_t reserved = 0;
    int32_t levelCount = 0;
    int32_t number = 0;
    int32_t width = 0, height = 0;
    int32_t memorySize = 0;
    float uOffset = 0.0f, vOffset = 0.0f;
    RenderSettings* settings = nullptr;
    int32_t memoryTexture = 1;
    int32_t maxWidth = TEXTURE_MAX_SIZE, maxHeight = TEXTURE_MAX_SIZE;
    LoadClass* files = nullptr;

private:
    int LoadBmpLevels(int first, const char* second, const char* third, int withAlpha, int withOverlay);
    int LoadTexLevel(int first, const char* second, const char* third, int withAlpha, int withOverlay);
    int LoadTexChain(int first, const char* second, const char* third, int withAlpha, int withOverlay);
    // Reads file into level 0 of set and file2 (when given) into level 0 of set 2: with *level >= 0
    // "file.level", raised together until both fit; with *level < 0 the names themselves.
    int ReadBmpFitting(const char* file, const char* file2, int set, int* level);
    int ReadBmp(const char* file, int set, int level);
    int ReadTex(const char* file, TexSource* source);
    int TooLarge(int w, int h) const { return w > maxWidth || h > maxHeight; }
    // Images painted on the base's level d from sets 1 and 2; 0 or the code for a size mismatch.
    int ApplyMask(int d, int code);
    int ApplyOverlays(int d, int code);
    // Width and height of level 0 as the texture's.
    void Record();
    void ForgetLoad();
    void FreeTexSources();
    void FreeLevel(int set, int level);
    uint32_t KeyGreen(uint32_t red, uint32_t green, uint32_t blue);
};
