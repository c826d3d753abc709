// QuitSignals: turns SIGINT and SIGTERM into a request that the frame loop reads, so a server
// stopped from the terminal or by its supervisor still leaves through its normal shutdown.
#pragma once

namespace tarvik {

class QuitSignals {
public:
    /// Installs the handlers; false (with an error line) when the system refuses.
    static bool install();
    /// True once SIGINT or SIGTERM arrived since the start or the last clear().
    static bool quit_requested();
    /// Forgets a request (after a cancelled shutdown, or between tests).
    static void clear();
};

}  // namespace tarvik
