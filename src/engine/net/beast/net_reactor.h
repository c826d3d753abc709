// NetReactor: the one io_context that every socket of the process runs on. It exists from the
// first socket on, and only the frame loop's poll (NetPoll) runs its handlers, so all network
// work happens on the game's thread, between frames.
#pragma once

#include <boost/asio/io_context.hpp>

namespace tarvik {

class NetReactor {
public:
    /// The process's io_context, made on first use.
    static boost::asio::io_context& context();
    /// False until a socket asked for the context: polling costs a pointer test until then.
    static bool exists();
};

}  // namespace tarvik
