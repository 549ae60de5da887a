// The demo home: its folders, its language texts and their formats, and byte-identical regeneration.
#include "tools/demo_home.h"

#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/fake_audio_device.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "sound/sound.h"
#include "tools/demo_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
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
