// VorbisDecoder: an stb_vorbis decoder over a whole ogg stream in memory. The bytes reach the
// decoder only after its header packets were checked here (the decoder trusts the comment
// header's counts and lengths), and every allocation it makes comes from one arena that this
// object owns, so a refused or damaged stream leaks nothing and cannot ask for gigabytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct stb_vorbis;

namespace tarvik {

class VorbisDecoder {
public:
    /// The largest arena tried; a stream whose setup needs more is refused as out of memory.
    static constexpr size_t MAX_ARENA_BYTES = size_t{32} << 20;

    /// Null with the reason in `error` when the bytes are not a sound Vorbis stream. The bytes
    /// must outlive the decoder.
    static std::unique_ptr<VorbisDecoder> open(std::span<const uint8_t> bytes, std::string& error);
    /// Checks the first two header packets (identification and comments): every page and
    /// packet inside the bytes, every count and length inside its packet.
    static bool check_headers(std::span<const uint8_t> bytes, std::string& error);

    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    stb_vorbis* get() const { return _decoder; }

private:
    VorbisDecoder(std::unique_ptr<char[]> arena, stb_vorbis* decoder)
        : _arena(std::move(arena)), _decoder(decoder) {}

    std::unique_ptr<char[]> _arena;
    stb_vorbis* _decoder = nullptr;
};

}  // namespace tarvik
