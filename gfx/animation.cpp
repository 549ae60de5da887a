// Loading .ani files and playing their sequences.
#include "gfx/animation.h"

#include "core/fatal_error.h"
#include "core/load_class.h"
#include "core/named_lock.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Instance tables beyond this are refused like memory that cannot be had.
constexpr int MAX_INSTANCE_NUMBER = 1 << 20;
// Bounds the step loop in Advance, which runs with AnimCritical held.
constexpr uint32_t MAX_CATCH_UP_STEPS = 1u << 16;

// Clamps before the cast, because converting a double outside the range of int is undefined
// behaviour.
int DrawCoordinate(double v)
{
    // Written as a negated comparison so that NaN, which fails it, takes this branch too.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return int(v);  // truncated toward zero
}

// Puts the value together byte by byte, low byte first, so neither the alignment of p nor the
// host's byte order matters.
uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void StoreU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

// One lock for all animations, not one per object. As a local static it is constructed on first
// use, whatever the order in which other statics start up.
NamedLock& AnimCritical()
{
    static NamedLock lock("AnimCritical");
    return lock;
}

// The upper half of magic must equal ANI_MAGIC and the lower half be 1 or 2. Anything else counts
// as version 0, so no file is refused for its magic alone.
int AniHeader::Version() const
{
    uint32_t v = magic & 0xFFFF;
    if ((magic >> 16) == ANI_MAGIC && (v == 1 || v == 2)) return int(v);
    return 0;
}

void AniHeader::Read(ByteReader& r)
{
    sequenceCount = r.U32();
    frameCount = r.U32();
    reserved8 = r.U32();
    magic = r.U32();
    reserved16 = r.U32();
}

void AniHeader::Write(ByteWriter& w) const
{
    w.U32(sequenceCount);
    w.U32(frameCount);
    w.U32(reserved8);
    w.U32(magic);
    w.U32(reserved16);
}

void AniSequence::Read(ByteReader& r)
{
    for (AniPhase& p : phases) {
        p.firstFrame = r.U16();
        p.lastFrame = r.U16();
        p.repeatCount = r.U8();
        p.pingPong = r.U8();
    }
    stepX = r.F64();
    stepY = r.F64();
    drawOffsetX = r.F64();
    drawOffsetY = r.F64();
    r.String(name, sizeof name, 16);
    framesPerSecond = r.U8();
    // Together with the rate byte these make up 8 bytes. Write fills them with zeros, so what a
    // file holds here is lost when it is written back.
    r.Skip(7);
}

void AniSequence::Write(ByteWriter& w) const
{
    for (const AniPhase& p : phases) {
        w.U16(p.firstFrame);
        w.U16(p.lastFrame);
        w.U8(p.repeatCount);
        w.U8(p.pingPong);
    }
    w.F64(stepX);
    w.F64(stepY);
    w.F64(drawOffsetX);
    w.F64(drawOffsetY);
    w.String(name, 16);
    w.U8(framesPerSecond);
    w.Zeros(7);
}

void AniSequence::ReadV0(ByteReader& r)
{
    *this = AniSequence();
    r.String(name, sizeof name, 16);
    // This layout stores only ANI_V0_PHASES phases, so all are marked unused first and the stored
    // ones then overwrite the front.
    for (int k = 0; k < ANI_PHASES; k++) phases[k] = {ANI_PHASE_UNUSED, 0, 0, 0};
    for (int k = 0; k < ANI_V0_PHASES; k++) {
        AniPhase& p = phases[k];
        // Frame numbers take four bytes here and only the low two are kept: 70000 would come out
        // as 4464.
        p.firstFrame = r.U16();
        r.U16();
        p.lastFrame = r.U16();
        r.U16();
        // Only exactly 1 turns this on; a stored 2 reads as off.
        p.pingPong = r.U32() == 1 ? 1 : 0;
        p.repeatCount = r.U8();
        r.Skip(3);
    }
    stepX = r.F64();
    stepY = r.F64();
    double rate = r.F64();
    // The rate is stored per millisecond; a value beyond any int (or not a number) gives 0.
    double fps = std::trunc(rate * 1000.0);
    // Keeps the low byte rather than clamping: a rate of 0.5 gives 500, which is stored as 244.
    framesPerSecond = (fps > -2e9 && fps < 2e9) ? uint8_t(int64_t(fps) & 0xFF) : 0;
    drawOffsetX = r.F64();
    drawOffsetY = r.F64();
}

