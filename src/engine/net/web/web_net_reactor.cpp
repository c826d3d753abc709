#include "engine/net/web/web_net_reactor.h"

#include <emscripten/emscripten.h>

#include <deque>
#include <map>
#include <utility>

#include "engine/net/net_poll.h"

namespace tarvik {

namespace {

struct Queue {
    std::deque<WebNetReactor::Work> ready;
    /// By due time; equal times keep the order they were set in.
    std::multimap<double, WebNetReactor::Work> timers;
};

// Process-wide like the sockets the browser holds for us.
Queue& queue() {
    static Queue instance;
    return instance;
}

// Work that posts more work (a close that finishes another close) runs in the same poll, as
// on the desktop's io_context; the bound only stops a handler that reposts itself forever.
constexpr size_t MAX_ROUNDS = 64;

}  // namespace

void WebNetReactor::post(Work work) {
    queue().ready.push_back(std::move(work));
}

void WebNetReactor::after(double seconds, Work work) {
    queue().timers.emplace(now() + (seconds > 0.0 ? seconds : 0.0), std::move(work));
}

double WebNetReactor::now() {
    return emscripten_get_now() / 1000.0;
}

size_t WebNetReactor::run_ready() {
    Queue& q = queue();
    size_t ran = 0;
    for (size_t round = 0; round < MAX_ROUNDS; ++round) {
        const double time = now();
        while (!q.timers.empty() && q.timers.begin()->first <= time) {
            Work work = std::move(q.timers.begin()->second);
            q.timers.erase(q.timers.begin());
            q.ready.push_back(std::move(work));
        }
        if (q.ready.empty()) break;
        std::deque<Work> batch;
        batch.swap(q.ready);
        for (Work& work : batch) {
            work();
            ++ran;
        }
    }
    return ran;
}

size_t NetPoll::poll() {
    const size_t ran = WebNetReactor::run_ready();
    run_listeners();
    return ran;
}

bool NetPoll::active() {
    return false;
}

// A page cannot block: whatever the browser delivered is already queued, so waiting is polling.
size_t NetPoll::wait(double /*max_seconds*/) {
    return poll();
}

}  // namespace tarvik
