// Nation codes: 2..85, each named by one of the 84 nation texts of the language file.
#pragma once

constexpr int FIRST_NATION_CODE = 2;
constexpr int LAST_NATION_CODE = 85;
constexpr int DEFAULT_NATION_CODE = 12;

// True for 2..85.
inline bool IsNationCode(int code) { return code >= FIRST_NATION_CODE && code <= LAST_NATION_CODE; }
// The number of the language text that names a nation code.
inline int NationTextNumber(int code) { return 82 + code; }
// The nationality group of a nation code: 1 or 0, and -1 for a number that is no nation code.
int NationalityGroupOf(int code);
