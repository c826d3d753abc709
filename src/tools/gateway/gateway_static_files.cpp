#include "tools/gateway/gateway_static_files.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tools/gateway/gateway_request.h"

namespace tarvik {

namespace {

// The largest file a gzip copy is made of: the copy is held in memory, one per file version.
constexpr uint64_t MAX_GZIP_SOURCE_BYTES = 64u << 20;
// Below this the headers cost more than compression saves.
constexpr uint64_t MIN_GZIP_SOURCE_BYTES = 1024;

// Pictures and sound are compressed already; the page's code, text and data are not.
bool is_compressible(std::string_view type) {
    return type.starts_with("text/") || type == "application/json" || type == "application/wasm" ||
           type == "application/octet-stream" || type == "image/svg+xml";
}

std::string http_date(time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

/// Calls `each` with every comma-separated item of a header value, trimmed.
template <class Each>
void for_each_item(std::string_view list, Each each) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        if (!item.empty() && each(item)) return;
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// If-None-Match compares weakly: a validator that came back marked weak still names the same
// bytes here.
bool etag_matches(std::string_view header, const std::string& etag) {
    bool found = false;
    for_each_item(header, [&](std::string_view item) {
        if (item.starts_with("W/")) item.remove_prefix(2);
        found = item == "*" || item == etag;
        return found;
    });
    return found;
}

std::shared_ptr<const std::string> gzip_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return nullptr;
    z_stream zs{};
    // 15 window bits plus 16: a gzip wrapper rather than zlib's.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    auto out = std::make_shared<std::string>(deflateBound(&zs, raw.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out->data());
    zs.avail_out = static_cast<uInt>(out->size());
    const int result = deflate(&zs, Z_FINISH);
    out->resize(zs.total_out);
    deflateEnd(&zs);
    if (result != Z_STREAM_END) return nullptr;
    out->shrink_to_fit();
    return out;
}

}  // namespace

GatewayStaticFiles::GatewayStaticFiles(std::string root) : _root(std::move(root)) {}

GatewayStaticFiles::~GatewayStaticFiles() {
    finish_compressing();
}

void GatewayStaticFiles::finish_compressing() {
    for (auto& [path, compressed] : _compressed) compressed.copy.wait();
}

bool GatewayStaticFiles::accepts_gzip(std::string_view accept_encoding) {
    bool accepted = false;
    for_each_item(accept_encoding, [&](std::string_view item) {
        const size_t semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        if (!same_letters(coding, "gzip") && coding != "*") return false;
        accepted = true;
        if (semicolon != std::string_view::npos) {
            std::string_view weight = trimmed(item.substr(semicolon + 1));
            if (weight.starts_with("q=")) {
                weight.remove_prefix(2);
                accepted = weight.find_first_not_of("0.") != std::string_view::npos;
            }
        }
        return same_letters(coding, "gzip");
    });
    return accepted;
}

std::shared_ptr<const std::string> GatewayStaticFiles::_gzipped(const std::string& path,
                                                                const std::string& etag) {
    Compressed& entry = _compressed[path];
    if (entry.etag == etag && entry.copy.valid()) {
        if (entry.copy.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        return entry.copy.get();
    }
    // A changed file's old copy goes; the copy is made off the network thread, so the rooms'
    // tunnels never wait for it, and until it is ready the file goes out as it is.
    if (entry.copy.valid()) entry.copy.wait();
    entry.etag = etag;
    entry.copy = std::async(std::launch::async, gzip_file, path).share();
    return nullptr;
}

GatewayStaticFiles::Reply GatewayStaticFiles::find(std::string_view url_path,
                                                   const Conditions& conditions) {
    namespace fs = std::filesystem;
    Reply reply;
    if (_root.empty()) return reply;
    std::string file;
    if (!GatewayRequest::static_file(_root, url_path, file)) {
        reply.status = 403;
        reply.error = "forbidden";
        return reply;
    }
    // The lexical check above keeps ".." out; this one keeps links inside the root from
    // pointing out of it.
    std::error_code ec;
    const fs::path root = fs::canonical(_root, ec);
    if (ec) return reply;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return reply;
    const std::string root_text = root.string() + "/";
    if (real.string().compare(0, root_text.size(), root_text) != 0) {
        reply.status = 403;
        reply.error = "forbidden";
        return reply;
    }
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return reply;

    reply.path = real.string();
    reply.content_type = GatewayRequest::content_type(reply.path);
    reply.size = static_cast<uint64_t>(info.st_size);
    reply.last_modified = http_date(info.st_mtim.tv_sec);
    char version[64];
    std::snprintf(version, sizeof version, "\"%llx-%llx%09lx\"",
                  static_cast<unsigned long long>(reply.size),
                  static_cast<unsigned long long>(info.st_mtim.tv_sec),
                  static_cast<unsigned long>(info.st_mtim.tv_nsec));
    reply.etag = version;
    if (conditions.accepts_gzip && is_compressible(reply.content_type) &&
        reply.size >= MIN_GZIP_SOURCE_BYTES && reply.size <= MAX_GZIP_SOURCE_BYTES) {
        auto copy = _gzipped(reply.path, reply.etag);
        if (copy && copy->size() < reply.size) {
            reply.gzipped = std::move(copy);
            reply.size = reply.gzipped->size();
            // Each encoding is a representation of its own, with a validator of its own.
            reply.etag.insert(reply.etag.size() - 1, "-gz");
        }
    }
    const bool unchanged = !conditions.if_none_match.empty()
                               ? etag_matches(conditions.if_none_match, reply.etag)
                               : conditions.if_modified_since == reply.last_modified;
    reply.status = unchanged ? 304 : 200;
    reply.error.clear();
    return reply;
}

}  // namespace tarvik
