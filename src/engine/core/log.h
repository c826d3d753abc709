// Logging: one line per message, tagged by its level; the message itself begins with the class
// name by convention ("SaveManager: cannot write %s (%s)"). Errors and warnings go to stderr,
// info lines to stdout. Tests install a sink to read what was printed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#define TARVIK_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

namespace tarvik {

/// REPORT is a line on stderr with no tag, which another program reads as written.
enum class LogLevel { INFO, WARNING, ERROR, REPORT };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void info(const char* fmt, ...) TARVIK_PRINTF(1, 2);
    static void warning(const char* fmt, ...) TARVIK_PRINTF(1, 2);
    static void error(const char* fmt, ...) TARVIK_PRINTF(1, 2);
    /// A plain line on stdout with no level tag: tools and the room server print these.
    static void print(const char* fmt, ...) TARVIK_PRINTF(1, 2);
    /// A plain line on stderr with no level tag: a failure that the program's caller reads as
    /// written (the gateway watches for a room server's "cannot listen").
    static void report(const char* fmt, ...) TARVIK_PRINTF(1, 2);

    /// Replaces where lines go (nullptr restores stdout/stderr); returns the previous sink.
    /// A sink receives the message without its level tag.
    static Sink set_sink(Sink sink);
    /// Sends one finished line: to the sink if one is set, else printed with its tag
    /// ("ERROR: ", "WARNING: ", nothing for info).
    static void write(LogLevel level, std::string_view line);
};

/// Formats like printf into a std::string.
std::string format(const char* fmt, ...) TARVIK_PRINTF(1, 2);

/// Test helper: collects every line logged while it lives, as it would have been printed
/// (with its level tag), then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view fragment) const;

private:
    std::vector<std::string> _lines;
    Log::Sink _previous;
};

}  // namespace tarvik
