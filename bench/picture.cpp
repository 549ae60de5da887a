// Picture benchmarks: decoding 800 x 600 pictures of each kind against a memcpy of their pixels (and
// JPEG against libjpeg decoding into one buffer), dithered conversion, run-length TGA writing. Each
// benchmark decodes a few times before it is timed, so that its figure is its own steady state
// whatever ran before it in the process.
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "platform/file.h"
#include "platform/jpeg_decoder.h"
#include "tools/picture_writer.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Generates two kinds of test picture in memory, turns them into files of each format and times
// the Picture decoders on those bytes, so that no disk access is counted in decoding. A shared
// routine runs whichever decoder it is handed. The peers do the least work that could yield the
// same pixels, a memcpy or libjpeg itself, and main sets the limits between the pairs. The
// pictures come from fixed formulas and a fixed seed, so each run measures the same data.
constexpr int W = 800, H = 600;

// A photo-like picture: smooth gradients with a little noise, blue, green, red.
std::vector<uint8_t> Photo()
{
    std::vector<uint8_t> px(size_t(W) * H * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            seed = seed * 1103515245u + 12345u;
            // The top four bits give 0 to 15, so the noise lies between -8 and 7. The clamp below
            // is needed because 0 - 8 would otherwise wrap to 248 and put bright specks into the
            // dark edge.
            int noise = int(seed >> 28) - 8;
            uint8_t* p = &px[(size_t(y) * W + x) * 3];
            p[0] = uint8_t(std::clamp(x * 255 / W + noise, 0, 255));
            p[1] = uint8_t(std::clamp(y * 255 / H + noise, 0, 255));
            p[2] = uint8_t(std::clamp((x + y) * 255 / (W + H) + noise, 0, 255));
        }
    }
    return px;
}

// A screen-like picture: flat panels with a few busy lines, as the editor's screens look.
std::vector<uint8_t> Screen16()
{
    std::vector<uint8_t> px(size_t(W) * H * 2);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            // Panels are 100 x 75 pixels, eight across and eight down. At x = 250, y = 80 the
            // value is 2 * 0x0421 + 1 * 0x0C00 = 0x1442. The mask keeps the result within 15 bits.
            uint16_t v = uint16_t(((x / 100) * 0x0421 + (y / 75) * 0x0C00) & 0x7FFF);
            // Eight rows of each twenty are busy: three changing pixels, then four of the flat
            // panel. This mixes short runs with the long ones of the other rows, so the run-length
            // code meets both.
            if (y % 20 < 8 && x % 7 < 3) v = uint16_t((x * 31 + y * 17) & 0x7FFF);
            // Low byte first, as the 16-bit pixels are copied into a Picture by memcpy.
            px[(size_t(y) * W + x) * 2] = uint8_t(v);
            px[(size_t(y) * W + x) * 2 + 1] = uint8_t(v >> 8);
        }
    }
    return px;
}

constexpr int WARM_UP = 5;

