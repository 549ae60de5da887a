// Nation codes: 2..85, each named by one of the 84 nation texts of the language file.
#include "database/nation_codes.h"

#include "core/safeguards.h"

namespace {

// Codes of group 1; every other nation code is group 0.
const int kGroupOne[] = {3,  7,  9,  11, 12, 13, 14, 15, 16, 19, 20, 21, 25, 27, 28, 29, 30, 31, 32, 33, 34,
                         35, 36, 37, 38, 39, 41, 42, 43, 45, 46, 47, 49, 51, 54, 56, 57, 65, 71, 74, 75, 77};

}  // namespace

int NationalityGroupOf(int code)
{
    if (!IsNationCode(code)) return -1;
    for (int c : kGroupOne)
        if (c == code) return 1;
    return 0;
}
