/*
 * Drives MainLoop without a window and checks its options, frame counts, pacing, network polling,
 * ways of stopping and exit codes. Most tests share a fixture with a scene graph, an input and an
 * open headless backend, and either call run_frame step by step or set options and call run. The
 * network tests use real sockets on the local machine and watch the order of polls and steps
 * through a NetPoll listener. The focus test at the end brings its own backend, which reports two
 * focus changes at once.
 */
#include "engine/runtime/main_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/platform/command_line.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/quit_signals.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Puts the program name first, as in a real argv, so callers list only the options.
CommandLine args(std::initializer_list<const char*> list) {
    std::vector<const char*> argv{"tarvik"};
    argv.insert(argv.end(), list.begin(), list.end());
    return CommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(MainLoopOptions, ReadsFramesScreenshotAndHeadless) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        long long frames;
        const char* screenshot;
        bool headless;
        bool realtime = false;
        bool wait_on_network = true;
    };
    // Rows leave out trailing fields that keep their defaults. Counts must be whole numbers from 1
    // that fit the type: "12x" has trailing text and the twenty nines exceed 64 bits. A screenshot
    // needs a frame count and a display that is not headless.
    const Case cases[] = {
        {{}, true, 0, "", false},
        {{"--headless", "--frames=30"}, true, 30, "", true},
        {{"--headless", "--server"}, true, 0, "", true, false, false},
        {{"--frames=4", "--realtime", "--screenshot=a.png"}, true, 4, "a.png", false, true},
        {{"--frames=2", "--screenshot=out/shot.png"}, true, 2, "out/shot.png", false},
        {{"--frames=0"}, false, 0, "", false},
        {{"--frames=-3"}, false, 0, "", false},
        {{"--frames=12x"}, false, 0, "", false},
        {{"--frames=99999999999999999999"}, false, 0, "", false},
        {{"--screenshot=a.png"}, false, 0, "", false},  // which frame?
        {{"--headless", "--frames=1", "--screenshot=a.png"}, false, 0, "", false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"tarvik"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        SCOPED_TRACE(testing::Message() << (argv.size() > 1 ? argv[1] : "(none)"));
        LogCapture log;
        MainLoopOptions options;
        const bool ok = MainLoopOptions::from_command_line(
            CommandLine(static_cast<int>(argv.size()), argv.data()), options);
        EXPECT_EQ(ok, c.ok);
        // Checks both directions: a refused command line must log something, and an accepted one
        // must log nothing.
        EXPECT_EQ(log.lines().empty(), c.ok);
        if (!ok) continue;
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.screenshot_path, c.screenshot);
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.realtime, c.realtime);
        EXPECT_EQ(options.wait_on_network, c.wait_on_network);
    }
}

// A quit request is process-wide state. It is cleared before and after each test, because one left
// over from the SIGTERM test would stop the next loop at once.
struct HeadlessLoop : testing::Test {
    void SetUp() override {
        QuitSignals::clear();
        ASSERT_TRUE(backend.open({}, input));
        DefaultInputMap::install(input);
    }
    void TearDown() override { QuitSignals::clear(); }

    SceneGraph graph;
    Input input;
    HeadlessBackend backend;
};

// Without realtime, each frame advances exactly one physics step whatever the clock says, so five
// frames give five ticks.
TEST_F(HeadlessLoop, FramesRunsThatManyFixedFrames) {
    MainLoop loop(graph, backend, input);
    MainLoopOptions options;
    options.frames = 5;
    options.headless = true;
    loop.set_options(options);
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(loop.frames_run(), 5);
    EXPECT_EQ(graph.frame_count(), 5u);
    EXPECT_EQ(graph.physics_tick_count(), 5u);
    EXPECT_EQ(backend.frames_presented(), 0);  // nothing to draw on, nothing collected
}

TEST_F(HeadlessLoop, RealtimeFramesTakeTheirTimeEvenWithAFrameCount) {
    MainLoop loop(graph, backend, input);
    MainLoopOptions options;
    options.frames = 7;
    options.headless = true;
    options.realtime = true;
    loop.set_options(options);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.run(), 0);
    // Six gaps of about 16.7 ms make 100 ms, so the limit of 95 ms leaves a little room for timer
    // rounding.
    EXPECT_EQ(loop.frames_run(), 7);
    // Paced at 60 frames a second: the six gaps between seven frames cannot be shorter.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
}

