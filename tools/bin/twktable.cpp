// twktable: prints a table or export file's records decoded field by field, or raw.
//
//   twktable [--kind player|club|league] [--raw] FILE
#include "tools/table_dump.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    std::string out, err;
    int code = RunTableDump(argc, argv, &out, &err);
    fwrite(out.data(), 1, out.size(), stdout);
    fputs(err.c_str(), stderr);
    if (fflush(stdout) != 0 && code == 0) {
        fputs("twktable: cannot write the dump\n", stderr);
        return 1;
    }
    return code;
}
