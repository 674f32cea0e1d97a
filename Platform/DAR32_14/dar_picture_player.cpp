#include "Platform/DAR32_14/dar_picture_player.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/DAR32_14/dar_packbits.h"

namespace {

enum picture_opcode : uint16_t {
    op_nop = 0x0000,
    op_clip = 0x0001,
    op_background_pattern = 0x0002,
    op_text_font = 0x0003,
    op_text_face = 0x0004,
    op_text_mode = 0x0005,
    op_space_extra = 0x0006,
    op_pen_size = 0x0007,
    op_pen_mode = 0x0008,
    op_pen_pattern = 0x0009,
    op_fill_pattern = 0x000A,
    op_oval_size = 0x000B,
    op_origin = 0x000C,
    op_text_size = 0x000D,
    op_foreground = 0x000E,
    op_background = 0x000F,
    op_version = 0x0011,
    op_rgb_foreground = 0x001A,
    op_rgb_background = 0x001B,
    op_hilite_mode = 0x001C,
    op_hilite_colour = 0x001D,
    op_default_hilite = 0x001E,
    op_op_colour = 0x001F,
    op_bits_rect = 0x0090,
    op_bits_region = 0x0091,
    op_packbits_rect = 0x0098,
    op_packbits_region = 0x0099,
    op_direct_bits_rect = 0x009A,
    op_direct_bits_region = 0x009B,
    op_short_comment = 0x00A0,
    op_long_comment = 0x00A1,
    op_end = 0x00FF,
    op_header = 0x0C00,
};

// The bytes that follow the opcodes that only set drawing state, which a copy of pixels does not use.
int32_t state_opcode_bytes(uint16_t op) {
    switch (op) {
    case op_nop:
    case op_default_hilite:
    case op_hilite_mode:
        return 0;
    case op_text_font:
    case op_text_mode:
    case op_pen_mode:
    case op_text_size:
        return 2;
    case op_text_face:
        return 1;
    case op_space_extra:
    case op_pen_size:
    case op_oval_size:
    case op_origin:
    case op_foreground:
    case op_background:
        return 4;
    case op_background_pattern:
    case op_pen_pattern:
    case op_fill_pattern:
        return 8;
    case op_rgb_foreground:
    case op_rgb_background:
    case op_hilite_colour:
    case op_op_colour:
        return 6;
    default:
        return -1;
    }
}

int16_t s16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] << 8 | p[1]);
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
Rect rect_at(const uint8_t* p) {
    return Rect{s16(p), s16(p + 2), s16(p + 4), s16(p + 6)};
}
int32_t rect_height(const Rect& r) {
    return int32_t(r.bottom) - r.top;
}
int32_t rect_width(const Rect& r) {
    return int32_t(r.right) - r.left;
}
Rect intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

class picture_player {
  public:
    picture_player(const uint8_t* block, int32_t block_bytes, const Rect& dst, picture_port& port)
        : block_(block), block_bytes_(block_bytes), dst_(dst), port_(port) {
        frame_ = block_bytes >= kPictureBlockBytes ? rect_at(block + 2) : Rect{};
        source_ = frame_;
        clip_ = Rect{-32768, -32768, 32767, 32767};
        at_ = kPictureBlockBytes;
    }

    void play() {
        // An empty frame maps nothing, unless the extended header names the picture's own rectangle (a
        // picture a pixel across at a fine resolution rounds its frame to nothing).
        // Version 1 pictures have one-byte opcodes until a version opcode says 2.
        uint8_t first[2];
        if (!read(first, 2)) return;
        if (first[0] == op_version && first[1] == 0x01) {
            version_ = 1;
        } else if (first[0] == 0x00 && first[1] == op_version) {
            uint8_t v[2];
            if (!read(v, 2) || v[0] != 0x02 || v[1] != 0xFF) return;
            version_ = 2;
        } else {
            return;
        }
        for (int32_t guard = 0; guard < (1 << 24); ++guard)
            if (!step()) return;
    }