TEST_F(HeadlessLoop, EachFramePollsTheNetwork) {
    MainLoop loop(graph, backend, input);
    auto server = WebSocketServer::create();
    std::string error;
    // Port 0 lets the system choose a free port, which the client then reads back from the server.
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    auto client = WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(server->port()), 5.0);
    std::shared_ptr<WebSocketConnection> peer;
    Bytes got;
    bool sent = false;
    // Only the frames move the sockets here: nothing else polls the network.
    for (int frame = 0; frame < 3000 && got.empty(); ++frame) {
        ASSERT_TRUE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
        if (!peer) peer = server->accept();
        // The connection opens over several frames, so accepting, sending and receiving are tried
        // again each time. The loop ends once bytes arrive, or after 3000 frames if they never do.
        if (client->is_open() && !sent) sent = client->send(Bytes{1, 2, 3});
        if (peer) peer->receive(got);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, (Bytes{1, 2, 3}));
}

// What arrived while the last frame was drawn or waited is read, and handed to the game's
// handlers, before this frame's steps; what the steps queued goes out after them.
TEST_F(HeadlessLoop, TheNetworkIsPolledBeforeTheFramesStepsAndAfterThem) {
    MainLoop loop(graph, backend, input);
    auto server = WebSocketServer::create();  // the network exists, so a poll does work
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    std::vector<uint64_t> polled_at;
    // The listener notes the tick count at each poll. One frame must give two entries, the second
    // one tick higher, which places one poll before the step and one after it.
    const uint64_t listener =
        NetPoll::add_listener([&] { polled_at.push_back(graph.physics_tick_count()); });
    const uint64_t before = graph.physics_tick_count();
    ASSERT_TRUE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
    // The listener refers to local variables, so it has to go before they do.
    NetPoll::remove_listener(listener);
    EXPECT_EQ(polled_at, (std::vector<uint64_t>{before, before + 1}));
}

// A paced frame spends its spare time on the network: a message that arrives while the frame
// waits is handled then, with another poll still to come before the next frame's steps.
TEST_F(HeadlessLoop, AMessageArrivingWhileTheFrameWaitsIsHandledBeforeTheNextFrame) {
    auto server = WebSocketServer::create();
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    auto client = WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(server->port()), 5.0);
    std::shared_ptr<WebSocketConnection> peer;
    // Finishes the handshake before the loop starts, so the message sent below is the only data
    // the listener has to wait for.
    for (int i = 0; i < 2000 && !(peer && client->is_open()); ++i) {
        NetPoll::wait(0.002);
        if (!peer) peer = server->accept();
    }
    ASSERT_TRUE(peer && client->is_open());

    MainLoop loop(graph, backend, input);
    MainLoopOptions options;
    options.frames = 2;
    options.headless = true;
    options.realtime = true;
    loop.set_options(options);
    // Where a poll stands: frames stepped, frames ended. The poll that ends the first frame
    // sends; the message arrives while that frame waits for its time.
    using Moment = std::pair<uint64_t, uint64_t>;
    const auto moment = [&] {
        return Moment{graph.frame_count(), static_cast<uint64_t>(loop.frames_run())};
    };
    std::optional<Moment> received_at;
    std::optional<Moment> next_poll_at;
    bool sent = false;
    const uint64_t listener = NetPoll::add_listener([&] {
        const Moment now = moment();
        // Stands before the receive so that the poll which gets the message does not also count as
        // the one after it.
        if (received_at && !next_poll_at) next_poll_at = now;
        Bytes got;
        if (!received_at && peer->receive(got)) received_at = now;
        // Moment{1, 0} is the poll after the first frame's steps: the graph has counted the frame
        // but the loop has not yet ended it. Sending comes last in the listener, so this same poll
        // cannot also receive the message.
        if (!sent && now == Moment{1, 0}) sent = client->send(Bytes{7});
    });
    EXPECT_EQ(loop.run(), 0);
    NetPoll::remove_listener(listener);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(received_at.has_value());
    EXPECT_EQ(*received_at, (Moment{1, 1}));
    // Between the frames, with the second frame's own poll still to come.
    ASSERT_TRUE(next_poll_at.has_value());
    // The same pair as above, since the second frame's opening poll also runs before the graph
    // steps again.
    EXPECT_EQ(*next_poll_at, (Moment{1, 1}));
}

TEST_F(HeadlessLoop, GameQuitStopsWithItsExitCode) {
    MainLoop loop(graph, backend, input);
    EXPECT_TRUE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
    graph.quit(3);
    EXPECT_FALSE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
    // The quit request stays in force after the refused frame, so run ends and still reports the
    // code given to quit.
    EXPECT_EQ(loop.run(), 3);
}

