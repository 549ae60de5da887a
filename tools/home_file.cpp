// Writes files under a home directory.
#include "tools/home_file.h"

#include "platform/file.h"

#include "core/safeguards.h"

// Makes folders and writes files below a home directory, stopping at the first failure with the
// path in the error text; a folder that already exists counts as made.
int MakeFolder(const std::string& path)
{
    const platform::MakeDirResult made = platform::MakeDirectory(path.c_str());
    return made == platform::MakeDirResult::Created || made == platform::MakeDirResult::AlreadyDirectory;
}

int WriteHomeFiles(const char* home, std::initializer_list<const char*> folders, const std::vector<HomeFile>& files,
                   std::string* error)
{
    const std::string root = std::string(home) + "/";
    // Folders are made in the order given and before any file, so a parent can be listed ahead of
    // its child. What was made before a failure stays.
    for (const char* folder : folders) {
        std::string p = root + folder;
        if (!MakeFolder(p)) {
            if (error) *error = "cannot make " + p;
            return 0;
        }
    }
    for (const HomeFile& f : files) {
        std::string p = root + f.path;
        if (!platform::WriteWholeFile(p.c_str(), f.bytes.data(), f.bytes.size())) {
            if (error) *error = "cannot write " + p;
            return 0;
        }
    }
    return 1;
}