  private:
    bool read(uint8_t* out, int32_t n) {
        if (n <= 0) return true;
        // Bytes a row read ahead and gave back come first.
        const auto held = static_cast<int32_t>(std::min<size_t>(size_t(n), held_.size() - held_at_));
        if (held > 0) {
            std::memcpy(out, held_.data() + held_at_, size_t(held));
            held_at_ += size_t(held);
            if (held_at_ == held_.size()) held_.clear(), held_at_ = 0;
            at_ += held;
            out += held;
            n -= held;
            if (n == 0) return true;
        }
        if (port_.read) {
            // A procedure that failed has put the end opcode in the buffer; nothing more is read.
            if (!port_.read(port_.read_context, out, n)) {
                ended_ = true;
                return false;
            }
        } else {
            if (at_ + n > block_bytes_) {
                std::memset(out, 0, static_cast<size_t>(n));
                out[0] = 0x00;
                if (n > 1) out[1] = 0xFF;
                ended_ = true;
                return false;
            }
            std::memcpy(out, block_ + at_, static_cast<size_t>(n));
        }
        at_ += n;
        return true;
    }
    // Gives back bytes read ahead: the next reads take them first.
    void give_back(const uint8_t* bytes, int32_t n) {
        if (n <= 0) return;
        held_.erase(held_.begin(), held_.begin() + long(held_at_));
        held_at_ = 0;
        held_.insert(held_.begin(), bytes, bytes + n);
        at_ -= n;
    }
    bool skip(int32_t n) {
        uint8_t scratch[256];
        while (n > 0) {
            const int32_t k = std::min<int32_t>(n, sizeof scratch);
            if (!read(scratch, k)) return false;
            n -= k;
        }
        return true;
    }

    // One opcode; false when the picture ends.
    bool step() {
        if (ended_) return false;
        uint16_t op = 0;
        if (version_ == 2) {
            // Version 2 opcodes start at even offsets from the first opcode.
            if ((at_ - kPictureBlockBytes) & 1)
                if (!skip(1)) return false;
            uint8_t b[2];
            if (!read(b, 2)) return false;
            op = static_cast<uint16_t>(b[0] << 8 | b[1]);
        } else {
            uint8_t b;
            if (!read(&b, 1)) return false;
            op = b;
        }
        const int32_t fixed = state_opcode_bytes(op);
        if (fixed >= 0) return skip(fixed);
        switch (op) {
        case op_end:
            return false;
        case op_header: {
            uint8_t h[24];
            if (!read(h, 24)) return false;
            // The extended header (-2) names the picture's own source rectangle at its resolution.
            if (s16(h) == -2) {
                const Rect r = rect_at(h + 12);
                if (rect_height(r) > 0 && rect_width(r) > 0) source_ = r;
            }
            return true;
        }
        case op_clip: {
            uint8_t h[10];
            if (!read(h, 10)) return false;
            const int16_t size = s16(h);
            if (size < 10) return false;
            clip_ = rect_at(h + 2);
            return skip(size - 10);
        }
        case op_short_comment:
            return skip(2);
        case op_long_comment: {
            uint8_t h[4];
            if (!read(h, 4)) return false;
            return skip(static_cast<uint16_t>(s16(h + 2)));
        }
        case op_bits_rect:
        case op_bits_region:
        case op_packbits_rect:
        case op_packbits_region:
            return indexed_pixels(op == op_bits_region || op == op_packbits_region, op >= op_packbits_rect);
        case op_direct_bits_rect:
        case op_direct_bits_region:
            return direct_pixels(op == op_direct_bits_region);
        default:
            return false;
        }
    }

    // The rectangles and mode after a pixel map, and a region's bounds for the region forms; false when
    // the picture ended.
    bool placement(bool region, Rect* src, Rect* dst) {
        uint8_t b[18];
        if (!read(b, 18)) return false;
        *src = rect_at(b);
        *dst = rect_at(b + 8);
        dst_clip_ = clip_;
        if (region) {
            uint8_t r[10];
            if (!read(r, 10)) return false;
            const int16_t size = s16(r);
            if (size < 10) return false;
            dst_clip_ = intersect(clip_, rect_at(r + 2));
            if (!skip(size - 10)) return false;
        }
        return true;
    }

