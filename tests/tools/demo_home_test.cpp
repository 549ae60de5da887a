// The demo home: its folders, its language texts and their formats, and byte-identical regeneration.
#include "tools/demo_home.h"

#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "engine3d/texture3d.h"
#include "gfx/animation.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/fake_audio_device.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "sound/sound.h"
#include "tools/demo_art_flags.h"
#include "tools/demo_art_gadgets.h"
#include "tools/demo_model.h"
#include "tools/demo_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The conversions of a printf format, one letter each ("%%" is none): "%-3d and %s" gives "ds".
std::string Conversions(const char* text)
{
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0123456789.hlLqjzt", *p)) p++;
        if (!*p) break;
        out += *p;
    }
    return out;
}

// Every file below folder by its path relative to it, with its bytes.
void CollectFiles(const std::string& folder, const std::string& prefix,
                  std::map<std::string, std::vector<unsigned char>>* out)
{
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder.c_str(), &entries));
    for (const platform::DirEntry& e : entries) {
        std::string path = folder + "/" + e.name;
        if (e.isDirectory) {
            CollectFiles(path, prefix + e.name + "/", out);
        } else {
            std::vector<unsigned char> bytes;
            ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &bytes));
            (*out)[prefix + e.name] = bytes;
        }
    }
}

class DemoHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = platform::MakeTempDir("demohome");
        ASSERT_FALSE(home_.empty());
        std::string error;
        ASSERT_EQ(GenerateDemoHome(home_.c_str(), &error), 1) << error;
    }
    void TearDown() override
    {
        FreeLanguage();
        platform::RemoveTree(home_.c_str());
    }
    std::string home_;
};

}  // namespace

TEST_F(DemoHomeTest, MakesTheHomeFolders)
{
    for (int i = 0; i < DEMO_HOME_FOLDER_COUNT; i++)
        EXPECT_TRUE(platform::IsDirectory((home_ + "/" + DEMO_HOME_FOLDERS[i]).c_str())) << DEMO_HOME_FOLDERS[i];
    for (const char* name : {"pics/teams/big", "pics/teams/small", "pics/player", "sfx", "editor", "szenario",
                             "export", "temp"})
        EXPECT_TRUE(platform::IsDirectory((home_ + "/" + name).c_str())) << name;
}

TEST_F(DemoHomeTest, LanguageTextsAndTheirFormats)
{
    LoadLanguageFile((home_ + "/twedit.ldf").c_str());
    ASSERT_EQ(TextCount(), 464);
    for (int n = 0; n < 464; n++) EXPECT_STRNE(GetText(n), "") << "text " << n;

    // Texts used as printf formats, with the conversions their callers pass.
    const std::map<int, std::string> formats = {
        {9, "dd"}, {56, "s"}, {70, "d"}, {77, "s"}, {419, "s"},
    };
    for (int n = 0; n < 464; n++) {
        auto f = formats.find(n);
        if (f != formats.end()) EXPECT_EQ(Conversions(GetText(n)), f->second) << "text " << n;
        else EXPECT_EQ(strchr(GetText(n), '%'), nullptr) << "text " << n << ": " << GetText(n);
    }

    // The default data set's folder name: short and valid on every file system.
    std::string dataSet = GetText(76);
    EXPECT_LE(dataSet.size(), 16u);
    EXPECT_EQ(dataSet.find_first_of("\\/:*?\"<>|. "), std::string::npos);

    // The nation and position lists name every entry differently, case aside.
    auto distinct = [](int first, int count) {
        std::set<std::string> seen;
        for (int i = first; i < first + count; i++) {
            std::string t = GetText(i);
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(tolower(c)); });
            seen.insert(t);
        }
        return int(seen.size());
    };
    EXPECT_EQ(distinct(NATION_TEXT_FIRST, NATION_COUNT), NATION_COUNT);
    EXPECT_EQ(distinct(POSITION_TEXT_FIRST, POSITION_COUNT), POSITION_COUNT);
    EXPECT_EQ(distinct(199, 30), 30);
    EXPECT_EQ(distinct(ATTRIBUTE_TEXT_FIRST, ATTRIBUTE_TEXT_COUNT), ATTRIBUTE_TEXT_COUNT);
    EXPECT_STREQ(NationTexts[12 - 2], GetText(94));  // the default nation code 12
}