// Counterpart of ReadV0. Phases past ANI_V0_PHASES have no place in this layout and are dropped.
void AniSequence::WriteV0(ByteWriter& w) const
{
    w.String(name, 16);
    for (int k = 0; k < ANI_V0_PHASES; k++) {
        const AniPhase& p = phases[k];
        w.U16(p.firstFrame);
        w.U16(0);
        w.U16(p.lastFrame);
        w.U16(0);
        w.U32(p.pingPong ? 1 : 0);
        w.U8(p.repeatCount);
        w.Zeros(3);
    }
    w.F64(stepX);
    w.F64(stepY);
    // 25 frames per second are written as 0.025.
    w.F64(framesPerSecond / 1000.0);
    w.F64(drawOffsetX);
    w.F64(drawOffsetY);
}

// Reads the whole file through files when given, otherwise straight from disk, then hands the
// bytes to Load. With an error pointer a failure is reported there and the object stays empty;
// without one it goes to FatalError.
Animation::Animation(Canvas* screenCanvas, LoadClass* files, const char* name, int* error)
{
    if (error) *error = 0;
    const char* shown = name ? name : "";
    std::vector<unsigned char> bytes;
    bool opened = false;
    if (files) {
        FileHandle* h = files->Open(shown, 0);
        if (h) {
            opened = true;
            int size = files->GetSize(h);
            // A file beyond the limit is read as no animation at all.
            if (size > 0 && size <= ANI_MAX_FILE) {
                bytes.resize(size_t(size));
                int got = files->Read(bytes.data(), size, h);
                // A failed read counts as 0 bytes, and a short one is passed on to Parse like any
                // truncated file.
                bytes.resize(size_t(got > 0 ? got : 0));
            }
            files->Close(h);
        }
    } else {
        opened = platform::ReadWholeFile(shown, &bytes, ANI_MAX_FILE) == 1;
    }
    if (!opened) {
        if (error) {
            *error = files ? ANI_ERROR_INVALID : ANI_ERROR_OPEN_DISK;
            return;
        }
        if (files) FatalError("Unable to load animation '%s'", shown);
        FatalError("Cannot open animation file: %s", shown);
    }
    Load(screenCanvas, bytes.data(), bytes.size(), shown, error);
}

Animation::Animation(Canvas* screenCanvas, const uint8_t* bytes, size_t size, const char* name, int* error)
{
    if (error) *error = 0;
    Load(screenCanvas, bytes, size, name ? name : "", error);
}

Animation::~Animation() { Clear(); }

// Serves both the destructor and a failed Parse, which can stop with some tables already filled.
void Animation::Clear()
{
    delete palette;
    palette = nullptr;
    // This pointed into the palette deleted above, so it has to go with it.
    colourTable = nullptr;
    pitches.clear();
    heights.clear();
    offsetsX.clear();
    offsetsY.clear();
    sizes.clear();
    sequences.clear();
    instances.clear();
    framePointers.clear();
    data.clear();
}

void Animation::Load(Canvas* screenCanvas, const uint8_t* bytes, size_t size, const char* name, int* error)
{
    if (Parse(screenCanvas, bytes, size)) return;
    Clear();
    if (error) {
        *error = ANI_ERROR_INVALID;
        return;
    }
    FatalError("Invalid animation file '%s'", name);
}

