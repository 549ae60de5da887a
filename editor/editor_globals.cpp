// The process-wide state of the editor's screens.
#include "editor/editor_globals.h"

#include "core/strings.h"
#include "platform/file.h"

#include <cstring>

#include "core/safeguards.h"

// Keeps the state the screens share and builds table and picture paths from HomePath, which is
// empty until SetHomePath succeeds, so that call comes first.
char HomePath[HOME_PATH_SIZE];
Sound* GlobalSound = nullptr;
FocusChain* GlobalFocusChain = nullptr;

int SetHomePath(const char* path)
{
    // The terminating NUL needs a byte too: 259 characters fit, 260 are refused.
    if (!path || strlen(path) >= sizeof HomePath) return 0;
    CopyString(HomePath, path);
    return 1;
}

void TablePath(char* out, size_t size, const char* prefix, const char* table)
{
    FormatString(out, size, "%s\\%s%s.twk", HomePath, prefix, table);
}

std::string HomePicturePath(const char* folder, const char* name, const char* standIn)
{
    if (!IsPlainFileName(name)) return standIn;
    const std::string path = std::string(HomePath) + "\\" + folder + name;
    return platform::IsRegularFile(path.c_str()) ? path : std::string(standIn);
}

const char* PathFileName(const char* path)
{
    const char* name = path;
    // The result points into path: "a\b/c.bmp" gives "c.bmp", and a trailing separator gives "".
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}