    // One row of a pixel record: packed rows have a byte count before them, two bytes when the record's
    // row bytes are above 250, else one; rows below 8 row bytes are never packed. The row unpacks to
    // unpacked bytes; unit 2 packs 16-bit words. Some writers choose the count's size by the unpacked
    // length instead (200 and below: one byte): a row whose count of the record's size does not unpack
    // to exactly the row is read with the other size when that one does.
    bool read_row(uint8_t* out, int32_t row_bytes, int32_t unpacked, bool packed, int32_t unit,
                  std::vector<uint8_t>& packed_row) {
        if (!packed || row_bytes < 8) return read(out, unpacked);
        const bool two = row_bytes > 250;
        // The most a row of unpacked bytes packs into: a count byte for every 128 bytes at worst, and one
        // spare. A larger count is not read ahead, so that a count misread cannot run past the picture.
        const int32_t most = unpacked + (unpacked + 127) / 128 + 2;
        uint8_t c[2];
        if (!read(c, two ? 2 : 1)) return false;
        const int32_t count = two ? (c[0] << 8 | c[1]) : c[0];
        packed_row.clear();
        if (count <= most) {
            packed_row.resize(static_cast<size_t>(count));
            if (!read(packed_row.data(), count)) return false;
        }
        if (count > most || !spans_row(packed_row.data(), count, unpacked, unit)) {
            // The bytes after the first count byte, read as the count of the other size and its row.
            std::vector<uint8_t> after;
            if (two) after.push_back(c[1]);
            after.insert(after.end(), packed_row.begin(), packed_row.end());
            if (!two && after.empty()) {
                // A length of 0 read as one byte: the high byte of a two-byte one.
                uint8_t low = 0;
                if (!read(&low, 1)) return false;
                after.push_back(low);
            }
            int32_t other = -1;
            size_t from = 0;
            if (two)
                other = c[0];
            else if (!after.empty())
                other = c[0] << 8 | after[0], from = 1;
            if (other > 0 && other <= most) {
                std::vector<uint8_t> alt(after.begin() + long(from), after.end());
                const auto have = static_cast<int32_t>(alt.size());
                if (have < other) {
                    alt.resize(size_t(other));
                    if (!read(alt.data() + have, other - have)) return false;
                }
                if (spans_row(alt.data(), other, unpacked, unit)) {
                    if (have > other) give_back(alt.data() + other, have - other);
                    alt.resize(size_t(other));
                    packed_row = std::move(alt);
                } else if (have < other) {
                    give_back(alt.data() + have, other - have); // neither size fits: the row is damaged
                }
            }
            if (count > most && packed_row.empty()) {
                packed_row.resize(static_cast<size_t>(count));
                if (!read(packed_row.data(), count)) return false;
            }
        }
        std::memset(out, 0, static_cast<size_t>(unpacked));
        unpack_row(packed_row.data(), static_cast<int32_t>(packed_row.size()), out, unpacked, unit);
        return true;
    }

    // True when exactly count packed bytes unpack to exactly unpacked bytes.
    static bool spans_row(const uint8_t* p, int32_t count, int32_t unpacked, int32_t unit) {
        if (count <= 0) return false;
        int32_t in = 0, o = 0;
        while (in < count && o < unpacked) {
            const auto n = static_cast<int8_t>(p[in++]);
            if (n == -128) continue;
            if (n >= 0) {
                in += (n + 1) * unit;
                o += (n + 1) * unit;
            } else {
                in += unit;
                o += (1 - n) * unit;
            }
        }
        return in == count && o == unpacked;
    }

    static void unpack_row(const uint8_t* p, int32_t count, uint8_t* out, int32_t unpacked, int32_t unit) {
        if (unit == 1) {
            (void)decode_packbits(p, count, out, unpacked);
            return;
        }
        // Word runs: the counts count 16-bit values.
        int32_t in = 0, o = 0;
        while (o < unpacked && in < count) {
            const auto n = static_cast<int8_t>(p[in++]);
            if (n >= 0) {
                for (int32_t k = 0; k < (n + 1) * 2 && in < count && o < unpacked; ++k)
                    out[o++] = p[in++];
            } else if (n != -128) {
                if (in + 2 > count) break;
                for (int32_t k = 0; k < 1 - n && o + 1 < unpacked; ++k) {
                    out[o++] = p[in];
                    out[o++] = p[in + 1];
                }
                in += 2;
            }
        }
    }

