// The in-memory club as the codecs fill it from a club record's head.
#include "database/club.h"

#include "core/language.h"
#include "core/strings.h"

#include "core/safeguards.h"

Club::Club() : rating(0)
{
    CopyString(name, GetText(0));
    bigPicture[0] = 0;
    smallPicture[0] = 0;
}

Club::~Club() {}
