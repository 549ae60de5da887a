// The sound tests' files: a folder of their own, sound files written into it, and decoding for comparison.
#pragma once

#include "core/load_class.h"
#include "platform/file.h"
#include "sound/sound.h"
#include "tools/psf_wave_encoder.h"
#include "tools/wave_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A folder the file layer reads relative names from.
class SoundFolder {
public:
    SoundFolder() : path(platform::MakeTempDir("soundtest")) { files.SetBasePath((path + "/").c_str()); }
    ~SoundFolder() { platform::RemoveTree(path.c_str()); }

    // Writes a file and gives the name to stream it by.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        EXPECT_TRUE(platform::WriteWholeFile((path + "/" + name).c_str(), bytes.data(), bytes.size())) << name;
        return name;
    }

    std::string path;
    LoadClass files;
};

// Samples of a pattern no two neighbours share: frame i of channel c.
inline std::vector<int16_t> PatternSamples(size_t frames, int channels)
{
    std::vector<int16_t> s;
    for (size_t i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++) s.push_back(int16_t(int32_t((i * 7919 + size_t(c) * 104729) % 50000) - 25000));
    return s;
}

// The 16-bit bytes a PSFWave's compressed data decode to from a zero state.
inline std::vector<uint8_t> DecodePsf(const std::vector<uint8_t>& data, int channels)
{
    std::vector<uint8_t> out(data.size() * 4);
    PsfDecoderState state = {};
    if (channels == 2) Sound::DecodeStereo(data.data(), uint32_t(data.size()), out.data(), &state);
    else Sound::DecodeMono(data.data(), uint32_t(data.size()), out.data(), &state);
    return out;
}

// The compressed data of a PSFWave file (after its block table).
inline std::vector<uint8_t> PsfData(const std::vector<uint8_t>& file)
{
    uint32_t table = uint32_t(file[44]) | uint32_t(file[45]) << 8 | uint32_t(file[46]) << 16 | uint32_t(file[47]) << 24;
    return std::vector<uint8_t>(file.begin() + 48 + table, file.end());
}
