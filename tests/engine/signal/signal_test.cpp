/*
 * Checks how Signal behaves when its connection list changes, above all while an emission is
 * running. Each test connects callables to a fresh signal, emits, and compares what they recorded
 * in captured locals, usually a vector of strings that shows both who ran and in what order.
 * Listeners disconnect themselves or others, connect new ones, free an owner, free the signal
 * itself or emit again, so the tests fix which of those changes the current emission has to
 * respect. Listener supplies the Object whose lifetime a connection can be tied to.
 */
#include "engine/signal/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvik {
namespace {

class Listener : public Object {
    TARVIK_CLASS(Listener, Object)

public:
    void on_hit(int amount) { received.push_back(amount); }
    std::vector<int> received;
};

TEST(Signal, CallsListenersInConnectionOrder) {
    Signal<int> signal;
    std::vector<std::string> calls;
    signal.connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
    signal.connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
    signal.connect([&](int v) { calls.push_back("c" + std::to_string(v)); });
    signal.emit(1);
    signal(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST(Signal, ListenerThatDisconnectsItselfRunsOnceAndTheRestStillRun) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Declared before the lambda, which captures it by reference, and filled in when connect
    // returns. The id is therefore known by the time the first emit runs the lambda.
    ConnectionId self = 0;
    signal.connect([&] { calls.push_back("first"); });
    self = signal.connect([&] {
        calls.push_back("once");
        // Removal happens while this very callable is executing, and it must not make the running
        // loop skip "last", the entry after it.
        signal.disconnect(self);
    });
    signal.connect([&] { calls.push_back("last"); });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "last", "first", "last"}));
    EXPECT_FALSE(signal.is_connected(self));
    EXPECT_EQ(signal.connection_count(), 2u);
}

TEST(Signal, ListenerDisconnectedByAnEarlierOneIsNotCalled) {
    Signal<> signal;
    std::vector<std::string> calls;
    ConnectionId later = 0;
    signal.connect([&] {
        calls.push_back("cutter");
        // Reads the id at call time, so it sees the value assigned below and not the initial 0.
        signal.disconnect(later);
    });
    later = signal.connect([&] { calls.push_back("later"); });
    signal.connect([&] { calls.push_back("after"); });
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"cutter", "after"}));
}

TEST(Signal, ListenerConnectedDuringAnEmitWaitsForTheNextOne) {
    Signal<> signal;
    std::vector<std::string> calls;
    bool added = false;
    signal.connect([&] {
        calls.push_back("adder");
        // Without the flag, each emit would connect one more listener.
        if (!added) {
            added = true;
            signal.connect([&] { calls.push_back("new"); });
        }
    });
    signal.connect([&] { calls.push_back("old"); });
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "old"}));
    calls.clear();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "old", "new"}));
}

TEST(Signal, ConnectionOwnedByAFreedObjectIsDropped) {
    Signal<int> signal;
    auto owner = std::make_unique<Listener>();
    Listener* raw = owner.get();
    int unowned_calls = 0;
    // The member function form makes the object the owner of the connection as well as the call's
    // target.
    signal.connect(raw, &Listener::on_hit);
    signal.connect([&](int) { ++unowned_calls; });
    signal.emit(5);
    EXPECT_EQ(raw->received, std::vector<int>{5});

    owner.reset();
    // The count drops as soon as the owner dies, with no emit needed in between.
    EXPECT_EQ(signal.connection_count(), 1u);
    signal.emit(6);  // would touch freed memory if the owned listener still ran
    EXPECT_EQ(unowned_calls, 2);
}

TEST(Signal, OwnerFreedByAnEarlierListenerIsNotCalledInTheSameEmit) {
    Signal<> signal;
    auto owner = std::make_unique<Listener>();
    bool owned_ran = false;
    signal.connect([&] { owner.reset(); });
    // The second argument ties a plain lambda to an owner that it never uses itself. Only the
    // owner's death can keep it from running here.
    signal.connect([&] { owned_ran = true; }, owner.get());
    signal.emit();
    EXPECT_FALSE(owned_ran);
    EXPECT_EQ(signal.connection_count(), 1u);
}

TEST(Signal, SignalFreedByItsOwnListenerStopsTheEmission) {
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> calls;
    signal->connect([&] {
        calls.push_back("destroyer");
        // This destroys the signal in the middle of its own emit, so the lambda does nothing after
        // it.
        signal.reset();
    });
    signal->connect([&] { calls.push_back("after"); });
    signal->emit();  // sanitizer builds catch any touch of the freed signal
    EXPECT_EQ(calls, std::vector<std::string>{"destroyer"});
}

TEST(Signal, NestedEmitsKeepOrderAndLateDisconnectsApply) {
    Signal<int> signal;
    std::vector<std::string> calls;
    ConnectionId tail = 0;
    signal.connect([&](int depth) {
        calls.push_back("head" + std::to_string(depth));
        // Only the outer call recurses. The inner emit runs head1 and tail1 to the end, then tail
        // is cut, so the outer emission finds it gone and tail0 never appears.
        if (depth == 0) {
            signal.emit(1);
            signal.disconnect(tail);  // after the inner emit, before the outer reaches it
        }
    });
    tail = signal.connect([&](int depth) { calls.push_back("tail" + std::to_string(depth)); });
    signal.emit(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"head0", "head1", "tail1"}));
    EXPECT_EQ(signal.connection_count(), 1u);
}

TEST(Signal, ListenersReportTheirOwners) {
    Signal<> signal;
    Listener owner;
    const ConnectionId a = signal.connect([] {});
    const ConnectionId b = signal.connect([] {}, &owner);
    const std::vector<ListenerInfo> listeners = signal.listeners();
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].id, a);
    EXPECT_EQ(listeners[0].owner(), nullptr);
    EXPECT_EQ(listeners[1].id, b);
    EXPECT_EQ(listeners[1].owner(), &owner);
    EXPECT_NE(a, b);
}

TEST(Signal, DisconnectingTwiceOrAnUnknownIdReportsFalse) {
    Signal<> signal;
    const ConnectionId id = signal.connect([] {});
    EXPECT_TRUE(signal.disconnect(id));
    EXPECT_FALSE(signal.disconnect(id));
    EXPECT_FALSE(signal.disconnect(0));
    // An empty callable is not stored, and the id returned is 0, which disconnect has just refused
    // as unknown.
    EXPECT_EQ(signal.connect(nullptr), 0u);
    EXPECT_EQ(signal.connection_count(), 0u);
}

TEST(Signal, DisconnectOwnerDropsOnlyThatOwnersConnections) {
    Signal<int> signal;
    Listener first;
    Listener second;
    signal.connect(&first, &Listener::on_hit);
    signal.connect(&second, &Listener::on_hit);
    // Owned by second although it writes to first: if ownership were ignored, emit(3) would leave
    // 300 in first.received.
    signal.connect([&](int v) { first.received.push_back(v * 100); }, &second);
    signal.disconnect_owner(&second);
    signal.emit(3);
    EXPECT_EQ(first.received, std::vector<int>{3});
    EXPECT_TRUE(second.received.empty());
}

}  // namespace
}  // namespace tarvik
