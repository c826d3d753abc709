// ResourcePath: the rules for resource paths. A path from a scene file, a record or the network
// must never reach outside the data folder, so only plain relative paths of a small alphabet
// are accepted.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

class ResourcePath {
public:
    /// Longest path accepted, in bytes.
    static constexpr size_t MAX_LENGTH = 512;

    /// True for a non-empty relative path of segments made of `[A-Za-z0-9_.-]` joined by
    /// single "/", with no "." or ".." segment and no ".." anywhere.
    static bool is_valid(std::string_view path);
    /// Like is_valid, and logs "<who>: invalid resource path '<path>'" when it is not.
    static bool check(std::string_view path, const char* who);
    /// A single name usable as one segment of a path ("en.json", "level1").
    static bool is_valid_segment(std::string_view segment);
    /// The path without its last extension ("translations/en.json" -> "translations/en").
    static std::string strip_extension(std::string_view path);
    /// Printable form of untrusted text for log lines: control and non-ASCII bytes become
    /// "\xNN" and the result is cut to MAX_LENGTH bytes.
    static std::string printable(std::string_view text);
};

}  // namespace tarvik