// Every asset loads with the program's own loaders through the file layer, by the names the program uses.
TEST_F(DemoHomeTest, LoadsEveryAssetThroughTheFileLayer)
{
    LoadClass* files = SetupResources((home_ + "/").c_str());
    ASSERT_NE(files, nullptr);
    for (int is565 = 0; is565 < 2; is565++) {
        Canvas canvas;
        canvas.SetPixelMode(is565);
        for (const char* name : {"editor.tga", "Editor.tga", "editoraol2.tga"}) {
            int error = -1;
            Picture picture(name, &canvas, files, &error);
            EXPECT_EQ(error, 0) << name;
            EXPECT_EQ(picture.width, 800) << name;
            EXPECT_EQ(picture.height, 600) << name;
            EXPECT_NE(picture.ConvertTo16(&canvas, 1), nullptr) << name;
        }

        // Sprite sets by the names the toolkit composes, each piece of a set the size its layout needs:
        // frame pieces square and alike, pop-up borders alike, button pieces of one height.
        const struct {
            const char* format;
            int count, width, height;
        } sets[] = {
            {"REQUEST_OUTL_%02d.spr", 8, 8, 8},
            {"TXTBUTTON04_%02d.SPR", 9, 8, 22},
            {"rkmenu_%02d.spr", 9, 6, 6},
            {"DLGPIECE_%02d.SPR", 8, 10, 10},
        };
        for (const auto& set : sets)
            for (int i = 0; i < set.count; i++) {
                char name[64];
                snprintf(name, sizeof name, set.format, i);
                int error = -1;
                Sprite sprite(&canvas, files, name, &error, nullptr, 0);
                ASSERT_EQ(error, 0) << name;
                int w = 0, h = 0;
                sprite.GetFullSize(&w, &h);
                EXPECT_EQ(w, set.width) << name;
                EXPECT_EQ(h, set.height) << name;
            }
        int error = -1;
        Sprite mouse(&canvas, files, "Mouse.SPR", &error, nullptr, 0);
        EXPECT_EQ(error, 0);

        // Fonts with a glyph for every code of Windows-1252 from 32 to 255.
        for (const char* name : {"BANKGOTHIC_08.fnt", "BANKGOTHIC_12.fnt", "BANKGOTHIC_16.fnt", "BANKGOTHIC_24.fnt",
                                 "SERPENTINELIGHT_32.fnt", "F_8.fnt"}) {
            error = -1;
            Font font(files, name, &error);
            ASSERT_EQ(error, 0) << name;
            EXPECT_GT(font.lineHeight, 0) << name;
            // The list rows of the dialogs lie 11 pixels apart.
            if (strcmp(name, "BANKGOTHIC_08.fnt") == 0) {
                EXPECT_LE(font.lineHeight, 11);
            }
            for (int code = 33; code < 256; code++) {
                // Delete, the codes Windows-1252 leaves undefined, the no-break space and the soft hyphen
                // draw nothing.
                if (strchr("\x7F\x81\x8D\x8F\x90\x9D\xA0\xAD", char(code))) continue;
                EXPECT_GT(font.dataLength[code - 32], 0) << name << " code " << code;
                EXPECT_GT(font.advance[code - 32], 0) << name << " code " << code;
            }
        }
    }
    delete files;
}

// The kit preview's models and shadow textures load through the program's file layer by its names.
TEST_F(DemoHomeTest, EngineLoadsTheModelsAndShadowTextures)
{
    LoadClass* files = SetupResources((home_ + "/").c_str());
    ASSERT_NE(files, nullptr);
    RenderSettings settings{0, 0, 0, 1, 1};
    Math3D math(nullptr);
    int error = -1;
    Engine3D engine(files, &error, nullptr, &settings, &math, 32, 16, 16, 0);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(engine.LoadShadowTextures(), 0);
    for (int k = 0; k < SHADOW_TEXTURES; k++) {
        ASSERT_GE(engine.shadowTextures[k], 0) << k;
        EXPECT_EQ(engine.textures[engine.shadowTextures[k]]->width, DemoShadowSide(k));
    }
    Model3D podium{}, player{};
    EXPECT_EQ(engine.LoadModel("spielerpodest.cof", &podium, 1, 1, 0, nullptr), 0);
    EXPECT_EQ(engine.LoadModel("spieler.cof", &player, 1, 0, 1, nullptr), 0);
    EXPECT_EQ(engine.AppendAnimation("traben.cof", &player, 1), 0);
    EXPECT_EQ(engine.AppendAnimation("stehen.cof", &player, 1), 0);
    engine.FreeModel(&podium);
    engine.FreeModel(&player);
    engine.Release();
    delete files;
}

