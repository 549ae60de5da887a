// The shared font cache: a list of loaded fonts, the newest first.
#include "menu/font_cache.h"

#include "gfx/font.h"
#include "menu/sprite_cache.h"

#include "core/safeguards.h"

// Fonts live in a singly linked list and are shared by reference count under a key made from the
// name. Get counts up the node it finds, or loads the font and puts it at the head with one
// reference; Release counts down and, at zero, unlinks and deletes. Each Get that returned a font
// therefore needs its own Release. Clear ignores the counts, so pointers handed out before it must
// not be used afterwards.
FontCache::~FontCache() { Clear(); }

Font* FontCache::Get(const char* name, LoadClass* files)
{
    if (!name) return nullptr;
    std::string file = name;
    size_t dot = file.rfind('.');
    // A dot inside the name counts as well: "BIG.12" and "BIG.14" both become "BIG.fnt" and share
    // one font.
    if (dot != std::string::npos) file.erase(dot);
    file += ".fnt";
    std::string key = MakeCacheKey(file.c_str());
    for (Node* n = head; n; n = n->next) {
        // Keys are upper case: equal keys are names equal without regard to case.
        if (n->key == key) {
            n->references++;
            return n->font;
        }
    }
    int error = 0;
    Font* font = new Font(files, file.c_str(), &error);
    // A failed load leaves no node behind, so the next Get of the name tries the file again.
    if (error) {
        delete font;
        return nullptr;
    }
    head = new Node{key, font, 1, head};
    return font;
}

void FontCache::Release(Font* font)
{
    if (!font) return;
    // link is the address of the pointer that leads to the node, so the head and a later node are
    // unlinked the same way.
    for (Node** link = &head; *link; link = &(*link)->next) {
        Node* n = *link;
        if (n->font != font) continue;
        if (--n->references <= 0) {
            *link = n->next;
            delete n->font;
            delete n;
        }
        return;
    }
}

std::string FontCache::NameOf(const Font* font) const
{
    for (Node* n = head; n; n = n->next)
        if (n->font == font) return n->key;
    return std::string();
}

void FontCache::Clear()
{
    while (head) {
        Node* n = head;
        head = n->next;
        delete n->font;
        delete n;
    }
}

int FontCache::Count() const
{
    int count = 0;
    for (Node* n = head; n; n = n->next) count++;
    return count;
}

int FontCache::References(const Font* font) const
{
    for (Node* n = head; n; n = n->next)
        if (n->font == font) return n->references;
    return 0;
}
