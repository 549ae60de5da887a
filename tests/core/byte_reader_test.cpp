// The bounded byte reader and its writer mirror.
#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <gtest/gtest.h>

// Checks that values come back from the reader in the order and widths the writer stored them, and
// that a read past the end gives zero or an empty text and turns Ok() false. The writer fills a
// buffer and the reader walks the same bytes, so the two call sequences must match.
TEST(ByteReaderTest, RoundTripAndShortReads)
{
    ByteWriter w;
    w.U8(0x12);
    w.U16(0xBEEF);
    w.I32(-2);
    w.F32(1.5f);
    w.F64(-0.25);
    w.String("abc", 5);
    ByteReader r(w.Bytes().data(), w.Size());
    EXPECT_EQ(r.U8(), 0x12);
    EXPECT_EQ(r.U16(), 0xBEEF);
    EXPECT_EQ(r.I32(), -2);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.F64(), -0.25);
    char s[8];
    EXPECT_TRUE(r.String(s, sizeof s, 5));
    EXPECT_STREQ(s, "abc");
    EXPECT_TRUE(r.Ok());
    // 1 + 2 + 4 + 4 + 8 + 5 = 24 bytes are used up, so the next U32 finds nothing.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
}

TEST(ByteReaderTest, StringWithoutNulIsCutToItsField)
{
    const uint8_t bytes[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    ByteReader r(bytes, sizeof bytes);
    char small[3];
    EXPECT_TRUE(r.String(small, sizeof small, 4));
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(r.Pos(), 4u);
    char s[8];
    // Two bytes are left for a field of four.
    EXPECT_FALSE(r.String(s, sizeof s, 4));
    EXPECT_STREQ(s, "");
    EXPECT_FALSE(r.Ok());
}
