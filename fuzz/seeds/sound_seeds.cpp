// Seeds for the sound file fuzz targets: WAVE files of each format and chunk layout, PSFWave files of
// both channel counts, all made by our own writers.
#include "fuzz/seeds/seed_registry.h"
#include "tools/psf_wave_encoder.h"
#include "tools/wave_writer.h"

#include "core/safeguards.h"

namespace {

std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> s;
    for (size_t i = 0; i < count; i++) s.push_back(int16_t((i * 1237) % 40000) - 20000);
    return s;
}

}  // namespace

TWK_FUZZ_SEEDS(wave)
{
    std::vector<uint8_t> pcm16 = SampleBytes(Ramp(600));
    WriteSeed(folder, "stereo16", MakeWaveFile(PcmFormat(2, 16, 8000), pcm16));
    WriteSeed(folder, "mono8", MakeWaveFile(PcmFormat(1, 8, 11025), std::vector<uint8_t>(pcm16.begin(), pcm16.begin() + 301)));
    WriteSeed(folder, "format18", MakeWaveFile(PcmFormat(1, 16, 8000), pcm16, {18, 1, {}, {}}));
    WriteSeed(folder, "extensible", MakeWaveFile(PcmFormat(2, 16, 8000), pcm16, {40, 1, {}, {}}));
    WriteSeed(folder, "fact_and_list",
              MakeWaveFile(PcmFormat(1, 16, 8000), pcm16, {16, 1, {{"fact", {1, 2, 3, 4}}, {"JUNK", {9}}}, {{"LIST", {5, 6, 7}}}}));
    WriteSeed(folder, "float", MakeWaveFile(PcmFormat(1, 16, 8000), pcm16, {16, 3, {}, {}}));
}

TWK_FUZZ_SEEDS(psf_wave)
{
    WriteSeed(folder, "mono", MakePsfWaveFile(Ramp(3001), 1, 8000));
    WriteSeed(folder, "stereo", MakePsfWaveFile(Ramp(4000), 2, 4000));
}
