// The sprite and font caches: shared entries, purges, the fonts' last release, the frame sprites, and
// missing or damaged toolkit files answered with 0 and a diagnostic text.
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace menutest;

namespace {

// Runs the sprite and font caches through MenuSystem and checks what is shared, what is counted
// and when an entry goes. Tests that need files write them into a ToolkitFiles home first, then
// build a MenuSystem on it, so the home outlives the menu. The two caches differ in one rule: a
// sprite with no users stays until a purge or a deleted window, while a font goes at its last
// release. The later tests cover the default text style and the frame pieces, which count as one
// set or not at all.
constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;

// Lists the keys in the cache's own storage order without sorting them, so comparing the result
// also checks that the cache keeps itself sorted.
std::vector<std::string> Keys(const SpriteCache& cache)
{
    std::vector<std::string> keys;
    for (int i = 0; i < cache.Count(); i++) keys.push_back(cache.At(i).key);
    return keys;
}

}  // namespace

// The key is what follows the last slash or backslash, in upper case. A name that ends in a
// separator leaves nothing, so "folder\" gives the same empty key as "".
TEST(CacheKey, FolderAndCaseDoNotMatter)
{
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"button.spr", "BUTTON.SPR"},
        {"menu\\Button.Spr", "BUTTON.SPR"},
        {"a\\b\\c\\BUTTON.SPR", "BUTTON.SPR"},
        {"menu/button.spr", "BUTTON.SPR"},
        {"", ""},
        {"folder\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeCacheKey(c.name), c.key) << c.name;
    // A name of 100 characters is cut to a key of 63 without an error.
    std::string longName(100, 'x');
    EXPECT_EQ(MakeCacheKey(longName.c_str()), std::string(63, 'X'));
}

TEST(SpriteCache, SharedByKeyKeptUntilTheNextDeleteWindowPurgedInOrder)
{
    ToolkitFiles home;
    home.Sprite16("piece.spr", 4, 4, RED_555);
    // The folder is made but the test writes no file into it, so the request for menu\piece.spr
    // below has no file of its own there.
    platform::MakeDirectory(home.Path("sprites/menu").c_str());
    for (const char* name : {"delta.spr", "alpha.spr", "charlie.spr", "bravo.spr"}) home.Sprite16(name, 2, 2, BLUE_555);
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);

    // The bare upper-case name loads the file; the name with a folder in lower case shares its entry.
    SpriteInfo bare, folder;
    ASSERT_EQ(menu.GetSprite("PIECE.SPR", 1, &bare), 1);
    ASSERT_EQ(menu.GetSprite("menu\\piece.spr", 1, &folder), 1);
    EXPECT_EQ(folder.sprite, bare.sprite);
    EXPECT_STREQ(folder.name, "PIECE.SPR");
    const SpriteCacheEntry* entry = menu.FindCachedSprite("PIECE.SPR");
    ASSERT_NE(entry, nullptr);
    // Two handles were filled from one entry, and each holds a reference of its own.
    EXPECT_EQ(entry->references, 2);
    EXPECT_EQ(menu.GetSpriteCache().Count(), 1);

    // Released, the sprite stays until a window is deleted.
    menu.ReleaseSprite(&bare);
    menu.ReleaseSprite(&folder);
    // The release empties the handle, which is what makes the repeated release below harmless.
    EXPECT_EQ(folder.sprite, nullptr);
    menu.ReleaseSprite(&folder);  // an emptied handle takes nothing from another user
    // Two references less two releases is 0; the third release did not take the count below that.
    EXPECT_EQ(menu.FindCachedSprite("PIECE.SPR")->references, 0);
    // The entry is looked up after the window is created and again after it is deleted, which ties
    // the purge to the deletion.
    Window* window = menu.FindWindow(menu.CreateFrameWindow(0, 0, 10, 10, nullptr, UNSET, UNSET, UNSET, UNSET));
    EXPECT_NE(menu.FindCachedSprite("PIECE.SPR"), nullptr);
    menu.DeleteWindow(window);
    EXPECT_EQ(menu.FindCachedSprite("PIECE.SPR"), nullptr);

    // Entries are sorted whatever the order they came in; a purge of some keeps the rest sorted.
    SpriteInfo held[4];
    // held[i] belongs to order[i], so held[1] is alpha and held[2] is charlie in the releases
    // below.
    const char* order[] = {"delta.spr", "alpha.spr", "charlie.spr", "bravo.spr"};
    for (int i = 0; i < 4; i++) ASSERT_EQ(menu.GetSprite(order[i], 1, &held[i]), 1);
    EXPECT_EQ(Keys(menu.GetSpriteCache()),
              (std::vector<std::string>{"ALPHA.SPR", "BRAVO.SPR", "CHARLIE.SPR", "DELTA.SPR"}));
    menu.ReleaseSprite(&held[1]);  // alpha
    menu.ReleaseSprite(&held[2]);  // charlie
    menu.PurgeSprites();
    EXPECT_EQ(Keys(menu.GetSpriteCache()), (std::vector<std::string>{"BRAVO.SPR", "DELTA.SPR"}));
    SpriteInfo again;
    // The key belongs between the two that stayed, so this checks an insertion in the middle. With
    // required at 0 a sprite that exists is loaded just the same.
    ASSERT_EQ(menu.GetSprite("Charlie.spr", 0, &again), 1);
    EXPECT_EQ(Keys(menu.GetSpriteCache()), (std::vector<std::string>{"BRAVO.SPR", "CHARLIE.SPR", "DELTA.SPR"}));
    // With alpha and charlie given back above, these three releases return the last handles before
    // the menu is destroyed.
    menu.ReleaseSprite(&again);
    menu.ReleaseSprite(&held[0]);
    menu.ReleaseSprite(&held[3]);
}

