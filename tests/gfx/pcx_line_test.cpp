// The PCX line expansion: every form gives what a byte-by-byte reading gives, where the data end too.
#include "gfx/pcx_line.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The same numbers on every run.
struct LineRandom {
    uint32_t state;
    uint32_t Below(uint32_t n)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

// One byte at a time: a byte below C0 stands for itself, one from C0 on repeats the next byte by its low
// six bits; what passes the line's end is dropped.
bool ReadLine(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total)
{
    size_t k = 0;
    while (k < total) {
        if (at == end) return false;
        uint8_t c = *at++;
        if (c < 0xC0) {
            out[k++] = c;
            continue;
        }
        if (at == end) return false;
        uint8_t v = *at++;
        for (size_t n = c & 0x3F; n > 0 && k < total; n--) out[k++] = v;
    }
    return true;
}

// Tokens for lines of total bytes: single bytes, runs of one to three (with values from C0 on as often),
// long and empty runs, and long stretches of bytes from C0 on ("C1 C1 C1 ..."). Every other line ends
// with a run that passes its end.
Bytes Tokens(LineRandom& random, size_t total, int lines)
{
    Bytes data;
    for (int line = 0; line < lines; line++) {
        size_t k = 0;
        while (k < total) {
            uint32_t kind = random.Below(100);
            uint8_t v = uint8_t(random.Below(256));
            size_t n;
            if (kind < 40 && v < 0xC0) {
                data.push_back(v);
                k++;
                continue;
            }
            if (kind < 70) n = 1;
            else if (kind < 82) n = 2;
            else if (kind < 88) n = 3 + random.Below(3);
            else if (kind < 93) n = 6 + random.Below(58);
            else if (kind < 95) n = 0;
            else {
                // A stretch of runs of one of values from C0 on.
                for (uint32_t i = random.Below(80); i > 0 && k < total; i--, k++) {
                    data.push_back(0xC1);
                    data.push_back(uint8_t(0xC0 | random.Below(64)));
                }
                continue;
            }
            if (line % 2 == 0 && k + n > total) n = total - k;
            data.push_back(uint8_t(0xC0 | n));
            data.push_back(v);
            k += n;
        }
    }
    return data;
}

std::vector<const PcxLineForms*> Forms()
{
    std::vector<const PcxLineForms*> forms = {&PORTABLE_PCX_LINE_FORMS};
    if (Avx512PcxLineForms() && platform::CanRunAvx512Vbmi()) forms.push_back(Avx512PcxLineForms());
    return forms;
}

TEST(PcxLineTest, EveryFormReadsLinesAsByteByByte)
{
    for (const PcxLineForms* forms : Forms())
        for (size_t total : {1, 2, 63, 64, 65, 127, 129, 700, 2400}) {
            SCOPED_TRACE(testing::Message() << forms->name << ", lines of " << total);
            LineRandom random{uint32_t(total)};
            const int lines = 8;
            // The data in a buffer of their own size, so that a read past them is caught.
            const Bytes data = Tokens(random, total, lines);
            for (size_t cut : {size_t(0), size_t(1), size_t(2), data.size() / 2, data.size() - 65}) {
                if (cut > data.size()) continue;
                SCOPED_TRACE(testing::Message() << "cut " << cut);
                std::vector<uint8_t> part(data.begin(), data.end() - long(cut));
                const uint8_t* at = part.data();
                const uint8_t* want = part.data();
                const uint8_t* end = part.data() + part.size();
                for (int line = 0; line < lines; line++) {
                    Bytes got(total), expected(total);
                    const bool ok = ReadLine(want, end, expected.data(), total);
                    ASSERT_EQ(UnpackPcxLine(at, end, got.data(), total, *forms), ok) << "line " << line;
                    if (!ok) break;
                    ASSERT_EQ(got, expected) << "line " << line;
                    ASSERT_EQ(at - part.data(), want - part.data()) << "line " << line;
                }
            }
        }
}

TEST(PcxLineTest, EveryFormInterleavesPlanes)
{
    for (const PcxLineForms* forms : Forms())
        for (size_t n : {1, 63, 64, 65, 130, 800}) {
            SCOPED_TRACE(testing::Message() << forms->name << ", " << n << " pixels");
            Bytes planes(3 * n), got(3 * n + 1, 0xEE), want(3 * n + 1, 0xEE);
            for (size_t i = 0; i < planes.size(); i++) planes[i] = uint8_t(i * 7 + i / 256);
            for (size_t x = 0; x < n; x++) {
                want[3 * x] = planes[x];
                want[3 * x + 1] = planes[n + x];
                want[3 * x + 2] = planes[2 * n + x];
            }
            forms->interleave(got.data(), planes.data(), planes.data() + n, planes.data() + 2 * n, n);
            EXPECT_EQ(got, want);
        }
}

// Probes reporting AVX-512 with the byte permutes and compression and the bit operations, and without the
// compression or the leading-zero count.
platform::CpuidResult OffersEverything(uint32_t leaf)
{
    platform::CpuidResult r{0, 0, 0, 0};
    if (leaf == 1) r.ecx = platform::CPUID_ECX_OSXSAVE | platform::CPUID_ECX_AVX;
    if (leaf == 7) {
        r.ebx = platform::CPUID7_EBX_AVX2 | platform::CPUID7_EBX_AVX512F | platform::CPUID7_EBX_AVX512BW |
                platform::CPUID7_EBX_AVX512VL | platform::CPUID7_EBX_BMI1 | platform::CPUID7_EBX_BMI2;
        r.ecx = platform::CPUID7_ECX_AVX512VBMI | platform::CPUID7_ECX_AVX512VBMI2;
    }
    if (leaf == 0x80000001u) r.ecx = platform::CPUID_EXT_ECX_LZCNT;
    return r;
}
platform::CpuidResult OffersNoCompression(uint32_t leaf)
{
    platform::CpuidResult r = OffersEverything(leaf);
    if (leaf == 7) r.ecx &= ~platform::CPUID7_ECX_AVX512VBMI2;
    return r;
}
platform::CpuidResult OffersNoLeadingZeroCount(uint32_t leaf)
{
    platform::CpuidResult r = OffersEverything(leaf);
    if (leaf == 0x80000001u) r.ecx = 0;
    return r;
}

TEST(PcxLineTest, TheAvx512FormNeedsAllItsFeaturesReported)
{
    const bool real = platform::CanRunAvx512Vbmi();
    platform::SetCpuidProbe(OffersEverything);
    EXPECT_EQ(platform::CanRunAvx512Vbmi(), real);
    for (platform::CpuidFn lacking : {OffersNoCompression, OffersNoLeadingZeroCount}) {
        platform::SetCpuidProbe(lacking);
        EXPECT_FALSE(platform::CanRunAvx512Vbmi());
    }
    platform::SetCpuidProbe(nullptr);
}

}  // namespace
