// Writes RIFF WAVE files.
#include "tools/wave_writer.h"

#include "core/byte_writer.h"

#include "core/safeguards.h"

namespace {

// Assembles a WAVE file in memory as a RIFF header followed by chunks. MakeWaveFile builds the
// format body first, then sends every chunk through this helper, which writes id, size and body.
// An odd body gets a padding byte that its own size leaves out but the RIFF size includes.
void Chunk(ByteWriter& w, const WaveChunk& c)
{
    w.String(c.id.c_str(), 4);
    w.U32(uint32_t(c.body.size()));
    w.Write(c.body.data(), c.body.size());
    if (c.body.size() & 1) w.U8(0);
}

}  // namespace

// 2 channels of 16 bits at 44100 give an align of 4 and 176400 bytes per second.
platform::AudioFormat PcmFormat(int channels, int bits, uint32_t rate)
{
    uint16_t align = uint16_t(channels * bits / 8);
    return {uint16_t(channels), rate, rate * align, align, uint16_t(bits)};
}

std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples)
{
    ByteWriter w;
    for (int16_t s : samples) w.I16(s);
    return w.Bytes();
}

std::vector<uint8_t> MakeWaveFile(const platform::AudioFormat& f, const std::vector<uint8_t>& data,
                                  const WaveLayout& layout)
{
    ByteWriter fmt;
    // formatSize acts as a threshold, so the body comes out as 16, 18 or 40 bytes whatever the
    // value.
    bool extensible = layout.formatSize >= 40;
    fmt.U16(extensible ? 0xFFFE : layout.formatTag);
    fmt.U16(f.channels);
    fmt.U32(f.samplesPerSecond);
    fmt.U32(f.bytesPerSecond);
    fmt.U16(f.blockAlign);
    fmt.U16(f.bitsPerSample);
    if (layout.formatSize >= 18) fmt.U16(extensible ? 22 : 0);
    if (extensible) {
        fmt.U16(f.bitsPerSample);
        fmt.U32(f.channels == 2 ? 3 : 4);  // front left and right, or front centre
        const uint8_t guid[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // The tag and the 14 bytes form the 16-byte sub-format, completing the 22 announced above.
        fmt.U16(layout.formatTag);
        fmt.Write(guid, sizeof guid);
    }

    ByteWriter w;
    w.String("RIFF", 4);
    w.U32(0);
    w.String("WAVE", 4);
    Chunk(w, {"fmt ", fmt.Bytes()});
    for (const WaveChunk& c : layout.before) Chunk(w, c);
    Chunk(w, {"data", data});
    for (const WaveChunk& c : layout.after) Chunk(w, c);
    // The total is known only now; it excludes the id and this field, 8 bytes.
    w.PatchU32(4, uint32_t(w.Size() - 8));
    return w.Bytes();
}
