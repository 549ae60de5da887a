// Reading kit configuration files: whole lines, bounded, and the keyword search over their beginnings.
#include "engine3d/kit_config_file.h"

#include "core/load_class.h"

#include <cstring>

#include "core/safeguards.h"

KitConfigFile::KitConfigFile(LoadClass* fileLayer, const char* name)
    : files(fileLayer), handle(fileLayer && name ? fileLayer->Open(name, 0) : nullptr)
{
}

KitConfigFile::~KitConfigFile()
{
    if (handle) files->Close(handle);
}

int KitConfigFile::NextLine()
{
    tooLong = 0;
    line[0] = 0;
    length = handle ? files->ReadLine(line, KIT_LINE_SIZE, handle) : -1;
    // A full buffer stopped before the line's end: the rest comes in pieces, the last one shorter
    // (empty when the end fell on the buffer's edge).
    if (length == KIT_LINE_SIZE - 1) {
        char rest[KIT_LINE_SIZE];
        while (files->ReadLine(rest, KIT_LINE_SIZE, handle) == KIT_LINE_SIZE - 1) {
        }
        tooLong = 1;
    }
    return length;
}

int KitConfigFile::FindLine(const char* keyword)
{
    while (NextLine() >= 0)
        if (LineBegins(keyword)) return 1;
    return 0;
}

int KitConfigFile::LineBegins(const char* keyword) const
{
    return length >= 0 && strncmp(line, keyword, strlen(keyword)) == 0;
}
