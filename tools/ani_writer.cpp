// Writing ".ani" files of versions 0 to 2.
#include "tools/ani_writer.h"

#include "core/byte_writer.h"
#include "core/strings.h"
#include "platform/file.h"

#include <cstring>

#include "core/safeguards.h"

// Lays out an animation in memory as header, image descriptor, sequences, data length and data
// block. The block is built in its own writer, because its length goes in front of it. SaveAniFile
// puts the bytes on disk; the Make functions prepare sequences and frames for an AniFile.
std::vector<uint8_t> WriteAniFile(const AniFile& f)
{
    ByteWriter w;
    AniHeader h;
    h.sequenceCount = f.sequenceCount >= 0 ? uint32_t(f.sequenceCount) : uint32_t(f.sequences.size());
    h.frameCount = uint32_t(f.frames.size());
    // Version 0 starts with a plain zero; the others hold ANI_MAGIC in the upper 16 bits and the
    // version in the lower.
    h.magic = f.version == 0 ? 0 : uint32_t(ANI_MAGIC) << 16 | uint32_t(f.version);
    h.Write(w);
    f.descriptor.Write(w);
    for (const AniSequence& s : f.sequences) {
        if (f.version == 0)
            s.WriteV0(w);
        else
            s.Write(w);
    }
    ByteWriter block;
    // Frame fields are stored by column, all pitches, then all heights and so on, so every loop
    // keeps the same frame order.
    for (const AniFrame& fr : f.frames) block.U16(fr.pitch);
    for (const AniFrame& fr : f.frames) block.U16(fr.height);
    for (const AniFrame& fr : f.frames) block.U16(fr.offsetX);
    for (const AniFrame& fr : f.frames) block.U16(fr.offsetY);
    for (const AniFrame& fr : f.frames) {
        if (f.version == 2)
            block.U32(uint32_t(fr.data.size()));
        else
            block.U16(uint16_t(fr.data.size()));
    }
    // Version 0 has one zero byte per frame between the sizes and the data.
    if (f.version == 0) block.Zeros(f.frames.size());
    for (const AniFrame& fr : f.frames) block.Write(fr.data.data(), fr.data.size());
    if (!f.palette.empty()) block.Write(f.palette.data(), f.palette.size());
    w.U32(f.dataLength >= 0 ? uint32_t(f.dataLength) : uint32_t(block.Size()));
    w.Write(block.Bytes().data(), block.Size());
    return w.Bytes();
}

int SaveAniFile(const char* name, const AniFile& file)
{
    std::vector<uint8_t> bytes = WriteAniFile(file);
    return platform::WriteWholeFile(name, bytes.data(), bytes.size());
}

AniSequence MakeAniSequence(const char* name, uint8_t framesPerSecond, std::initializer_list<AniPhase> phases,
                            double stepX, double stepY)
{
    AniSequence s;
    for (AniPhase& p : s.phases) p = {ANI_PHASE_UNUSED, 0, 0, 0};
    int i = 0;
    for (const AniPhase& p : phases) {
        // Phases beyond ANI_PHASES are dropped.
        if (i < ANI_PHASES) s.phases[i++] = p;
    }
    CopyString(s.name, sizeof s.name, name ? name : "");
    s.framesPerSecond = framesPerSecond;
    s.stepX = stepX;
    s.stepY = stepY;
    return s;
}

AniFrame MakeAniFrame16(int width, int height, const std::vector<uint16_t>& pixels, int offsetX, int offsetY)
{
    AniFrame f;
    f.pitch = uint16_t(width * 2);
    f.height = uint16_t(height);
    f.offsetX = uint16_t(offsetX);
    f.offsetY = uint16_t(offsetY);
    ByteWriter w;
    // Missing pixels become 0 and surplus ones are ignored: 2 x 2 with three pixels still gives 8
    // bytes.
    for (int i = 0; i < width * height; i++) w.U16(i < int(pixels.size()) ? pixels[i] : 0);
    f.data = w.Bytes();
    return f;
}
