// Numbers as text, independent of the C locale: the shortest form that reads back to the same
// value, and a strict parser. Shared by Variant's conversions and the JSON writer and reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

/// Shortest text that reads back bit-identical ("1.5", "0.1", "1e+20", "inf", "nan").
/// Whole numbers carry no fraction ("3"); callers that need one add it.
std::string format_real(double value);
/// Shortest text for a float32 that reads back bit-identical even when it is first parsed as
/// a double and then narrowed, the way JSON readers see it.
std::string format_real32(float value);

enum class NumberKind { NONE, INT, REAL };
/// Parses a whole string (surrounding ASCII blanks and one leading '+' allowed) as an integer
/// when it is one and fits int64, else as a real; NONE when it is not a number.
NumberKind parse_number(std::string_view text, int64_t& as_int, double& as_real);

/// Truncates toward zero, saturating at the int64 range; NaN gives 0.
int64_t real_to_int(double value);

}  // namespace tarvik
