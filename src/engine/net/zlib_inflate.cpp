/*
 * Inflates one complete zlib stream held in memory into a buffer whose final size the caller
 * states beforehand. ZlibInflate::inflate weighs the stated size against the input, then a
 * single-use Inflater checks the header, decodes block after block and verifies the checksum. Each
 * block reader takes bits from one shared cursor and appends to the same output, which also serves
 * as the history for back-references. Errors travel up as constant texts, with null for success,
 * while running out of input also sets a flag that stays set. A failure at any stage leaves the
 * output empty.
 */
#include "engine/net/zlib_inflate.h"

#include <array>

#include "engine/net/deflate.h"

namespace tarvik {

namespace {

constexpr int MAX_BITS = 15;
constexpr int MAX_LITERALS = 286;
constexpr int MAX_DISTANCES = 30;
// Two more than MAX_LITERALS: the fixed code assigns bits to symbols 286 and 287 too, and _codes
// refuses them as lengths if they turn up.
constexpr int FIXED_LITERALS = 288;
constexpr uint32_t ADLER_MOD = 65521;

// Indexed by symbol - 257, with LENGTH_EXTRA giving the bits to read and add. Symbol 266 is index
// 9: base 13 plus one extra bit, so a length of 13 or 14.
constexpr std::array<uint16_t, 29> LENGTH_BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DISTANCE_EXTRA = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists its code-length code's lengths.
constexpr std::array<uint8_t, 19> CODE_LENGTH_ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<uint16_t, MAX_BITS + 1> count{};
    // Sized for the largest alphabet, so one type serves literals, distances and code lengths.
    std::array<uint16_t, FIXED_LITERALS> symbol{};

    /// -1 for an over-subscribed set of lengths, else how many codes are left unused (0 for
    /// a complete code).
    int build(const uint8_t* lengths, int n) {
        count.fill(0);
        for (int i = 0; i < n; ++i) ++count[lengths[i]];
        // No symbol is used at all. This counts as complete, and _decode then finds no match and
        // gives -1, so a block of literals alone may go without distance codes.
        if (count[0] == n) return 0;
        int left = 1;
        for (int len = 1; len <= MAX_BITS; ++len) {
            // Each further bit doubles the free codes, and the codes of that length use some up.
            // Lengths {2, 1, 2} go 1, 2 - 1 = 1, 2 - 2 = 0: complete.
            left <<= 1;
            left -= count[len];
            if (left < 0) return -1;
        }
        std::array<uint16_t, MAX_BITS + 1> offset{};
        // Sorts symbols by code length, then by value, which is the order of canonical codes.
        // Lengths {2, 1, 2} give offsets 0 for length 1 and 1 for length 2, so symbol becomes {1,
        // 0, 2}.
        for (int len = 1; len < MAX_BITS; ++len) offset[len + 1] = offset[len] + count[len];
        for (int i = 0; i < n; ++i) {
            if (lengths[i] != 0) symbol[offset[lengths[i]]++] = static_cast<uint16_t>(i);
        }
        return left;
    }
};

class Inflater {
public:
    // The dictionary, when the stream asks for one, stands as the history before its output:
    // back-references may reach into it, and it is cut off again at the end.
    Inflater(const uint8_t* data, size_t size, size_t expected, Bytes& out, const Bytes* dictionary)
        : _data(data), _size(size), _expected(expected), _out(out), _dictionary(dictionary) {}

