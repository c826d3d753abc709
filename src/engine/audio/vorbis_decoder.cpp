#include "engine/audio/vorbis_decoder.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/audio/ogg_vorbis.h"

namespace tarvik {

namespace {

// Enough for the setup of ordinary music and effects; larger setups retry with four times as much,
// up to VorbisDecoder::MAX_ARENA_BYTES.
constexpr size_t FIRST_ARENA_BYTES = size_t{512} << 10;
constexpr size_t PAGE_HEADER_BYTES = 27;
constexpr size_t ID_PACKET_BYTES = 30;

const char* vorbis_error_text(int error) {
    switch (error) {
        case VORBIS_outofmem:
            return "needs too much memory";
        case VORBIS_feature_not_supported:
            return "uses an unsupported Vorbis feature";
        case VORBIS_too_many_channels:
            return "too many channels";
        case VORBIS_unexpected_eof:
            return "truncated";
        case VORBIS_invalid_setup:
            return "invalid setup header";
        case VORBIS_invalid_stream:
            return "invalid stream";
        case VORBIS_missing_capture_pattern:
            return "not an ogg file";
        case VORBIS_invalid_first_page:
            return "invalid first page";
        case VORBIS_bad_packet_type:
            return "not a Vorbis stream";
        default:
            return "unreadable Vorbis data";
    }
}

uint32_t u32_le(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Walks ogg pages from the start of the stream and hands out whole packets, as the decoder
// will read them: a packet ends at a segment shorter than 255 bytes and may cross pages.
class PacketReader {
public:
    explicit PacketReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    bool next(std::vector<uint8_t>& packet, std::string& error) {
        packet.clear();
        for (;;) {
            if (_segment == _segments && !next_page(error)) return false;
            const uint8_t lacing = _bytes[_lacing_at + _segment++];
            packet.insert(packet.end(), _bytes.begin() + static_cast<std::ptrdiff_t>(_data_at),
                          _bytes.begin() + static_cast<std::ptrdiff_t>(_data_at + lacing));
            _data_at += lacing;
            if (lacing < 255) return true;
        }
    }
    /// Pages read so far; the identification header must fill the first page alone.
    int pages() const { return _pages; }
    size_t segments_on_page() const { return _segments; }

private:
    bool next_page(std::string& error) {
        const size_t at = _data_at;
        if (_bytes.size() - at < PAGE_HEADER_BYTES ||
            std::memcmp(_bytes.data() + at, "OggS", 4) != 0 || _bytes[at + 4] != 0) {
            error = _pages == 0 ? "not an ogg file" : "header pages cut short or damaged";
            return false;
        }
        // The decoder reads a page without segments as if it still had the last one's, so
        // the packets it sees would no longer be the ones checked here.
        const size_t segments = _bytes[at + 26];
        if (segments == 0) {
            error = "a header page without segments";
            return false;
        }
        if (_bytes.size() - at - PAGE_HEADER_BYTES < segments) {
            error = "header pages cut short";
            return false;
        }
        size_t data = 0;
        for (size_t i = 0; i < segments; ++i) data += _bytes[at + PAGE_HEADER_BYTES + i];
        if (_bytes.size() - at - PAGE_HEADER_BYTES - segments < data) {
            error = "a page claims more bytes than the file holds";
            return false;
        }
        ++_pages;
        _lacing_at = at + PAGE_HEADER_BYTES;
        _data_at = _lacing_at + segments;
        _segments = segments;
        _segment = 0;
        return true;
    }

    std::span<const uint8_t> _bytes;
    size_t _lacing_at = 0;
    size_t _data_at = 0;
    size_t _segments = 0;
    size_t _segment = 0;
    int _pages = 0;
};

bool is_header(const std::vector<uint8_t>& packet, uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(&packet[1], "vorbis", 6) == 0;
}

// The comment header is a vendor string and a list of strings, each with a 32-bit length; the
// decoder allocates each length (and the count's pointers) before reading, so all must fit.
bool comments_fit(const std::vector<uint8_t>& packet, std::string& error) {
    size_t at = 7;
    const auto take_length = [&](uint64_t& length) {
        if (packet.size() - at < 4) return false;
        length = u32_le(&packet[at]);
        at += 4;
        return true;
    };
    uint64_t vendor = 0;
    if (!take_length(vendor) || vendor > packet.size() - at) {
        error = "vendor string longer than its header";
        return false;
    }
    at += vendor;
    uint64_t count = 0;
    if (!take_length(count) || count > (packet.size() - at) / 4) {
        error = "more comments than the comment header holds";
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!take_length(length) || length > packet.size() - at) {
            error = "a comment longer than its header";
            return false;
        }
        at += length;
    }
    if (at == packet.size() || (packet[at] & 1) == 0) {
        error = "comment header without its framing bit";
        return false;
    }
    return true;
}

}  // namespace

bool VorbisDecoder::check_headers(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too large";
        return false;
    }
    PacketReader reader(bytes);
    std::vector<uint8_t> packet;
    if (!reader.next(packet, error)) return false;
    if (reader.segments_on_page() != 1 || packet.size() != ID_PACKET_BYTES ||
        !is_header(packet, 1)) {
        error = "not a Vorbis stream";
        return false;
    }
    if (!reader.next(packet, error)) return false;
    if (!is_header(packet, 3)) {
        error = "comment header missing";
        return false;
    }
    return comments_fit(packet, error);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(std::span<const uint8_t> bytes,
                                                   std::string& error) {
    if (!check_headers(bytes, error)) return nullptr;
    for (size_t size = FIRST_ARENA_BYTES; size <= MAX_ARENA_BYTES; size *= 4) {
        auto arena = std::make_unique_for_overwrite<char[]>(size);
        const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(size)};
        int code = 0;
        stb_vorbis* decoder =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc);
        if (decoder != nullptr && !vorbis_setup_fits(decoder)) {
            stb_vorbis_close(decoder);
            error = "the setup header has more submaps than the decoder holds";
            return nullptr;
        }
        if (decoder)
            return std::unique_ptr<VorbisDecoder>(new VorbisDecoder(std::move(arena), decoder));
        if (code != VORBIS_outofmem) {
            error = vorbis_error_text(code);
            return nullptr;
        }
    }
    error = vorbis_error_text(VORBIS_outofmem);
    return nullptr;
}

VorbisDecoder::~VorbisDecoder() {
    // Frees nothing of its own with an arena, but keeps the decoder's contract.
    stb_vorbis_close(_decoder);
}

}  // namespace tarvik
