// Renders a .fnt font from an outline font: fontc OUTLINE.ttf PIXELSIZE OUT.fnt
#include "tools/font_writer.h"

#include <cstdio>
#include <cstdlib>

#include "core/safeguards.h"

// Checks the arguments and leaves rendering and writing to WriteFontFile; exits with 2 for bad
// arguments, 1 for a failed font.
int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: fontc OUTLINE.ttf PIXELSIZE OUT.fnt\n");
        return 2;
    }
    // atoi gives 0 for text without a number, which the lower bound then rejects.
    int size = atoi(argv[2]);
    if (size < 1 || size > 200) {
        fprintf(stderr, "fontc: pixel size %s out of range 1..200\n", argv[2]);
        return 2;
    }
    if (!WriteFontFile(argv[1], size, argv[3])) {
        fprintf(stderr, "fontc: cannot render %s at %d pixels into %s\n", argv[1], size, argv[3]);
        return 1;
    }
    return 0;
}
