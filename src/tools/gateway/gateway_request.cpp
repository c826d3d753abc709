/*
 * Turns raw request text into checked values through functions that share no state. A request
 * target is split at its delimiters first and percent-decoded afterwards, and the decoded path is
 * what the static file lookup takes. That lookup works on text alone and never touches the disk,
 * so whether the file exists is left to the caller. After a false result the out parameters may
 * hold partial values.
 */
#include "tools/gateway/gateway_request.h"

namespace tarvik {

namespace {

// Gives -1 for anything but a hex digit; decode() tests for it by sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass, so decoded text is never decoded again: "%2541" becomes "%41", not
// "A". An escaped plus, "%2B", is 2 * 16 + 11 = 43 and stays a plus even where a bare one means a
// space.
bool decode(std::string_view text, bool plus_is_space, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must be present: "%4" at the end is refused, while a final "%41" passes
            // because i + 2 is then the last index.
            if (i + 2 >= text.size()) return false;
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return false;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plus_is_space) {
            c = ' ';
        }
        // Tested after decoding, so a raw NUL and "%00" are both refused.
        if (c == '\0') return false;
        out += c;
    }
    return true;
}

bool parse_port(std::string_view digits, int& port) {
    // Five digits at most keep the value at 99999 or less, so the sum cannot overflow an int.
    // Leading zeros count as digits: "00080" is 80, "000080" is refused.
    if (digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// The pointer leads into this Target's query, so it lasts only as long as that entry does. A key
// given twice yields its first value; a key without "=" yields an empty string, not null.
const std::string* GatewayRequest::Target::value(std::string_view key) const {
    for (const auto& [name, value] : query) {
        if (name == key) return &value;
    }
    return nullptr;
}

bool GatewayRequest::is_room_code(std::string_view text) {
    if (text.size() != CODE_LENGTH) return false;
    for (const char c : text) {
        if (CODE_ALPHABET.find(c) == std::string_view::npos) return false;
    }
    return true;
}

bool GatewayRequest::parse_target(std::string_view target, Target& out) {
    out = Target{};
    if (target.empty() || target.size() > MAX_TARGET_BYTES || target[0] != '/') return false;
    const size_t question = target.find('?');
    if (!decode(target.substr(0, question), false, out.path)) return false;
    if (question == std::string_view::npos) return true;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without the npos case, amp + 1 would wrap to 0 and the loop would take the same last
        // pair forever.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        std::string name;
        std::string value;
        // The pair is cut before it is decoded, so "a=x%26y" keeps its ampersand inside the value
        // "x&y".
        if (!decode(pair.substr(0, equals), true, name)) return false;
        if (equals != std::string_view::npos && !decode(pair.substr(equals + 1), true, value))
            return false;
        out.query.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

// Rebuilds the path from its segments: "/a//b" gives "a/b", "/docs/" gives "docs/index.html" and
// "/" gives "index.html". "/docs" stays "docs", as only a trailing slash marks a folder here.
bool GatewayRequest::static_file(const std::string& root, std::string_view url_path,
                                 std::string& out) {
    out.clear();
    if (root.empty() || url_path.empty() || url_path[0] != '/') return false;
    std::string relative;
    size_t start = 1;
    while (start <= url_path.size()) {
        size_t slash = url_path.find('/', start);
        if (slash == std::string_view::npos) slash = url_path.size();
        const std::string_view segment = url_path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty()) continue;
        // "." and ".." (and every hidden name) are refused outright rather than resolved, so no
        // spelling of a path climbs out of the root.
        if (segment[0] == '.') return false;
        for (const char c : segment) {
            if (c == '\\' || c == '\0') return false;
        }
        if (!relative.empty()) relative += '/';
        relative += segment;
    }
    if (relative.empty() || url_path.back() == '/') {
        if (!relative.empty()) relative += '/';
        relative += "index.html";
    }
    out = root;
    if (out.back() != '/') out += '/';
    out += relative;
    return true;
}

bool GatewayRequest::parse_listen(std::string_view text, std::string& address, int& port) {
    // The last colon splits off the port, so "[::1]:8080" gives "::1" and 8080. A bare "::1:80" is
    // refused below, since its host part still holds a colon.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return false;
    }
    const std::string_view digits = text.substr(colon + 1);
    // Port 0 lets the system choose (tests read the port back from the first line).
    if (digits == "0") {
        port = 0;
    } else if (!parse_port(digits, port)) {
        return false;
    }
    // Refuses spaces and control characters. Without the cast, bytes from 0x80 up would be
    // negative where char is signed and be refused too.
    for (const char c : host) {
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    address = std::string(host);
    return true;
}

// Matches the suffix with its case, so "A.PNG" falls through to the general type. The result is a
// string literal that nobody frees.
const char* GatewayRequest::content_type(std::string_view file_path) {
    static constexpr std::pair<std::string_view, const char*> TYPES[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".data", "application/octet-stream"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [suffix, type] : TYPES) {
        if (ends_with(file_path, suffix)) return type;
    }
    return "application/octet-stream";
}

}  // namespace tarvik
