// Streaming sound files through looping buffers of the audio device.
#include "sound/sound.h"

#include "core/load_class.h"
#include "sound/wave_header.h"

#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// The mix the device is opened for.
constexpr platform::AudioFormat MIX_FORMAT = {2, 44100, 176400, 4, 16};

void PutSample(uint8_t* out, int16_t v)
{
    // Low byte first, whatever the machine's byte order: -2 is stored as FE FF.
    out[0] = uint8_t(v);
    out[1] = uint8_t(uint16_t(v) >> 8);
}

}  // namespace

Sound::Sound(platform::AudioDevice* device, LoadClass* files, int32_t* result, int globalFocus)
    : device(device), files(files)
{
    (void)globalFocus;
    int32_t r = device ? device->Open(MIX_FORMAT) : int32_t(platform::AUDIO_NO_DEVICE);
    if (result) *result = r;
    if (r != platform::AUDIO_OK) {
        SetError("Sound::Sound", r);
        return;
    }
    // Cleared only once the device is open; until then StreamFile refuses every file.
    noSound = 0;
}

Sound::~Sound()
{
    // Must come before the lock is taken: the thread needs the same lock for its pass, so joining
    // it while holding the lock would never end.
    StopThread();
    LockScope scope(streamLock);
    for (int i = 0; i < SOUND_SLOTS; i++) StopSlot(i);
    streamCount = 0;
}

void Sound::SetError(const char* context, int32_t code)
{
    // FillBuffer calls this with the lock already held, so the lock has to admit its owner again.
    // Only the pointer is kept: pass string literals.
    LockScope scope(streamLock);
    errorContext = context;
    errorCode = code;
}

const char* Sound::ErrorContext() const
{
    LockScope scope(streamLock);
    return errorContext;
}

int32_t Sound::ErrorCode() const
{
    LockScope scope(streamLock);
    return errorCode;
}

int Sound::StreamCount() const
{
    LockScope scope(streamLock);
    return streamCount;
}

StreamSlot Sound::Slot(int index) const
{
    LockScope scope(streamLock);
    return index >= 0 && index < SOUND_SLOTS ? slots[index] : StreamSlot();
}

int Sound::StreamFile(const char* name, int volume, int endMode)
{
    if (noSound) {
        SetError("Sound::StreamFile", SOUND_ERROR_NO_SOUND);
        return 0;
    }
    return LoadSample(name, volume, endMode);
}

// Opens the file, checks its header and makes the buffer before taking the lock, so that refills
// are not held up. Until a slot takes them over, the file and buffer belong to this method and
// each early return releases them.
int Sound::LoadSample(const char* name, int volume, int endMode)
{
    FileHandle* file = files && name ? files->Open(name, 0) : nullptr;
    if (!file) {
        SetError("Sound::_LoadSample", SOUND_ERROR_OPEN);
        return 0;
    }
    WaveHeader header;
    if (!header.Read(files, file)) {
        SetError("Sound::_LoadSample", SOUND_ERROR_KIND);
        files->Close(file);
        return 0;
    }
    int result = platform::AUDIO_FAILED;
    // About one second, rounded down to a multiple of 8 so that each half is a multiple of 4:
    // 11025 bytes a second give 11024, in halves of 5512. Half a buffer then holds whole 16-bit
    // stereo frames and decodes from a whole number of PSFWave bytes.
    uint32_t length = header.format.bytesPerSecond & ~7u;
    platform::AudioBuffer* buffer = device->CreateBuffer(header.format, length, &result);
    if (!buffer) {
        SetError("Sound::_LoadSample - CreateSoundBuffer", result);
        files->Close(file);
        return 0;
    }

    LockScope scope(streamLock);
    int index = ClaimSlot();
    if (index < 0) {
        files->Close(file);
        device->ReleaseBuffer(buffer);
        return 0;
    }
    // The thread's pass waits for the lock held here, so it first sees the slot when it is filled
    // in.
    StartThread();
    StreamSlot& s = slots[index];
    // Clears what the former stream left, such as endedFills and nextHalf. Nothing is lost, since
    // StopSlot has already released the file and buffers of a free slot.
    s = StreamSlot();
    s.file = file;
    s.halfSize = length / 2;
    s.buffer = buffer;
    s.dataStart = header.dataStart;
    s.dataEnd = header.dataEnd;
    // WaveHeader::Read left the file at this offset. ReadData does not seek, so position and the
    // file's own offset must move together.
    s.position = header.dataStart;
    s.channels = header.format.channels;
    s.bitsPerSample = header.format.bitsPerSample;
    s.endMode = endMode == SOUND_LOOP ? SOUND_LOOP : SOUND_PLAY_ONCE;
    s.fileName = name;
    s.volume = volume;
    ResetDecoder(s);
    // A non-null decodeBuffer is also what tells FillBuffer that the stream is PSFWave.
    if (header.kind == SOUND_FILE_PSF) s.decodeBuffer = new uint8_t[s.halfSize / 4];
    FillBuffer(index);
    return index + 1;
}

