#include "engine/net/net_poll.h"

#include <map>
#include <utility>
#include <vector>

namespace tarvik {

namespace {

struct Listeners {
    std::map<uint64_t, std::function<void()>> work;
    uint64_t next_id = 1;
    bool running = false;
    /// The ids of one run, kept from poll to poll: two polls a frame allocate nothing.
    std::vector<uint64_t> ids;
};

Listeners& listeners() {
    static Listeners instance;
    return instance;
}

}  // namespace

uint64_t NetPoll::add_listener(std::function<void()> work) {
    Listeners& all = listeners();
    const uint64_t id = all.next_id++;
    all.work.emplace(id, std::move(work));
    return id;
}

void NetPoll::remove_listener(uint64_t id) {
    listeners().work.erase(id);
}

void NetPoll::run_listeners() {
    Listeners& all = listeners();
    // A listener that polls again (a room closing flushes its sockets) runs nobody twice.
    if (all.running || all.work.empty()) return;
    all.running = true;
    std::vector<uint64_t>& ids = all.ids;
    ids.clear();
    for (const auto& entry : all.work) ids.push_back(entry.first);
    for (const uint64_t id : ids) {
        // Copied: the work may remove itself, or another listener, while it runs.
        auto found = all.work.find(id);
        if (found == all.work.end()) continue;
        const std::function<void()> work = found->second;
        work();
    }
    all.running = false;
}

}  // namespace tarvik
