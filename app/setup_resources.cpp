// Builds the program's file layer.
#include "app/setup_resources.h"

#include "core/load_class.h"

#include "core/safeguards.h"

namespace {

// Builds the LoadClass through which the editor finds its files, registering the base path first,
// then the disk packs, the folder of each extension and finally the embedded pack.
struct ExtensionFolder {
    const char* extension;
    const char* directory;
};

const ExtensionFolder kExtensionMap[] = {
    {"tex", "engine\\textures\\"}, {"bmp", "engine\\textures\\"}, {"cof", "engine\\objects\\"},
    {"mae", "engine\\objects\\"},  {"cfg", "engine\\textures\\configfiles\\"},
    {"tga", "pictures\\"},         {"spr", "sprites\\"},          {"fnt", "fonts\\"},
    {"ani", "sprites\\"},          {"set", "sprites\\"},
};

}  // namespace

LoadClass* SetupResources(const char* homeDirectory)
{
    LoadClass* files = new LoadClass;
    files->SetBasePath(homeDirectory);
    files->AddResourceFile("resource\\gfx.pak");
    files->AddResourceFile("resource\\gfx3d.pak");
    // Several extensions may share a folder, so each pair is registered separately; the call takes
    // the folder first.
    for (const ExtensionFolder& e : kExtensionMap) files->AddExtensionPath(e.directory, e.extension);
    files->AddEmbeddedResourceFile(EMBEDDED_PACK_NAME);
    return files;
}
