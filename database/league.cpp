// The in-memory league as the codecs fill it from a league record's head.
#include "database/league.h"

#include "core/language.h"
#include "core/strings.h"

#include "core/safeguards.h"

League::League() : kind(1)
{
    CopyString(name, GetText(0));
}

League::~League() {}
