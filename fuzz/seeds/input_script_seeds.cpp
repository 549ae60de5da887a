// Seeds for the input script fuzz target: scripts using every command.
#include "fuzz/seeds/seed_registry.h"

#include <string>

TWK_FUZZ_SEEDS(input_script)
{
    // Includes a whole-line comment, one behind a command, and negative numbers.
    WriteTextSeed(folder, "mouse", "# the mouse\nmove 10 20\nclick 30 40 # OK\nrclick 1 2\npress -1 5\nrelease 6 7\n"
                                   "wheel 400 300 -3\nwait 100\n");
    // Lines end in CR LF here, and the file name after "shot" contains a space.
    WriteTextSeed(folder, "toolkit", "wait-gadget 1013\r\nwait-gadget 1200 12000\r\nclick-gadget 1013\r\n"
                                     "rclick-gadget 7\r\nchoose 2\r\nshot shots/start page.tga\r\nquit\r\n");
    // The typed texts hold UTF-8 sequences of two and three bytes.
    WriteTextSeed(folder, "keys", "key Return\nkey ctrl+shift+Home\nkey alt+F4\nkey F12\ntype M\xC3\xBCller # 1\n"
                                  "type \xE2\x82\xAC\nkey PageDown\n");
    // An empty line, then a command that is indented.
    WriteTextSeed(folder, "bad", "wait 1\n\n  click 1\n");
}
