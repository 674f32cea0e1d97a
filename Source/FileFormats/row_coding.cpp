#include "FileFormats/row_coding.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int16_t huffman_decode_table[512][2];
huffman_node huffman_nodes[512];
int16_t huffman_entry_count = 0;

namespace {

int16_t huffman_node_count = 0;

// What the next eight bits give when a code starts at the root: the byte and its code's length, or,
// for a code longer than eight bits, length 0 and the entry the eight bits lead to.
struct huffman_step {
    uint8_t length;
    uint8_t value;
    int16_t entry;
};
huffman_step huffman_steps[256];

// What the next twelve bits give when a code starts at the root: the bytes of the one or two whole codes
// they begin with and the bits those take; count 0 when the first code is longer than twelve bits.
struct huffman_pair {
    uint8_t count;
    uint8_t bits;
    uint8_t first, second;
};
huffman_pair huffman_pairs[4096];

void build_huffman_steps() {
    for (int v = 0; v < 256; ++v) {
        int16_t entry = 0;
        huffman_step step{0, 0, 0};
        for (int k = 0; k < 8; ++k) {
            const int16_t child = huffman_decode_table[entry][(v >> (7 - k)) & 1];
            if (child < 0) {
                step = huffman_step{static_cast<uint8_t>(k + 1), static_cast<uint8_t>(child), 0};
                break;
            }
            entry = child;
        }
        if (step.length == 0) step.entry = entry;
        huffman_steps[v] = step;
    }
    for (int v = 0; v < 4096; ++v) {
        huffman_pair pair{0, 0, 0, 0};
        int16_t entry = 0;
        for (int k = 0; k < 12 && pair.count < 2; ++k) {
            const int16_t child = huffman_decode_table[entry][(v >> (11 - k)) & 1];
            if (child >= 0) {
                entry = child;
                continue;
            }
            (pair.count == 0 ? pair.first : pair.second) = static_cast<uint8_t>(child);
            ++pair.count;
            pair.bits = static_cast<uint8_t>(k + 1);
            entry = 0;
        }
        huffman_pairs[v] = pair;
    }
}

void put_header(uint8_t* out, int method, uint8_t first, int32_t total) {
    out[0] = static_cast<uint8_t>(method);
    out[1] = first;
    uint16_t length = total > 65535 ? 0xFFFF : static_cast<uint16_t>(total);
    out[2] = static_cast<uint8_t>(length >> 8);
    out[3] = static_cast<uint8_t>(length);
}

bool four_equal_bytes(const uint8_t* b, int32_t left) {
    return left >= 4 && b[0] == b[1] && b[1] == b[2] && b[2] == b[3];
}

// The first j from `from` on where four equal bytes start (n when none does), sixteen places a step
// while the bytes last.
int32_t next_four_equal(const uint8_t* b, int32_t from, int32_t n) {
    int32_t j = from;
#if defined(__SSE2__)
    for (; j + 19 <= n; j += 16) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j + 1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j + 2));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j + 3));
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v0, v1), _mm_cmpeq_epi8(v1, v2)),
                                           _mm_cmpeq_epi8(v2, v3));
        if (const int mask = _mm_movemask_epi8(same)) return j + __builtin_ctz(unsigned(mask));
    }
#endif
    while (j < n && !four_equal_bytes(b + j, n - j))
        ++j;
    return j;
}

// Packets of up to 256 bytes: kind 0 literal, kind 1 run.
uint8_t* put_packets(uint8_t* o, int kind, const uint8_t* bytes, int32_t count) {
    while (count > 0) {
        int32_t n = count > 256 ? 256 : count;
        *o++ = static_cast<uint8_t>(kind);
        *o++ = static_cast<uint8_t>(n - 1);
        if (kind == 0) {
            std::memcpy(o, bytes, static_cast<size_t>(n));
            o += n;
            bytes += n;
        } else {
            *o++ = bytes[0];
        }
        count -= n;
    }
    return o;
}

