// Animations: pre-drawn frames of an ".ani" file with named sequences, played by independent players.
#pragma once

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "gfx/image.h"
#include "gfx/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Canvas;
class LoadClass;
class NamedLock;
class Palette;

constexpr int ANI_MAX_SEQUENCES = 500;
// Files beyond this are not animations of this program; they are refused before they are read.
constexpr int ANI_MAX_FILE = 1 << 28;
constexpr int ANI_PHASES = 16;
constexpr int ANI_V0_PHASES = 6;
constexpr uint16_t ANI_MAGIC = 0xCA42;  // high half of the magic word; the low half is the version
constexpr size_t ANI_HEADER_SIZE = 20;
constexpr size_t ANI_SEQUENCE_SIZE = 152;
constexpr size_t ANI_PALETTE_SIZE = 768;
constexpr uint16_t ANI_PHASE_UNUSED = 0xFFFF;
constexpr uint8_t ANI_REPEAT_STOP = 255;  // a phase with this repeat count stops the player
constexpr int ANI_ERROR_OPEN_DISK = 401;
constexpr int ANI_ERROR_INVALID = 402;    // also a pack entry that cannot be opened

struct AniHeader {
    uint32_t sequenceCount = 0;
    uint32_t frameCount = 0;
    uint32_t reserved8 = 0;
    uint32_t magic = 0;  // ANI_MAGIC << 16 | version (1 or 2); anything else is version 0
    uint32_t reserved16 = 0;

    int Version() const;
    void Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;
};

struct AniPhase {
    uint16_t firstFrame = 0;  // ANI_PHASE_UNUSED: phase not used
    uint16_t lastFrame = 0;
    uint8_t repeatCount = 0;  // passes, read as signed: 0, 1 and above 127 mean one pass
    uint8_t pingPong = 0;     // non-zero: every second pass runs backwards

    bool Used() const { return firstFrame != ANI_PHASE_UNUSED; }
};

struct AniSequence {
    AniPhase phases[ANI_PHASES];
    double stepX = 0, stepY = 0;              // movement per frame shown
    double drawOffsetX = 0, drawOffsetY = 0;  // added to the draw position
    char name[16] = {};                       // an empty name cannot be chosen
    uint8_t framesPerSecond = 0;

    // The 152-byte record of versions 1 and 2.
    void Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;
    // The 152-byte record of version 0: six phases, the rate as frames per millisecond.
    void ReadV0(ByteReader& reader);
    void WriteV0(ByteWriter& writer) const;
};

struct AnimInstance {
    int32_t sequence = -1;  // -1: free slot
    uint32_t nextFrameTime = 0;
    double x = 0, y = 0;
    uint16_t currentFrame = 0;
    int16_t phase = 0;
    uint16_t pass = 0;
    int8_t direction = 1;
    uint16_t frameTime = 0;  // ms per frame
    uint8_t clockStarted = 0;
    uint8_t playing = 0;
    uint8_t backToSamePhase = 0;
    uint8_t held = 0;
};

// The one lock of all animations.
NamedLock& AnimCritical();

class Animation : public Image {
public:
    // Loads through the file layer, or with null from the disk. *error = 0, 401 or 402; without an
    // error pointer a failure stops the program.
    Animation(Canvas* screenCanvas, LoadClass* files, const char* name, int* error);
    // Loads from the bytes of an .ani file (name only for messages).
    Animation(Canvas* screenCanvas, const uint8_t* bytes, size_t size, const char* name, int* error);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void GetBounds(int* width, int* height, int* left, int* top);

    int NewInstance(int number);
    void FreeInstance(int number);
    // 1 when the player runs afterwards.
    int Play(int number, int sequence);
    void Stop(int number);
    // Advances to the present; 1 while playing and not held.
    int Update(int number);
    int UpdateAt(int number, uint32_t time, double* x, double* y);
    void Draw(Canvas* canvas, int number, double x, double y);
    void GetSequenceVectors(int sequence, double* offsetX, double* offsetY, double* stepX, double* stepY) const;

    int Version() const { return header.Version(); }
    int SequenceCount() const { return int(sequences.size()); }
    int FrameCount() const { return int(framePointers.size()); }
    const AniSequence* Sequence(int i) const;
    const AnimInstance* Instance(int number) const;
    int InstanceCapacity() const { return int(instances.size()); }
    const uint8_t* FrameData(int i) const;
    uint32_t FrameSize(int i) const;
    const uint16_t* ColourTable() const { return colourTable; }

private:
    void Load(Canvas* screenCanvas, const uint8_t* bytes, size_t size, const char* name, int* error);
    int Parse(Canvas* screenCanvas, const uint8_t* bytes, size_t size);
    void Clear();
    bool Valid(int number) const { return number >= 0 && number < int(instances.size()); }
    void SetSequence(int number, int sequence);
    int StartPhase(int number, int phase);
    void EnterPhase(int number, int phase);
    int Advance(int number, uint32_t now, double* x, double* y);
    void StepFrame(AnimInstance& player) const;

    std::vector<uint16_t> pitches, heights, offsetsX, offsetsY;
    std::vector<uint32_t> sizes;
    std::vector<AnimInstance> instances;
    std::vector<AniSequence> sequences;
    Rect bounds;  // of all frames, once boundsKnown
    bool boundsKnown = false;
    AniHeader header;
    Palette* palette = nullptr;
    const uint16_t* colourTable = nullptr;
    std::vector<uint8_t*> framePointers;
    std::vector<uint8_t> data;  // the data block
};
