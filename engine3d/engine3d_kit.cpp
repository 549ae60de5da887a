// Kit designs: counting designs and subdesigns in the kit configuration files, and composing the kit
// textures of a request.
#include "engine3d/engine3d.h"

#include "engine3d/kit_config_file.h"
#include "engine3d/kit_request.h"
#include "engine3d/texture3d.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/safeguards.h"

namespace {

// A part, how many texture names a subdesign line of its configuration file holds, and the kit parts
// they make, in composition order.
struct KitFile {
    int part;  // KitDesignPart
    int names;
    int kitParts[3];
};

const KitFile kKitFiles[] = {
    {KIT_DESIGN_SHIRT, 3, {KIT_SHIRT_FRONT, KIT_SHIRT_BACK, KIT_SHIRT_ARM}},
    {KIT_DESIGN_SKIN, 3, {KIT_HEAD, KIT_LEG, KIT_HANDS_ARMS}},
    {KIT_DESIGN_SHOE, 1, {KIT_SHOE}},
    {KIT_DESIGN_SHORTS, 1, {KIT_SHORTS}},
    {KIT_DESIGN_SOCKS, 1, {KIT_SOCK}},
};

constexpr char DESIGNS_KEY[] = "designs";
constexpr char SUBDESIGNS_KEY[] = "subdesigns";
// "designs " is followed by the number.
constexpr int DESIGNS_NUMBER_AT = 8;

// The decimal number the designs line holds after its keyword and a space; a line that ends before it,
// or a negative number, gives 0, and a huge one stops at INT_MAX.
int DesignCount(const KitConfigFile& file)
{
    if (file.Length() < DESIGNS_NUMBER_AT) return 0;
    const char* p = file.Line() + DESIGNS_NUMBER_AT;
    while (*p == ' ' || *p == '\t') p++;
    if (*p == '-') return 0;
    if (*p == '+') p++;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if ((n = n * 10 + (*p - '0')) > INT_MAX) return INT_MAX;
    return int(n);
}

// Opens the file and reads its design count: 0, KIT_ERROR_OPEN or KIT_ERROR_LINE.
int OpenAtDesigns(KitConfigFile& file, int* count)
{
    *count = 0;
    if (!file.IsOpen()) return KIT_ERROR_OPEN;
    if (!file.FindLine(DESIGNS_KEY)) return KIT_ERROR_LINE;
    *count = DesignCount(file);
    return 0;
}

// Reads on past the design's header and its "subdesigns" line; 0 or KIT_ERROR_LINE.
int FindSubdesigns(KitConfigFile& file, int design)
{
    char header[32];
    snprintf(header, sizeof header, "*design%02d", design);
    if (!file.FindLine(header) || !file.FindLine(SUBDESIGNS_KEY)) return KIT_ERROR_LINE;
    return 0;
}

// A line that ends a subdesign list.
int EndsList(const KitConfigFile& file) { return file.Length() == 0 || file.LineBegins(SUBDESIGNS_KEY); }

// Splits a subdesign line into its names, each as the texture "soccertextures/<name>"; 0 when the line
// is cut, holds another number of names, an empty one, or one too long for a texture's name.
int SplitNames(const KitConfigFile& file, int count, char (*out)[TEXTURE_NAME_SIZE])
{
    if (file.TooLong()) return 0;
    const char* p = file.Line();
    for (int i = 0; i < count; i++) {
        const char* end = i + 1 < count ? strchr(p, ',') : p + strlen(p);
        if (!end || end == p) return 0;
        int n = snprintf(out[i], TEXTURE_NAME_SIZE, "soccertextures/%.*s", int(end - p), p);
        if (n <= 0 || n >= TEXTURE_NAME_SIZE) return 0;
        p = end + 1;
    }
    // The last name runs to the line's end; a comma in it would be a fourth name.
    return count == 1 || !strchr(out[count - 1], ',');
}

}  // namespace

int Engine3D::ReadDesignCount(const char* fileName, int* count)
{
    KitConfigFile file(files, fileName);
    return OpenAtDesigns(file, count);
}