void assign_codes(int16_t node, uint32_t code, int depth) {
    huffman_node& n = huffman_nodes[node];
    if (n.flags & kHuffmanLeaf) {
        n.code = code;
        n.flags = static_cast<uint8_t>((n.flags & ~kHuffmanLengthMask) | (depth <= 31 ? depth : 0));
        return;
    }
    uint32_t deeper = depth < 31 ? code << 1 : 0;
    assign_codes(n.zero, deeper, depth + 1);
    assign_codes(n.one, deeper | 1u, depth + 1);
}

int16_t number_inner(int16_t node, int16_t next) {
    huffman_node& n = huffman_nodes[node];
    if (n.flags & kHuffmanLeaf) return next;
    n.value = static_cast<uint16_t>(next++);
    next = number_inner(n.zero, next);
    return number_inner(n.one, next);
}

int16_t child_value(int16_t node) {
    const huffman_node& n = huffman_nodes[node];
    if (n.flags & kHuffmanLeaf) return static_cast<int16_t>(0x8000 | n.value);
    return static_cast<int16_t>(n.value * 4);
}

} // namespace

bool alloc_huffman_tables() {
    return true;
}

int16_t build_huffman_tree(uint64_t counts[256]) {
    for (int i = 0; i < 2; ++i)
        if (counts[i] == 0) counts[i] = 1;
    for (int i = 0; i < 256; ++i) {
        huffman_node& n = huffman_nodes[i];
        n = huffman_node{static_cast<uint16_t>(i), kHuffmanLeaf, -1, -1, 0, counts[i]};
        if (counts[i] == 0) n.flags |= kHuffmanUsed | kHuffmanNeverSeen;
    }
    int16_t count = 256;
    for (;;) {
        int16_t first = -1, second = -1;
        for (int16_t i = 0; i < count; ++i) {
            const huffman_node& n = huffman_nodes[i];
            if (n.flags & kHuffmanUsed) continue;
            if (first < 0 || n.count < huffman_nodes[first].count) {
                second = first;
                first = i;
            } else if (second < 0 || n.count < huffman_nodes[second].count) {
                second = i;
            }
        }
        if (second < 0) {
            huffman_node_count = count;
            return first;
        }
        huffman_nodes[first].flags |= kHuffmanUsed;
        huffman_nodes[second].flags |= kHuffmanUsed;
        huffman_nodes[count] =
            huffman_node{0, 0, second, first, 0, huffman_nodes[first].count + huffman_nodes[second].count};
        ++count;
    }
}

uint64_t assign_huffman_codes(int16_t root) {
    assign_codes(root, 0, 0);
    uint64_t bits = 0;
    for (int i = 0; i < 256; ++i)
        if (!(huffman_nodes[i].flags & kHuffmanNeverSeen))
            bits += uint64_t(huffman_nodes[i].flags & kHuffmanLengthMask) * huffman_nodes[i].count;
    return bits;
}

int16_t build_huffman_decode_table(int16_t root) {
    int16_t entries = number_inner(root, 0);
    for (int16_t i = 256; i < huffman_node_count; ++i) {
        const huffman_node& n = huffman_nodes[i];
        huffman_decode_table[n.value][0] = child_value(n.zero);
        huffman_decode_table[n.value][1] = child_value(n.one);
    }
    huffman_entry_count = entries;
    return entries;
}