// Follows the file's order: header, descriptor, sequences, block length, then the block with its
// frame tables, pixels and palette. It returns 0 at the first part that does not fit, leaving the
// members half filled for Load to clear.
int Animation::Parse(Canvas* screenCanvas, const uint8_t* bytes, size_t size)
{
    ByteReader r(bytes, size);
    header.Read(r);
    descriptor.Read(r);
    if (!r.Ok()) return 0;
    if (header.sequenceCount > uint32_t(ANI_MAX_SEQUENCES)) return 0;
    int version = header.Version();
    if (header.sequenceCount == 0) {
        // Sequences 0 to 3 then exist but have default values, and no sequence record is read from
        // the file.
        sequences.assign(4, AniSequence());
    } else {
        sequences.resize(header.sequenceCount);
        for (AniSequence& s : sequences) {
            if (version == 0)
                s.ReadV0(r);
            else
                s.Read(r);
        }
    }
    uint32_t dataLength = r.U32();
    if (!r.Ok()) return 0;
    // At most D bytes, up to the end of the file; everything inside is found through the frame tables.
    size_t blockSize = std::min<size_t>(dataLength, r.Remaining());
    const uint8_t* block = r.Data() + r.Pos();

    uint64_t frames = header.frameCount;
    // Checked before the tables are resized, so a huge frameCount cannot cause a huge allocation.
    // Four 16-bit tables take 8 bytes a frame and the sizes 2, or 4 in version 2; version 0 adds
    // one byte. Ten frames thus need 110, 100 or 120 bytes in versions 0, 1 and 2.
    uint64_t tableBytes = frames * 8 + frames * (version == 2 ? 4 : 2) + (version == 0 ? frames : 0);
    if (tableBytes > blockSize) return 0;
    ByteReader t(block, blockSize);
    pitches.resize(frames);
    heights.resize(frames);
    offsetsX.resize(frames);
    offsetsY.resize(frames);
    sizes.resize(frames);
    for (uint16_t& v : pitches) v = t.U16();
    for (uint16_t& v : heights) v = t.U16();
    for (uint16_t& v : offsetsX) v = t.U16();
    for (uint16_t& v : offsetsY) v = t.U16();
    for (uint32_t& v : sizes) v = version == 2 ? t.U32() : t.U16();
    // Steps over version 0's extra byte per frame, which is not kept, so that t stands at the
    // first pixel data.
    if (version == 0) t.Skip(frames);
    // Summed in 64 bits, since version 2 sizes could wrap a 32-bit sum and slip past the check
    // below.
    uint64_t frameBytes = 0;
    uint64_t alignedBytes = 0;
    for (uint32_t s : sizes) {
        frameBytes += s;
        // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
        alignedBytes += (uint64_t(s) + 3) & ~uint64_t(3);
    }
    bool paletted = descriptor.bitsPerPixel == 8;
    if (frameBytes > t.Remaining() || (paletted && frameBytes + ANI_PALETTE_SIZE > t.Remaining())) return 0;

    // Each frame is copied to a 4-byte boundary of its own so its pixels can be read as words.
    data.assign(alignedBytes, 0);
    // The pointers set below lead into data, so data must not be resized while they are in use.
    framePointers.assign(frames, nullptr);
    size_t at = 0;
    for (size_t i = 0; i < frames; i++) {
        // An empty frame keeps its null pointer, which the conversion below and Draw both take as
        // nothing to do.
        if (sizes[i] == 0) continue;
        const uint8_t* src = t.Peek(sizes[i]);
        std::memcpy(&data[at], src, sizes[i]);
        t.Skip(sizes[i]);
        framePointers[i] = &data[at];
        at += (size_t(sizes[i]) + 3) & ~size_t(3);
    }

    // Pixels are converted once here for a 5-6-5 canvas, so drawing need not do it; alpha images
    // keep their stored form.
    bool is565 = screenCanvas && screenCanvas->is565;
    bool alpha = (descriptor.flags & IMAGE_ALPHA) != 0;
    if (paletted) {
        // The loop above has moved t past the last frame, which is where the palette begins.
        palette = new Palette(is565 && !alpha ? 1 : 0, t.Peek(ANI_PALETTE_SIZE), 0);
        colourTable = palette->pixels;
    } else if (is565 && !alpha) {
        bool keyRuns = descriptor.Layout() == ImageLayout::KeyRuns;
        bool keyed = descriptor.Layout() != ImageLayout::Plain;
        uint16_t key = uint16_t(descriptor.colourKey);
        for (size_t i = 0; i < frames; i++) {
            uint8_t* p = framePointers[i];
            if (!p) continue;
            size_t count = sizes[i] / 2;
            for (size_t k = 0; k < count; k++) {
                uint16_t v = LoadU16(p + 2 * k);
                // For the words key, 5, colour in a key-run image, the 5 is stepped over and only
                // the colour is converted.
                if (keyed && v == key) {
                    // The key stays in its stored form; in key runs the entry after it is a count.
                    if (keyRuns) k++;
                    continue;
                }
                StoreU16(p + 2 * k, Pixel555To565(v));
            }
        }
    }
    instances.clear();
    boundsKnown = false;
    return 1;
}

