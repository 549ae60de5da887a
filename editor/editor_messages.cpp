// The editor's messages made of language texts.
#include "editor/editor_messages.h"

#include "core/language.h"
#include "menu/requester.h"

#include "core/safeguards.h"

// Joins a name to a language text, which serves as the format only when it holds exactly one %s
// besides any %%; otherwise it is passed as an argument.
int IsNameFormat(const char* format)
{
    if (!format) return 0;
    int names = 0;
    for (const char* p = format; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        // A text ending in a lone % returns here, before p++ could pass the NUL.
        if (*p != 's') return 0;
        names++;
    }
    return names == 1;
}

int ShowNameMessage(int text, const char* name)
{
    const char* format = GetText(text);
    if (IsNameFormat(format)) return ShowMessage(format, name ? name : "");
    return ShowMessage("%s\n%s", format, name ? name : "");
}

int AskAboutName(int text, const char* name) { return AskQuestion("%s\n%s", GetText(text), name ? name : ""); }