// A slot without a buffer: the first below the stream count, else the one at it. A stream whose first
// fill failed keeps its slot until it is stopped, so that its file and buffer are not lost.
int Sound::ClaimSlot()
{
    for (int i = 0; i < streamCount; i++)
        if (!slots[i].buffer) return i;
    return streamCount < SOUND_SLOTS ? streamCount : -1;
}

void Sound::ResetDecoder(StreamSlot& slot) { slot.decoder = PsfDecoderState(); }

uint32_t Sound::ReadData(StreamSlot& s, uint8_t* to, uint32_t count)
{
    // Reading stops at dataEnd, so chunks behind the sound data are not played. A result of 0
    // means the end or a failed read.
    uint32_t left = s.dataEnd > s.position ? s.dataEnd - s.position : 0;
    if (count > left) count = left;
    if (!count) return 0;
    int n = files->Read(to, int(count), s.file);
    if (n <= 0) return 0;
    s.position += uint32_t(n);
    return uint32_t(n);
}

void Sound::Decode(StreamSlot& s, const uint8_t* in, uint32_t count, uint8_t* out)
{
    if (s.channels == 2) DecodeStereo(in, count, out, &s.decoder);
    else DecodeMono(in, count, out, &s.decoder);
}

// Writes the half named by nextHalf, then turns to the other one; the caller holds the stream
// lock. The first call also starts playback, with the second half still unfilled: the next pass
// finds the cursor in the first half and fills it.
void Sound::FillBuffer(int index)
{
    StreamSlot& s = slots[index];
    if (!s.buffer) return;
    // When a file ends in half 0, that half has yet to be played. The next fill writes silence
    // into half 1; the one after comes when the cursor has left half 0, and stops the stream.
    if (!s.file && s.endMode == SOUND_PLAY_ONCE && ++s.endedFills >= 2) {
        StopSlot(index);
        return;
    }
    // Counted before the lock attempt, so that StopStream can reach a slot whose first fill fails.
    if (index >= streamCount) streamCount = index + 1;

    uint8_t* memory = nullptr;
    // On failure nextHalf stays as it is, so a playing stream tries the same half again on the
    // next pass.
    if (int r = s.buffer->Lock(s.nextHalf ? s.halfSize : 0, s.halfSize, &memory)) {
        SetError("Sound::FillBuffer - Lock", r);
        return;
    }
    const bool psf = s.decodeBuffer != nullptr;
    uint8_t* target = psf ? s.decodeBuffer : memory;
    // One compressed byte becomes four bytes of samples. filled and decoded count bytes of the
    // target, so PSFWave offsets into memory are multiplied by 4.
    const uint32_t length = psf ? s.halfSize / 4 : s.halfSize;
    uint32_t filled = 0, decoded = 0;
    bool wrapped = false;
    // Short loops may wrap several times in one half: 30000 bytes of data fill a half of 88200
    // with reads of 30000, 30000 and 28200.
    while (s.file && filled < length) {
        uint32_t n = ReadData(s, target + filled, length - filled);
        filled += n;
        if (filled == length) break;
        // A loop reads on from the data start, where the decoder starts afresh too; data that give
        // nothing even from their start end the stream instead.
        if (s.endMode == SOUND_LOOP && !(wrapped && n == 0)) {
            // The tail before the wrap needs the old decoder state, so it is decoded before the
            // reset.
            if (psf) {
                Decode(s, target + decoded, filled - decoded, memory + decoded * 4);
                decoded = filled;
                ResetDecoder(s);
            }
            files->Seek(int(s.dataStart), s.file, 0);
            s.position = s.dataStart;
            wrapped = true;
        } else {
            files->Close(s.file);
            s.file = nullptr;
        }
    }
    s.nextHalf = uint8_t(1 - s.nextHalf);
    // The rest of the half is silence: zero samples, and 0x80 for 8-bit ones.
    if (psf) {
        Decode(s, target + decoded, filled - decoded, memory + decoded * 4);
        memset(memory + filled * 4, 0, (length - filled) * 4);
    } else {
        memset(target + filled, s.bitsPerSample == 8 ? 0x80 : 0, length - filled);
    }
    s.buffer->Unlock();

    if (!s.playing) {
        SetVolume(s.buffer, s.volume == -1 ? 127 : s.volume);
        s.buffer->Play(true);
        s.playing = 1;
    }
}

