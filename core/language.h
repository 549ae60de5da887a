// The numbered texts of the language file and the text tables built from them.
//
// The file is an int32 count N and N NUL-terminated Windows-1252 texts back to back. Texts are handed
// out as pointers into one buffer that lives until the process ends.
#pragma once

#include <cstddef>

constexpr const char* LANGUAGE_FILE_NAME = "twedit.ldf";

// Loads the language file (null means "language.ldf"): a plain name is looked for in the directory of
// the running program first, then in the current (home) directory; a name with a folder is used as given.
// Indexes it, builds the text tables and frees it at exit. A file that cannot be opened ends the process
// through FatalError ("Cannot open %s.").
void LoadLanguageFile(const char* name);
// The same from bytes already in memory (replaces what was loaded).
void LoadLanguageBytes(const void* data, size_t size);

// Text n; "" when nothing is loaded or n is not a text of the file (a short file holds fewer texts
// than its count says: the missing ones are "").
const char* GetText(int n);
// Number of texts present.
int TextCount();
// Index of the text whose pointer is text (the address, not the characters); 0 when none matches.
int FindTextIndex(const char* text);
// dest[0..count-1] = the count texts from the one firstText points to; dest[count] = null when terminate.
void CopyTexts(const char** dest, const char* firstText, int count, int terminate);
// Fills the tables below; LoadLanguageFile does it.
void BuildTextTables();
// Drops the texts; GetText answers "" afterwards and the tables hold "".
void FreeLanguage();

// Text tables: entries of consecutive texts; those marked "null end" hold a null after the last entry.
extern const char* LeagueLevelTexts[3 + 1];     // 229-231, null end
extern const char* ClubOptionTexts[2 + 1];      // 230-231, null end
extern const char* LeagueOptionDTexts[2 + 1];   // 233-234, null end
extern const char* LeagueOptionBTexts[2 + 1];   // 236-237, null end
extern const char* LeagueOptionATexts[2 + 1];   // 239-240, null end
extern const char* ScenarioOptionTexts[2 + 1];  // 242-243, null end
extern const char* DriveKindTexts[4];           // 245-248
extern const char* AttributeTexts[28 + 1];      // 249-276, null end
extern const char* LeagueKindTexts[4 + 1];      // 278-281, null end; the chosen entry + 1 is the kind
extern const char* NationTexts[84 + 1];         // 84-167, null end; nation code c is entry c - 2
extern const char* YesNoTexts[2 + 1];           // 286-287, null end
extern const char* PositionTexts[30];           // 169-198, by position list index
extern const char* SquadPositionTexts[30];      // 199-228, as the club squad list shows them

constexpr int NATION_TEXT_FIRST = 84;
constexpr int NATION_COUNT = 84;
constexpr int POSITION_TEXT_FIRST = 169;
constexpr int POSITION_COUNT = 30;
constexpr int ATTRIBUTE_TEXT_FIRST = 249;
constexpr int ATTRIBUTE_TEXT_COUNT = 28;
