// Little-endian writer, the mirror of ByteReader: appends to a growing buffer or fills a fixed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteWriter {
public:
    ByteWriter() = default;

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    std::vector<uint8_t>& Bytes() { return bytes; }
    size_t Size() const { return bytes.size(); }

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float f)
    {
        uint32_t u;
        memcpy(&u, &f, 4);
        U32(u);
    }
    void F64(double d)
    {
        uint64_t u;
        memcpy(&u, &d, 8);
        U32(uint32_t(u));
        U32(uint32_t(u >> 32));
    }
    void Write(const void* src, size_t n)
    {
        // Grown first and copied into: GCC 12 at -O3 takes an insert into an empty vector for an overflow.
        if (n == 0) return;
        const size_t at = bytes.size();
        bytes.resize(at + n);
        memcpy(bytes.data() + at, src, n);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // A fixed-length text field: the text cut to n bytes, padded with NULs.
    void String(const char* text, size_t n)
    {
        size_t len = text ? strnlen(text, n) : 0;
        Write(text, len);
        Zeros(n - len);
    }
    // Overwrites 4 bytes at an offset already written.
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; i++) bytes[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t> bytes;
};