bool finish_huffman_decode_table(int16_t entries) {
    huffman_entry_count = 0;
    if (entries < 1 || entries > kHuffmanMaxEntries) return false;
    auto explicit_leaf = [](int16_t e) { return huffman_decode_table[e][0] == -1; };
    if (explicit_leaf(0)) return false;
    // Children in file form: a leaf, or four times the index of an entry.
    for (int16_t e = 0; e < entries; ++e) {
        if (explicit_leaf(e)) continue;
        for (int side = 0; side < 2; ++side) {
            int16_t v = huffman_decode_table[e][side];
            if (v < 0) continue;
            if (v % 4 != 0 || v / 4 >= entries) return false;
            int16_t target = static_cast<int16_t>(v / 4);
            huffman_decode_table[e][side] =
                explicit_leaf(target)
                    ? static_cast<int16_t>(0x8000 | (huffman_decode_table[target][1] & 0xFF))
                    : target;
        }
    }
    // Walk from the root: an entry met again on the way down is a cycle.
    uint8_t state[kHuffmanMaxEntries] = {};
    int16_t stack[kHuffmanMaxEntries * 3 + 2]; // each entry is entered once: its mark and two children
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        int16_t item = stack[--top];
        if (item < 0) {
            state[~item] = 2;
            continue;
        }
        if (state[item] == 1) return false;
        if (state[item] == 2) continue;
        state[item] = 1;
        stack[top++] = static_cast<int16_t>(~item);
        for (int side = 0; side < 2; ++side) {
            int16_t child = huffman_decode_table[item][side];
            if (child >= 0) {
                if (state[child] == 1) return false;
                if (state[child] == 0) stack[top++] = child;
            }
        }
    }
    huffman_entry_count = entries;
    build_huffman_steps();
    return true;
}

namespace {

// The planar split of pixels from `from` on, a pixel a step: out holds four planes of n bytes, the top
// bytes first.
void split_planes_from(const uint32_t* pixels, int32_t from, int32_t n, uint8_t* out) {
    for (int32_t i = from; i < n; ++i) {
        const uint32_t p = pixels[i];
        out[i] = static_cast<uint8_t>(p >> 24);
        out[n + i] = static_cast<uint8_t>(p >> 16);
        out[2 * n + i] = static_cast<uint8_t>(p >> 8);
        out[3 * n + i] = static_cast<uint8_t>(p);
    }
}

} // namespace

// Rows of 32-bit pixels (top byte, red, green, blue) or of bytes. The plain form, one byte a step: the
// planar split, the horizontal deltas over the whole row from its end, then the vertical deltas.
void prepare_coded_row_plain(const void* row, bool four_planes, int32_t row_bytes, bool first_row,
                             uint8_t* previous, uint8_t* out) {
    if (row_bytes <= 0) return;
    if (four_planes) {
        split_planes_from(static_cast<const uint32_t*>(row), 0, row_bytes / 4, out);
    } else {
        std::memcpy(out, row, static_cast<size_t>(row_bytes));
    }
    for (int32_t i = row_bytes - 1; i > 0; --i)
        out[i] = static_cast<uint8_t>(out[i] - out[i - 1]);
    if (first_row) {
        std::memcpy(previous, out, static_cast<size_t>(row_bytes));
        return;
    }
    for (int32_t i = 0; i < row_bytes; ++i) {
        uint8_t horizontal = out[i];
        out[i] = static_cast<uint8_t>(horizontal - previous[i]);
        previous[i] = horizontal;
    }
}

namespace {

// The planar split of n pixels into out's four planes of n bytes, sixteen pixels a step: three rounds
// of byte interleaving sort each pixel's bytes into eight-byte runs of one plane.
int32_t split_planes(const uint32_t* pixels, int32_t n, uint8_t* out) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(pixels + i);
        const __m128i v0 = _mm_loadu_si128(in), v1 = _mm_loadu_si128(in + 1), v2 = _mm_loadu_si128(in + 2),
                      v3 = _mm_loadu_si128(in + 3);
        const __m128i t0 = _mm_unpacklo_epi8(v0, v1), t1 = _mm_unpackhi_epi8(v0, v1);
        const __m128i t2 = _mm_unpacklo_epi8(v2, v3), t3 = _mm_unpackhi_epi8(v2, v3);
        const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
        const __m128i u2 = _mm_unpacklo_epi8(t2, t3), u3 = _mm_unpackhi_epi8(t2, t3);
        // Pixels 0-7 and 8-15: blue and green, then red and the top byte, eight of each.
        const __m128i bg0 = _mm_unpacklo_epi8(u0, u1), rt0 = _mm_unpackhi_epi8(u0, u1);
        const __m128i bg1 = _mm_unpacklo_epi8(u2, u3), rt1 = _mm_unpackhi_epi8(u2, u3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpackhi_epi64(rt0, rt1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + i), _mm_unpacklo_epi64(rt0, rt1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * n + i), _mm_unpackhi_epi64(bg0, bg1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * n + i), _mm_unpacklo_epi64(bg0, bg1));
    }