// Times one decoder, given as a pointer to a Picture method, on a file already in memory. Each
// pass starts with a new Picture, so making and freeing its pixels is part of the figure. Failures
// are ignored while warming up, since the timed loop checks the same call.
void Decode(benchmark::State& state, const std::vector<uint8_t>& file, int (Picture::*decode)(const uint8_t*, size_t, Canvas*))
{
    Canvas canvas;
    canvas.SetPixelMode(1);
    for (int i = 0; i < WARM_UP; i++) {
        Picture p;
        (p.*decode)(file.data(), file.size(), &canvas);
    }
    for (auto _ : state) {
        Picture p;
        if (!(p.*decode)(file.data(), file.size(), &canvas)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(p.pixels);
    }
    // Counts 1,440,000 bytes a pass for each format, 16-bit files included, so the rates compare
    // pictures and not stored bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 3);
    state.counters["file bytes"] = double(file.size());
}

// The peers of the decoders: the picture's pixels copied, 24 and 16 bits.
void MemcpyPixels(benchmark::State& state, size_t bytes)
{
    std::vector<uint8_t> a = Photo(), b(bytes);
    // Photo gives 1,440,000 bytes; the 16-bit case cuts them to 960,000. The content does not
    // matter to a copy, but the length must match b.
    a.resize(bytes);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
void BM_MemcpyPicture24(benchmark::State& state) { MemcpyPixels(state, size_t(W) * H * 3); }
void BM_MemcpyPicture16(benchmark::State& state) { MemcpyPixels(state, size_t(W) * H * 2); }
BENCHMARK(BM_MemcpyPicture24);
BENCHMARK(BM_MemcpyPicture16);

void BM_DecodeBMP24(benchmark::State& state) { Decode(state, MakeBmp(W, H, 24, Photo(), {}, 0), &Picture::DecodeBMP); }
BENCHMARK(BM_DecodeBMP24);

void BM_DecodeTGA24Raw(benchmark::State& state)
{
    TgaHeader h;
    h.width = W;
    h.height = H;
    Decode(state, MakeTga(h, {}, Photo()), &Picture::DecodeTGA);
}
BENCHMARK(BM_DecodeTGA24Raw);

void BM_DecodeTGA16RunLength(benchmark::State& state)
{
    // The screenshot form: written by our own writer.
    Picture shot(W, H, 16);
    std::vector<uint8_t> px = Screen16();
    memcpy(shot.pixels, px.data(), px.size());
    std::string dir = platform::MakeTempDir("twkbench");
    std::string path = dir + "/shot.tga";
    std::vector<uint8_t> file;
    if (!shot.SaveTGA(nullptr, 1, path.c_str()) || !platform::ReadWholeFile(path.c_str(), &file)) {
        state.SkipWithError("no file");
    }
    // The file is in memory by now, so its folder can go before the decoding starts.
    platform::RemoveTree(dir.c_str());
    Decode(state, file, &Picture::DecodeTGA);
}
BENCHMARK(BM_DecodeTGA16RunLength);

void BM_DecodePCX24(benchmark::State& state) { Decode(state, MakePcx(W, H, 3, W, Photo(), {}), &Picture::DecodePCX); }
BENCHMARK(BM_DecodePCX24);

// Builds the file anew on each call. The fixed seed in Photo makes the bytes equal each time, so
// both JPEG benchmarks decode the same file.
std::vector<uint8_t> PhotoJpeg()
{
    std::vector<uint8_t> file;
    std::vector<uint8_t> px = Photo();
    platform::EncodeJpeg(px.data(), W, H, 3, 85, &file);
    return file;
}

void BM_DecodeJPEG(benchmark::State& state) { Decode(state, PhotoJpeg(), &Picture::DecodeJPEG); }
BENCHMARK(BM_DecodeJPEG);

// The peer: libjpeg decoding the same file straight into one buffer of blue, green, red rows.
int LibjpegInto(const std::vector<uint8_t>& file, uint8_t* out)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Has to stand between reading the header, which sets a default colour space, and starting the
    // decompression, which fixes the output format.
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const size_t rowBytes = size_t(cinfo.output_width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        // Asks for up to 16 rows, fewer at the end: 600 rows leave 8 after 37 full groups. The
        // library may deliver fewer than asked, so the row pointers are worked out again from
        // output_scanline on each turn.
        JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION r = 0; r < n; r++) rows[r] = out + rowBytes * (cinfo.output_scanline + r);
        jpeg_read_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 1;
}

void BM_DecodeJPEGLibjpeg(benchmark::State& state)
{
    // One output buffer serves all passes, so unlike Decode this peer does not pay for a new
    // picture each time.
    std::vector<uint8_t> file = PhotoJpeg(), out(size_t(W) * H * 3);
    for (int i = 0; i < WARM_UP; i++) LibjpegInto(file, out.data());
    for (auto _ : state) {
        LibjpegInto(file, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 3);
}
BENCHMARK(BM_DecodeJPEGLibjpeg);

void BM_ConvertTo16Dither(benchmark::State& state)
{
    std::vector<uint8_t> px = Photo();
    Canvas canvas;
    canvas.SetPixelMode(1);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a 24-bit picture to convert, so it is built while the clock is stopped.
        // Its destruction at the end of the pass falls into the timed part.
        Picture p(W, H, 24);
        memcpy(p.pixels, px.data(), px.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(p.ConvertTo16(&canvas, 1));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}
BENCHMARK(BM_ConvertTo16Dither);

void BM_SaveTGARunLengthScreenshot(benchmark::State& state)
{
    Picture shot(W, H, 16);
    std::vector<uint8_t> px = Screen16();
    memcpy(shot.pixels, px.data(), px.size());
    Canvas canvas;
    canvas.SetPixelMode(1);
    std::string dir = platform::MakeTempDir("twkbench");
    std::string path = dir + "/shot.tga";
    for (auto _ : state) {
        if (!shot.SaveTGA(&canvas, 1, path.c_str())) state.SkipWithError("save failed");
    }
    // Must be read before the folder is removed. Each pass wrote to the same path, so this is the
    // size of one screenshot.
    state.counters["file bytes"] = double(platform::FileSize(path.c_str()));
    platform::RemoveTree(dir.c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}
BENCHMARK(BM_SaveTGARunLengthScreenshot);

}  // namespace

int main(int argc, char** argv)
{
    // Each row names a benchmark, its peer and the factor between them. The 16-bit decoder is set
    // against the 16-bit copy, as the 24-bit one moves half as many bytes again.
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"JPEG 800 x 600 against libjpeg into one buffer", "BM_DecodeJPEG", "BM_DecodeJPEGLibjpeg",
             BenchGoal::WITHIN, 1.3},
            {"run-length TGA 800 x 600, 16 bits, against a memcpy of its pixels", "BM_DecodeTGA16RunLength",
             "BM_MemcpyPicture16", BenchGoal::WITHIN, 5.0},
            {"PCX 800 x 600, 24 bits, against a memcpy of its pixels", "BM_DecodePCX24", "BM_MemcpyPicture24",
             BenchGoal::WITHIN, 5.0},
        });
}