namespace {

std::unique_ptr<Sprite> LoadSprite(Canvas* canvas, LoadClass* files, const std::string& name, int* error)
{
    *error = -1;
    return std::make_unique<Sprite>(canvas, files, name.c_str(), error, nullptr, 0);
}

std::string Numbered(const char* base, int number)
{
    char name[64];
    snprintf(name, sizeof name, "%s_%02d.spr", base, number);
    return name;
}

int OpaqueAt(Sprite& s, int x, int y) { return s.IsOpaqueAt(s.GetData(), s.GetDataSize(), x, y); }
uint16_t PixelAt(Sprite& s, int x, int y)
{
    const uint8_t* p = s.GetData() + (size_t(y) * s.GetWidth() + x) * 2;
    return uint16_t(p[0] | p[1] << 8);
}

// The sprite families of the editor's screens by the names the screens give: text buttons (piece p of
// state set s numbered s + p S), buttons (one sprite a state), sliders (track, fill and thumb pieces) and
// gauges (track and fill). seeThrough: the fill shows through the track's groove.
enum FamilyKind { TEXT_BUTTON, BUTTON, SLIDER, GAUGE };
const struct {
    const char* base;
    FamilyKind kind;
    int count;
    bool seeThrough;
} kFamilies[] = {
    {"TXTBUTTON01", TEXT_BUTTON, 9, false}, {"txtbutton02", TEXT_BUTTON, 9, false},
    {"txtbutton03", TEXT_BUTTON, 9, false}, {"txtbutsel00", TEXT_BUTTON, 9, false},
    {"TXTMRK06", TEXT_BUTTON, 9, false},    {"txtmrk02", TEXT_BUTTON, 12, false},
    {"writer01", TEXT_BUTTON, 12, false},   {"PFEILE01", BUTTON, 4, false},
    {"PFEILE02", BUTTON, 4, false},         {"PFEILE03", BUTTON, 4, false},
    {"PFEILE04", BUTTON, 4, false},         {"PFEILE05", BUTTON, 4, false},
    {"PFEILE07", BUTTON, 4, false},         {"quadselbox01", BUTTON, 4, false},
    {"quadselbox02", BUTTON, 4, false},     {"quadselbox03", BUTTON, 4, false},
    {"E_SUBBUT01", BUTTON, 3, false},       {"E_SUBBUT04", BUTTON, 3, false},
    {"slider01", SLIDER, 9, true},          {"slider02", SLIDER, 9, true},
    {"skala01", GAUGE, 6, true},            {"relief01", GAUGE, 6, false},
    {"relief02", GAUGE, 6, false},          {"treeline00", GAUGE, 6, false},
    {"treeline01", GAUGE, 6, false},
};

class DemoScreenArtTest : public DemoHomeTest {
protected:
    void SetUp() override
    {
        DemoHomeTest::SetUp();
        files_ = SetupResources((home_ + "/").c_str());
        ASSERT_NE(files_, nullptr);
    }
    void TearDown() override
    {
        delete files_;
        DemoHomeTest::TearDown();
    }
    LoadClass* files_ = nullptr;
};

}  // namespace

