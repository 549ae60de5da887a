// Loads a small language file for one test: text 0 is "Neu", the name of a new record.
#pragma once

#include "core/language.h"
#include "tools/language_compiler.h"

#include <string>
#include <vector>

struct LanguageScope {
    LanguageScope()
    {
        std::vector<uint8_t> bytes = BuildLanguageBytes(std::vector<std::string>{"Neu", "Spieler"});
        LoadLanguageBytes(bytes.data(), bytes.size());
    }
    ~LanguageScope() { FreeLanguage(); }
};
