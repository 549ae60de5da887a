// Kit designs: design and subdesign counts of configuration files, the composition's errors and
// texture names, the number and sponsor overlays, and every file closed on every path.
#include "engine3d/engine3d.h"

#include "engine3d/kit_config_file.h"
#include "engine3d/texture3d.h"
#include "engine_home.h"
#include "tools/texture_writer.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// The tests write small configuration and texture files into the temporary home, run the design
// counters or ComposeKit over them, and compare codes, counts, slots and single texels with
// expected values. PutKit lays down a full set of files that composes, and a test then replaces or
// removes just those it is about. Loaded textures stay in the engine and plain ones are shared by
// name, so the looped composition tests free them after each case.
constexpr uint32_t KEY = 0x00FF00;
// The colour of the shirt textures under the overlays. It differs from KEY, so a texel that a key
// green overlay leaves alone reads back as this grey.
constexpr uint32_t GREY = 0x808080;
constexpr int SIDE = 8;

// Ends every entry with CR LF, so a last entry of "" becomes an empty line: {"a", ""} gives
// "a\r\n\r\n". The subdesign lists rely on this, as a list that runs to the end of the file
// without an empty line is an error.
std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Eight by eight texels of one colour, with some texels of their own.
std::vector<uint8_t> Tex(uint32_t fill, std::vector<std::pair<int, uint32_t>> texels = {})
{
    std::vector<uint32_t> pixels(SIDE * SIDE, fill);
    // The first of each pair is an index made by At and must stay below 64; it is not checked.
    for (const auto& t : texels) pixels[size_t(t.first)] = t.second;
    return EncodeTex(MakeTexChain(24, SIDE, SIDE, pixels));
}

// Row by row from the first texel, so At(2, 2) is 18. Writing and reading both go through this,
// which keeps the tables in x and y.
int At(int x, int y) { return y * SIDE + x; }

class KitFiles : public EngineHome {
protected:
    void SetUp() override
    {
        EngineHome::SetUp();
        // These folders lie under the textures folder that the base SetUp has already made.
        for (const char* f : {"/engine/textures/configfiles", "/engine/textures/soccertextures",
                              "/engine/textures/soccernumbers", "/engine/textures/soccerwerbung"})
            ASSERT_EQ(platform::MakeDirectory((root + f).c_str()), platform::MakeDirResult::Created);
        // Only the configuration folder needs a path of its own. Textures keep their subfolder in
        // the name, as in "soccertextures/arm_t0", and are found from the "tex" path of the base
        // class.
        files.AddExtensionPath("engine\\textures\\configfiles\\", "cfg");
    }

