// Loading the language file, handing out its texts and building the text tables.
#include "core/language.h"

#include "core/byte_reader.h"
#include "core/fatal_error.h"
#include "platform/file.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

const char* LeagueLevelTexts[3 + 1];
const char* ClubOptionTexts[2 + 1];
const char* LeagueOptionDTexts[2 + 1];
const char* LeagueOptionBTexts[2 + 1];
const char* LeagueOptionATexts[2 + 1];
const char* ScenarioOptionTexts[2 + 1];
const char* DriveKindTexts[4];
const char* AttributeTexts[28 + 1];
const char* LeagueKindTexts[4 + 1];
const char* NationTexts[84 + 1];
const char* YesNoTexts[2 + 1];
const char* PositionTexts[30];
const char* SquadPositionTexts[30];

namespace {

// Far beyond any language file; a larger one is refused before it is read.
constexpr int64_t LANGUAGE_MAX_FILE = int64_t(64) << 20;

char* gBuffer = nullptr;        // the file's bytes and one NUL more, so the last text always ends
const char** gTexts = nullptr;  // gTextCount pointers into gBuffer
int gTextCount = 0;
bool gFreeRegistered = false;

void FreeAtExit() { FreeLanguage(); }

// Text i by number without the address search, so a short file fills tables with "".
void CopyTextRange(const char** dest, int first, int count, bool terminate)
{
    for (int i = 0; i < count; i++) dest[i] = GetText(first + i);
    if (terminate) dest[count] = nullptr;
}

}  // namespace

void LoadLanguageBytes(const void* data, size_t size)
{
    FreeLanguage();
    ByteReader reader(data, size);
    int32_t count = reader.I32();
    if (!reader.Ok() || count < 0) count = 0;

    gBuffer = new char[size + 1];
    if (size) memcpy(gBuffer, data, size);
    gBuffer[size] = 0;

    // A count larger than the texts present must not walk past the buffer: only texts that begin
    // inside it are indexed, so the pointer table never exceeds what the file holds.
    size_t present = 0;
    for (size_t pos = 4; pos < size && present < size_t(count); present++) pos += strlen(gBuffer + pos) + 1;
    gTexts = new const char*[present ? present : 1];
    size_t pos = 4;
    for (size_t i = 0; i < present; i++) {
        gTexts[i] = gBuffer + pos;
        pos += strlen(gBuffer + pos) + 1;
    }
    gTextCount = int(present);
    BuildTextTables();
    if (!gFreeRegistered) {
        gFreeRegistered = true;
        atexit(FreeAtExit);
    }
}

void LoadLanguageFile(const char* name)
{
    if (!name) name = "language.ldf";
    std::string path = name;
    bool plain = !strchr(name, '\\') && !strchr(name, '/') && !strchr(name, ':');
    if (plain) {
        std::string beside = platform::ExecutableDir() + "/" + name;
        if (platform::FileExists(beside.c_str()) && !platform::IsDirectory(beside.c_str())) path = beside;
    }
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(path.c_str(), &bytes, LANGUAGE_MAX_FILE)) FatalError("Cannot open %s.", path.c_str());
    LoadLanguageBytes(bytes.data(), bytes.size());
}

const char* GetText(int n)
{
    if (n < 0 || n >= gTextCount) return "";
    return gTexts[n];
}

int TextCount() { return gTextCount; }

int FindTextIndex(const char* text)
{
    for (int i = 0; i < gTextCount; i++)
        if (gTexts[i] == text) return i;
    return 0;
}

void CopyTexts(const char** dest, const char* firstText, int count, int terminate)
{
    if (count < 0) count = 0;
    CopyTextRange(dest, FindTextIndex(firstText), count, terminate != 0);
}

void BuildTextTables()
{
    CopyTextRange(LeagueLevelTexts, 229, 3, true);
    CopyTextRange(ClubOptionTexts, 230, 2, true);
    CopyTextRange(LeagueOptionDTexts, 233, 2, true);
    CopyTextRange(LeagueOptionBTexts, 236, 2, true);
    CopyTextRange(LeagueOptionATexts, 239, 2, true);
    CopyTextRange(ScenarioOptionTexts, 242, 2, true);
    CopyTextRange(DriveKindTexts, 245, 4, false);
    CopyTextRange(AttributeTexts, ATTRIBUTE_TEXT_FIRST, ATTRIBUTE_TEXT_COUNT, true);
    CopyTextRange(LeagueKindTexts, 278, 4, true);
    CopyTextRange(NationTexts, NATION_TEXT_FIRST, NATION_COUNT, true);
    CopyTextRange(YesNoTexts, 286, 2, true);
    CopyTextRange(PositionTexts, POSITION_TEXT_FIRST, POSITION_COUNT, false);
    CopyTextRange(SquadPositionTexts, 199, 30, false);
}

void FreeLanguage()
{
    delete[] gTexts;
    delete[] gBuffer;
    gTexts = nullptr;
    gBuffer = nullptr;
    gTextCount = 0;
    // The tables point into the freed buffer: they fall back to "" rather than dangle.
    BuildTextTables();
}
