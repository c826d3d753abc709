#include "engine/platform/quit_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// A lock-free atomic is the one thing a signal handler may safely touch besides sig_atomic_t.
std::atomic<bool> g_quit_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void on_quit_signal(int) {
    g_quit_requested.store(true, std::memory_order_relaxed);
}

}  // namespace

bool QuitSignals::install() {
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // system calls in progress carry on; the loop polls the flag
    for (const int sig : {SIGINT, SIGTERM}) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            Log::error("QuitSignals: cannot install the handler for signal %d (%s)", sig,
                       std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool QuitSignals::quit_requested() {
    return g_quit_requested.load(std::memory_order_relaxed);
}

void QuitSignals::clear() {
    g_quit_requested.store(false, std::memory_order_relaxed);
}

}  // namespace tarvik
