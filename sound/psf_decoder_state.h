// The 4-bit ADPCM code of PSFWave sound files: the decoder state and the decoding of one code.
#pragma once

#include <cstdint>

// The state of both channels (mono uses the left pair); also the layout of a block table entry.
struct PsfDecoderState {
    int32_t leftPredictor;
    int32_t rightPredictor;
    int32_t leftStepIndex;
    int32_t rightStepIndex;
};

constexpr int PSF_STEP_COUNT = 89;
// The steps and the index changes of IMA ADPCM.
extern const int16_t PSF_STEPS[PSF_STEP_COUNT];
extern const int8_t PSF_INDEX_CHANGES[8];

// Decodes one code of a channel and returns its sample. Unlike IMA ADPCM the difference has no
// step / 8 term, so code 0 and code 8 repeat the last sample.
inline int16_t PsfDecodeCode(unsigned code, int32_t* predictor, int32_t* stepIndex)
{
    int32_t index = *stepIndex < 0 ? 0 : *stepIndex >= PSF_STEP_COUNT ? PSF_STEP_COUNT - 1 : *stepIndex;
    int32_t step = PSF_STEPS[index];
    index += PSF_INDEX_CHANGES[code & 7];
    *stepIndex = index < 0 ? 0 : index >= PSF_STEP_COUNT ? PSF_STEP_COUNT - 1 : index;
    int32_t d = (int32_t(code & 7) * step) >> 2;
    int32_t p = (code & 8) ? *predictor - d : *predictor + d;
    p = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
    *predictor = p;
    return int16_t(p);
}