    const char* run() {
        // Two header bytes and four of checksum are the least there can be; the reads just below
        // rely on it.
        if (_size < 6) return "too short for a zlib stream";
        const unsigned cmf = _data[0];
        const unsigned flg = _data[1];
        // The low four bits must name deflate, the high four a window of at most 32 KiB, and both
        // bytes read as one number must divide by 31. For 0x78 0x9C that is 30876 = 31 * 996.
        if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0)
            return "not a zlib stream";
        _pos = 2;
        if (flg & 0x20) {
            if (_dictionary == nullptr) return "the stream asks for a preset dictionary";
            if (_size < 10) return "too short for a zlib stream";
            const uint32_t id = (uint32_t{_data[2]} << 24) | (uint32_t{_data[3]} << 16) |
                                (uint32_t{_data[4]} << 8) | uint32_t{_data[5]};
            if (id != adler32(_dictionary->data(), _dictionary->size()))
                return "the stream asks for another preset dictionary";
            _pos = 6;
            _base = _dictionary->size();
            // The dictionary sits in _out from here on, so the target grows with it and every size
            // comparison counts it on both sides.
            _expected += _base;
            _out.assign(_dictionary->begin(), _dictionary->end());
        }
        bool last = false;
        while (!last) {
            last = _bits(1) != 0;
            const int type = static_cast<int>(_bits(2));
            const char* why = nullptr;
            if (type == 0) {
                why = _stored();
            } else if (type == 1) {
                why = _fixed();
            } else if (type == 2) {
                why = _dynamic();
            } else {
                why = "a block of an unknown type";
            }
            // Comes before `why`, because past the end _bits returns zeros, and a reader may blame
            // those for some other error.
            if (_over) return "the stream ends early";
            if (why) return why;
        }
        // The checksum starts at the next whole byte; the bits left of this one are padding.
        if (_size - _pos < 4) return "the stream ends early";
        if (_size - _pos > 4) return "bytes after the stream";
        if (_out.size() != _expected) return "the stream inflates to less than stated";
        const uint32_t stated = (uint32_t{_data[_pos]} << 24) | (uint32_t{_data[_pos + 1]} << 16) |
                                (uint32_t{_data[_pos + 2]} << 8) | uint32_t{_data[_pos + 3]};
        // Covers only the inflated bytes, so the dictionary in front is skipped.
        if (stated != adler32(_out.data() + _base, _out.size() - _base))
            return "the checksum does not match";
        _out.erase(_out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(_base));
        return nullptr;
    }

private:
    // Takes n bits, lowest first. With nothing buffered and a next byte of 0xB5, _bits(3) returns
    // 5 and keeps 22 in five bits. Bytes are loaded only when needed, so fewer than 8 bits stay
    // behind and _pos is always the next whole byte. n = 0 reads nothing and gives 0.
    uint32_t _bits(int n) {
        uint32_t value = _buffer;
        while (_count < n) {
            if (_pos >= _size) {
                _over = true;
                return 0;
            }
            value |= uint32_t{_data[_pos++]} << _count;
            _count += 8;
        }
        _buffer = value >> n;
        _count -= n;
        return value & ((1u << n) - 1u);
    }

