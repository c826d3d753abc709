#include "engine/net/beast/net_reactor.h"

#include <chrono>
#include <memory>

#include "engine/net/net_poll.h"

namespace tarvik {

namespace {

// The transport's event queue is process-wide like the sockets themselves; made lazily so a
// program that never opens a socket pays nothing for it.
std::unique_ptr<boost::asio::io_context>& reactor() {
    static std::unique_ptr<boost::asio::io_context> instance;
    return instance;
}

}  // namespace

boost::asio::io_context& NetReactor::context() {
    auto& instance = reactor();
    if (!instance) instance = std::make_unique<boost::asio::io_context>(1);
    return *instance;
}

bool NetReactor::exists() {
    return reactor() != nullptr;
}

size_t NetPoll::poll() {
    auto& instance = reactor();
    if (!instance) return 0;
    // An io_context that ran out of work stops; restarting it is what lets later sockets run.
    instance->restart();
    const size_t ran = instance->poll();
    run_listeners();
    return ran;
}

bool NetPoll::active() {
    return NetReactor::exists();
}

size_t NetPoll::wait(double max_seconds) {
    auto& io = NetReactor::context();
    io.restart();
    if (max_seconds <= 0.0) return poll();
    const size_t ran =
        io.run_one_for(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(max_seconds)));
    const size_t more = io.poll();
    run_listeners();
    return ran + more;
}

}  // namespace tarvik