    void PutConfig(const char* name, const std::string& text)
    {
        Put(std::string("engine/textures/configfiles/") + name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void PutTexture(const std::string& name, const std::vector<uint8_t>& bytes) { Put("engine/textures/" + name + ".tex", bytes); }

    // Every part with one design of one subdesign, textures "<part>_t0" and the shirt's and skin's
    // three, shirt number 7 and sponsor 1 wholly key green; the shirt file as given.
    void PutKit(const std::string& shirt)
    {
        PutConfig("shirtdata.cfg", shirt);
        // The skin's line names three textures in the order head, leg, arms. The shoe, shorts and
        // socks below name one each, and all three use the same one.
        PutConfig("skindata.cfg", Crlf({"designs 1", "*design01", "subdesigns", "head_t0,leg_t0,arms_t0", ""}));
        for (const char* f : {"shoedata.cfg", "shortsdata.cfg", "socksdata.cfg"})
            PutConfig(f, Crlf({"designs 1", "*design01", "subdesigns", "plain_t0", ""}));
        // "third_t0" is there for the second and third subdesigns of kThreeShirts, which use it as
        // the arm and as the front.
        for (const char* t : {"front_t0", "back_t0", "arm_t0", "head_t0", "leg_t0", "arms_t0", "plain_t0", "third_t0"})
            PutTexture(std::string("soccertextures/") + t, Tex(GREY));
        // Wholly key green overlays change no texel, so tests that are not about overlays can ask
        // for number 7 and sponsor 1 and still find their files.
        PutTexture("soccernumbers/number07_c0", Tex(KEY));
        PutTexture("soccerwerbung/werb01_1_t0", Tex(KEY));
    }

    // The set of a composition, or the code.
    int Compose(const KitRequest& kit, KitTextureSet* set) { return engine->ComposeKit(&kit, set); }
    const Texture3D* Slot(int slot) { return slot >= 0 ? engine->textures[slot] : nullptr; }
    // The slot must hold a texture, since Slot gives null for -1. Only the full-size picture fits
    // At, whose rows are SIDE wide, and the mask drops the top byte so that the result compares
    // with a plain colour.
    uint32_t Texel(int slot, int x, int y) { return Slot(slot)->levels[0][0].pixels[At(x, y)] & 0xFFFFFF; }
};

// Only the shirt's pair is chosen by the caller. The other four parts take design 1, subdesign 1,
// the only ones PutKit writes for them, and the sponsor variant is 1 unless the test sets it
// afterwards.
KitRequest Kit(int number, int sponsor, int shirtDesign, int shirtSub)
{
    return KitRequest{number, sponsor, 1, {{shirtDesign, shirtSub}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}};
}

// The count says 4 but only design 1 has a section. Design 2 is therefore within the range and
// fails for want of its header, while design 5 fails the range itself.
const std::string kThreeShirts = Crlf({"; shirts", "designs 4", "", "*design01 one", "subdesigns",
                                       "front_t0,back_t0,arm_t0", "front_t0,back_t0,third_t0",
                                       "third_t0,back_t0,arm_t0", ""});

// Counts: what the readers make of each file, for design 1 (or the one named).
TEST_F(KitFiles, CountTable)
{
    const std::string longLine(700, 'x');
    const struct {
        const char* what;
        bool present;
        std::string text;
        int design;
        // The code and count of ReadDesignCount, then those of ReadSubdesignCount. The two are
        // judged apart: a "designs" line without a number gives 0 designs, yet its section still
        // yields 1 subdesign. A count of 99999999999 is held at INT_MAX.
        int designCode, designs, subCode, subdesigns;
    } cases[] = {
        {"missing file", false, "", 1, KIT_ERROR_OPEN, 0, KIT_ERROR_OPEN, 0},
        {"no designs line", true, Crlf({"; nothing", "*design01", "subdesigns", "a", ""}), 1, KIT_ERROR_LINE, 0,
         KIT_ERROR_LINE, 0},
        {"three lines and the empty one", true, kThreeShirts, 1, 0, 4, 0, 3},
        {"the second design's list", true,
         Crlf({"designs 2", "*design01", "subdesigns", "a", "", "*design02 with a name", "subdesigns", "b", "c", ""}), 2,
         0, 2, 0, 2},
        {"no empty line at the end", true, "designs 1\r\n*design01\r\nsubdesigns\r\na\r\nb\r\nc", 1, 0, 1,
         KIT_ERROR_LINE, 0},
        {"no subdesigns line", true, Crlf({"designs 1", "*design01", "a", ""}), 1, 0, 1, KIT_ERROR_LINE, 0},
        {"the design's header missing", true, Crlf({"designs 3", "*design01", "subdesigns", "a", ""}), 3, 0, 3,
         KIT_ERROR_LINE, 0},
        {"a designs line without its number", true, Crlf({"designs", "*design01", "subdesigns", "a", ""}), 1, 0, 0, 0, 1},
        {"a design count of 0", true, Crlf({"designs 0", ""}), 1, 0, 0, KIT_ERROR_LINE, 0},
        {"a negative design count", true, Crlf({"designs -3", ""}), 1, 0, 0, KIT_ERROR_LINE, 0},
        {"a design count past the int range", true, Crlf({"designs 99999999999", ""}), 1, 0, INT_MAX,
         KIT_ERROR_LINE, 0},
        {"spaces and trailing text after the count", true, Crlf({"designs   12 in all", ""}), 1, 0, 12,
         KIT_ERROR_LINE, 0},
        {"design 0 has no header, even one written so", true,
         Crlf({"designs 1", "*design00", "subdesigns", "a", ""}), 0, 0, 1, KIT_ERROR_LINE, 0},
        {"a line longer than the buffer is one line", true,
         Crlf({"designs 1", "*design01", "subdesigns", longLine, "b", ""}), 1, 0, 1, 0, 2},
        {"a line of exactly the buffer is one line", true,
         Crlf({"designs 1", "*design01", "subdesigns", std::string(KIT_LINE_SIZE - 1, 'y'), "b", ""}), 1, 0, 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The home lasts for the whole table, so a file written by an earlier case has to be
        // removed for a "missing" case to hold wherever it stands in the table.
        if (c.present)
            PutConfig("shirtdata.cfg", c.text);
        else
            platform::RemoveFile((root + "/engine/textures/configfiles/shirtdata.cfg").c_str());
        // No case expects -1, so the reader has to store a count even when it fails; the failing
        // cases expect 0.
        int count = -1;
        EXPECT_EQ(engine->ReadDesignCount("shirtdata.cfg", &count), c.designCode);
        EXPECT_EQ(count, c.designs);
        // Set back so that the design count cannot pass for a subdesign count.
        count = -1;
        EXPECT_EQ(engine->ReadSubdesignCount("shirtdata.cfg", c.design, &count), c.subCode);
        EXPECT_EQ(count, c.subdesigns);
        // The handle check opens this same file, so it can only succeed when the file exists.
        if (c.present) {
            EXPECT_TRUE(NoHandleOpen("shirtdata.cfg"));
        }
    }
}

// The five files in their order; the first error leaves the later counts at 0.
TEST_F(KitFiles, CountsOfTheFiveFilesStopAtTheFirstError)
{
    PutKit(kThreeShirts);
    int counts[KIT_DESIGN_PARTS], subcounts[KIT_DESIGN_PARTS];
    // Design 1 for every part, the only one with a section in each of the five files.
    const int designs[KIT_DESIGN_PARTS] = {1, 1, 1, 1, 1};
    EXPECT_EQ(engine->CountKitDesigns(counts), 0);
    EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{4, 1, 1, 1, 1}));
    EXPECT_EQ(engine->CountKitSubdesigns(designs, subcounts), 0);
    EXPECT_EQ(std::vector<int>(subcounts, subcounts + 5), (std::vector<int>{3, 1, 1, 1, 1}));
    // Read after the shirt and the skin, the shoe's file missing leaves shoe, shorts and socks at 0.
    platform::RemoveFile((root + "/engine/textures/configfiles/shoedata.cfg").c_str());
    // The array still holds 4, 1, 1, 1, 1 from the first call, so the zeros expected below must be
    // written by the engine.
    EXPECT_EQ(engine->CountKitDesigns(counts), KIT_ERROR_OPEN);
    // Entries stand in part order, not in reading order: the skin is entry 3 and keeps its 1,
    // although entries 1 and 2 before it are 0.
    EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{4, 0, 0, 1, 0}));
    EXPECT_EQ(engine->CountKitSubdesigns(designs, subcounts), KIT_ERROR_OPEN);
    EXPECT_EQ(std::vector<int>(subcounts, subcounts + 5), (std::vector<int>{3, 0, 0, 1, 0}));
}

