// NetInputUpload by hand: frames leave in pairs of consecutive ticks, wait together while the
// client cannot send, and are split into packets of at most MAX_FRAMES.
#include "game/net/net_input_upload.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/wire/net_input_packet.h"

namespace tarvik {
namespace {

std::vector<NetInputPacket::Packet> read_all(const std::vector<Bytes>& packets) {
    std::vector<NetInputPacket::Packet> out;
    for (const Bytes& bytes : packets) {
        NetInputPacket::Packet packet;
        EXPECT_TRUE(NetInputPacket::read(bytes.data(), bytes.size(), packet));
        out.push_back(packet);
    }
    return out;
}

TEST(NetInputUpload, SendsEveryTwoFramesFromTheFirstPendingTick) {
    NetInputUpload upload;
    upload.add(40, 0x000001);
    EXPECT_TRUE(upload.take_due().empty()) << "one frame waits for the next";
    upload.add(41, 0x1000002);  // bits past the 24 of a frame are not sent
    const std::vector<NetInputPacket::Packet> packets = read_all(upload.take_due());
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].first_tick, 40u);
    EXPECT_EQ(packets[0].frames, (std::vector<uint32_t>{0x000001, 0x000002}));
    EXPECT_EQ(upload.pending(), 0u);
}

TEST(NetInputUpload, FramesThatWaitedLeaveTogetherInPacketsOfAtMostTheLimit) {
    NetInputUpload upload;
    const size_t waited = NetInputPacket::MAX_FRAMES + 10;
    for (size_t i = 0; i < waited; ++i) upload.add(100 + static_cast<int64_t>(i), 7);
    const std::vector<NetInputPacket::Packet> packets = read_all(upload.take_due());
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].first_tick, 100u);
    EXPECT_EQ(packets[0].frames.size(), NetInputPacket::MAX_FRAMES);
    EXPECT_EQ(packets[1].first_tick, 100u + NetInputPacket::MAX_FRAMES);
    EXPECT_EQ(packets[1].frames.size(), 10u);

    // A new level starts the count again.
    upload.add(500, 1);
    upload.clear();
    upload.add(600, 1);
    upload.add(601, 1);
    EXPECT_EQ(read_all(upload.take_due()).at(0).first_tick, 600u);
}

}  // namespace
}  // namespace tarvik
