/*
 * Writes values of several widths with ByteWriter, compares the exact 17 bytes, and reads them
 * back through ByteReader in the same order, since the bytes carry no type marks.
 */
#include <gtest/gtest.h>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_writer.h"

namespace tarvik {
namespace {

TEST(ByteIo, WritesEveryWidthLittleEndianAndReadsItBack) {
    ByteWriter w;
    w.u8(0xab);
    w.u16(0x1234);
    w.u32(0x89abcdef);
    w.i16(-2);
    w.i32(-3);
    w.f32(1.0f);
    const Bytes bytes = w.take();
    const Bytes expected{0xab, 0x34, 0x12, 0xef, 0xcd, 0xab, 0x89, 0xfe, 0xff,
                         0xfd, 0xff, 0xff, 0xff, 0x00, 0x00, 0x80, 0x3f};
    EXPECT_EQ(bytes, expected);
    ByteReader r(bytes);
    EXPECT_EQ(r.u8(), 0xab);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u32(), 0x89abcdefu);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), -3);
    EXPECT_EQ(r.f32(), 1.0f);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.at_end());
}

TEST(ByteIo, AShortReadFailsTheReaderAndEveryReadAfterItGivesZero) {
    const Bytes bytes{1, 2, 3};
    ByteReader r(bytes);
    // Three bytes cannot fill a u32, so nothing is consumed. The u8 below would fit, yet still
    // gives zero because the failure sticks.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0u);
    EXPECT_EQ(r.offset(), 0u);
}

}  // namespace
}  // namespace tarvik
