/*
 * Formats printf-style messages and sends each one to the installed sink or, with none set, to
 * stdout or stderr. The level methods of Log go through write_formatted() to Log::write(), where
 * one mutex guards both the sink and the printing. LogCapture uses set_sink() to collect lines
 * during its lifetime.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tarvik {

namespace {

// Function-local statics: other files' static initialisers may log before this file's run.
std::recursive_mutex& log_mutex() {
    // Recursive because write() runs the sink with the lock held, and a sink that logs or calls
    // set_sink() takes it again on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}
Log::Sink& current_sink() {
    static Log::Sink sink;
    return sink;
}

const char* level_tag(LogLevel level) {
    switch (level) {
        case LogLevel::WARNING:
            return "WARNING: ";
        case LogLevel::ERROR:
            return "ERROR: ";
        case LogLevel::INFO:
        case LogLevel::REPORT:
            break;
    }
    return "";
}

// Formats twice: first to learn the length, then into a string of that size. "%d items" with 12
// needs 8 characters, and the second call is given 9 to fit the terminator. The first call uses up
// its va_list, hence the copy. Failure and empty output both return an empty string.
TARVIK_PRINTF(1, 0) std::string vformat(const char* fmt, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (needed <= 0) return {};
    std::string out(static_cast<size_t>(needed), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

void print_line(LogLevel level, std::string_view line) {
    std::FILE* stream = level == LogLevel::INFO ? stdout : stderr;
    std::fputs(level_tag(level), stream);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Servers and tools are read through pipes; a line should show up when it is logged.
    std::fflush(stream);
}

}  // namespace

namespace {
TARVIK_PRINTF(2, 0) void write_formatted(LogLevel level, const char* fmt, va_list args) {
    Log::write(level, vformat(fmt, args));
}
}  // namespace

void Log::info(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write_formatted(LogLevel::INFO, fmt, args);
    va_end(args);
}

void Log::warning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write_formatted(LogLevel::WARNING, fmt, args);
    va_end(args);
}

void Log::error(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write_formatted(LogLevel::ERROR, fmt, args);
    va_end(args);
}

// Shares the INFO level, so a sink cannot tell these lines from those of info().
void Log::print(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write_formatted(LogLevel::INFO, fmt, args);
    va_end(args);
}

void Log::report(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write_formatted(LogLevel::REPORT, fmt, args);
    va_end(args);
}

Log::Sink Log::set_sink(Sink sink) {
    std::lock_guard lock(log_mutex());
    Sink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(log_mutex());
    if (current_sink()) {
        // Copied so that a sink replacing itself while it runs stays alive until it returns.
        const Sink sink = current_sink();
        sink(level, line);
        return;
    }
    print_line(level, line);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

// The sink holds this object's address, so overlapping captures must end in reverse order of
// creation, or a dead one is put back.
LogCapture::LogCapture() {
    _previous = Log::set_sink([this](LogLevel level, std::string_view line) {
        _lines.push_back(std::string(level_tag(level)) + std::string(line));
    });
}

LogCapture::~LogCapture() {
    Log::set_sink(std::move(_previous));
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const std::string& line : _lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tarvik
