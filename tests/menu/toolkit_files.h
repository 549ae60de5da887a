// A folder of toolkit media for the menu tests: sprites, fonts and window files written by our own
// writers, reached through a file layer that maps them as the program does.
#pragma once

#include "core/load_class.h"
#include "gfx/image_descriptor.h"
#include "gfx/sprite.h"
#include "menu/menu_all.h"
#include "menu/window_file.h"
#include "platform/file.h"
#include "tools/font_writer.h"
#include "tools/sprite_writer.h"
#include "tools/window_file_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menutest {

// 5-5-5 pixels and colours the tests look for.
constexpr uint16_t KEY_555 = 0x7C1F;  // magenta: transparent in the keyed sprites
constexpr uint16_t RED_555 = 0x7C00;
constexpr uint16_t BLUE_555 = 0x001F;
constexpr uint16_t WHITE_555 = 0x7FFF;

// The entries, ids 7 up, name the pieces.
inline WindowFile WindowFileContent(uint32_t version, const std::vector<std::string>& pieces,
                                    const std::vector<WindowFilePlacement>& placements)
{
    WindowFile file;
    file.version = version;
    for (size_t i = 0; i < pieces.size(); i++) {
        WindowFileEntry e;
        e.id = uint32_t(7 + i);
        e.name = pieces[i];
        file.entries.push_back(e);
    }
    file.placements = placements;
    return file;
}

class ToolkitFiles {
public:
    ToolkitFiles()
    {
        root = platform::MakeTempDir("twkmenu");
        for (const char* folder : {"/sprites", "/fonts", "/pictures"}) platform::MakeDirectory((root + folder).c_str());
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("sprites\\", "spr");
        files.AddExtensionPath("sprites\\", "set");
        files.AddExtensionPath("fonts\\", "fnt");
        files.AddExtensionPath("pictures\\", "tga");
    }
    ~ToolkitFiles() { platform::RemoveTree(root.c_str()); }
    ToolkitFiles(const ToolkitFiles&) = delete;
    ToolkitFiles& operator=(const ToolkitFiles&) = delete;

    std::string Path(const std::string& relative) const { return root + "/" + relative; }

    // A w x h sprite of one colour; with a transparent pixel at its centre when keyed. The full size
    // is the sprite's own, as the game's sprite files hold it, unless given.
    void Sprite16(const std::string& name, int w, int h, uint16_t colour, bool keyed = false, int fullSize = -1)
    {
        std::vector<uint16_t> pixels(size_t(w) * size_t(h), colour);
        if (keyed) pixels[size_t(h / 2) * w + w / 2] = KEY_555;
        std::unique_ptr<Sprite> s(MakeSprite16(w, h, pixels, KEY_555, keyed ? IMAGE_COLOR_KEY : 0));
        s->descriptor.fullWidth = uint16_t(fullSize < 0 ? w : fullSize);
        s->descriptor.fullHeight = uint16_t(fullSize < 0 ? h : fullSize);
        ASSERT_TRUE(WriteSpriteFile(s.get(), Path("sprites/" + name).c_str())) << name;
    }

    void Bytes(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(platform::WriteWholeFile(Path(relative).c_str(), bytes.data(), bytes.size())) << relative;
    }

    // A font whose only glyph is a 2 x 2 'A'.
    void TinyFont(const std::string& name)
    {
        FontSource source;
        FontGlyphSource& a = source.glyphs['A' - 32];
        a.width = a.height = 2;
        a.advance = 3;
        a.levels.assign(4, 15);
        source.lineHeight = 4;
        Bytes("fonts/" + name, EncodeFont(source));
    }

    // A version 1 window file of the pieces named and the placements given.
    void WindowFileOf(const std::string& name, const std::vector<std::string>& pieces,
                      const std::vector<WindowFilePlacement>& placements)
    {
        Bytes("sprites/" + name, WindowFileBytes(WindowFileContent(1, pieces, placements), WINDOW_HEAD_VERSIONED));
    }

    std::string root;
    LoadClass files;
};

inline WindowFilePlacement Place(int x, int y, int sprite = 0)
{
    WindowFilePlacement p;
    p.x = int16_t(x);
    p.y = int16_t(y);
    p.sprite = uint8_t(sprite);
    return p;
}

// Collects the toolkit's diagnostic texts while it lives.
class DebugTexts {
public:
    DebugTexts()
    {
        Texts().clear();
        SetMenuDebugSink([](const char* text) { Texts().push_back(text); });
    }
    ~DebugTexts() { SetMenuDebugSink(nullptr); }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    bool Has(const std::string& text) const
    {
        for (const std::string& t : Texts())
            if (t == text) return true;
        return false;
    }
};

}  // namespace menutest