// Gives the smallest rectangle around all frames that have a size, computed on the first call and
// then kept until the next Parse.
void Animation::GetBounds(int* width, int* height, int* left, int* top)
{
    if (!boundsKnown) {
        bool found = false;
        int l = 0, tp = 0, r = 0, b = 0;
        for (size_t i = 0; i < pitches.size(); i++) {
            int pitch = int16_t(pitches[i]), h = int16_t(heights[i]);
            if (pitch == 0 || h == 0) continue;
            // The pitch is in bytes, so above 8 bits per pixel a pitch of 64 means 32 pixels.
            int w = descriptor.bitsPerPixel > 8 ? pitch / 2 : pitch;
            int x = offsetsX[i], y = offsetsY[i];
            if (!found) {
                l = x;
                tp = y;
                r = x + w;
                b = y + h;
                found = true;
                continue;
            }
            l = std::min(l, x);
            tp = std::min(tp, y);
            r = std::max(r, x + w);
            b = std::max(b, y + h);
        }
        // This result is not remembered, so the next call scans the frames again.
        if (!found) {
            *width = *height = *left = *top = 0;
            return;
        }
        bounds = Rect{l, tp, r, b};
        boundsKnown = true;
    }
    *width = bounds.right - bounds.left;
    *height = bounds.bottom - bounds.top;
    *left = bounds.left;
    *top = bounds.top;
}

// Passing -1 asks for the first free slot; any other number claims that very slot and resets it,
// even if it is in use.
int Animation::NewInstance(int number)
{
    LockScope hold(AnimCritical());
    if (number < -1) return -1;
    if (number == -1) {
        // Stands if no slot is free: one past the end, which makes the table grow below.
        number = int(instances.size());
        for (size_t i = 0; i < instances.size(); i++) {
            if (instances[i].sequence == -1) {
                number = int(i);
                break;
            }
        }
    }
    if (number >= int(instances.size())) {
        if (number > MAX_INSTANCE_NUMBER) FatalError("Zuwenig Speicherplatz");
        // Grows past the requested number: number 0 in an empty table makes 20 slots. The
        // instances may move, so pointers obtained from Instance before this go stale.
        instances.resize(size_t(number) + 20);
    }
    AnimInstance& p = instances[number];
    p = AnimInstance();
    // Any value but -1 marks the slot as taken.
    p.sequence = 0;
    return number;
}

// Just marks the slot as free for NewInstance; the table keeps its size, so the other numbers stay
// valid.
void Animation::FreeInstance(int number)
{
    if (Valid(number)) instances[number].sequence = -1;
}

const AniSequence* Animation::Sequence(int i) const
{
    return i >= 0 && i < int(sequences.size()) ? &sequences[i] : nullptr;
}

const AnimInstance* Animation::Instance(int number) const { return Valid(number) ? &instances[number] : nullptr; }

const uint8_t* Animation::FrameData(int i) const
{
    return i >= 0 && i < int(framePointers.size()) ? framePointers[i] : nullptr;
}

uint32_t Animation::FrameSize(int i) const { return i >= 0 && i < int(sizes.size()) ? sizes[i] : 0; }

// The number is not checked here, so the caller must have done so, as Play does. An unknown or
// nameless sequence is ignored and the current one stays.
void Animation::SetSequence(int number, int sequence)
{
    if (sequence < 0 || sequence >= int(sequences.size()) || sequences[sequence].name[0] == 0) return;
    AnimInstance& p = instances[number];
    bool wasPlaying = p.playing != 0;
    // Stopping before the switch and starting after it makes a playing instance begin at phase 0
    // of the new sequence instead of carrying on with the old one's phase and frame.
    if (wasPlaying) Stop(number);
    p.sequence = sequence;
    if (wasPlaying) StartPhase(number, 0);
}

int Animation::StartPhase(int number, int phase)
{
    AnimInstance& p = instances[number];
    if (p.sequence < 0 || p.sequence >= int(sequences.size())) return 0;
    if (!sequences[p.sequence].phases[phase].Used()) return 0;
    // These are set before EnterPhase, which may clear playing or set held; the reverse order
    // would undo that.
    p.playing = 1;
    p.clockStarted = 0;
    p.backToSamePhase = 0;
    p.held = 0;
    EnterPhase(number, phase);
    return 1;
}