#endif
    return i;
}

} // namespace

void prepare_coded_row(const void* row, bool four_planes, int32_t row_bytes, bool first_row,
                       uint8_t* previous, uint8_t* out) {
    if (row_bytes <= 0) return;
    if (four_planes) {
        const auto* pixels = static_cast<const uint32_t*>(row);
        const int32_t n = row_bytes / 4;
        split_planes_from(pixels, split_planes(pixels, n, out), n, out);
    } else {
        std::memcpy(out, row, static_cast<size_t>(row_bytes));
    }
    // The horizontal and vertical deltas in one pass from the front, sixteen bytes a step: each byte less
    // the one before it as it was (the last byte of the step before carried over), then less the
    // previous row's delta, which it replaces.
    int32_t i = 0;
    uint8_t before = 0;
#if defined(__SSE2__)
    __m128i carry = _mm_setzero_si128();
    for (; i + 16 <= row_bytes; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i horizontal = _mm_sub_epi8(v, _mm_or_si128(_mm_slli_si128(v, 1), carry));
        carry = _mm_srli_si128(v, 15);
        auto* above = reinterpret_cast<__m128i*>(previous + i);
        if (first_row) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), horizontal);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_sub_epi8(horizontal, _mm_loadu_si128(above)));
        }
        _mm_storeu_si128(above, horizontal);
    }
    before = static_cast<uint8_t>(_mm_cvtsi128_si32(carry));
#endif
    for (; i < row_bytes; ++i) {
        const uint8_t v = out[i];
        const auto horizontal = static_cast<uint8_t>(v - before);
        before = v;
        out[i] = first_row ? horizontal : static_cast<uint8_t>(horizontal - previous[i]);
        previous[i] = horizontal;
    }
}

void undo_row_deltas_plain(uint8_t* bytes, int32_t row_bytes, bool first_row, uint8_t* previous) {
    if (row_bytes <= 0) return;
    if (!first_row)
        for (int32_t i = 0; i < row_bytes; ++i)
            bytes[i] = static_cast<uint8_t>(bytes[i] + previous[i]);
    std::memcpy(previous, bytes, static_cast<size_t>(row_bytes));
    for (int32_t i = 1; i < row_bytes; ++i)
        bytes[i] = static_cast<uint8_t>(bytes[i] + bytes[i - 1]);
}

void undo_row_deltas(uint8_t* bytes, int32_t row_bytes, bool first_row, uint8_t* previous) {
    if (row_bytes <= 0) return;
    // The vertical sums, kept as the next row's previous, then the running sum along the row, sixteen
    // bytes a step: each step's sums in four doublings, plus the last sum of the step before.
    int32_t i = 0;
    uint8_t sum = 0;
#if defined(__SSE2__)
    __m128i carry = _mm_setzero_si128();
    for (; i + 16 <= row_bytes; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + i);
        auto* above = reinterpret_cast<__m128i*>(previous + i);
        __m128i v = _mm_loadu_si128(at);
        if (!first_row) v = _mm_add_epi8(v, _mm_loadu_si128(above));
        _mm_storeu_si128(above, v);
        v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
        v = _mm_add_epi8(v, carry);
        _mm_storeu_si128(at, v);
        // The step's last sum in every byte, for the next step.
        const __m128i last = _mm_srli_si128(v, 15);
        carry = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_unpacklo_epi8(last, last), 0), 0);
    }
    sum = static_cast<uint8_t>(_mm_cvtsi128_si32(carry));
#endif
    for (; i < row_bytes; ++i) {
        const auto v = static_cast<uint8_t>(first_row ? bytes[i] : bytes[i] + previous[i]);
        previous[i] = v;
        sum = static_cast<uint8_t>(sum + v);
        bytes[i] = sum;
    }
}

