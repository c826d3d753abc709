/*
 * These tests fix how NetProtocol wraps a payload for the wire: a marker byte, then the payload as
 * it is or in a packed form. They pack bytes, check marker and size, and unpack them again, with a
 * reference buffer where dictionary packing was given one. Broken input is built by hand to show
 * that unpacking refuses it, empties the output and reports an error. The last tests fix the edges
 * of the id ranges, the string hash and the limits on deserialized values.
 */
#include "game/wire/net_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/byte_writer.h"
#include "engine/core/string_hash.h"
#include "engine/net/deflate.h"

namespace tarvik {
namespace {

// The bytes run 0 to 6 over and over, so deflate has repeats to remove even at 513 bytes; the size
// check on compressed payloads relies on that.
Bytes filled(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i % 7);
    return data;
}

// The stated length is independent of the data, so a test can make the header lie while the stream
// behind it stays intact.
Bytes deflated_with_length(const Bytes& data, uint32_t stated) {
    Bytes out;
    ByteWriter w(out);
    w.u8(1);
    w.u32(stated);
    w.raw(Deflate::compress(data));
    return out;
}

TEST(NetProtocol, PackCompressesOnlyPastFiveHundredTwelveBytes) {
    struct Case {
        size_t size;
        uint8_t first;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{512, 0}, Case{513, 1}, Case{100000, 1}}) {
        SCOPED_TRACE(c.size);
        const Bytes data = filled(c.size);
        const Bytes packed = NetProtocol::pack(data);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed[0], c.first);
        if (c.first == 0) {
            // Plain packing costs exactly the marker: 512 bytes become 513, and an empty payload
            // becomes one byte.
            EXPECT_EQ(packed.size(), c.size + 1);
        } else {
            // The stated length follows the marker, little-endian.
            EXPECT_EQ(packed[1] | packed[2] << 8 | packed[3] << 16 | packed[4] << 24,
                      static_cast<int>(c.size));
            EXPECT_LT(packed.size(), c.size);
        }
        Bytes back;
        ASSERT_TRUE(NetProtocol::unpack(packed.data(), packed.size(), back, nullptr));
        EXPECT_EQ(back, data);
    }
}

/// A payload as snapshots are: mostly what the one before said, a few bytes changed.
Bytes like(const Bytes& before, uint8_t change) {
    // In a 600 byte payload this touches seven offsets, from 11 and 108 up to 593. The cast wraps
    // the sum, so 254 plus 3 becomes 1.
    Bytes next = before;
    for (size_t i = 11; i < next.size(); i += 97) next[i] = static_cast<uint8_t>(next[i] + change);
    return next;
}

