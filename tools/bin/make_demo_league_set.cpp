// make_demo_league_set FOLDER: writes the demo leagues, clubs and players into FOLDER.
#include "platform/text_encoding.h"
#include "tools/demo_league_set.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_demo_league_set FOLDER\n");
        return 2;
    }
    std::string error;
    if (!WriteDemoLeagueSet(platform::Utf8ToCp1252(argv[1]).c_str(), &error)) {
        fprintf(stderr, "make_demo_league_set: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
