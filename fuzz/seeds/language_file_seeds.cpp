// Seeds for the language-file fuzz target.
#include "fuzz/seeds/seed_registry.h"
#include "tools/language_compiler.h"

TWK_FUZZ_SEEDS(language_file)
{
    std::vector<std::string> texts;
    // Texts 0, 7, 14 and so on are empty, so empty and filled entries alternate through the table.
    for (int i = 0; i < 300; i++) texts.push_back(i % 7 ? "Text " + std::to_string(i) : "");
    std::vector<uint8_t> b = BuildLanguageBytes(texts);
    WriteSeed(folder, "tables", b);
    b = BuildLanguageBytes({"M\xFCller", "", "Zeile\neins"});
    WriteSeed(folder, "three", b);
    // Written by hand: the last byte, 'b', has no zero after it.
    WriteSeed(folder, "short", {9, 0, 0, 0, 'a', 0, 'b'});
}