int32_t huffman_encode_row(const uint8_t* bytes, int32_t row_bytes, uint8_t* out) {
    // Each byte's code and length where the loop finds them at once; length 0 for a byte without a code.
    uint64_t codes[256]; // the code in the low 32 bits, its length above
    for (int b = 0; b < 256; ++b) {
        const huffman_node& leaf = huffman_nodes[b];
        const uint64_t length = (leaf.flags & kHuffmanNeverSeen) ? 0 : (leaf.flags & kHuffmanLengthMask);
        codes[b] = length << 32 | leaf.code;
    }
    uint8_t* o = out + 4;
    // Codes of up to 31 bits gather in 64 bits, most significant first, and leave four bytes at a time.
    uint64_t acc = 0;
    int bits = 0;
    for (int32_t i = 1; i < row_bytes; ++i) {
        const uint64_t code = codes[bytes[i]];
        const auto length = static_cast<int>(code >> 32);
        if (length == 0) {
            put_header(out, kRowMethodHuffman, bytes[0], 0xFFFF);
            return -1;
        }
        acc = (acc << length) | static_cast<uint32_t>(code);
        bits += length;
        if (bits >= 32) {
            bits -= 32;
            const auto word = static_cast<uint32_t>(acc >> bits);
            o[0] = static_cast<uint8_t>(word >> 24);
            o[1] = static_cast<uint8_t>(word >> 16);
            o[2] = static_cast<uint8_t>(word >> 8);
            o[3] = static_cast<uint8_t>(word);
            o += 4;
        }
    }
    while (bits >= 8) {
        bits -= 8;
        *o++ = static_cast<uint8_t>(acc >> bits);
    }
    if (bits > 0) *o++ = static_cast<uint8_t>(acc << (8 - bits));
    int32_t total = static_cast<int32_t>(o - out);
    if (total & 1) {
        *o = 0;
        ++total;
    }
    if (total > 65535) {
        put_header(out, kRowMethodHuffman, bytes[0], 0xFFFF);
        return -1;
    }
    put_header(out, kRowMethodHuffman, bytes[0], total);
    return total;
}

int32_t rle_encode_row(const uint8_t* bytes, int32_t row_bytes, uint8_t* out) {
    const uint8_t* b = bytes + 1;
    int32_t n = row_bytes - 1;
    uint8_t* o = out + 4;
    int32_t i = 0;
    while (i < n) {
        if (four_equal_bytes(b + i, n - i)) {
            int32_t j = i + 4;
            while (j < n && b[j] == b[i])
                ++j;
            o = put_packets(o, 1, b + i, j - i);
            i = j;
        } else if (n - i < 4) {
            o = put_packets(o, 0, b + i, n - i);
            i = n;
        } else {
            const int32_t j = next_four_equal(b, i + 4, n);
            o = put_packets(o, 0, b + i, j - i);
            i = j;
        }
    }
    int32_t total = static_cast<int32_t>(o - out);
    if (total & 1) {
        *o = 0;
        ++total;
    }
    put_header(out, kRowMethodRunLength, row_bytes > 0 ? bytes[0] : 0, total);
    return total;
}

int32_t coded_row_capacity(int32_t row_bytes) {
    return (row_bytes + 4) & ~1;
}

int32_t encode_row(const uint8_t* bytes, int32_t row_bytes, bool huffman_ready, uint8_t* huffman_out,
                   uint8_t* rle_out, const uint8_t** chosen) {
    uint32_t capacity = static_cast<uint32_t>(coded_row_capacity(row_bytes));
    uint32_t h =
        huffman_ready ? static_cast<uint32_t>(huffman_encode_row(bytes, row_bytes, huffman_out)) : ~0u;
    uint32_t r = static_cast<uint32_t>(rle_encode_row(bytes, row_bytes, rle_out));
    if (h <= capacity && !(r < h)) {
        *chosen = huffman_out;
        return static_cast<int32_t>(h);
    }
    if (r <= capacity) {
        *chosen = rle_out;
        return static_cast<int32_t>(r);
    }
    uint8_t* out = huffman_out;
    *chosen = out;
    out[capacity - 2] = 0;
    out[capacity - 1] = 0;
    put_header(out, kRowMethodRaw, bytes[0], static_cast<int32_t>(capacity));
    std::memcpy(out + 4, bytes + 1, static_cast<size_t>(row_bytes - 1));
    return static_cast<int32_t>(capacity);
}

