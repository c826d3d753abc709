// Writes the seed corpora of the network fuzz targets from the same messages the wire tests
// use: TARVIK_WRITE_NET_SEEDS=<repo>/fuzz/seeds ctest -R NetFuzzSeeds (skipped otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"
#include "net_samples.h"

namespace tarvik {
namespace {

using namespace tarvik::testing;

// Writes one seed to root/target/name, creating the folders and replacing an older file of that
// name. The assertion returns from this helper alone, so a failed write fails the test but the
// remaining seeds are still attempted.
void write_seed(const std::filesystem::path& root, const char* target, const std::string& name,
                const Bytes& bytes) {
    const std::filesystem::path folder = root / target;
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << (folder / name);
}

TEST(NetFuzzSeeds, WrittenWhenAsked) {
    const char* dir = std::getenv("TARVIK_WRITE_NET_SEEDS");
    // The skip returns from the test, so dir is not null below.
    if (dir == nullptr) GTEST_SKIP() << "set TARVIK_WRITE_NET_SEEDS to the seeds folder";
    const std::filesystem::path root(dir);

    const Array events = sample_events();
    Array many;
    // Twenty copies make a long, repetitive list, which is stored as the deflated variant next to
    // the short one.
    for (int i = 0; i < 20; ++i) many.insert(many.end(), events.begin(), events.end());
    const Bytes list = NetEventList::write(events);
    const Bytes big_list = NetEventList::write(many);
    // The steady snapshot is the keyframe sample with the flag off, no names and a single entity,
    // so the two seeds differ in shape as well as in size.
    NetSnapshot steady = sample_snapshot();
    steady.keyframe = false;
    steady.names.clear();
    steady.entities.resize(1);
    const Bytes snapshot = NetProtocol::pack(NetSnapshot::write(sample_snapshot()));
    const Bytes steady_snapshot = NetProtocol::pack(NetSnapshot::write(steady));

    // The same bytes serve two targets: net_pack gets the packed form of messages that net_events
    // and net_snapshot get as well.
    write_seed(root, "net_pack", "events", list);
    write_seed(root, "net_pack", "events_deflated", big_list);
    write_seed(root, "net_pack", "snapshot", snapshot);
    write_seed(root, "net_events", "events", list);
    write_seed(root, "net_events", "events_deflated", big_list);
    write_seed(root, "net_snapshot", "keyframe", snapshot);
    write_seed(root, "net_snapshot", "steady", steady_snapshot);

    NetLogin::Request request{"ABCD", SAMPLE_TOKEN, 480.0, {{"screen_bomb_on_respawn", true}}};
    write_seed(root, "net_login", "request", NetLogin::write_request(request));
    write_seed(root, "net_login", "accepted",
               NetLogin::write_reply({true, "", 1, SAMPLE_TOKEN, "ABCD"}));
    write_seed(root, "net_login", "refused",
               NetLogin::write_reply({false, NetProtocol::ERROR_FULL, -1, "", ""}));

    // Files are named by position, ctrl0, ctrl1 and so on, so a sample inserted in the middle
    // shifts the contents of the later files.
    int index = 0;
    for (const Array& control : sample_controls()) {
        write_seed(root, "net_control", "ctrl" + std::to_string(index++),
                   NetControl::encode(control));
    }
    const std::vector<uint32_t> frames{0x000001, 0x7f8000, 0x7f7f03};
    write_seed(root, "net_input", "packet", NetInputPacket::write(5120, frames));
    // All track states go into the same buffer, so one seed holds them in a row.
    Bytes tracks;
    for (const NetCodec::TrackState& t : sample_tracks()) NetCodec::write(t, tracks);
    write_seed(root, "net_track", "tracks", tracks);
}

}  // namespace
}  // namespace tarvik
