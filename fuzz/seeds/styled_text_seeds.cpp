// Seeds for the styled-text compiler: a box, an alignment and a vertical mode, then texts with every code.
#include "fuzz/seeds/seed_registry.h"

#include <string>

TWK_FUZZ_SEEDS(styled_text)
{
    auto seed = [&](const char* name, uint8_t width, uint8_t height, uint8_t alignment, const std::string& text) {
        std::vector<unsigned char> bytes = {width, height, alignment, 3};
        bytes.insert(bytes.end(), text.begin(), text.end());
        WriteSeed(folder, name, bytes);
    };
    seed("plain", 40, 30, 0, "Plain text\nin two lines and a {brace}");
    seed("header", 60, 100, 0, "{HEAD 12 3 255}{D1 F16}{T}\nTitle{F1} large{F0} small");
    seed("colours", 20, 40, 2, "{HE}{T}red {C255,0,0}green {C0,255,0}blue{C0,0,255}");
    seed("lists", 50, 120, 1, "{HE 10 4 65535}{T}{ED1}first point in a long line\n{E2}second{-}part\n{AR}right {AC}centre");
    seed("hyphens", 10, 60, 0, "{HE}{T}hy{-}phen{-}a{-}tion {-}{-}{-}");
    seed("empty_codes", 0, 10, 3, "{HE}{T}{}{C}{F}{E}{A}{-}{X}{ {\x01}}}");
}
