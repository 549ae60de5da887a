// gfxdemo: shows the display, pictures, sprites, a font and an animation in a window.
//   gfxdemo [--fullscreen] [--555] [--frames N] [--shot file.tga] [--home FOLDER]
#include "platform/text_encoding.h"
#include "tools/gfx_demo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    GfxDemoOptions options;
    std::string home;  // the file layer takes Windows-1252 names; arguments are UTF-8
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--fullscreen"))
            options.fullScreen = true;
        else if (!strcmp(argv[i], "--555"))
            options.rgb555 = true;
        else if (!strcmp(argv[i], "--frames") && i + 1 < argc)
            options.frames = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--shot") && i + 1 < argc)
            options.shotName = argv[++i];
        else if (!strcmp(argv[i], "--home") && i + 1 < argc)
            home = platform::Utf8ToCp1252(argv[++i]);
        else {
            fprintf(stderr, "usage: gfxdemo [--fullscreen] [--555] [--frames N] [--shot file.tga] [--home FOLDER]\n");
            return 2;
        }
    }
    if (!home.empty()) options.homeDir = home.c_str();
    if (options.shotName && options.frames == 0) options.frames = 10;
    return RunGfxDemo(options);
}