    // Draws source row sy (bounds coordinates) of a record whose pixels colour_of gives.
    template <typename ColourOf>
    void draw_row(int32_t sy, const Rect& bounds, const Rect& src, const Rect& dst, ColourOf colour_of) {
        const int32_t sh = rect_height(src), sw = rect_width(src), dh = rect_height(dst),
                      dw = rect_width(dst);
        if (sh <= 0 || sw <= 0 || dh <= 0 || dw <= 0) return;
        if (sy < src.top || sy >= src.bottom) return;
        // The picture's coordinates onto the port's: the source rectangle of the picture onto dst_.
        const int32_t ph = rect_height(source_), pw = rect_width(source_);
        const int32_t qh = rect_height(dst_), qw = rect_width(dst_);
        if (ph <= 0 || pw <= 0) return;
        auto port_v = [&](int64_t v) { return dst_.top + int32_t((v - source_.top) * qh / ph); };
        auto port_h = [&](int64_t h) { return dst_.left + int32_t((h - source_.left) * qw / pw); };
        const Rect clip = intersect(intersect(dst, dst_clip_), Rect{-32768, -32768, 32767, 32767});
        // The destination rows this source row covers.
        const int64_t y0 = dst.top + int64_t(sy - src.top) * dh / sh;
        const int64_t y1 = dst.top + int64_t(sy - src.top + 1) * dh / sh;
        for (int64_t py = y0; py < y1; ++py) {
            if (py < clip.top || py >= clip.bottom) continue;
            const int32_t v0 = port_v(py), v1 = std::max(port_v(py + 1), v0 + 1);
            for (int32_t v = v0; v < v1; ++v) {
                if (v < port_.bounds.top || v >= port_.bounds.bottom) continue;
                uint32_t* out =
                    port_.pixels + size_t(v - port_.bounds.top) * size_t(rect_width(port_.bounds));
                const int32_t left =
                    std::max<int32_t>(port_h(std::max<int32_t>(dst.left, clip.left)), port_.bounds.left);
                const int32_t right =
                    std::min<int32_t>(port_h(std::min<int32_t>(dst.right, clip.right)), port_.bounds.right);
                for (int32_t h = left; h < right; ++h) {
                    // Back from the port to the picture, then to the source column.
                    const int64_t ph_x = source_.left + int64_t(h - dst_.left) * pw / qw;
                    const int64_t sx = src.left + (ph_x - dst.left) * sw / dw;
                    if (sx < src.left || sx >= src.right || sx < bounds.left || sx >= bounds.right) continue;
                    out[h - port_.bounds.left] = colour_of(int32_t(sx - bounds.left));
                }
            }
        }
    }

    bool indexed_pixels(bool region, bool packed) {
        uint8_t rb[2];
        if (!read(rb, 2)) return false;
        const int32_t raw_row_bytes = static_cast<uint16_t>(rb[0] << 8 | rb[1]);
        const bool pixmap = raw_row_bytes & 0x8000;
        const int32_t row_bytes = raw_row_bytes & 0x3FFF;
        Rect bounds{};
        int32_t depth = 1;
        std::vector<uint32_t> colours;
        if (pixmap) {
            uint8_t m[44]; // bounds, version, packing, resolutions, pixel type and size, components, tables
            if (!read(m, 44)) return false;
            bounds = rect_at(m);
            depth = s16(m + 26);
            uint8_t t[8];
            if (!read(t, 8)) return false;
            const int32_t entries = s16(t + 6) + 1;
            if (entries < 0 || entries > 256) return false;
            colours.assign(256, 0);
            const bool by_position = u32(t) == 0 || (s16(t + 4) & 0x8000);
            for (int32_t i = 0; i < entries; ++i) {
                uint8_t e[8];
                if (!read(e, 8)) return false;
                const int32_t index = by_position ? i : (e[1] & 0xFF);
                colours[size_t(index)] = uint32_t(e[2]) << 16 | uint32_t(e[4]) << 8 | e[6];
            }
        } else {
            uint8_t m[8];
            if (!read(m, 8)) return false;
            bounds = rect_at(m);
            colours = {0x00FFFFFFu, 0x00000000u};
        }
        if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
        const int32_t width = rect_width(bounds), height = rect_height(bounds);
        if (width <= 0 || height <= 0 || row_bytes == 0 || int64_t(width) * depth > int64_t(row_bytes) * 8)
            return false;
        Rect src{}, dst{};
        if (!placement(region, &src, &dst)) return false;
        std::vector<uint8_t> row(static_cast<size_t>(row_bytes)), scratch;
        const int32_t mask = (1 << depth) - 1;
        for (int32_t y = 0; y < height; ++y) {
            if (!read_row(row.data(), row_bytes, row_bytes, packed, 1, scratch)) return false;
            draw_row(bounds.top + y, bounds, src, dst, [&](int32_t x) {
                const int32_t bit = x * depth;
                const int32_t index = (row[size_t(bit >> 3)] >> (8 - depth - (bit & 7))) & mask;
                return colours[size_t(index)];
            });
            if (ended_) return false;
        }
        return true;
    }