// Loads frame, direction and timing from the phase. The position is left alone, so movement
// carries on from phase to phase.
void Animation::EnterPhase(int number, int phase)
{
    AnimInstance& p = instances[number];
    const AniSequence& s = sequences[p.sequence];
    const AniPhase& ph = s.phases[phase];
    if (ph.repeatCount == ANI_REPEAT_STOP) {
        Stop(number);
        return;
    }
    p.currentFrame = ph.firstFrame;
    p.pass = 0;
    p.phase = int16_t(phase);
    // Whole milliseconds, rounded down: 30 frames per second give 33, and the highest rate, 255,
    // still gives 3.
    p.frameTime = s.framesPerSecond ? uint16_t(1000 / s.framesPerSecond) : 0;
    // Without a rate there is no next frame: the player holds this one.
    if (p.frameTime == 0) p.held = 1;
    // A phase from frame 9 to frame 4 runs backwards.
    p.direction = ph.firstFrame <= ph.lastFrame ? 1 : -1;
}

// Asking for the sequence that is already playing leaves it undisturbed, while -1 restarts the
// current one at phase 0.
int Animation::Play(int number, int sequence)
{
    if (!Valid(number) || instances[number].sequence == -1) return 0;
    AnimInstance& p = instances[number];
    if (p.playing && sequence == p.sequence) return 1;
    if (sequence != -1) SetSequence(number, sequence);
    if (!StartPhase(number, 0)) return 0;
    // Not simply 1, because StartPhase also returns 1 when the phase it enters stops the player at
    // once.
    return p.playing;
}

// Keeps frame and position. With clockStarted cleared, the first Advance after a restart sets the
// timer anew, so the pause is not caught up.
void Animation::Stop(int number)
{
    if (!Valid(number)) return;
    instances[number].playing = 0;
    instances[number].clockStarted = 0;
}

// With 10 frames, 9 steps forward to 0 and 0 steps back to 9; a frame number beyond the table is
// brought back into it.
void Animation::StepFrame(AnimInstance& p) const
{
    int frames = int(framePointers.size());
    if (frames == 0) return;
    // The step wraps over the whole frame table, not only the phase's range.
    if (p.direction > 0)
        p.currentFrame = p.currentFrame >= frames - 1 ? 0 : uint16_t(p.currentFrame + 1);
    else
        p.currentFrame = p.currentFrame == 0 || p.currentFrame > frames - 1 ? uint16_t(frames - 1) : uint16_t(p.currentFrame - 1);
}

// Makes all steps due at the given time; the first call after a start only sets the timer. It
// returns 0 for a stopped or held player and otherwise 1, even if nothing moved. The early returns
// leave x and y unwritten, and the caller must have checked the number.
int Animation::Advance(int number, uint32_t now, double* x, double* y)
{
    LockScope hold(AnimCritical());
    AnimInstance& p = instances[number];
    if (!p.playing) return 0;
    if (!p.clockStarted) {
        p.nextFrameTime = now + p.frameTime;
        p.clockStarted = 1;
        return 1;
    }
    if (p.held) return 0;
    // Compared across the clock's wrap; frameTime is never 0 here (such a player is held).
    if (!platform::TimeReached(now, p.nextFrameTime)) return 1;
    // With a frame time of 40, the next frame due at 1000 and now at 1090, this gives 90 / 40 + 1
    // = 3 steps, and the next is due at 1120.
    uint32_t due = (now - p.nextFrameTime) / p.frameTime + 1;
    // Moved by the full count before it is capped, so steps above the cap are dropped and not made
    // up by the next call.
    p.nextFrameTime += uint32_t(uint64_t(due) * p.frameTime);
    // A player left alone for very long catches up only this far; its frame is as good as any.
    if (due > MAX_CATCH_UP_STEPS) due = MAX_CATCH_UP_STEPS;
    for (; due > 0 && p.playing && !p.held; due--) {
        // Looked up again for each step, since EnterPhase may have changed the phase.
        const AniSequence& s = sequences[p.sequence];
        const AniPhase& ph = s.phases[p.phase];
        // On odd passes a ping-pong phase is on its way back, so it ends at its first frame.
        uint16_t end = ph.pingPong && (p.pass & 1) ? ph.firstFrame : ph.lastFrame;
        if (p.currentFrame != end) {
            StepFrame(p);
        } else {
            // Counts single runs, so a ping-pong phase with a repeat count of 2 plays once there
            // and once back.
            p.pass++;
            // Read as signed: 200 becomes -56, so such a phase plays once, as it does with 0 or 1.
            int repeat = int8_t(ph.repeatCount);
            if (int(p.pass) < repeat) {
                if (ph.pingPong) {
                    p.direction = int8_t(-p.direction);
                    // Stepping at once keeps the turning frame from showing twice: 4, 5, 6, 5, 4.
                    StepFrame(p);
                } else {
                    p.currentFrame = ph.firstFrame;
                }
            } else if (p.backToSamePhase) {
                if (ph.firstFrame == ph.lastFrame && s.stepX == 0.0 && s.stepY == 0.0) {
                    // One frame that repeats without moving would change nothing more, so later
                    // calls can return early. EnterPhase does not clear held.
                    p.held = 1;
                    EnterPhase(number, p.phase);
                    break;
                }
                EnterPhase(number, p.phase);
            } else {
                int found = -1;
                // Starts after the current phase and wraps round, so the current one can be found
                // again.
                for (int k = 1; k <= 18; k++) {
                    int candidate = (p.phase + k) % ANI_PHASES;
                    if (s.phases[candidate].Used()) {
                        found = candidate;
                        break;
                    }
                }
                if (found < 0) {
                    Stop(number);
                    return 1;
                }
                // The search came back to where it started, so the phases between are unused; the
                // flag spares further searches until the next StartPhase.
                if (found == p.phase) p.backToSamePhase = 1;
                EnterPhase(number, found);
            }
        }
        // Applies to each step, including those that restart a run or change the phase.
        p.x += s.stepX;
        p.y += s.stepY;
    }
    if (x) *x = p.x;
    if (y) *y = p.y;
    return 1;
}

