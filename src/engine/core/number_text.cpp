#include "engine/core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarvik {

namespace {

template <class T>
std::string shortest(T value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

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
    const auto result = std::from_chars(text.data(), text.data() + text.size(), wide);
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
    const auto real_result = std::from_chars(first, last, d);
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