    /// The next symbol of `code`, or -1 for bits that are no code of it.
    int _decode(const Huffman& code) {
        // Huffman codes arrive highest bit first, so they are gathered one bit at a time. `first`
        // is the lowest code of the current length and `index` the place of its symbol. With
        // symbols {1, 0, 2} of lengths 1, 2, 2, the bits 1, 1 miss at length 1, then make 3
        // against first = 2 and index = 1, which picks symbol[2] = 2.
        int bits = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len <= MAX_BITS; ++len) {
            bits |= static_cast<int>(_bits(1));
            if (_over) return -1;
            const int count = code.count[len];
            if (bits - count < first) return code.symbol[index + (bits - first)];
            index += count;
            first = (first + count) << 1;
            bits <<= 1;
        }
        return -1;
    }

    const char* _stored() {
        // A stored block starts on a whole byte, so the rest of the current one is dropped.
        _buffer = 0;
        _count = 0;
        if (_size - _pos < 4) return "the stream ends early";
        const size_t len = _data[_pos] | (size_t{_data[_pos + 1]} << 8);
        const size_t check = _data[_pos + 2] | (size_t{_data[_pos + 3]} << 8);
        _pos += 4;
        // The second field is the complement of the first: length 5 comes with 0xFFFA. The mask
        // removes the high bits that ~ sets in a size_t.
        if (len != (~check & 0xffffu)) return "a stored block with a broken length";
        if (_size - _pos < len) return "the stream ends early";
        // The subtraction cannot wrap, since each append is checked first and _out never outgrows
        // _expected.
        if (_expected - _out.size() < len) return "the stream inflates to more than stated";
        _out.insert(_out.end(), _data + _pos, _data + _pos + len);
        _pos += len;
        return nullptr;
    }

    const char* _codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            int symbol = _decode(literals);
            if (symbol < 0) return "a code that the block does not have";
            if (symbol < 256) {
                if (_out.size() >= _expected) return "the stream inflates to more than stated";
                _out.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return nullptr;
            symbol -= 257;
            if (symbol >= static_cast<int>(LENGTH_BASE.size())) return "a length code out of range";
            const size_t len = LENGTH_BASE[symbol] + _bits(LENGTH_EXTRA[symbol]);
            symbol = _decode(distances);
            if (symbol < 0 || symbol >= MAX_DISTANCES) return "a distance code out of range";
            const size_t distance = DISTANCE_BASE[symbol] + _bits(DISTANCE_EXTRA[symbol]);
            // Must precede any use of len and distance, whose extra bits read as 0 once the input
            // has run out.
            if (_over) return "the stream ends early";
            if (distance > _out.size()) return "a distance before the start";
            if (_expected - _out.size() < len) return "the stream inflates to more than stated";
            // Byte by byte: a copy may overlap what it writes.
            for (size_t i = 0; i < len; ++i) _out.push_back(_out[_out.size() - distance]);
        }
    }

    const char* _fixed() {
        // Built once, at the first fixed block, and shared afterwards. The 30 distance codes of 5
        // bits leave two of the 32 patterns unused; build's result is ignored here and _decode
        // answers -1 for those.
        static const auto codes = [] {
            std::array<uint8_t, FIXED_LITERALS + MAX_DISTANCES> lengths{};
            for (int i = 0; i < FIXED_LITERALS; ++i)
                lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            for (int i = 0; i < MAX_DISTANCES; ++i) lengths[FIXED_LITERALS + i] = 5;
            std::array<Huffman, 2> built;
            built[0].build(lengths.data(), FIXED_LITERALS);
            built[1].build(lengths.data() + FIXED_LITERALS, MAX_DISTANCES);
            return built;
        }();
        return _codes(codes[0], codes[1]);
    }

    const char* _dynamic() {
        const int literal_count = static_cast<int>(_bits(5)) + 257;
        const int distance_count = static_cast<int>(_bits(5)) + 1;
        const int length_count = static_cast<int>(_bits(4)) + 4;
        if (_over) return "the stream ends early";
        // The fields can state up to 288 and 32, more than `lengths` has room for.
        if (literal_count > MAX_LITERALS || distance_count > MAX_DISTANCES)
            return "a block with too many codes";
        std::array<uint8_t, MAX_LITERALS + MAX_DISTANCES> lengths{};
        for (int i = 0; i < length_count; ++i)
            lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(_bits(3));
        Huffman length_code;
        // The first 19 entries of `lengths` are only borrowed: build copies what it needs, and the
        // loop below overwrites them all, as total is at least 258.
        if (length_code.build(lengths.data(), 19) != 0) return "an incomplete code-length code";
        const int total = literal_count + distance_count;
        // Literal and distance lengths form one list, so a repeat may run across the border
        // between them.
        int index = 0;
        while (index < total) {
            int symbol = _decode(length_code);
            if (symbol < 0) return "a code that the block does not have";
            if (symbol < 16) {
                lengths[index++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            int times = 0;
            if (symbol == 16) {
                if (index == 0) return "a repeat with nothing to repeat";
                repeated = lengths[index - 1];
                times = 3 + static_cast<int>(_bits(2));
            } else if (symbol == 17) {
                times = 3 + static_cast<int>(_bits(3));
            } else {
                times = 11 + static_cast<int>(_bits(7));
            }
            if (index + times > total) return "lengths past the block's codes";
            while (times-- > 0) lengths[index++] = repeated;
        }
        if (_over) return "the stream ends early";
        if (lengths[256] == 0) return "a block without its end code";
        // An incomplete code is only allowed with a single code in it.
        Huffman literals;
        // As symbol 256 must have a code, a lone literal code means a block that holds nothing but
        // its end.
        const int literals_left = literals.build(lengths.data(), literal_count);
        if (literals_left < 0 || (literals_left > 0 && literal_count - literals.count[0] != 1))
            return "a broken literal code";
        Huffman distances;
        const int distances_left = distances.build(lengths.data() + literal_count, distance_count);
        if (distances_left < 0 || (distances_left > 0 && distance_count - distances.count[0] != 1))
            return "a broken distance code";
        return _codes(literals, distances);
    }

    static uint32_t adler32(const uint8_t* data, size_t size) {
        uint32_t a = 1;
        uint32_t b = 0;
        for (size_t i = 0; i < size; ++i) {
            // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half.
            // The single byte 97 gives 0x00620062.
            a = (a + data[i]) % ADLER_MOD;
            b = (b + a) % ADLER_MOD;
        }
        return (b << 16) | a;
    }

    const uint8_t* _data;
    size_t _size;
    // Size _out must reach, dictionary included once one is loaded.
    size_t _expected;
    Bytes& _out;
    const Bytes* _dictionary;
    size_t _base = 0;
    // Next byte not yet moved into _buffer, which holds _count unread bits.
    size_t _pos = 0;
    uint32_t _buffer = 0;
    int _count = 0;
    bool _over = false;
};

}  // namespace

bool ZlibInflate::inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                          std::string* error, const Bytes* dictionary) {
    // `dictionary` must not be the same object as `out`, or it would be emptied here.
    out.clear();
    const char* why = nullptr;
    if (data == nullptr || size == 0) {
        why = "nothing to inflate";
    } else if (expected_size / Deflate::MAX_RATIO > size) {
        // Settled before the reserve below, so a wildly false size costs no memory. Dividing the
        // stated size avoids the overflow that multiplying `size` could bring.
        why = "a stated size beyond what deflate can give";
    } else {
        out.reserve(expected_size + (dictionary != nullptr ? dictionary->size() : 0));
        why = Inflater(data, size, expected_size, out, dictionary).run();
    }
    if (why == nullptr) return true;
    out.clear();
    if (error) *error = why;
    return false;
}

}  // namespace tarvik
