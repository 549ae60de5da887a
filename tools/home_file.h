// Files written under a home directory, the folders they need made first.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct HomeFile {
    std::string path;  // under the home, '/' separated
    std::vector<uint8_t> bytes;
};

// 1 when path is a folder afterwards, made now or before.
int MakeFolder(const std::string& path);

// The folders (made when missing), then the files; 1, or 0 with the reason in *error.
int WriteHomeFiles(const char* home, std::initializer_list<const char*> folders, const std::vector<HomeFile>& files,
                   std::string* error);
