// A home of its own for the fuzz targets of the editors' table readers: one data set, "Editor\Fuzz\",
// made once and removed at exit, and the input written as any of its tables. Tables are replaced
// without waiting for the disk.
#pragma once

#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct EditorFuzzHome {
    std::string dir;
    explicit EditorFuzzHome(const char* prefix) : dir(platform::MakeTempDir(prefix))
    {
        platform::SetSyncSkipped(true);
        platform::MakeDirectory((dir + "/editor").c_str());
        platform::MakeDirectory((dir + "/editor/Fuzz").c_str());
        SetHomePath(dir.c_str());
        CopyString(TablePrefix, "Editor\\Fuzz\\");
    }
    ~EditorFuzzHome() { platform::RemoveTree(dir.c_str()); }
    void Write(const char* table, const uint8_t* data, size_t size) const
    {
        platform::WriteWholeFile((dir + "/editor/Fuzz/" + table + ".twk").c_str(), data, size);
    }
};
