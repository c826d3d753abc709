// NetStateReader: reads the entries of a body's state dictionary that came off the wire into
// typed fields. The room server is trusted no further than its bytes: an entry that is missing,
// holds another type or a real that is not finite leaves the field at the default it already
// holds, and its key is noted, so a hostile or older peer costs a default, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

namespace tarvik {

class NetStateReader {
public:
    explicit NetStateReader(const Dictionary& state) : _state(state) {}

    /// A 2D vector with finite coordinates.
    void read(const char* key, Vector2& value);
    void read(const char* key, bool& value);
    void read(const char* key, std::string& value);
    /// An integer.
    void read(const char* key, int64_t& value);
    /// An integer, clamped into the int range.
    void read(const char* key, int& value);
    /// An integer's low 32 bits (collision masks).
    void read(const char* key, uint32_t& value);
    /// Any finite number; integers are taken as reals.
    void read(const char* key, double& value);
    /// A nested dictionary, as it stands.
    void read(const char* key, Dictionary& value);

    /// Notes `key` as unusable: a value of the right type outside its range.
    void reject(std::string_view key);

    /// The keys that were missing or unusable, in reading order, joined by ", "; empty when
    /// every entry was read.
    const std::string& rejected() const { return _rejected; }

private:
    /// The entry of `key` when it has `type`; otherwise null, with the key noted.
    const Variant* _entry(const char* key, VariantType type);

    const Dictionary& _state;
    std::string _rejected;
};

}  // namespace tarvik