// Every sprite series the generator makes loads by its name through the file layer, in both formats.
TEST_F(DemoScreenArtTest, EveryScreenSpriteLoads)
{
    for (int is565 = 0; is565 < 2; is565++) {
        Canvas canvas;
        canvas.SetPixelMode(is565);
        for (int i = 0; i < DEMO_SCREEN_SPRITE_COUNT; i++) {
            const DemoSpriteSet& set = DEMO_SCREEN_SPRITES[i];
            for (int n = 0; n < (set.count ? set.count : 1); n++) {
                std::string name = set.count ? Numbered(set.name, n) : std::string(set.name) + ".spr";
                int error;
                auto sprite = LoadSprite(&canvas, files_, name, &error);
                EXPECT_EQ(error, 0) << name;
                EXPECT_GT(sprite->GetWidth(), 0) << name;
            }
        }
    }
    // Media names on disk are lower case; the file layer finds them under any spelling.
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((home_ + "/sprites").c_str(), &entries));
    for (const platform::DirEntry& e : entries) {
        std::string lower = e.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(tolower(c)); });
        EXPECT_EQ(e.name, lower);
    }
}

// Each family has its count of pieces, numbered as the toolkit composes them, with the sizes its layout
// needs: text-button pieces of one height and one width per part, buttons alike in every state, slider
// tracks and fills alike, fill pieces marked in magenta, buttons keyed where they let clicks through.
TEST_F(DemoScreenArtTest, FamiliesHaveTheirPiecesAndSizes)
{
    for (int is565 = 0; is565 < 2; is565++) {
        Canvas canvas;
        canvas.SetPixelMode(is565);
        const uint16_t magenta = uint16_t(canvas.MakeColor(255, 0, 255));
        for (const auto& f : kFamilies) {
            std::vector<std::unique_ptr<Sprite>> pieces;
            for (int n = 0; n < f.count; n++) {
                int error;
                pieces.push_back(LoadSprite(&canvas, files_, Numbered(f.base, n), &error));
                ASSERT_EQ(error, 0) << f.base << " " << n;
            }
            int error;
            LoadSprite(&canvas, files_, Numbered(f.base, f.count), &error);
            EXPECT_NE(error, 0) << f.base << " ends at " << f.count;
            auto w = [&](int n) { return pieces[size_t(n)]->GetWidth(); };
            auto h = [&](int n) { return pieces[size_t(n)]->GetHeight(); };
            switch (f.kind) {
            case TEXT_BUTTON: {
                const int states = f.count / 3;
                for (int n = 0; n < f.count; n++) {
                    EXPECT_EQ(h(n), h(0)) << f.base << " " << n;
                    EXPECT_EQ(w(n), w(n / states * states)) << f.base << " " << n;
                }
                break;
            }
            case BUTTON:
                for (int n = 0; n < f.count; n++) {
                    EXPECT_EQ(w(n), w(0)) << f.base << " " << n;
                    EXPECT_EQ(h(n), h(0)) << f.base << " " << n;
                    int opaque = 0, total = w(n) * h(n);
                    for (int y = 0; y < h(n); y++)
                        for (int x = 0; x < w(n); x++) opaque += OpaqueAt(*pieces[size_t(n)], x, y);
                    EXPECT_GT(opaque, total / 4) << f.base << " " << n;
                    EXPECT_EQ(opaque < total, (pieces[size_t(n)]->GetFlags() & IMAGE_COLOR_KEY) != 0) << f.base;
                }
                break;
            case SLIDER:
            case GAUGE:
                for (int n = 0; n < 6; n++) {
                    EXPECT_EQ(w(n), w(n % 3)) << f.base << " " << n;
                    EXPECT_EQ(h(n), h(n % 3)) << f.base << " " << n;
                    if (n < 3) continue;
                    Sprite& fill = *pieces[size_t(n)];
                    Sprite& track = *pieces[size_t(n % 3)];
                    int marked = 0, hidden = 0;
                    for (int y = 0; y < h(n); y++)
                        for (int x = 0; x < w(n); x++) {
                            if (!OpaqueAt(fill, x, y) || PixelAt(fill, x, y) != magenta) continue;
                            marked++;
                            hidden += OpaqueAt(track, x, y);
                        }
                    EXPECT_GT(marked, 0) << f.base << " " << n;
                    if (f.seeThrough) {
                        EXPECT_EQ(hidden, 0) << f.base << " " << n;
                    }
                }
                for (int n = 6; n < f.count; n++) {
                    EXPECT_TRUE(w(n) == w(6) && h(n) == h(6)) << f.base << " " << n;
                }
                break;
            }
        }

        // The switch's picture shows through its middle; its rim takes the clicks.
        int error;
        auto box = LoadSprite(&canvas, files_, "QUADSELBOX02_01.spr", &error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(OpaqueAt(*box, 8 + 32, 6 + 32), 0);
        EXPECT_EQ(OpaqueAt(*box, 3, 38), 1);
    }
}

// Where a screen places a gadget at a size, its sprite fits.
TEST_F(DemoScreenArtTest, SpritesFitTheScreensLayouts)
{
    Canvas canvas;
    const struct {
        const char* name;
        int minWidth, maxWidth, minHeight, maxHeight;
    } fits[] = {
        {"txtmrk02_00.spr", 1, 999, 1, 11},        // list rows lie 11 pixels apart
        {"TXTBUTTON01_00.spr", 1, 999, 1, 30},     // the squad's buttons lie 30 apart
        {"txtbutsel00_00.spr", 1, 999, 1, 18},     // the directory button above its label's row
        {"PFEILE05_00.spr", 1, 29, 1, 999},        // a value slider starts 29 pixels right of its minus arrow
        {"PFEILE07_00.spr", 1, 29, 1, 999},
        {"PFEILE04_00.spr", 1, 999, 1, 47},        // a scroll bar starts 47 pixels below its up arrow
        {"PFEILE02_00.spr", 1, 999, 1, 35},        // the plain list's buttons start 35 below the down arrow
        {"quadselbox01_00.spr", 8 + 94, 139, 10 + 64, 100},  // holds a flag at 8,10; boxes 139 x 100 apart
        {"quadselbox02_00.spr", 8 + 64, 999, 6 + 64, 76},    // frames a cup at 8,6 above the name row
        {"picarea02_00.spr", 9 + 64, 999, 9 + 64, 999},      // frames a picture 8 or 9 pixels in
        {"be_stars00.spr", 1, 31, 1, 999},         // rating stars lie 31 apart
        {"writer01_00.spr", 1, 70, 1, 999},        // the two tabs lie 140 apart
        {"q_mark_064.spr", 64, 64, 64, 64},  {"q_mark_032.spr", 32, 32, 32, 32},
        {"VL64_000.spr", 64, 64, 64, 64},    {"vl32_000.spr", 32, 32, 32, 32},
        {"PLAY64X64_37.spr", 64, 64, 64, 64}, {"Pok064_02.spr", 64, 64, 64, 64},
        {"udtree_05.spr", 1, 94, 1, 64},
    };
    for (const auto& f : fits) {
        int error;
        auto s = LoadSprite(&canvas, files_, f.name, &error);
        ASSERT_EQ(error, 0) << f.name;
        EXPECT_GE(s->GetWidth(), f.minWidth) << f.name;
        EXPECT_LE(s->GetWidth(), f.maxWidth) << f.name;
        EXPECT_GE(s->GetHeight(), f.minHeight) << f.name;
        EXPECT_LE(s->GetHeight(), f.maxHeight) << f.name;
    }
    // Captions fit their buttons: the font's line is no taller than the pieces.
    const struct {
        const char* piece;
        const char* font;
    } captions[] = {
        {"TXTMRK06_00.spr", "BANKGOTHIC_24.fnt"}, {"txtmrk02_00.spr", "BANKGOTHIC_08.fnt"},
        {"txtbutsel00_00.spr", "BANKGOTHIC_08.fnt"}, {"TXTBUTTON01_00.spr", "BANKGOTHIC_08.fnt"},
        {"txtbutton02_00.spr", "BANKGOTHIC_08.fnt"}, {"writer01_00.spr", "BANKGOTHIC_08.fnt"},
    };
    for (const auto& c : captions) {
        int error = -1;
        Font font(files_, c.font, &error);
        ASSERT_EQ(error, 0) << c.font;
        auto s = LoadSprite(&canvas, files_, c.piece, &error);
        ASSERT_EQ(error, 0) << c.piece;
        EXPECT_GE(s->GetHeight(), font.lineHeight) << c.piece;
    }
}

// 84 nation flags of their own, the two group flags and the neutral one, large as opaque sprites and
// small as waving animations that loop.
TEST_F(DemoScreenArtTest, NationFlagsInBothSizes)
{
    for (int is565 = 0; is565 < 2; is565++) {
        Canvas canvas;
        canvas.SetPixelMode(is565);
        std::set<std::string> large, small;
        for (int code = -1; code <= 85; code++) {
            char name[64];
            if (code < 0) snprintf(name, sizeof name, "neutralflag94x64.spr");
            else snprintf(name, sizeof name, "FLAG94X64_%02d.spr", code);
            int error;
            auto flag = LoadSprite(&canvas, files_, name, &error);
            ASSERT_EQ(error, 0) << name;
            EXPECT_EQ(flag->GetWidth(), 94) << name;
            EXPECT_EQ(flag->GetHeight(), 64) << name;
            EXPECT_EQ(flag->GetFlags() & IMAGE_COLOR_KEY, 0) << name;
            large.insert(std::string(reinterpret_cast<const char*>(flag->GetData()), size_t(flag->GetDataSize())));
            if (code < 2) continue;

            snprintf(name, sizeof name, "flag32x22_%02d.ani", code);
            error = -1;
            Animation wave(&canvas, files_, name, &error);
            ASSERT_EQ(error, 0) << name;
            int w, h, left, top;
            wave.GetBounds(&w, &h, &left, &top);
            EXPECT_TRUE(w == 32 && h == 22 && left == 0 && top == 0) << name;
            ASSERT_EQ(wave.FrameCount(), DEMO_FLAG_WAVE_FRAMES) << name;
            small.insert(std::string(reinterpret_cast<const char*>(wave.FrameData(0)), size_t(wave.FrameSize(0))));
            // Sequence 0 plays every frame and starts again: the flag never stops waving.
            int player = wave.NewInstance(-1);
            ASSERT_EQ(wave.Play(player, 0), 1) << name;
            std::set<int> shown;
            for (uint32_t t = 0; t <= 3000; t += 50) {
                wave.UpdateAt(player, t, nullptr, nullptr);
                shown.insert(wave.Instance(player)->currentFrame);
                EXPECT_TRUE(wave.Instance(player)->playing && !wave.Instance(player)->held) << name << " at " << t;
            }
            EXPECT_EQ(int(shown.size()), DEMO_FLAG_WAVE_FRAMES) << name;
        }
        EXPECT_EQ(large.size(), 87u);
        EXPECT_EQ(small.size(), 84u);
    }
}

// The default club sound is a WAVE and the sample a PSFWave; both stream by the names the club page
// builds ("%s\sfx\%s" of the home and the sound's name) and hold sound, not silence.
TEST_F(DemoHomeTest, SoundsStreamByTheNamesTheClubPageUses)
{
    EXPECT_STREQ(DEMO_CLUB_SOUND, "sfx\\frei.wav");
    LoadClass* files = SetupResources((home_ + "/").c_str());
    ASSERT_NE(files, nullptr);
    {
        platform::FakeAudioDevice device;
        int32_t result = -1;
        Sound sound(&device, files, &result, 0);
        ASSERT_EQ(result, 0);
        const struct {
            const char* name;
            bool psf;
            int channels;
        } sounds[] = {{DEMO_CLUB_SOUND, false, 1}, {DEMO_PSF_SAMPLE, true, 2}};
        for (const auto& s : sounds) {
            char path[512];
            snprintf(path, sizeof path, "%s\\sfx\\%s", home_.c_str(), strchr(s.name, '\\') + 1);
            int n = sound.StreamFile(path, -1, SOUND_PLAY_ONCE);
            ASSERT_GT(n, 0) << path << ": error " << sound.ErrorCode();
            StreamSlot slot = sound.Slot(n - 1);
            EXPECT_EQ(slot.decodeBuffer != nullptr, s.psf) << s.name;
            EXPECT_EQ(slot.channels, s.channels) << s.name;
            auto* buffer = static_cast<platform::FakeAudioBuffer*>(slot.buffer);
            int loud = 0;
            for (uint32_t i = 0; i + 1 < slot.halfSize; i += 2) loud += std::abs(int16_t(buffer->samples[i] | buffer->samples[i + 1] << 8)) > 3000;
            EXPECT_GT(loud, 1000) << s.name;
        }
    }
    delete files;
}

// The dialogs' window files, built as the editor builds them at the places it opens them: each holds
// the farthest gadget edges of its layout (text buttons 22 high, picture frames 82 wide, scroll bars 14
// wide) inside its bevel, and stays on the screen.
TEST_F(DemoHomeTest, DialogWindowFilesFitTheirLayouts)
{
    const struct {
        const char* file;
        int x, y, right, bottom;
    } dialogs[] = {
        {"dialog1.set", 200, 150, 381, 295}, {"dialog2.set", 205, 125, 372, 333},
        {"dialog3.set", 205, 135, 372, 314}, {"dialog4.set", 205, 148, 372, 283},
        {"DIALOG5.SET", 255, 150, 283, 283}, {"ed_progress.set", 211, 231, 382, 70},
        {"e1000req.set", 203, 175, 340, 205}, {"e1002req.set", 271, 226, 308, 143},
    };
    const int bevel = 5;
    LoadClass* files = SetupResources((home_ + "/").c_str());
    ASSERT_NE(files, nullptr);
    {
        static std::vector<std::string> texts;
        texts.clear();
        SetMenuDebugSink([](const char* text) { texts.push_back(text); });
        MenuSystem menu(nullptr, nullptr, files, 800, 600);
        for (const auto& d : dialogs) {
            Window* w = menu.FindWindow(menu.CreateFileWindow(d.x, d.y, d.file, nullptr, 0xA67971, 0x31415D, 0x86827D,
                                                              0x7D645F, nullptr));
            ASSERT_NE(w, nullptr) << d.file;
            ASSERT_NE(w->background, nullptr) << d.file;
            EXPECT_EQ(w->windowRect.left, d.x) << d.file;
            EXPECT_GE(w->windowRect.Width(), d.right + bevel) << d.file;
            EXPECT_GE(w->windowRect.Height(), d.bottom + bevel) << d.file;
            EXPECT_LE(w->windowRect.right, 800) << d.file;
            EXPECT_LE(w->windowRect.bottom, 600) << d.file;
            // Nothing of the inside is cut away.
            int opaque = 0;
            for (int y = 0; y < w->windowRect.Height(); y += 7)
                for (int x = 0; x < w->windowRect.Width(); x += 7)
                    opaque += w->background->IsOpaqueAt(w->background->GetData(), w->background->GetDataSize(), x, y);
            EXPECT_EQ(opaque, ((w->windowRect.Width() + 6) / 7) * ((w->windowRect.Height() + 6) / 7)) << d.file;
        }
        SetMenuDebugSink(nullptr);
        EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts.front());
    }
    delete files;
}

TEST_F(DemoHomeTest, RegeneratesTheSameBytes)
{
    std::map<std::string, std::vector<unsigned char>> first, second;
    CollectFiles(home_, "", &first);
    EXPECT_TRUE(first.count("twedit.ldf"));

    std::string again = platform::MakeTempDir("demohome2");
    ASSERT_EQ(GenerateDemoHome(again.c_str()), 1);
    CollectFiles(again, "", &second);
    platform::RemoveTree(again.c_str());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name;

    // Generating over an existing home replaces its files in place.
    ASSERT_EQ(GenerateDemoHome(home_.c_str()), 1);
    std::map<std::string, std::vector<unsigned char>> third;
    CollectFiles(home_, "", &third);
    EXPECT_TRUE(third == first);
}

TEST(DemoHomeErrorsTest, ReportsMissingSources)
{
    std::string home = platform::MakeTempDir("demohome3");
    std::string error;
    EXPECT_EQ(GenerateDemoHomeFrom(home.c_str(), (home + "/no-sources").c_str(), &error), 0);
    EXPECT_NE(error.find("texts.txt"), std::string::npos) << error;
    EXPECT_EQ(GenerateDemoHome("", &error), 0);
    platform::RemoveTree(home.c_str());
}
