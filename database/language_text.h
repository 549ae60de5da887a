// TEMPORARY until the language texts land.
#pragma once
inline const char* LanguageText(int) { return ""; }
