// Writes resource packs (header, directory, names, data), plain or with a scrambled directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackFile {
    std::string name;  // as the file layer looks it up: "sprites\mouse.spr"
    std::vector<uint8_t> bytes;
};

struct PackOptions {
    bool scrambled = true;
    uint32_t version = 100;
    std::string created = "Created: 01.01.2000";  // the header's creation text
};

// The bytes of a pack holding the files in the given order.
std::vector<uint8_t> BuildPack(const std::vector<PackFile>& files, const PackOptions& options);
// 1/0.
int WritePack(const char* path, const std::vector<PackFile>& files, const PackOptions& options);

// Every file under folder (hidden ones left out), named by its path below it in lower case with '\' separators; sorted. 1/0.
int CollectPackFolder(const char* folder, std::vector<PackFile>* out);
// CollectPackFolder then WritePack; 1/0.
int WritePackFromFolder(const char* folder, const char* path, const PackOptions& options);
