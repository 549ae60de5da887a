// Readers that take a whole file from the disk take plain files only: a FIFO or a device is refused
// before anything is read (one would block, the other never ends).
#include "core/load_class.h"
#include "gfx/animation.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ReaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkreaders");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { platform::RemoveTree(root.c_str()); }
    std::string root;
};

}  // namespace

TEST_F(ReaderFilesTest, DevicesAndFifosAreRefusedWithoutReading)
{
    for (const char* kind : {"device", "fifo"}) {
        SCOPED_TRACE(kind);
        // One name per reader, each standing for /dev/zero or for a FIFO nobody writes to.
        auto make = [&](const std::string& name) {
            std::string path = root + "/" + kind + "_" + name;
            if (std::string(kind) == "device") return platform::MakeSymbolicLink("/dev/zero", path.c_str()) ? path : "";
            std::string command = "mkfifo '" + platform::MapPath(path.c_str()) + "' 2>/dev/null";
            return std::system(command.c_str()) == 0 ? path : "";
        };
        std::string sprite = make("a.spr"), font = make("a.fnt"), anim = make("a.ani"), picture = make("a.tga");
        if (sprite.empty() || font.empty() || anim.empty() || picture.empty()) GTEST_SKIP() << "cannot make them";
        Canvas canvas;
        int error = 0;
        Sprite s(&canvas, nullptr, sprite.c_str(), &error, nullptr, 0);
        EXPECT_EQ(error, SPRITE_ERROR_OPEN);
        Font f(nullptr, font.c_str(), &error);
        EXPECT_EQ(error, FONT_ERROR);
        Animation a(&canvas, nullptr, anim.c_str(), &error);
        EXPECT_EQ(error, ANI_ERROR_OPEN_DISK);
        Picture p(picture.c_str(), &canvas, nullptr, &error);
        EXPECT_EQ(error, PICTURE_ERROR);
        // The file layer looks on the disk first: such a file is not there for it.
        LoadClass files;
        files.SetBasePath((root + "/").c_str());
        EXPECT_EQ(files.Open((std::string(kind) + "_a.spr").c_str(), 0), nullptr);
        EXPECT_EQ(files.AddResourceFile(sprite.c_str()), 0);
    }
}
