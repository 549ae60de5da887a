// SetupResources: the search order disk, "resource\gfx.pak", "resource\gfx3d.pak", embedded pack.
#include "app/setup_resources.h"

#include "core/load_class.h"
#include "platform/file.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Packs and loose files are created under relative names, so the temporary home is also the
// current directory. Each test sets files itself, after laying out what should be found.
class SetupResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = platform::GetCurrentDir();
        home = platform::MakeTempDir("twkhome");
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(platform::SetCurrentDir(home.c_str()));
    }
    void TearDown() override
    {
        // Goes before the folder is removed, as the file layer may still have packs in it open.
        // Null is fine here if a test ended early.
        delete files;
        platform::SetCurrentDir(old.c_str());
        platform::RemoveTree(home.c_str());
    }
    std::string ReadAll(const char* name)
    {
        FileHandle* h = files->Open(name, 0);
        if (!h) return "<missing>";
        std::string s(size_t(files->GetSize(h)), '\0');
        // Cut to the number of bytes really read, so a short read shows up as a different text.
        s.resize(size_t(files->Read(s.data(), int(s.size()), h)));
        files->Close(h);
        return s;
    }
    std::string old, home;
    LoadClass* files = nullptr;
};

TEST_F(SetupResourcesTest, EmbeddedPackAloneWithoutDiskPacks)
{
    files = SetupResources((home + "/").c_str());
    EXPECT_EQ(files->PackCount(), 1);
    FileHandle* h = files->Open("About.TXT", 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, FILE_KIND_EMBEDDED);
    char line[64];
    // ReadLine returns the length without the line end: "TWK-Editor" has 10 characters. An empty
    // line gives 0 and the end of the file -1, so a reading loop must stop at -1 and not at 0.
    EXPECT_EQ(files->ReadLine(line, sizeof line, h), 10);
    EXPECT_STREQ(line, "TWK-Editor");
    EXPECT_GT(files->ReadLine(line, sizeof line, h), 0);
    // The LF of the last CR LF is left over: one empty line before the end.
    EXPECT_EQ(files->ReadLine(line, sizeof line, h), 0);
    EXPECT_EQ(files->ReadLine(line, sizeof line, h), -1);
    files->Close(h);
}

TEST_F(SetupResourcesTest, SearchOrderAndExtensionMap)
{
    ASSERT_EQ(platform::MakeDirectory("resource"), platform::MakeDirResult::Created);
    PackOptions o;
    // The contents name their source. "man.cof" is in both disk packs and "about.txt" in gfx3d.pak
    // and the embedded pack, so the text read back shows which one won.
    ASSERT_TRUE(WritePack("resource/gfx.pak",
                          {{"sprites\\mouse.spr", Bytes("gfx")}, {"engine\\objects\\man.cof", Bytes("gfx-cof")}}, o));
    ASSERT_TRUE(WritePack("resource/gfx3d.pak",
                          {{"engine\\objects\\man.cof", Bytes("3d-cof")}, {"engine\\textures\\configfiles\\a.cfg",
                           Bytes("cfg")}, {"about.txt", Bytes("3d-about")}}, o));
    ASSERT_EQ(platform::MakeDirectory("Sprites"), platform::MakeDirResult::Created);
    // Folder and file differ in case from the "mouse.spr" asked for below: the disk search has to
    // ignore case and still come before gfx.pak.
    ASSERT_TRUE(platform::WriteWholeFile("Sprites/Mouse.SPR", "disk", 4));
    // Called once the packs exist, since the count checked next depends on those found: two on
    // disk and the embedded one.
    files = SetupResources((home + "/").c_str());
    EXPECT_EQ(files->PackCount(), 3);

    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"mouse.spr", "disk"},  {"MAN.COF", "gfx-cof"}, {"A.cfg", "cfg"},
        {"about.txt", "3d-about"},  // the embedded pack comes last
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.name), c.content) << c.name;

    struct Map {
        const char* name;
        const char* resolved;
    } maps[] = {
        {"a.tex", "engine\\textures\\a.tex"}, {"a.bmp", "engine\\textures\\a.bmp"},
        {"a.cof", "engine\\objects\\a.cof"},  {"a.mae", "engine\\objects\\a.mae"},
        {"a.cfg", "engine\\textures\\configfiles\\a.cfg"}, {"a.tga", "pictures\\a.tga"},
        {"a.spr", "sprites\\a.spr"}, {"a.fnt", "fonts\\a.fnt"}, {"a.ani", "sprites\\a.ani"},
        {"a.set", "sprites\\a.set"}, {"a.jpg", "a.jpg"},
    };
    for (const Map& m : maps) {
        char out[LOAD_PATH_SIZE];
        // Resolving goes by the extension alone, whether or not the file exists: there is no
        // "a.tex" anywhere. An extension without a folder, such as ".jpg", leaves the name
        // unchanged.
        files->ResolveName(m.name, out, sizeof out);
        EXPECT_STREQ(out, m.resolved);
    }
}

}  // namespace
