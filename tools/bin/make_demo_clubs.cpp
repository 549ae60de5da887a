// make_demo_clubs HOME DATASET: writes a data set of five clubs (four of nation 12) and their players
// into the home's "editor\DATASET\".
#include "platform/text_encoding.h"
#include "tools/demo_clubs.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_demo_clubs HOME DATASET\n");
        return 2;
    }
    std::string error;
    if (!WriteDemoClubDataSet(platform::Utf8ToCp1252(argv[1]).c_str(), platform::Utf8ToCp1252(argv[2]).c_str(), &error)) {
        fprintf(stderr, "make_demo_clubs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
