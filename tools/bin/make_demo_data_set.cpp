// make_demo_data_set FOLDER: writes the demo data set's tables into FOLDER.
#include "platform/text_encoding.h"
#include "tools/demo_data_set.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_demo_data_set FOLDER\n");
        return 2;
    }
    std::string error;
    if (!WriteDemoDataSet(platform::Utf8ToCp1252(argv[1]).c_str(), &error)) {
        fprintf(stderr, "make_demo_data_set: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