// The required argument decides whether a text is written and nothing else: the answer is 0 and
// the handle is emptied either way.
TEST(SpriteCache, MissingOrDamagedSpritesAnswerZero)
{
    ToolkitFiles home;
    home.Bytes("sprites/damaged.spr", {8, 0, 0, 0, 16});  // shorter than a sprite header
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);
    const struct {
        const char* name;
        int required;
        bool text;
    } cases[] = {
        {"absent.spr", 0, false},
        {"absent.spr", 1, true},
        {"damaged.spr", 0, false},
        {"damaged.spr", 1, true},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that the size check below counts the texts of one case.
        DebugTexts texts;
        SpriteInfo info;
        // The handle starts with a non-null marker address, so a null afterwards proves that the
        // failed call wrote it.
        info.sprite = reinterpret_cast<Sprite*>(&info);
        EXPECT_EQ(menu.GetSprite(c.name, c.required, &info), 0) << c.name;
        EXPECT_EQ(info.sprite, nullptr) << c.name;
        EXPECT_EQ(texts.Has(std::string("Unable to load sprite '") + c.name + "' !"), c.text) << c.name;
        EXPECT_EQ(DebugTexts::Texts().size(), c.text ? 1u : 0u) << c.name;
    }
    // Four failed requests left no entry behind.
    EXPECT_EQ(menu.GetSpriteCache().Count(), 0);
}

// The extension of the requested name does not count: none, .fnt and .xyz all lead to the key
// BANKGOTHIC_12.FNT, and so to one font with one reference per request.
TEST(FontCache, OneFontPerNameFreedAtItsLastRelease)
{
    ToolkitFiles home;
    home.TinyFont("bankgothic_12.fnt");
    home.Bytes("fonts/damaged.fnt", {1, 2, 3});
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);

    Font* a = menu.GetFont("BANKGOTHIC_12");
    Font* b = menu.GetFont("bankgothic_12.fnt");
    Font* c = menu.GetFont("BANKGOTHIC_12.xyz");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, a);
    EXPECT_EQ(menu.GetFontCache().Count(), 1);
    EXPECT_EQ(menu.GetFontCache().References(a), 3);
    char name[CACHE_KEY_SIZE];
    menu.GetFontName(a, name);
    EXPECT_STREQ(name, "BANKGOTHIC_12.FNT");

    // Three requests need three releases: after two the count is 1 and the font stays, and the
    // third frees it.
    menu.ReleaseFont(a);
    menu.ReleaseFont(a);
    EXPECT_EQ(menu.GetFontCache().Count(), 1);
    menu.ReleaseFont(a);
    EXPECT_EQ(menu.GetFontCache().Count(), 0);  // freed at once
    // A font the cache does not hold gives an empty name, so the text from the earlier call does
    // not linger in the buffer.
    menu.GetFontName(a, name);
    EXPECT_STREQ(name, "");
    menu.ReleaseFont(a);  // no longer cached: ignored

    // Loaded again on the next request; missing and damaged fonts are not cached.
    Font* d = menu.GetFont("BANKGOTHIC_12");
    ASSERT_NE(d, nullptr);
    // Reading a glyph width shows that the font loaded the second time is usable, not just
    // non-null.
    EXPECT_EQ(d->CharWidth('A'), 3);
    EXPECT_EQ(menu.GetFont("absent"), nullptr);
    EXPECT_EQ(menu.GetFont("damaged"), nullptr);
    EXPECT_EQ(menu.GetFontCache().Count(), 1);

    // The tooltip font is one more user of the cache.
    menu.SetTooltipFont("bankgothic_12.fnt");
    EXPECT_EQ(menu.GetTooltipFont(), d);
    EXPECT_EQ(menu.GetFontCache().References(d), 2);
    // A name that cannot be loaded still replaces the old tooltip font: its reference is given
    // back, 2 to 1, and the tooltip is left without a font.
    menu.SetTooltipFont("absent.fnt");
    EXPECT_EQ(menu.GetTooltipFont(), nullptr);
    EXPECT_EQ(menu.GetFontCache().References(d), 1);
    menu.ReleaseFont(d);
}

