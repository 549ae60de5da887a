// The fonts that windows and gadgets share: one loaded font per name, freed when its last user lets go.
#pragma once

#include <cstdint>
#include <string>

class Font;
class LoadClass;

class FontCache {
public:
    FontCache() = default;
    // Deletes every font, used or not.
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // "BANKGOTHIC_12" and "bankgothic_12.fnt" are one font: the name is cut at its last '.' and ".fnt"
    // appended. The cached font with one reference more, else the font loaded through files (the disk
    // without); null when it cannot be loaded.
    Font* Get(const char* name, LoadClass* files);
    // One reference less; the last deletes the font. A font that is not cached changes nothing.
    void Release(Font* font);
    // The key the font is cached under, or "".
    std::string NameOf(const Font* font) const;
    void Clear();

    int Count() const;
    int References(const Font* font) const;

private:
    struct Node {
        std::string key;
        Font* font;  // owned
        int32_t references;
        Node* next;
    };
    Node* head = nullptr;  // the newest first
};