int Engine3D::ReadSubdesignCount(const char* fileName, int design, int* count)
{
    *count = 0;
    KitConfigFile file(files, fileName);
    int designs = 0;
    int result = OpenAtDesigns(file, &designs);
    if (result) return result;
    // Designs count from 1: no header of design 0 or below is looked for.
    if (design < 1 || FindSubdesigns(file, design)) return KIT_ERROR_LINE;
    int lines = 0;
    for (;;) {
        if (file.NextLine() < 0) return KIT_ERROR_LINE;
        if (file.Length() == 0) break;
        lines++;
    }
    *count = lines;
    return 0;
}

int Engine3D::CountKitDesigns(int counts[KIT_DESIGN_PARTS])
{
    for (int i = 0; i < KIT_DESIGN_PARTS; i++) counts[i] = 0;
    for (const KitFile& f : kKitFiles) {
        int result = ReadDesignCount(KitConfigFileName(f.part), &counts[f.part]);
        if (result) return result;
    }
    return 0;
}

int Engine3D::CountKitSubdesigns(const int designs[KIT_DESIGN_PARTS], int counts[KIT_DESIGN_PARTS])
{
    for (int i = 0; i < KIT_DESIGN_PARTS; i++) counts[i] = 0;
    for (const KitFile& f : kKitFiles) {
        int result = ReadSubdesignCount(KitConfigFileName(f.part), designs[f.part], &counts[f.part]);
        if (result) return result;
    }
    return 0;
}

int Engine3D::ComposeKit(const KitRequest* kit, KitTextureSet* set)
{
    for (int32_t& slot : set->slot) slot = -1;
    if (!kit) return 0;

    // The number pictures, one below 10 and tens and units from 10; the sponsor picture.
    char numbers[2][64] = {};
    if (kit->shirtNumber < 10) {
        snprintf(numbers[0], sizeof numbers[0], "soccernumbers/number0%d_c0", kit->shirtNumber);
    } else {
        snprintf(numbers[0], sizeof numbers[0], "soccernumbers/number%dX_c0", kit->shirtNumber / 10);
        snprintf(numbers[1], sizeof numbers[1], "soccernumbers/numberX%d_c0", kit->shirtNumber % 10);
    }
    char sponsor[64] = {};
    if (kit->sponsor != 0)
        snprintf(sponsor, sizeof sponsor, "soccerwerbung/werb%02d_%d_t0", kit->sponsor, kit->sponsorVariant);

    KitTextureSet composed;
    for (int32_t& slot : composed.slot) slot = -1;
    for (const KitFile& f : kKitFiles) {
        const KitChoice& choice = kit->parts[f.part];
        KitConfigFile file(files, KitConfigFileName(f.part));
        int designs = 0;
        int result = OpenAtDesigns(file, &designs);
        if (result) return result;
        if (choice.design < 1 || choice.design > designs) return KIT_ERROR_RANGE;
        if ((result = FindSubdesigns(file, choice.design)) != 0) return result;
        if (choice.subdesign < 1) return KIT_ERROR_RANGE;
        // The lines before the subdesign's and its own; the list ends at its empty line, or at a
        // "subdesigns" line of a section that lacks one.
        for (int i = 0; i < choice.subdesign; i++) {
            if (file.NextLine() < 0) return KIT_ERROR_LINE;
            if (EndsList(file)) return KIT_ERROR_RANGE;
        }
        char names[3][TEXTURE_NAME_SIZE];
        if (!SplitNames(file, f.names, names)) return KIT_ERROR_LINE;

        for (int i = 0; i < f.names; i++) {
            const int part = f.kitParts[i];
            const char* first = nullptr;
            const char* second = nullptr;
            if (part == KIT_SHIRT_FRONT && sponsor[0]) first = sponsor;
            if (part == KIT_SHIRT_BACK) {
                first = numbers[0];
                second = numbers[1][0] ? numbers[1] : nullptr;
            }
            // Overlays make a texture of their own; a plain one is found again by its name.
            const int overlay = first != nullptr;
            int error = 0;
            int slot = LoadTexture(&error, names[i], first, second, 0, 0, 0, 1, overlay, 0);
            if (slot < 0) return error ? error : TEXTURE_ERROR_OPEN;
            composed.slot[part - 1] = slot;
        }
    }
    *set = composed;
    return 0;
}
