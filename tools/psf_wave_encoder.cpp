// The PSFWave encoder.
#include "tools/psf_wave_encoder.h"

#include "core/byte_writer.h"
#include "sound/wave_header.h"

#include <cstdlib>

#include "core/safeguards.h"

namespace {

// The code whose decoded sample lies nearest the target; the channel's state moves on with it.
unsigned EncodeSample(int32_t target, int32_t* predictor, int32_t* stepIndex)
{
    unsigned best = 0;
    int32_t bestError = INT32_MAX, bestPredictor = *predictor, bestIndex = *stepIndex;
    // Each code is tried on copies, because decoding changes the predictor and step index. Only
    // the winner's state is kept, so encoder and decoder stay in step. On a tie the lowest code
    // wins.
    for (unsigned code = 0; code < 16; code++) {
        int32_t p = *predictor, i = *stepIndex;
        int32_t error = std::abs(PsfDecodeCode(code, &p, &i) - target);
        if (error < bestError) {
            best = code;
            bestError = error;
            bestPredictor = p;
            bestIndex = i;
        }
    }
    *predictor = bestPredictor;
    *stepIndex = bestIndex;
    return best;
}

}  // namespace

std::vector<uint8_t> EncodePsfData(const std::vector<int16_t>& samples, int channels, PsfDecoderState* state,
                                   uint32_t blockBytes, std::vector<PsfDecoderState>* blockStates)
{
    // Two samples a byte: mono two in a row, stereo the left and the right one of a frame.
    std::vector<uint8_t> out;
    out.reserve(samples.size() / 2 + 1);
    // In mono both halves of a byte advance the left state, one after the other; in stereo the
    // second half has the right channel's own.
    int32_t* secondPredictor = channels == 2 ? &state->rightPredictor : &state->leftPredictor;
    int32_t* secondIndex = channels == 2 ? &state->rightStepIndex : &state->leftStepIndex;
    for (size_t i = 0; i < samples.size(); i += 2) {
        // The state is taken before the block's first byte is encoded, so decoding can start
        // there. With blocks of 1000 bytes this happens at output sizes 0, 1000, 2000.
        if (blockBytes && blockStates && out.size() % blockBytes == 0) blockStates->push_back(*state);
        unsigned high = EncodeSample(samples[i], &state->leftPredictor, &state->leftStepIndex);
        // Must come after the first code: in mono the predictor then already holds that code's
        // decoded sample.
        int32_t second = i + 1 < samples.size() ? samples[i + 1] : *secondPredictor;
        unsigned low = EncodeSample(second, secondPredictor, secondIndex);
        out.push_back(uint8_t(high << 4 | low));
    }
    return out;
}

// Mono at 11025 gives 22050 decoded bytes a second and blocks of 2756, about half a second of
// sound. A result of 0 makes EncodePsfData record no blocks.
uint32_t PsfBlockBytes(int channels, uint32_t rate) { return ((rate * 2 * uint32_t(channels)) & ~7u) / 8; }

std::vector<uint8_t> MakePsfWaveFile(const std::vector<int16_t>& samples, int channels, uint32_t rate)
{
    PsfDecoderState state = {};
    std::vector<PsfDecoderState> blocks;
    std::vector<uint8_t> data = EncodePsfData(samples, channels, &state, PsfBlockBytes(channels, rate), &blocks);

    uint16_t align = uint16_t(2 * channels);
    ByteWriter w;
    w.String("RIFF", 4);
    // Placeholder for the RIFF size, known only at the end and patched at offset 4.
    w.U32(0);
    w.String(PSF_MAGIC, WAVE_MAGIC_SIZE);
    w.Zeros(5);
    w.U16(1);
    w.U16(uint16_t(channels));
    w.U32(rate);
    // Rate, alignment and bit depth describe the decoded 16-bit sound: stereo at 22050 gives 88200
    // bytes a second.
    w.U32(rate * align);
    w.U16(align);
    w.U16(16);
    w.String("data", 4);
    w.U32(uint32_t(data.size()));
    // The table's size in bytes, 16 for each block's four 32-bit values; the data size before it
    // leaves the table out.
    w.U32(uint32_t(blocks.size() * 16));
    for (const PsfDecoderState& b : blocks) {
        w.I32(b.leftPredictor);
        w.I32(b.rightPredictor);
        w.I32(b.leftStepIndex);
        w.I32(b.rightStepIndex);
    }
    w.Write(data.data(), data.size());
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    w.PatchU32(4, uint32_t(w.Size() - 8));
    return w.Bytes();
}
