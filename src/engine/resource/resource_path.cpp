/*
 * Decides whether text may serve as a resource path, and prepares text for logs and names.
 * is_valid cuts a path at its slashes and hands the pieces in turn to is_valid_segment, so the
 * alphabet and dot rules live in one place. check adds an error line to a refusal and passes the
 * refused text through printable first. Nothing here keeps state between calls.
 */
#include "engine/resource/resource_path.h"

#include <algorithm>

#include "engine/core/log.h"

namespace tarvik {

namespace {

bool is_path_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

bool ResourcePath::is_valid_segment(std::string_view segment) {
    if (segment.empty() || segment.size() > MAX_LENGTH) return false;
    if (segment == "." || segment.find("..") != std::string_view::npos) return false;
    for (char c : segment) {
        if (!is_path_char(c)) return false;
    }
    return true;
}

bool ResourcePath::is_valid(std::string_view path) {
    if (path.empty() || path.size() > MAX_LENGTH) return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing slash gets one more round: for "a/" start becomes
    // 2, equal to the size, and the empty piece is refused.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // An empty segment catches a leading "/" (absolute), a trailing "/" and "//".
        if (!is_valid_segment(path.substr(start, end - start))) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ResourcePath::check(std::string_view path, const char* who) {
    if (is_valid(path)) return true;
    Log::error("%s: invalid resource path '%s'", who, printable(path).c_str());
    return false;
}

std::string ResourcePath::strip_extension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of a file name opens no extension: "a.b/c" and
    // "a/.cfg" come back whole, while "a/b.tar.gz" gives "a/b.tar".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
        dot == (slash == std::string_view::npos ? 0 : slash + 1)) {
        return std::string(path);
    }
    return std::string(path.substr(0, dot));
}

std::string ResourcePath::printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (char c : text.substr(0, std::min(text.size(), MAX_LENGTH))) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a "\x" in the output always stands for a replaced byte:
        // a newline becomes "\x0a".
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        }
    }
    return out;
}

}  // namespace tarvik
