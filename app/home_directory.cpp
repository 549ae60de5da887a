// The program directory and the home directory.
#include "app/home_directory.h"

#include "platform/file.h"
#include "platform/settings.h"

#include "core/safeguards.h"

// Finds the directory the editor works in, preferring the registry's path over the executable's
// folder, and ends either with a separator so that file names can be appended directly.
std::string ProgramDirectory() { return WithTrailingSeparator(platform::ExecutableDir()); }

std::string WithTrailingSeparator(const std::string& path)
{
    // "C:" stays as it is, while "C:\game" becomes "C:\game\".
    if (path.size() > 2 && path.back() != '\\' && path.back() != '/') return path + "\\";
    return path;
}

int ReadHomeFromRegistry(std::string* home)
{
    return platform::ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE\\VENDOR\\Menu\\Data", "Path", home);
}

std::string HomeDirectory(const std::string& programDirectory)
{
    std::string home;
    if (!ReadHomeFromRegistry(&home)) home = programDirectory;
    return WithTrailingSeparator(home);
}