// The composition's answer to each shirt request and file; the set is filled only on success.
TEST_F(KitFiles, CompositionTable)
{
    // With "soccertextures/" in front, the whole name comes to 265 characters.
    const std::string tooLongName(250, 'n');
    const struct {
        const char* what;
        std::string shirt;
        int design, subdesign;
        int code;
    } cases[] = {
        {"the first subdesign", kThreeShirts, 1, 1, 0},
        {"the third subdesign", kThreeShirts, 1, 3, 0},
        {"a design beyond the count", kThreeShirts, 5, 1, KIT_ERROR_RANGE},
        {"design 0", kThreeShirts, 0, 1, KIT_ERROR_RANGE},
        {"a subdesign beyond the list", kThreeShirts, 1, 4, KIT_ERROR_RANGE},
        {"subdesign 0", kThreeShirts, 1, 0, KIT_ERROR_RANGE},
        {"a design counted but without its section", kThreeShirts, 2, 1, KIT_ERROR_LINE},
        {"a design count of 0", Crlf({"designs 0", "*design00", "subdesigns", "front_t0,back_t0,arm_t0", ""}), 0, 1,
         KIT_ERROR_RANGE},
        {"the list ended by the next section's subdesigns line", 
         Crlf({"designs 2", "*design01", "subdesigns", "front_t0,back_t0,arm_t0", "*design02", "subdesigns",
               "front_t0,back_t0,arm_t0", ""}),
         1, 3, KIT_ERROR_RANGE},
        {"two names", Crlf({"designs 1", "*design01", "subdesigns", "front_t0,back_t0", ""}), 1, 1, KIT_ERROR_LINE},
        {"four names", Crlf({"designs 1", "*design01", "subdesigns", "front_t0,back_t0,arm_t0,arm_t0", ""}), 1, 1,
         KIT_ERROR_LINE},
        {"an empty name", Crlf({"designs 1", "*design01", "subdesigns", "front_t0,,arm_t0", ""}), 1, 1, KIT_ERROR_LINE},
        {"a name too long for a texture",
         Crlf({"designs 1", "*design01", "subdesigns", "front_t0,back_t0," + tooLongName, ""}), 1, 1, KIT_ERROR_LINE},
        {"a line longer than the buffer",
         Crlf({"designs 1", "*design01", "subdesigns", "front_t0,back_t0,arm_t0" + std::string(600, ' '), ""}), 1, 1,
         KIT_ERROR_LINE},
        {"a texture that is missing", Crlf({"designs 1", "*design01", "subdesigns", "front_t0,back_t0,gone_t0", ""}), 1,
         1, TEXTURE_ERROR_OPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes all the files again, so no case sees the shirt file of the one before.
        PutKit(c.shirt);
        // The 7s are neither the -1 of a failure nor left by chance: a failing composition has to
        // overwrite all nine slots, even when only the third shirt texture is missing.
        KitTextureSet set = {{7, 7, 7, 7, 7, 7, 7, 7, 7}};
        EXPECT_EQ(Compose(Kit(7, 1, c.design, c.subdesign), &set), c.code);
        for (int k = 0; k < KIT_PARTS; k++) {
            if (c.code) {
                EXPECT_EQ(set.slot[k], -1) << k;
            } else {
                ASSERT_GE(set.slot[k], 0) << k;
            }
        }
        // Checked after failures as well as successes, since an early return is where a file could
        // stay open.
        EXPECT_TRUE(NoHandleOpen("shirtdata.cfg"));
        engine->FreeAllTextures();
    }
}

// The texture names: "soccertextures/" and the line's names, in kit-slot order; a plain name loaded
// twice is one slot, a shirt with a sponsor or a number is always new.
TEST_F(KitFiles, TextureNamesAndSlots)
{
    PutKit(kThreeShirts);
    KitTextureSet set{};
    // Sponsor 0 puts nothing on the front, so the front stays a plain texture that can be shared;
    // number 7 still paints the back.
    ASSERT_EQ(Compose(Kit(7, 0, 1, 3), &set), 0);
    const char* names[KIT_PARTS] = {"soccertextures/third_t0", "soccertextures/back_t0",  "soccertextures/arm_t0",
                                    "soccertextures/plain_t0", "soccertextures/plain_t0", "soccertextures/head_t0",
                                    "soccertextures/leg_t0",   "soccertextures/arms_t0",  "soccertextures/plain_t0"};
    for (int k = 0; k < KIT_PARTS; k++) EXPECT_STREQ(Slot(set.slot[k])->name, names[k]) << k;
    EXPECT_EQ(set.slot[KIT_SHOE - 1], set.slot[KIT_SHORTS - 1]);
    EXPECT_EQ(set.slot[KIT_SHOE - 1], set.slot[KIT_SOCK - 1]);

    KitTextureSet again{};
    // The same kit once more: the unpainted front comes back as the same slot, while the numbered
    // back is a new one.
    ASSERT_EQ(Compose(Kit(7, 0, 1, 3), &again), 0);
    EXPECT_EQ(again.slot[KIT_SHIRT_FRONT - 1], set.slot[KIT_SHIRT_FRONT - 1]);
    EXPECT_NE(again.slot[KIT_SHIRT_BACK - 1], set.slot[KIT_SHIRT_BACK - 1]);
    // Sponsor 1 now paints the front, so it gets its own slot, even though the all-green picture
    // changes no texel.
    ASSERT_EQ(Compose(Kit(7, 1, 1, 3), &again), 0);
    EXPECT_NE(again.slot[KIT_SHIRT_FRONT - 1], set.slot[KIT_SHIRT_FRONT - 1]);
}

// Overlay names: each picture leaves one texel of its own, key green elsewhere; the second number
// picture is painted after the first.
TEST_F(KitFiles, NumberAndSponsorOverlays)
{
    PutKit(kThreeShirts);
    // Replaces PutKit's all-green picture. A number below 10 uses one picture with a leading zero.
    PutTexture("soccernumbers/number07_c0", Tex(KEY, {{At(1, 1), 0xFF0000}}));
    // A number of two digits uses one picture for the tens and one for the units, here 2X and X3
    // for 23. Both paint (3, 3), blue first and yellow over it, so yellow there proves the order.
    PutTexture("soccernumbers/number2X_c0", Tex(KEY, {{At(2, 2), 0x0000FF}, {At(3, 3), 0x0000FF}}));
    PutTexture("soccernumbers/numberX3_c0", Tex(KEY, {{At(3, 3), 0xFFFF00}, {At(4, 4), 0xFFFF00}}));
    PutTexture("soccerwerbung/werb01_1_t0", Tex(KEY, {{At(5, 5), 0xFF00FF}}));
    // The name carries the sponsor and then the variant, so sponsor 2 with variant 3 asks for
    // "werb02_3".
    PutTexture("soccerwerbung/werb02_3_t0", Tex(KEY, {{At(6, 6), 0x00FFFF}}));
    const struct {
        int number, sponsor, variant;
        std::vector<std::pair<int, uint32_t>> back, front;  // texels that are not grey
    } cases[] = {
        {7, 0, 1, {{At(1, 1), 0xFF0000}}, {}},
        {23, 1, 1, {{At(2, 2), 0x0000FF}, {At(3, 3), 0xFFFF00}, {At(4, 4), 0xFFFF00}}, {{At(5, 5), 0xFF00FF}}},
        {23, 2, 3, {{At(2, 2), 0x0000FF}, {At(3, 3), 0xFFFF00}, {At(4, 4), 0xFFFF00}}, {{At(6, 6), 0x00FFFF}}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message: number 23 with sponsor 1 shows as 2301.
        SCOPED_TRACE(c.number * 100 + c.sponsor);
        KitRequest kit = Kit(c.number, c.sponsor, 1, 1);
        kit.sponsorVariant = c.variant;
        KitTextureSet set{};
        ASSERT_EQ(Compose(kit, &set), 0);
        // Goes through all 64 texels, so paint in a wrong place fails as surely as paint that is
        // missing. Index 18, for example, is read at x 2, y 2.
        for (int i = 0; i < SIDE * SIDE; i++) {
            uint32_t back = GREY, front = GREY;
            for (const auto& t : c.back)
                if (t.first == i) back = t.second;
            for (const auto& t : c.front)
                if (t.first == i) front = t.second;
            ASSERT_EQ(Texel(set.slot[KIT_SHIRT_BACK - 1], i % SIDE, i / SIDE), back) << i;
            ASSERT_EQ(Texel(set.slot[KIT_SHIRT_FRONT - 1], i % SIDE, i / SIDE), front) << i;
        }
        engine->FreeAllTextures();
    }
    // A number picture that is missing is the shirt back's error.
    KitTextureSet set{};
    // 45 needs "number4X_c0", which no step has written. Sponsor 0 keeps the sponsor pictures out
    // of it, so the error can only come from the number.
    EXPECT_EQ(Compose(Kit(45, 0, 1, 1), &set), TEXTURE_ERROR_OPEN);
}

}  // namespace
