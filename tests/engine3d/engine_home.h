// A temporary home with the engine's folders, a file layer mapping them, and an engine over both.
#pragma once

#include "core/load_class.h"
#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "engine3d/math3d.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Each test works in a fresh directory on disk, and the engine reaches it through a file layer
// that picks the folder by a name's extension. The engine is handed the addresses of files,
// settings and math, so it is destroyed before they are and before the directory is removed. A
// derived fixture calls this SetUp before its own steps and this TearDown after them.
class EngineHome : public testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkeng");
        ASSERT_FALSE(root.empty());
        for (const char* f : {"/engine", "/engine/objects", "/engine/textures"})
            ASSERT_EQ(platform::MakeDirectory((root + f).c_str()), platform::MakeDirResult::Created);
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("engine\\objects\\", "cof");
        files.AddExtensionPath("engine\\objects\\", "mae");
        files.AddExtensionPath("engine\\textures\\", "tex");
        settings = RenderSettings{0, 0, 0, 1, 1};
        // Starts at -1 so that a constructor that never reports its result fails the check below.
        int error = -1;
        engine = std::make_unique<Engine3D>(&files, &error, nullptr, &settings, &math, 32, 32, 32, 0);
        ASSERT_EQ(error, 0);
    }
    void TearDown() override
    {
        engine.reset();
        platform::RemoveTree(root.c_str());
    }

    // name relative to the home.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = root + "/" + name;
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) << path;
    }
    void PutModel(const std::string& name, const std::vector<uint8_t>& bytes) { Put("engine/objects/" + name, bytes); }

    // True when every handle of the file layer can be taken: none was left open.
    bool NoHandleOpen(const char* existing)
    {
        // The name must open through the file layer; a missing file would give false even with no
        // handle left open.
        std::vector<FileHandle*> taken;
        for (int i = 0; i < MAX_OPEN_FILES; i++)
            if (FileHandle* h = files.Open(existing, 0)) taken.push_back(h);
        bool all = taken.size() == size_t(MAX_OPEN_FILES);
        for (FileHandle* h : taken) files.Close(h);
        return all;
    }

    std::string root;
    LoadClass files;
    RenderSettings settings{};
    Math3D math{nullptr};
    // Declared last so that it is destroyed first among the members.
    std::unique_ptr<Engine3D> engine;
};
