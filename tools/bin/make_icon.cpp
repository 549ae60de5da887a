// make_icon: writes the editor's window icon as a 32-bit TGA.
//   make_icon OUT.tga
#include "tools/program_icon.h"

#include <cstdio>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_icon OUT.tga\n");
        return 2;
    }
    if (!WriteProgramIcon(argv[1])) {
        fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