TEST_F(HeadlessLoop, TerminationSignalStopsTheLoop) {
    // Must come before the raise: by default SIGTERM would end the whole test process.
    ASSERT_TRUE(QuitSignals::install());
    MainLoop loop(graph, backend, input);
    EXPECT_TRUE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
    // raise returns only after the handler has run, so the next frame is certain to see the
    // request.
    std::raise(SIGTERM);
    EXPECT_FALSE(loop.run_frame(SceneGraph::PHYSICS_DELTA));
}

TEST_F(HeadlessLoop, QueuedEventsReachTheActionsBeforeTheStep) {
    MainLoop loop(graph, backend, input);
    input.push_event(KeyEvent{Key::SPACE, Key::SPACE, MODIFIER_NONE, true, false});
    bool seen_in_step = false;
    // Samples the action during the step itself. The press is only queued above, so it counts here
    // only if the loop passes events to the input first. The "jump" action comes from the default
    // map installed in SetUp.
    graph.physics_frame.connect(
        [&] { seen_in_step = seen_in_step || input.is_action_pressed("jump"); });
    loop.run_frame(SceneGraph::PHYSICS_DELTA);
    EXPECT_TRUE(seen_in_step);
}

TEST_F(HeadlessLoop, ScreenshotWithoutAPictureFails) {
    MainLoop loop(graph, backend, input);
    MainLoopOptions options;
    options.frames = 1;
    // Sets the options directly, because the command line refuses a screenshot together with
    // headless. This way the loop itself has to notice that the backend has no picture, and it
    // returns 1.
    options.screenshot_path = testing::TempDir() + "/none.png";
    loop.set_options(options);
    LogCapture log;
    EXPECT_EQ(loop.run(), 1);
    EXPECT_TRUE(log.contains("MainLoop: the headless display keeps no picture"));
}

TEST(MainLoop, RunProgramRefusesABadCommandLine) {
    SceneGraph graph;
    LogCapture log;
    // A command line that cannot be read gives 2, which sets it apart from the 1 of a failed
    // screenshot.
    EXPECT_EQ(MainLoop::run_program(graph, args({"--headless", "--frames=nope"})), 2);
}

TEST(MainLoop, RunProgramHeadlessRunsTheGivenFrames) {
    SceneGraph graph;
    EXPECT_EQ(MainLoop::run_program(graph, args({"--headless", "--frames=3"})), 0);
    // The caller keeps the graph, so its frame count can still be read after the program has
    // ended.
    EXPECT_EQ(graph.frame_count(), 3u);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A window that loses the focus, then gets it back, in one frame.
class FocusFlickerBackend : public HeadlessBackend {
public:
    // Swapping hands over the waiting changes and empties the list, so each one is reported once
    // and later calls return nothing.
    std::vector<bool> take_focus_changes() override {
        std::vector<bool> changes;
        changes.swap(pending);
        return changes;
    }
    std::vector<bool> pending{false, true};
};

// Keeps only the two focus notifications, in the order they arrive; others a node receives would
// clutter the comparison.
class FocusRecorder : public Node {
public:
    std::vector<int> heard;

protected:
    void _notification(int what) override {
        if (what == NOTIFICATION_APPLICATION_FOCUS_OUT ||
            what == NOTIFICATION_APPLICATION_FOCUS_IN) {
            heard.push_back(what);
        }
    }
};

TEST(MainLoopFocus, TheWindowsFocusChangesReachEveryNodeInOrder) {
    SceneGraph graph;
    Input input;
    FocusFlickerBackend backend;
    ASSERT_TRUE(backend.open({}, input));
    // The graph owns the recorder; the test only keeps a pointer to read it afterwards.
    auto* recorder = graph.root()->add_new_child<FocusRecorder>();
    MainLoop loop(graph, backend, input);
    loop.run_frame(SceneGraph::PHYSICS_DELTA);
    // The second frame must add nothing. Exactly two entries show that both changes were passed
    // on, not just the final state, and that neither was repeated.
    loop.run_frame(SceneGraph::PHYSICS_DELTA);
    const std::vector<int> expected = {NOTIFICATION_APPLICATION_FOCUS_OUT,
                                       NOTIFICATION_APPLICATION_FOCUS_IN};
    EXPECT_EQ(recorder->heard, expected);
}

}  // namespace
}  // namespace tarvik