int32_t decode_row(const uint8_t* coded, int32_t length, uint8_t* out, int32_t row_bytes) {
    if (length < 4 || row_bytes < 1) return 2;
    int method = coded[0];
    out[0] = coded[1];
    const uint8_t* in = coded + 4;
    const uint8_t* end = coded + length;
    uint8_t* o = out + 1;
    uint8_t* o_end = out + row_bytes;
    switch (method) {
    case kRowMethodRaw:
        if (end - in < o_end - o) return 2;
        std::memcpy(o, in, static_cast<size_t>(o_end - o));
        return 0;
    case kRowMethodHuffman: {
        if (huffman_entry_count < 1) return 2;
        int64_t bit = 0, bit_end = int64_t(end - in) * 8;
        while (o < o_end) {
            int16_t entry = 0;
            if (bit + 64 <= bit_end && o_end - o >= 6) {
                // Eight bytes in a register, most significant bit first: three looks at twelve bits in its
                // 57 or more, each giving the one or two codes they begin with (room for two bytes is
                // left at every look).
                uint64_t window;
                std::memcpy(&window, in + (bit >> 3), 8);
                window = __builtin_bswap64(window) << (bit & 7);
                int looks = 0;
                for (; looks < 3; ++looks) {
                    const huffman_pair& pair = huffman_pairs[window >> 52];
                    if (pair.count == 0) break;
                    o[0] = pair.first;
                    o[1] = pair.second;
                    o += pair.count;
                    window <<= pair.bits;
                    bit += pair.bits;
                }
                if (looks == 3) continue;
            }
            if (bit + 64 <= bit_end) {
                // Eight bytes in a register, most significant bit first: six codes of up to eight bits
                // each fit in its 57 bits or more, each found by its first eight.
                uint64_t window;
                std::memcpy(&window, in + (bit >> 3), 8);
                window = __builtin_bswap64(window) << (bit & 7);
                int k = 0;
                for (; k < 6 && o < o_end; ++k) {
                    const huffman_step& step = huffman_steps[window >> 56];
                    if (step.length == 0) break;
                    *o++ = step.value;
                    window <<= step.length;
                    bit += step.length;
                }
                if (k == 6 || o >= o_end) continue;
                entry = huffman_steps[window >> 56].entry; // a longer code: walked on below
                bit += 8;
            } else if (bit + 16 <= bit_end) {
                // Eight bits at a time from the root while two whole bytes remain to be looked at.
                const auto at = static_cast<size_t>(bit >> 3);
                const auto window = static_cast<uint32_t>(in[at] << 8 | in[at + 1]);
                const huffman_step& step = huffman_steps[(window >> (8 - (bit & 7))) & 0xFF];
                if (step.length != 0) {
                    *o++ = step.value;
                    bit += step.length;
                    continue;
                }
                entry = step.entry;
                bit += 8;
            }
            for (;;) {
                if (bit >= bit_end) return 2;
                int b = (in[bit >> 3] >> (7 - (bit & 7))) & 1;
                ++bit;
                int16_t child = huffman_decode_table[entry][b];
                if (child < 0) {
                    *o++ = static_cast<uint8_t>(child);
                    break;
                }
                entry = child;
            }
        }
        return 0;
    }
    case kRowMethodRunLength:
        while (o < o_end) {
            if (end - in < 2) return 2;
            int kind = in[0];
            int32_t n = in[1] + 1;
            in += 2;
            if (n > o_end - o) return 2;
            if (kind == 0) {
                if (end - in < n) return 2;
                std::memcpy(o, in, static_cast<size_t>(n));
                in += n;
            } else if (kind == 1) {
                if (end - in < 1) return 2;
                std::memset(o, *in++, static_cast<size_t>(n));
            } else {
                return 2;
            }
            o += n;
        }
        return 0;
    default:
        return 2;
    }
}