TEST(TextStyle, Defaults)
{
    // No screen, sound or files are given and nothing is set before the reads, so these values
    // come from the constructor alone.
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    TextStyle* style = menu.GetTextStyle();
    EXPECT_EQ(style->fontName, nullptr);
    const uint32_t colours[8] = {0xC0C0C0, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0, 0xFF000000, 0xFF000000, 0xFF000000};
    for (int i = 0; i < 8; i++) EXPECT_EQ(style->colour[i], colours[i]) << i;
    EXPECT_STREQ(style->cancelCaption, "cancel");
    EXPECT_STREQ(style->okCaption, "ok");
}

// A missing or damaged piece leaves no frame at all, and frame windows without one have no borders
// (the first requester used to read the sizes of the null pieces).
TEST(FrameSprites, AllOrNothing)
{
    const struct {
        const char* what;
        int broken;  // piece number, -1 for none
        bool damaged;
        int loaded;
        // The border is as wide as a 16 x 16 piece, or 0 when the set did not load.
        int border;
    } cases[] = {
        {"all pieces", -1, false, 1, 16},
        {"piece 05 missing", 5, false, 0, 0},
        {"piece 07 damaged", 7, true, 0, 0},
    };
    for (const auto& c : cases) {
        ToolkitFiles home;
        for (int i = 0; i < FRAME_PIECES; i++) {
            char name[32];
            snprintf(name, sizeof name, "request_outl_%02d.spr", i);
            // The damaged piece gets four bytes in place of a sprite, and the missing one passes
            // both branches and gets no file. A broken number of -1 matches no piece, so the whole
            // set is written.
            if (i == c.broken && c.damaged) home.Bytes(std::string("sprites/") + name, {0xFF, 0xFF, 0xFF, 0x7F});
            else if (i != c.broken) home.Sprite16(name, 16, 16, WHITE_555);
        }
        MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);
        // The constructor has tried the set already, before any explicit load. One bad piece
        // leaves all of them null, not just its own place.
        for (int i = 0; i < FRAME_PIECES; i++) EXPECT_EQ(menu.FrameSprite(i) != nullptr, c.loaded == 1) << c.what;
        EXPECT_EQ(menu.LoadFrameSprites(FRAME_SPRITE_BASE), c.loaded) << c.what;
        // A failed load also drops the set that was there, and the load after it shows that the
        // set can be brought back.
        EXPECT_EQ(menu.LoadFrameSprites("absent"), 0) << c.what;
        EXPECT_EQ(menu.FrameSprite(0), nullptr) << c.what;
        EXPECT_EQ(menu.LoadFrameSprites(FRAME_SPRITE_BASE), c.loaded) << c.what;

        Window* w = menu.FindWindow(menu.CreateFrameWindow(100, 50, 400, 200, nullptr, 0x785A3C, UNSET, 0x516171, 0x516171));
        ASSERT_NE(w, nullptr) << c.what;
        // The size asked for is that of the client area, and the border is added around it. With
        // 16 the window is (100, 50, 532, 282) and the client area (116, 66, 516, 266); with 0
        // both are (100, 50, 500, 250).
        EXPECT_EQ(w->windowRect, (Rect{100, 50, 100 + 400 + 2 * c.border, 50 + 200 + 2 * c.border})) << c.what;
        EXPECT_EQ(w->clientRect, (Rect{100 + c.border, 50 + c.border, 500 + c.border, 250 + c.border})) << c.what;
        EXPECT_NE(w->background, nullptr) << c.what;
        EXPECT_EQ(w->Kind(), WINDOW_FRAME) << c.what;
    }
}
