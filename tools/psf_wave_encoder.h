// Encodes 16-bit samples into PSFWave, the 4-bit ADPCM sound files the sound player decodes.
#pragma once

#include "sound/psf_decoder_state.h"

#include <cstdint>
#include <vector>

// The compressed bytes of samples (interleaved for stereo) from a decoder state, which is left as the
// decoder will have it after them. Each code is the one whose decoded sample comes nearest; an odd
// count of mono samples is closed by a code that repeats the last one. With blockBytes, the state at
// the start of each block of that many compressed bytes goes to blockStates.
std::vector<uint8_t> EncodePsfData(const std::vector<int16_t>& samples, int channels, PsfDecoderState* state,
                                   uint32_t blockBytes = 0, std::vector<PsfDecoderState>* blockStates = nullptr);

// The compressed bytes of one fill of the player: an eighth of the decoded bytes per second, as the
// blocks of the block table count them.
uint32_t PsfBlockBytes(int channels, uint32_t rate);

// A whole file: the 44-byte header, the block table and the compressed data.
std::vector<uint8_t> MakePsfWaveFile(const std::vector<int16_t>& samples, int channels, uint32_t rate);