// Runs on the platform clock and returns 1 only while frames can still change, so a held player
// gives 0 although it counts as playing.
int Animation::Update(int number)
{
    if (!Valid(number) || instances[number].sequence == -1) return 0;
    Advance(number, platform::TimeMs(), nullptr, nullptr);
    const AnimInstance& p = instances[number];
    return p.playing && !p.held ? 1 : 0;
}

// Takes the caller's time, which must be on the same clock as earlier calls for this instance. The
// position is read from the instance itself, since Advance may return without writing it.
int Animation::UpdateAt(int number, uint32_t time, double* x, double* y)
{
    if (!Valid(number) || instances[number].sequence == -1) return 0;
    int r = Advance(number, time, nullptr, nullptr);
    if (x) *x = instances[number].x;
    if (y) *y = instances[number].y;
    return r;
}

// Draws the current frame at the position passed in; the instance's own x and y are not added, so
// a moving one needs them from UpdateAt.
void Animation::Draw(Canvas* canvas, int number, double x, double y)
{
    LockScope hold(AnimCritical());
    if (!canvas || !Valid(number)) return;
    const AnimInstance& p = instances[number];
    if (p.sequence < 0 || p.sequence >= int(sequences.size())) return;
    int frame = p.currentFrame;
    if (frame >= int(framePointers.size()) || !framePointers[frame]) return;
    const AniSequence& s = sequences[p.sequence];
    // One descriptor serves all frames and is overwritten before each blit, so two unlocked draws
    // could mix their frames' sizes.
    descriptor.pitch = int16_t(pitches[frame]);
    descriptor.height = int16_t(heights[frame]);
    descriptor.offsetX = int16_t(offsetsX[frame]);
    descriptor.offsetY = int16_t(offsetsY[frame]);
    Blit(canvas, framePointers[frame], sizes[frame], colourTable, DrawCoordinate(x + s.drawOffsetX), DrawCoordinate(y + s.drawOffsetY),
         -1, -1);
}

// An unknown sequence leaves the outputs untouched, so callers should set them beforehand.
void Animation::GetSequenceVectors(int sequence, double* offsetX, double* offsetY, double* stepX, double* stepY) const
{
    if (sequence < 0 || sequence >= int(sequences.size())) return;
    const AniSequence& s = sequences[sequence];
    if (offsetX) *offsetX = s.drawOffsetX;
    if (offsetY) *offsetY = s.drawOffsetY;
    if (stepX) *stepX = s.stepX;
    if (stepY) *stepY = s.stepY;
}
