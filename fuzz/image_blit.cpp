// Fuzz target: the image blitter, hit test and grab on arbitrary descriptor and data bytes.
#include "gfx/image.h"

#include "core/byte_reader.h"
#include "gfx/row_forms.h"
#include "platform/process.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Input: the 28-byte descriptor, then mode (bit 0: 5-6-5, bit 1: the best row forms rather than the
// portable ones, bits 2-3: which are best: the processor's, the 64-bit, the SSE2 or the AVX2 ones), x, y (signed),
// clip left, top, right, bottom, row-size and row-count overrides (signed, -1 keeps the descriptor's),
// then the pixel data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    constexpr size_t HEAD = 28 + 9;
    if (size < HEAD || size > 16384) return 0;
    ByteReader r(bytes, size);
    Image image;
    if (!image.descriptor.Read(r)) return 0;
    const uint8_t mode = r.U8();
    const int x = int8_t(r.U8()), y = int8_t(r.U8());
    const int cl = r.U8() % 70, ct = r.U8() % 50, cr = r.U8() % 70, cb = r.U8() % 50;
    const int rowBytes = int8_t(r.U8()), rows = int8_t(r.U8());
    std::vector<uint8_t> data(bytes + HEAD, bytes + size);

    constexpr int W = 64, H = 48, PITCH = 65;
    std::vector<uint16_t> pixels(size_t(PITCH) * H, 0x1234);
    uint16_t table[256];
    for (int i = 0; i < 256; i++) table[i] = uint16_t(i * 0x0101);
    Canvas canvas;
    canvas.Attach(pixels.data(), W, H, PITCH * 2);
    canvas.SetPixelMode(mode & 1);
    canvas.hasMMX = (mode >> 1) & 1;
    const int best = (mode >> 2) & 3;
    const RowForms* offered = best == 1 ? &WIDE_ROW_FORMS : best == 2 ? Sse2RowForms() : best == 3 ? Avx2RowForms() : nullptr;
    platform::SetCpuidProbe(offered ? ProbeOffering(*offered) : nullptr);
    ReselectRowForms();
    canvas.SetClip(cl, ct, cr, cb);

    const uint8_t* p = data.empty() ? nullptr : data.data();
    image.Blit(&canvas, p, data.size(), table, x, y, rowBytes, rows);
    image.Blit(&canvas, p, data.size(), table, x, y);
    for (int i = 0; i < 8; i++) image.IsOpaqueAt(p, data.size(), x + i * 7, y + i * 3);

    const int boxBytes = int(image.descriptor.pitch) * image.descriptor.height;
    if (image.descriptor.pitch > 0 && image.descriptor.height > 0 && boxBytes <= 65536) {
        std::vector<uint16_t> grab(size_t(boxBytes + 1) / 2);
        image.GrabFromCanvas(&canvas, grab.data(), x, y);
    }
    return 0;
}
