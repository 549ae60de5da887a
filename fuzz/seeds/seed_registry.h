// Registry of seed writers: each fuzz target may register one that writes starting inputs into a folder.
#pragma once

#include <string>
#include <vector>

struct SeedWriter {
    const char* target;
    void (*write)(const std::string& folder);
};

std::vector<SeedWriter>& SeedWriters();

// Writes one seed file into a seed folder; returns 1 on success.
int WriteSeed(const std::string& folder, const char* name, const std::vector<unsigned char>& bytes);
// The same for a seed of text.
inline int WriteTextSeed(const std::string& folder, const char* name, const std::string& text)
{
    return WriteSeed(folder, name, std::vector<unsigned char>(text.begin(), text.end()));
}

struct SeedRegistrar {
    SeedRegistrar(const char* target, void (*write)(const std::string&)) { SeedWriters().push_back({target, write}); }
};

#define TWK_FUZZ_SEEDS(target)                                              \
    static void SeedsFor_##target(const std::string& folder);              \
    static SeedRegistrar seedRegistrar_##target(#target, SeedsFor_##target); \
    static void SeedsFor_##target(const std::string& folder)
