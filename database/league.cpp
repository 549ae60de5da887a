// The in-memory league as the codecs fill it from a league record's head.
#include "database/league.h"

#include "core/strings.h"
#include "database/language_text.h"

#include "core/safeguards.h"

League::League() : kind(1)
{
    CopyString(name, LanguageText(0));
}

League::~League() {}
