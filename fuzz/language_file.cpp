// Fuzz target: the language-file reader and the text tables on arbitrary bytes.
#include "core/language.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    LoadLanguageBytes(data, size);
    size_t total = 0;
    for (int i = -1; i <= TextCount(); i++) total += strlen(GetText(i));
    // Distinct texts never overlap: together they fit in the file.
    if (total > size) __builtin_trap();
    for (int i = 0; i < NATION_COUNT; i++) total += strlen(NationTexts[i]);
    for (int i = 0; i < POSITION_COUNT; i++) total += strlen(PositionTexts[i]);
    if (NationTexts[NATION_COUNT] != nullptr) __builtin_trap();
    FreeLanguage();
    return 0;
}
