// make_demo_data HOME NAME: writes the demo data set NAME (tables and pictures) into the home HOME.
#include "platform/text_encoding.h"
#include "tools/demo_data_set.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_demo_data HOME NAME\n");
        return 2;
    }
    std::string error;
    if (!WriteDemoDataSet(platform::Utf8ToCp1252(argv[1]).c_str(), platform::Utf8ToCp1252(argv[2]).c_str(), &error)) {
        fprintf(stderr, "make_demo_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
