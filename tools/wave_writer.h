// Builds RIFF WAVE files in code: PCM samples, a format chunk of 16, 18 or 40 bytes, and chunks of
// any kind before and after the data.
#pragma once

#include "platform/audio_device.h"

#include <cstdint>
#include <string>
#include <vector>

struct WaveChunk {
    std::string id;  // four characters
    std::vector<uint8_t> body;
};

struct WaveLayout {
    uint16_t formatSize = 16;  // 16, 18 (with an empty extension) or 40 (the extensible form)
    // The format tag; the extensible form writes 0xFFFE and this as the first word of its sub-format.
    uint16_t formatTag = 1;
    std::vector<WaveChunk> before;  // between the format and the data chunk
    std::vector<WaveChunk> after;   // after the data chunk
};

std::vector<uint8_t> MakeWaveFile(const platform::AudioFormat& format, const std::vector<uint8_t>& data,
                                  const WaveLayout& layout = WaveLayout());
// The format of PCM samples of that many channels and bits at a rate.
platform::AudioFormat PcmFormat(int channels, int bits, uint32_t rate);
// 16-bit samples, interleaved for stereo, as little-endian bytes.
std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples);
