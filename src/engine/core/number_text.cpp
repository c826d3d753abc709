#include "engine/core/number_text.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tarvik {

namespace {

#if defined(__cpp_lib_to_chars)
template <class T>
std::string shortest(T value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::from_chars_result parse_real(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
// The web build's C++ library has no floating-point to_chars or from_chars: the fewest
// digits that read back as the same value, through printf and strtod (the "C" locale there),
// in exponent notation only where that is shorter, as to_chars writes them.
template <class T>
bool reads_back(const char* text, T value) {
    return static_cast<T>(std::strtod(text, nullptr)) == value;
}

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const double wide = static_cast<double>(value);
    std::array<char, 64> buffer{};
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, wide);
        if (reads_back(buffer.data(), value)) break;
    }
    std::string text = buffer.data();
    // %g turns to an exponent by the exponent alone ("1e+03"); plain digits win unless longer.
    // Plain digits are never shorter below 1e-5, and up to 1e308 they fit the larger buffer.
    if (text.find('e') != std::string::npos && std::fabs(wide) >= 1.0) {
        std::array<char, 400> plain{};
        std::snprintf(plain.data(), plain.size(), "%.0f", wide);
        if (reads_back(plain.data(), value) && std::strlen(plain.data()) <= text.size()) {
            text = plain.data();
        }
    }
    return text;
}

std::from_chars_result parse_real(const char* first, const char* last, double& value) {
    // from_chars reads neither hexadecimal nor leading blanks; strtod would.
    const std::string text(first, last);
    if (text.empty() || text.find_first_of("xX \t\n\r\f\v") != std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // strtod also flags values that come out subnormal; from_chars reads those.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) {
        return {ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {ptr, std::errc()};
}
#endif

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string format_real(double value) {
    return shortest(value);
}

std::string format_real32(float value) {
    std::string text = shortest(value);
    if (std::isnan(value)) return text;
    // Parsing the shortest float text as a double and narrowing can round twice and land on
    // a neighbour; the widened value's own text never does.
    double wide = 0.0;
    const auto result = parse_real(text.data(), text.data() + text.size(), wide);
    if (result.ec != std::errc() || static_cast<float>(wide) != value ||
        std::signbit(static_cast<float>(wide)) != std::signbit(value)) {
        text = shortest(static_cast<double>(value));
    }
    return text;
}

NumberKind parse_number(std::string_view text, int64_t& as_int, double& as_real) {
    text = trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return NumberKind::NONE;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int64_t i = 0;
    const auto int_result = std::from_chars(first, last, i);
    if (int_result.ec == std::errc() && int_result.ptr == last) {
        as_int = i;
        as_real = static_cast<double>(i);
        return NumberKind::INT;
    }
    double d = 0.0;
    const auto real_result = parse_real(first, last, d);
    // Out-of-range reals come back as errc::result_out_of_range; treat them as infinities or
    // zero the way strtod would rather than refusing them.
    if (real_result.ptr != last) return NumberKind::NONE;
    if (real_result.ec == std::errc::result_out_of_range) {
        const bool negative = text.front() == '-';
        double magnitude = std::numeric_limits<double>::infinity();
        // A tiny value ("1e-400") underflows toward zero, a huge one overflows.
        const char* exponent = static_cast<const char*>(std::memchr(first, 'e', text.size()));
        if (exponent == nullptr)
            exponent = static_cast<const char*>(std::memchr(first, 'E', text.size()));
        if (exponent != nullptr && exponent + 1 < last && exponent[1] == '-') magnitude = 0.0;
        d = negative ? -magnitude : magnitude;
    } else if (real_result.ec != std::errc()) {
        return NumberKind::NONE;
    }
    as_real = d;
    as_int = real_to_int(d);
    return NumberKind::REAL;
}

int64_t real_to_int(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double LIMIT = 9223372036854775808.0;
    if (value >= LIMIT) return std::numeric_limits<int64_t>::max();
    if (value < -LIMIT) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace tarvik
