// The MenuSystem's shared sprites and fonts: the two caches, the frame sprites and the tooltip font.
#include "core/strings.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "menu/help_bubble.h"
#include "menu/menu_system.h"

#include "core/safeguards.h"

// Hands sprites and fonts out through the two caches, adding the canvas and file source they take.
// The frame sprites bypass the caches: the MenuSystem holds them in its own array and replaces or
// deletes them as a set. The tooltip font is kept by the bubble, which must exist before it is set
// or read.
int MenuSystem::GetSprite(const char* name, int required, SpriteInfo* out)
{
    return sprites.Get(name, required, out, canvas, files);
}

void MenuSystem::ReleaseSprite(SpriteInfo* info) { sprites.Release(info); }

void MenuSystem::PurgeSprites() { sprites.Purge(); }

const SpriteCacheEntry* MenuSystem::FindCachedSprite(const char* key) const { return sprites.Find(key); }

// Pointers are nulled as they are deleted, so a repeated call deletes nothing twice.
void MenuSystem::DeleteFrameSprites()
{
    for (Sprite*& s : frameSprites) {
        delete s;
        s = nullptr;
    }
}

// The old set goes first, so a failed load leaves no frame at all. Base "REQUEST_OUTL" gives
// "REQUEST_OUTL_03.spr" for piece 3.
int MenuSystem::LoadFrameSprites(const char* base)
{
    DeleteFrameSprites();
    for (int i = 0; i < FRAME_PIECES; i++) {
        char name[CACHE_KEY_SIZE + 16];
        FormatString(name, sizeof name, "%s_%02d.spr", base ? base : "", i);
        int error = 0;
        // Stored before the error is checked, so the clean-up below also deletes the sprite that
        // failed.
        frameSprites[i] = new Sprite(canvas, files, name, &error, nullptr, 0);
        if (error) {
            // A frame is drawn whole or not at all.
            DeleteFrameSprites();
            return 0;
        }
    }
    return 1;
}

Sprite* MenuSystem::FrameSprite(int piece) const
{
    return piece >= 0 && piece < FRAME_PIECES ? frameSprites[piece] : nullptr;
}

Font* MenuSystem::GetFont(const char* name) { return fonts.Get(name, files); }

void MenuSystem::ReleaseFont(Font* font) { fonts.Release(font); }

void MenuSystem::GetFontName(const Font* font, char out[CACHE_KEY_SIZE]) const
{
    CopyString(out, CACHE_KEY_SIZE, fonts.NameOf(font).c_str());
}

void MenuSystem::FreeFontCache() { fonts.Clear(); }

void MenuSystem::SetTooltipFont(const char* name) { bubble->SetFont(name); }

Font* MenuSystem::GetTooltipFont() const { return bubble->font; }
