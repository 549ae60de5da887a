// Writes the seeds of one fuzz target: fuzz_seeds TARGET FOLDER.
#include "fuzz/seeds/seed_registry.h"

#include "platform/file.h"

#include <cstdio>
#include <cstring>

std::vector<SeedWriter>& SeedWriters()
{
    // Created on the first call, so the list is ready even for a caller that runs during static
    // initialisation.
    static std::vector<SeedWriter> writers;
    return writers;
}

int WriteSeed(const std::string& folder, const char* name, const std::vector<unsigned char>& bytes)
{
    std::string path = folder + "/" + name;
    FILE* f = platform::OpenFile(path.c_str(), "wb");
    if (!f) return 0;
    // An empty seed still creates its file. Closing can fail when buffered bytes are flushed, so
    // that result counts too.
    size_t n = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), f);
    int ok = fclose(f) == 0 && n == bytes.size();
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER\n");
        return 2;
    }
    // A target name that matches nothing writes no seeds, and the program still returns 0.
    for (const SeedWriter& w : SeedWriters())
        if (strcmp(w.target, argv[1]) == 0) w.write(argv[2]);
    return 0;
}
