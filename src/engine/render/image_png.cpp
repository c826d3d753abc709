// PNG reading and writing for Image, through stb_image and stb_image_write. Both libraries are
// compiled into this file alone with internal linkage, so no other module's copy can clash.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/render/image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tarvik {

static_assert(STBI_MAX_DIMENSIONS == Image::MAX_DIMENSION);

namespace {

// The largest PNG file read from disk; any picture within the pixel limits compresses below it.
constexpr size_t MAX_PNG_FILE_BYTES = size_t{128} << 20;

void set_error(std::string* error, const char* text) {
    if (error) *error = text;
}

uint32_t read_u32_big_endian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// stb_image trusts each chunk's stated length and makes room for it before reading, so a header
// claiming gigabytes would be allocated from a tiny file. Every chunk up to IEND must lie inside
// the bytes before the decoder sees them.
bool chunks_fit(std::span<const uint8_t> bytes, std::string* error) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) {
        set_error(error, "not a PNG file");
        return false;
    }
    bool seen_data = false;
    // A file that simply stops after a whole chunk is left for the decoder to judge.
    for (size_t at = sizeof SIGNATURE; at < bytes.size();) {
        if (bytes.size() - at < 12) {
            set_error(error, "PNG data cut short");
            return false;
        }
        const uint8_t* p = bytes.data() + at;
        const uint64_t length = read_u32_big_endian(p);
        // Length, type, data and CRC.
        if (length > bytes.size() - at - 12) {
            set_error(error, "a PNG chunk claims more bytes than the file holds");
            return false;
        }
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        // The decoder copies the first picture data into a buffer it makes for its length;
        // for an empty first chunk it copies into no buffer at all.
        if (std::memcmp(p + 4, "IDAT", 4) == 0) {
            if (length == 0 && !seen_data) {
                set_error(error, "an empty PNG data chunk before the picture data");
                return false;
            }
            seen_data = true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

// The size the header chunk claims. The decoder refuses a side beyond its limit with no more
// than "unknown image type", so the size is read here to name the fault. False when the first
// chunk is not a whole header, which the decoder then reports.
bool claimed_size(std::span<const uint8_t> bytes, uint64_t& width, uint64_t& height) {
    constexpr size_t HEADER_AT = 8, SIZE_AT = HEADER_AT + 8, SIZE_END = SIZE_AT + 8;
    if (bytes.size() < SIZE_END || read_u32_big_endian(bytes.data() + HEADER_AT) < 8 ||
        std::memcmp(bytes.data() + HEADER_AT + 4, "IHDR", 4) != 0) {
        return false;
    }
    width = read_u32_big_endian(bytes.data() + SIZE_AT);
    height = read_u32_big_endian(bytes.data() + SIZE_AT + 4);
    return true;
}

bool is_too_large(uint64_t width, uint64_t height) {
    return width > static_cast<uint64_t>(Image::MAX_DIMENSION) ||
           height > static_cast<uint64_t>(Image::MAX_DIMENSION) ||
           width * height > static_cast<uint64_t>(Image::MAX_PIXELS);
}

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

bool Image::load_png_from_memory(std::span<const uint8_t> bytes, std::string* error) {
    *this = Image();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        set_error(error, bytes.empty() ? "no data" : "file too large");
        return false;
    }
    if (!chunks_fit(bytes, error)) return false;
    uint64_t claimed_width = 0, claimed_height = 0;
    if (claimed_size(bytes, claimed_width, claimed_height) &&
        is_too_large(claimed_width, claimed_height)) {
        set_error(error, "picture too large");
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header is checked first so that no pixel buffer is made for a picture beyond limits.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        set_error(error, stbi_failure_reason() ? stbi_failure_reason() : "not a PNG file");
        return false;
    }
    if (w <= 0 || h <= 0 || is_too_large(static_cast<uint64_t>(w), static_cast<uint64_t>(h))) {
        set_error(error, "picture too large");
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, CHANNELS);
    if (!pixels) {
        set_error(error, stbi_failure_reason() ? stbi_failure_reason() : "corrupt PNG data");
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * CHANNELS);
    stbi_image_free(pixels);
    return true;
}

bool Image::load_png_file(const std::string& file) {
    FileResult<Bytes> bytes = FileSystem::read_bytes(file, MAX_PNG_FILE_BYTES);
    if (!bytes) {
        *this = Image();
        Log::error("Image: cannot read %s (%s)", file.c_str(), bytes.error.c_str());
        return false;
    }
    std::string error;
    if (!load_png_from_memory(bytes.value, &error)) {
        Log::error("Image: cannot decode %s (%s)", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

Bytes Image::save_png_to_memory() const {
    Bytes out;
    if (is_empty()) {
        Log::error("Image: cannot encode an empty picture as PNG");
        return out;
    }
    // stb_image_write's own deflate makes the same bytes for the same pixels and settings, on
    // every machine; the compression level is a library global, so it is set on every call.
    stbi_write_png_compression_level = 8;
    stbi_write_force_png_filter = -1;
    const int ok = stbi_write_png_to_func(append_bytes, &out, _width, _height, CHANNELS,
                                          _pixels.data(), _width * CHANNELS);
    if (!ok) {
        Log::error("Image: PNG encoding failed for a %dx%d picture", _width, _height);
        out.clear();
    }
    return out;
}

bool Image::save_png_file(const std::string& file) const {
    const Bytes bytes = save_png_to_memory();
    if (bytes.empty()) return false;
    const FileStatus status = FileSystem::write_bytes(file, bytes);
    if (!status) {
        Log::error("Image: cannot write %s (%s)", file.c_str(), status.error.c_str());
        return false;
    }
    return true;
}

}  // namespace tarvik
