// The one body of the sound file fuzz targets: the bytes as a file with the kind's magic, streamed once
// and looping through the sound player over the fake device, fill after fill.
#pragma once

#include "core/load_class.h"
#include "platform/fake_audio_device.h"
#include "platform/file.h"
#include "sound/sound.h"
#include "sound/wave_header.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One folder for the run's file, removed at exit.
struct SoundFuzzFolder {
    std::string path = platform::MakeTempDir("twkfuzzsound");
    ~SoundFuzzFolder() { platform::RemoveTree(path.c_str()); }
};

inline int FuzzSoundFile(const uint8_t* data, size_t size, const char* magic)
{
    if (size > (1u << 16)) return 0;
    static SoundFuzzFolder folder;
    static std::string path = folder.path + "/fuzz.wav";
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= WAVE_MAGIC_OFFSET + WAVE_MAGIC_SIZE) memcpy(&bytes[WAVE_MAGIC_OFFSET], magic, WAVE_MAGIC_SIZE);
    if (!platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) return 0;

    LoadClass files;
    platform::FakeAudioDevice device;
    int32_t result = -1;
    Sound sound(&device, &files, &result, 0);
    for (int endMode = 0; endMode < 2; endMode++) {
        int n = sound.StreamFile(path.c_str(), int(size % 130), endMode);
        if (!n) continue;
        StreamSlot slot = sound.Slot(n - 1);
        if (slot.halfSize == 0 || slot.dataStart > slot.dataEnd || slot.dataEnd > size) __builtin_trap();
        for (int pass = 0; pass < 6; pass++) {
            auto* buffer = static_cast<platform::FakeAudioBuffer*>(sound.Slot(n - 1).buffer);
            if (!buffer) break;
            buffer->cursor = pass % 2 ? slot.halfSize + 4 : 0;
            sound.RefillPass();
        }
        sound.StopStream(n);
    }
    return 0;
}
