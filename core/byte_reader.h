// Bounded little-endian reader over a byte buffer: a short read sets a flag and yields zeros, never
// reads past the end. Every reader of the game's formats works on one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const void* data, size_t size) : data(static_cast<const uint8_t*>(data)), size(size), pos(0), failed(false) {}

    size_t Pos() const { return pos; }
    size_t Size() const { return size; }
    size_t Remaining() const { return size - pos; }
    bool Ok() const { return !failed; }
    // True when n more bytes are there (does not set the flag).
    bool Has(size_t n) const { return n <= size - pos; }
    const uint8_t* Data() const { return data; }
    // The bytes at the position, or null when fewer than n remain (sets the flag).
    const uint8_t* Peek(size_t n)
    {
        if (!Has(n)) {
            failed = true;
            return nullptr;
        }
        return data + pos;
    }

    bool Seek(size_t to)
    {
        if (to > size) {
            failed = true;
            pos = size;
            return false;
        }
        pos = to;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!Has(n)) {
            failed = true;
            pos = size;
            return false;
        }
        pos += n;
        return true;
    }

    uint8_t U8()
    {
        uint8_t v = 0;
        Read(&v, 1);
        return v;
    }
    uint16_t U16()
    {
        uint8_t b[2] = {0, 0};
        Read(b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    uint32_t U32()
    {
        uint8_t b[4] = {0, 0, 0, 0};
        Read(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int16_t I16() { return int16_t(U16()); }
    int32_t I32() { return int32_t(U32()); }
    float F32()
    {
        uint32_t u = U32();
        float f;
        memcpy(&f, &u, 4);
        return f;
    }
    double F64()
    {
        uint64_t lo = U32(), hi = U32();
        uint64_t u = lo | (hi << 32);
        double d;
        memcpy(&d, &u, 8);
        return d;
    }
    // Copies n bytes; on a short read copies nothing and fills dst with zeros.
    bool Read(void* dst, size_t n)
    {
        if (!Has(n)) {
            failed = true;
            memset(dst, 0, n);
            pos = size;
            return false;
        }
        if (n) memcpy(dst, data + pos, n);
        pos += n;
        return true;
    }
    // A fixed-length text field of n bytes into dst of dstSize, cut at the first NUL and always terminated.
    bool String(char* dst, size_t dstSize, size_t n)
    {
        const uint8_t* p = Peek(n);
        if (dstSize) dst[0] = 0;
        if (!p) {
            pos = size;
            return false;
        }
        size_t len = 0;
        while (len < n && p[len]) len++;
        if (dstSize) {
            if (len > dstSize - 1) len = dstSize - 1;
            memcpy(dst, p, len);
            dst[len] = 0;
        }
        pos += n;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos;
    bool failed;
};
