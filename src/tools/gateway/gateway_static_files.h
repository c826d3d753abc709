// GatewayStaticFiles: the web root as the gateway serves it. It finds a request's file inside
// the root, names its version (ETag, Last-Modified) so a reload can be answered "not modified",
// and keeps one gzip copy per file version for browsers that accept it, made off the network
// thread on the first request. Files are never read whole per request: the caller streams them.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tarvik {

class GatewayStaticFiles {
public:
    /// What one GET or HEAD gets: a file to send (`status` 200), "not modified" (304), or an
    /// error status with its text in `error`.
    struct Reply {
        int status = 404;
        std::string error = "not found";
        /// The file on disk, sent as it is when `gzipped` is null.
        std::string path;
        std::string content_type;
        /// Bytes of what is sent: the file's size, or the gzip copy's.
        uint64_t size = 0;
        std::string etag;
        std::string last_modified;
        /// The gzip copy, shared by every request that sends it.
        std::shared_ptr<const std::string> gzipped;
    };

    /// The request's headers that choose the reply.
    struct Conditions {
        bool accepts_gzip = false;
        std::string_view if_none_match;
        std::string_view if_modified_since;
    };

    /// Serves nothing when `root` is empty.
    explicit GatewayStaticFiles(std::string root);
    ~GatewayStaticFiles();

    Reply find(std::string_view url_path, const Conditions& conditions);
    /// Whether the Accept-Encoding value `accept_encoding` takes gzip (not refused with q=0).
    static bool accepts_gzip(std::string_view accept_encoding);
    /// Waits for the gzip copies being made (tests, and the end of the gateway).
    void finish_compressing();

private:
    struct Compressed {
        std::string etag;  ///< of the file version it was made from
        std::shared_future<std::shared_ptr<const std::string>> copy;
    };

    /// The gzip copy of this version of the file when it is ready, else null (and it is
    /// being made).
    std::shared_ptr<const std::string> _gzipped(const std::string& path, const std::string& etag);

    std::string _root;
    std::map<std::string, Compressed> _compressed;
};

}  // namespace tarvik
