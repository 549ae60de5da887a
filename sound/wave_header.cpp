// Reading and checking the header of a sound file.
#include "sound/wave_header.h"

#include "core/byte_reader.h"
#include "core/load_class.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

// KSDATAFORMAT_SUBTYPE_PCM, the sub-format of an extensible PCM format chunk.
const uint8_t PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format as it stands from the channel count on (channels, rate, byte rate, block align, bits).
platform::AudioFormat ReadFormat(ByteReader& r)
{
    platform::AudioFormat f;
    f.channels = r.U16();
    f.samplesPerSecond = r.U32();
    f.bytesPerSecond = r.U32();
    f.blockAlign = r.U16();
    f.bitsPerSample = r.U16();
    return f;
}

// n bytes at offset; false when the file holds fewer.
bool ReadAt(LoadClass* files, FileHandle* file, uint64_t offset, void* out, int n)
{
    if (offset + uint64_t(n) > uint64_t(files->GetSize(file))) return false;
    files->Seek(int(offset), file, 0);
    return files->Read(out, n, file) == n;
}

// A format chunk of PCM samples: tag 1, or the extensible form whose sub-format is PCM.
bool ReadFormatChunk(const uint8_t* body, uint32_t length, platform::AudioFormat* format)
{
    ByteReader r(body, length);
    uint16_t tag = r.U16();
    *format = ReadFormat(r);
    if (tag == WAVE_FORMAT_PCM) return r.Ok();
    if (tag != WAVE_FORMAT_EXTENSIBLE || length < 40) return false;
    uint16_t extra = r.U16();
    r.Skip(6);  // valid bits and channel mask
    const uint8_t* sub = r.Peek(16);
    return extra >= 22 && sub && memcmp(sub, PCM_SUBFORMAT, 16) == 0;
}

}  // namespace

int WaveHeader::Read(LoadClass* files, FileHandle* file)
{
    uint8_t head[WAVE_HEADER_SIZE];
    if (!files || !file || !ReadAt(files, file, 0, head, int(WAVE_HEADER_SIZE))) return 0;
    const uint64_t size = uint64_t(files->GetSize(file));
    const char* magic = reinterpret_cast<const char*>(head + WAVE_MAGIC_OFFSET);

    if (memcmp(magic, PSF_MAGIC, WAVE_MAGIC_SIZE) == 0) {
        ByteReader r(head, sizeof head);
        r.Seek(22);
        format = ReadFormat(r);
        uint8_t table[4];
        if (format.bitsPerSample != 16 || !platform::IsPlayableFormat(format)) return 0;
        if (!ReadAt(files, file, WAVE_HEADER_SIZE, table, 4)) return 0;
        uint64_t start = PSF_TABLE_OFFSET + ByteReader(table, 4).U32();
        if (start > size) return 0;
        kind = SOUND_FILE_PSF;
        dataStart = uint32_t(start);
        dataEnd = uint32_t(size);
        files->Seek(int(dataStart), file, 0);
        return 1;
    }
    if (memcmp(magic, WAVE_MAGIC, WAVE_MAGIC_SIZE) != 0) return 0;

    // The chunks after "WAVE", each padded to an even length: the format chunk, then the data chunk,
    // whose size ends the sound; chunks between and after them are passed over.
    bool haveFormat = false;
    for (uint64_t at = 12; at + 8 <= size;) {
        uint8_t chunk[8];
        if (!ReadAt(files, file, at, chunk, 8)) return 0;
        uint32_t length = ByteReader(chunk + 4, 4).U32();
        uint64_t body = at + 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[40] = {};
            uint32_t n = length < sizeof fmt ? length : uint32_t(sizeof fmt);
            if (length < 16 || !ReadAt(files, file, body, fmt, int(n))) return 0;
            if (!ReadFormatChunk(fmt, n, &format) || !platform::IsPlayableFormat(format)) return 0;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return 0;
            uint64_t end = body + length < size ? body + length : size;
            end -= (end - body) % format.blockAlign;
            kind = SOUND_FILE_WAVE;
            dataStart = uint32_t(body);
            dataEnd = uint32_t(end);
            files->Seek(int(dataStart), file, 0);
            return 1;
        }
        at = body + length + (length & 1);
    }
    return 0;
}