TEST(NetProtocol, DictionaryPackingDeflatesAgainstTheReferenceAndReadsOnlyWithIt) {
    Bytes previous = NetProtocol::dictionary();
    previous.resize(600);
    for (size_t i = 0; i < previous.size(); i += 5) previous[i] = static_cast<uint8_t>(i * 13);
    const Bytes next = like(previous, 3);

    const Bytes chained = NetProtocol::pack(next, NetProtocol::Packing::DICTIONARY, &previous);
    const Bytes standalone = NetProtocol::pack(next, NetProtocol::Packing::DICTIONARY);
    const Bytes deflated = NetProtocol::pack(next);
    ASSERT_FALSE(chained.empty());
    EXPECT_EQ(chained[0], NetProtocol::DICTIONARY_PACKING);
    EXPECT_EQ(standalone[0], NetProtocol::DICTIONARY_PACKING);
    EXPECT_EQ(deflated[0], 1);
    // Against the reference only the few changed bytes are new, so the chained form must come out
    // below a quarter of plain deflate.
    EXPECT_LT(chained.size() * 4, deflated.size());

    Bytes back;
    std::string error;
    ASSERT_TRUE(NetProtocol::unpack(chained.data(), chained.size(), back, &error, &previous))
        << error;
    EXPECT_EQ(back, next);
    // One that stands on its own reads whatever the reader holds.
    for (const Bytes* held : std::vector<const Bytes*>{nullptr, &previous, &next}) {
        ASSERT_TRUE(NetProtocol::unpack(standalone.data(), standalone.size(), back, &error, held))
            << error;
        EXPECT_EQ(back, next);
    }
    // A reader that lost the reference reads nothing, and says so.
    const Bytes other = like(previous, 1);
    // `other` differs from `previous` by 1 at seven offsets, so a near match must be refused just
    // like a missing reference.
    for (const Bytes* held : std::vector<const Bytes*>{nullptr, &other}) {
        // The output starts with a byte in it; otherwise the emptiness check below would pass even
        // if unpack left it alone.
        back = {1};
        error.clear();
        EXPECT_FALSE(NetProtocol::unpack(chained.data(), chained.size(), back, &error, held));
        EXPECT_TRUE(back.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(NetProtocol, DictionaryPackingLeavesPayloadsPlainWhereDeflateGainsNothing) {
    // A payload of exactly DICTIONARY_OVER bytes still goes plain; the limit itself is not past
    // the limit.
    const Bytes tiny = filled(NetProtocol::DICTIONARY_OVER);
    Bytes noise(300);
    uint32_t seed = 12345;
    // A fixed seed gives the same noise on every run, and unsigned arithmetic wraps by definition.
    // Bytes without repeats would grow under deflate, so the marker must stay 0.
    for (uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    for (const Bytes* data : std::vector<const Bytes*>{&tiny, &noise}) {
        const Bytes packed = NetProtocol::pack(*data, NetProtocol::Packing::DICTIONARY);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed[0], 0);
        EXPECT_EQ(packed.size(), data->size() + 1);
    }
}

TEST(NetProtocol, UnpackRefusesMalformedPayloads) {
    const Bytes data = filled(2000);
    Bytes bad_stream = deflated_with_length(data, 2000);
    bad_stream[bad_stream.size() - 3] ^= 0xff;
    // The first zero is the plain marker, which leaves MAX_UNPACKED_BYTES + 1 bytes of payload,
    // one too many.
    Bytes huge_plain(NetProtocol::MAX_UNPACKED_BYTES + 2, 0);
    struct Case {
        const char* name;
        Bytes input;
    };
    // Each input breaks one rule. The short header holds 0xd0 0x07, the low bytes of 2000, but
    // lacks its fourth length byte; 1999 and 2001 show that the stated length must match the
    // unpacked size exactly, in both directions.
    const Case cases[] = {
        {"wrong tag", Bytes{2, 1, 2, 3, 4, 5}},
        {"header cut short", Bytes{1, 0xd0, 0x07, 0}},
        {"huge stated length", deflated_with_length(data, 0xffffffffu)},
        {"stated length just past the cap",
         deflated_with_length(data, NetProtocol::MAX_UNPACKED_BYTES + 1)},
        {"stated length shorter than the data", deflated_with_length(data, 1999)},
        {"stated length longer than the data", deflated_with_length(data, 2001)},
        {"bad compression", bad_stream},
        {"nothing after the header", Bytes{1, 10, 0, 0, 0}},
        {"plain payload over the cap", huge_plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out{9};
        std::string error;
        EXPECT_FALSE(NetProtocol::unpack(c.input.data(), c.input.size(), out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
        // The one-argument form answers a refusal with empty bytes, so a caller that must tell
        // refusal from an empty payload needs the bool form.
        EXPECT_TRUE(NetProtocol::unpack(c.input).empty());
    }
    Bytes out;
    // No input at all counts as an empty payload, not as an error, even with a null pointer.
    EXPECT_TRUE(NetProtocol::unpack(nullptr, 0, out, nullptr));
    EXPECT_TRUE(out.empty());
}

TEST(NetProtocol, NetIdRangesLeaveGapsUnnamed) {
    struct Case {
        int64_t id;
        bool named;
        bool is_static;
        bool dynamic;
    };
    // The rows sit on both sides of each edge: 1 and 2 are named but neither static nor dynamic,
    // 16 to 32767 are static, 32768 to 65535 dynamic. The wide id type matters: cut to 16 bits, -1
    // would turn into 65535 and pass as dynamic.
    const Case cases[] = {
        {0, false, false, false},     {1, true, false, false},    {2, true, false, false},
        {3, false, false, false},     {15, false, false, false},  {16, true, true, false},
        {32767, true, true, false},   {32768, true, false, true}, {65535, true, false, true},
        {65536, false, false, false}, {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(NetProtocol::is_net_id(c.id), c.named);
        EXPECT_EQ(NetProtocol::is_static_id(c.id), c.is_static);
        EXPECT_EQ(NetProtocol::is_dynamic_id(c.id), c.dynamic);
    }
}

TEST(NetProtocol, StringHashIsTheEnginesFixedHash) {
    // Pinned: every peer and build must compute this very value for a level's numbering.
    EXPECT_EQ(NetProtocol::string_hash("16:Checkpoint;17:GoZone;"),
              static_cast<int64_t>(fnv1a_64("16:Checkpoint;17:GoZone;")));
    // The hash comes back signed and this value lies above the signed maximum, so it is compared
    // as unsigned.
    EXPECT_EQ(static_cast<uint64_t>(NetProtocol::string_hash("")), 14695981039346656037ull);
    EXPECT_NE(NetProtocol::string_hash("16:A;"), NetProtocol::string_hash("16:B;"));
}

TEST(NetProtocol, DeserializeHoldsValuesToTheMessageLimits) {
    Array deep;
    // Each pass wraps the array once more, giving 21 levels around nothing. Serializing accepts
    // that; the limit is applied on reading.
    for (int i = 0; i < 20; ++i) deep = Array{deep};
    const Bytes nested = NetProtocol::serialize(deep);
    const Bytes long_text = NetProtocol::serialize(std::string(5000, 'a'));
    Variant out;
    std::string error;
    EXPECT_FALSE(NetProtocol::deserialize(nested, out, &error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    EXPECT_FALSE(NetProtocol::deserialize(long_text, out, &error));
    EXPECT_TRUE(NetProtocol::deserialize(NetProtocol::serialize(Array{1, "a", Vector2(1, 2)}), out,
                                         &error));
}

}  // namespace
}  // namespace tarvik