    bool direct_pixels(bool region) {
        uint8_t head[50];
        if (!read(head, 50)) return false; // base address, row bytes and the pixel map record
        const int32_t row_bytes = static_cast<uint16_t>(head[4] << 8 | head[5]) & 0x3FFF;
        const Rect bounds = rect_at(head + 6);
        int32_t pack_type = s16(head + 16);
        const int32_t pixel_size = s16(head + 32);
        const int32_t components = s16(head + 34);
        const int32_t width = rect_width(bounds), height = rect_height(bounds);
        if (width <= 0 || height <= 0 || row_bytes == 0) return false;
        if (pixel_size != 16 && pixel_size != 32) return false;
        if (pixel_size == 16 && int64_t(width) * 2 > row_bytes) return false;
        if (pixel_size == 32 && int64_t(width) * 4 > row_bytes) return false;
        if (pack_type == 0) pack_type = pixel_size == 16 ? 3 : 4;
        if (row_bytes < 8) pack_type = 1;
        if (pack_type < 1 || pack_type > 4 || (pack_type == 3 && pixel_size != 16) ||
            ((pack_type == 2 || pack_type == 4) && pixel_size != 32))
            return false;
        const int32_t planes = components == 4 ? 4 : 3;
        Rect src{}, dst{};
        if (!placement(region, &src, &dst)) return false;
        int32_t unpacked = row_bytes;
        if (pack_type == 2) unpacked = width * 3;
        if (pack_type == 4) unpacked = width * planes;
        std::vector<uint8_t> row(static_cast<size_t>(unpacked)), scratch;
        for (int32_t y = 0; y < height; ++y) {
            bool ok = true;
            if (pack_type == 1 || pack_type == 2)
                ok = read(row.data(), unpacked);
            else
                ok = read_row(row.data(), row_bytes, unpacked, true, pack_type == 3 ? 2 : 1, scratch);
            if (!ok) return false;
            const uint8_t* p = row.data();
            draw_row(bounds.top + y, bounds, src, dst, [&](int32_t x) -> uint32_t {
                switch (pack_type) {
                case 1:
                    if (pixel_size == 16) {
                        const uint32_t v = uint32_t(p[x * 2]) << 8 | p[x * 2 + 1];
                        auto five = [](uint32_t c) { return (c << 3) | (c >> 2); };
                        return five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
                    }
                    return (components == 4 ? uint32_t(p[x * 4]) << 24 : 0u) | uint32_t(p[x * 4 + 1]) << 16 |
                           uint32_t(p[x * 4 + 2]) << 8 | p[x * 4 + 3];
                case 2:
                    return uint32_t(p[x * 3]) << 16 | uint32_t(p[x * 3 + 1]) << 8 | p[x * 3 + 2];
                case 3: {
                    const uint32_t v = uint32_t(p[x * 2]) << 8 | p[x * 2 + 1];
                    auto five = [](uint32_t c) { return (c << 3) | (c >> 2); };
                    return five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
                }
                default: {
                    // Planes of alpha (when four), red, green, blue.
                    const int32_t first = planes - 3;
                    const uint32_t a = planes == 4 ? p[x] : 0u;
                    return a << 24 | uint32_t(p[size_t(first) * width + x]) << 16 |
                           uint32_t(p[size_t(first + 1) * width + x]) << 8 | p[size_t(first + 2) * width + x];
                }
                }
            });
            if (ended_) return false;
        }
        return true;
    }

    const uint8_t* block_;
    int32_t block_bytes_;
    Rect dst_;
    picture_port& port_;
    Rect frame_{}, source_{}, clip_{}, dst_clip_{};
    int32_t at_ = 0;
    int version_ = 2;
    bool ended_ = false;
    std::vector<uint8_t> held_; // bytes read ahead and given back
    size_t held_at_ = 0;
};

} // namespace

void draw_picture(const uint8_t* block, int32_t block_bytes, const Rect& dst, picture_port& port) {
    if (!block || block_bytes < kPictureBlockBytes || !port.pixels) return;
    if (rect_height(port.bounds) <= 0 || rect_width(port.bounds) <= 0) return;
    if (rect_height(dst) <= 0 || rect_width(dst) <= 0) return;
    picture_player player(block, block_bytes, dst, port);
    player.play();
}