void Sound::StopStream(int number)
{
    LockScope scope(streamLock);
    if (number < 1 || number > streamCount) return;
    StopSlot(number - 1);
}

// Can be called on a free slot, where it does nothing. The caller holds the lock. A null buffer
// marks the slot free; the stream count is left for RefillPass to lower.
void Sound::StopSlot(int index)
{
    StreamSlot& s = slots[index];
    if (s.playing) {
        s.playing = 0;
        s.buffer->Stop();
        s.buffer->SetVolume(-1);
    }
    if (s.file) files->Close(s.file);
    s.file = nullptr;
    if (s.buffer) device->ReleaseBuffer(s.buffer);
    s.buffer = nullptr;
    delete[] s.decodeBuffer;
    s.decodeBuffer = nullptr;
}

int Sound::RefillPass()
{
    LockScope scope(streamLock);
    // Only free slots at the top are dropped, one a pass; free slots further down stay, so the
    // other streams keep their numbers.
    if (streamCount > 0 && !slots[streamCount - 1].buffer) streamCount--;
    for (int i = 0; i < streamCount; i++) {
        StreamSlot& s = slots[i];
        if (!s.playing) continue;
        uint32_t cursor = 0;
        if (s.buffer->GetCurrentPosition(&cursor) != platform::AUDIO_OK) {
            StopSlot(i);
            if (streamCount > 0 && !slots[streamCount - 1].buffer) streamCount--;
            return 0;
        }
        // Refills a half only when the cursor is in the other one. With halves of 88200 and the
        // cursor at 90000, half 0 is filled; half 1 then waits until the cursor has wrapped below
        // 88200.
        if ((s.nextHalf == 0 && cursor > s.halfSize) || (s.nextHalf == 1 && cursor < s.halfSize)) FillBuffer(i);
    }
    return 1;
}

void Sound::RefillThread(void* self)
{
    Sound* sound = static_cast<Sound*>(self);
    while (!sound->stopRequest.load()) {
        {
            // The end is decided and shown under one hold of the lock: a stream started meanwhile
            // finds the thread either running on or ended, and then starts another.
            LockScope scope(sound->streamLock);
            if (!sound->RefillPass()) {
                sound->threadRunning = 0;
                return;
            }
        }
        // Sleeps without the lock, so other threads can start and stop streams meanwhile.
        sound->wake.Wait(SOUND_REFILL_MS);
    }
    sound->threadRunning = 0;
}

// Under the stream lock; a thread that ended is joined before the next one starts.
void Sound::StartThread()
{
    if (threadRunning.load()) return;
    thread.Join();
    stopRequest = 0;
    wake.Reset();
    threadRunning = 1;
    if (!thread.Start(&Sound::RefillThread, this)) threadRunning = 0;
}

void Sound::StopThread()
{
    // The request is set before the event, so the woken thread finds it. The caller must not hold
    // the stream lock.
    stopRequest = 1;
    wake.Set();
    thread.Join();
    stopRequest = 0;
    threadRunning = 0;
}

void Sound::SetVolume(platform::AudioBuffer* buffer, int volume)
{
    if (!buffer) return;
    if (volume > 127) volume = 127;
    int32_t level = platform::AUDIO_VOLUME_SILENT;
    // ln 1 is 0, so volume 1 is as silent as 0. Volume 64 gives -10000 + 8583 = -1417, and 127
    // gives -2.
    if (volume >= 1) level += int32_t(2064.0 * std::log(double(volume)));
    buffer->SetVolume(level);
}

void Sound::DecodeMono(const uint8_t* in, uint32_t count, uint8_t* out, PsfDecoderState* state)
{
    for (uint32_t i = 0; i < count; i++, out += 4) {
        // Both nibbles use the left state in turn, the second building on the first: from a
        // cleared state 0x70 gives 12 (7 * 7 >> 2), then 12 again, as code 0 adds nothing.
        PutSample(out, PsfDecodeCode(in[i] >> 4, &state->leftPredictor, &state->leftStepIndex));
        PutSample(out + 2, PsfDecodeCode(in[i] & 15, &state->leftPredictor, &state->leftStepIndex));
    }
}

void Sound::DecodeStereo(const uint8_t* in, uint32_t count, uint8_t* out, PsfDecoderState* state)
{
    for (uint32_t i = 0; i < count; i++, out += 4) {
        // Each channel has its own state: from a cleared one, 0x70 gives 12 on the left and 0 on
        // the right.
        PutSample(out, PsfDecodeCode(in[i] >> 4, &state->leftPredictor, &state->leftStepIndex));
        PutSample(out + 2, PsfDecodeCode(in[i] & 15, &state->rightPredictor, &state->rightStepIndex));
    }
}
