#include "FileFormats/gif_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"

namespace {

// ---- LZW decoder ----

constexpr int kTableSize = 4096;
constexpr int32_t kLongestString = kTableSize; // no string of a 12-bit table is longer

// Each entry is its prefix code and last symbol; strings are written out back to front, so no string
// room can run out however long the strings of a stream grow.
struct lzw_decoder_state {
    uint16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint8_t first[kTableSize];
    uint16_t length[kTableSize];
    int m = 8;
    int next_free = 0;
    int width = 0;
    uint32_t accumulator = 0;
    int bits = 0;
    int previous = -1; // none: after a clear code, or at the stream's start
};

lzw_decoder_state& decoder() {
    static auto* state = new lzw_decoder_state;
    return *state;
}

void reset_table(lzw_decoder_state& d) {
    const int roots = 1 << d.m;
    for (int i = 0; i < roots; ++i) {
        d.prefix[i] = 0;
        d.suffix[i] = uint8_t(i);
        d.first[i] = uint8_t(i);
        d.length[i] = 1;
    }
    d.next_free = roots + 2;
    d.width = d.m + 1;
    d.previous = -1;
}

void add_entry(lzw_decoder_state& d, int prefix, uint8_t symbol) {
    if (d.next_free >= kTableSize) return;
    d.prefix[d.next_free] = uint16_t(prefix);
    d.suffix[d.next_free] = symbol;
    d.first[d.next_free] = d.first[prefix];
    d.length[d.next_free] = uint16_t(d.length[prefix] + 1);
    ++d.next_free;
    if (d.next_free >= (1 << d.width) && d.width < 12) ++d.width;
}

void write_string(const lzw_decoder_state& d, int code, uint8_t* out) {
    for (int i = d.length[code] - 1; i >= 0; --i) {
        out[i] = d.suffix[code];
        code = d.prefix[code];
    }
}

// ---- Reading the file ----

constexpr int32_t kMemoryReserve = 200000;
constexpr int32_t kRawBytes = 600;
constexpr int32_t kRawRefill = 300;
constexpr int32_t kEndPadding = 4; // zero bytes after the data, so that the decoder reaches the last codes
constexpr int32_t kWindowBytes = 65536;

using byte_source = std::function<bool(int64_t at, int32_t n, uint8_t* out)>;

struct gif_image_header {
    int32_t left = 0, top = 0;
    int32_t width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;
    int64_t data_at = 0; // the minimum code size byte
};

int colour_table_bytes(uint8_t flags) {
    return 3 * (2 << (flags & 7));
}

// Walks the blocks after the screen descriptor (and its colour table) to the first image: its descriptor,
// and its local table read into colours when given. 0, or the message of a damaged structure.
int16_t find_first_image(const byte_source& read, int64_t at, uint32_t* colours, gif_image_header* h) {
    for (;;) {
        uint8_t two[2];
        if (!read(at, 2, two)) return message_gif_not_gif;
        if (two[0] == 0x21) {
            uint8_t b[8];
            // The last graphic control block before the image gives its transparent colour.
            if (two[1] == 0xF9 && read(at, 8, b) && b[2] == 4) h->transparent = (b[3] & 1) ? b[6] : -1;
            at += 2;
        } else if (two[0] == 0x2C) {
            uint8_t b[10];
            if (!read(at, 10, b)) return message_gif_not_gif;
            h->left = le_get16(b + 1);
            h->top = le_get16(b + 3);
            h->width = le_get16(b + 5);
            h->height = le_get16(b + 7);
            h->interlaced = (b[9] & 0x40) != 0;
            at += 10;
            if (b[9] & 0x80) {
                const int n = colour_table_bytes(b[9]);
                uint8_t table[768];
                if (!read(at, n, table)) return message_gif_not_gif;
                if (colours)
                    for (int i = 0; i < n / 3; ++i)
                        colours[i] = 0xFF000000u | uint32_t(table[3 * i]) << 16 |
                                     uint32_t(table[3 * i + 1]) << 8 | table[3 * i + 2];
                at += n;
            }
            h->data_at = at;
            return 0;
        } else {
            return message_gif_not_gif; // the trailer before any image, or no block at all
        }
        for (;;) {
            uint8_t n = 0;
            if (!read(at, 1, &n)) return message_gif_not_gif;
            at += 1 + n;
            if (n == 0) break;
        }
    }
}

// Skips sub-blocks from at up to and past their zero length; false when the file ends before.
bool skip_sub_blocks(const byte_source& read, int64_t* at) {
    for (;;) {
        uint8_t n = 0;
        if (!read(*at, 1, &n)) return false;
        *at += 1 + n;
        if (n == 0) return true;
    }
}

// The images of the file: the first one, whose code size byte is at data_at, and every complete image
// after it up to the trailer (or up to where the file stops making sense).
int32_t count_images(const byte_source& read, int64_t data_at) {
    int32_t images = 1;
    int64_t at = data_at + 1;
    if (!skip_sub_blocks(read, &at)) return images;
    for (;;) {
        uint8_t b[10];
        if (!read(at, 2, b)) return images;
        if (b[0] == 0x21) {
            at += 2;
        } else if (b[0] == 0x2C && read(at, 10, b)) {
            at += 10 + ((b[9] & 0x80) ? colour_table_bytes(b[9]) : 0) + 1;
        } else {
            return images;
        }
        if (!skip_sub_blocks(read, &at)) return images;
        if (b[0] == 0x2C) ++images;
    }
}

// The picture a GIF opens as: its logical screen, grown to hold the whole first image should the image
// reach beyond it.
void opened_size(const uint8_t screen[13], const gif_image_header& h, int32_t* height, int32_t* width) {
    *width = std::max<int32_t>(le_get16(screen + 6), h.left + h.width);
    *height = std::max<int32_t>(le_get16(screen + 8), h.top + h.height);
}

class gif_reader {
  public:
    gif_reader(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels)
        : file_(file), spec_(spec), into_current_(into_current), layer_pixels_(layer_pixels) {
        // The length is asked once: the file does not change while it is read, and asking costs a call to
        // the system for every sub-block.
        length_ = file_->GetLength();
        read_ = [this](int64_t at, int32_t n, uint8_t* out) { return read_at(at, n, out); };
    }
    ~gif_reader() {
        // A canvas made for this read that did not get its pixels goes again.
        if (c_ && !done_ && !into_current_) dispose_layer(c_);
    }
    gif_reader(const gif_reader&) = delete;
    gif_reader& operator=(const gif_reader&) = delete;

    int16_t run() {
        if (!RIP_instance().GetTileManager().memory_prep(kMemoryReserve)) return message_out_of_memory;
        std::fill(std::begin(colours_), std::end(colours_), 0xFF000000u);
        uint8_t screen[13];
        if (!read_(0, 13, screen) || std::memcmp(screen, "GIF", 3) != 0) return message_gif_not_gif;
        if (std::memcmp(screen + 3, "87a", 3) != 0 && std::memcmp(screen + 3, "89a", 3) != 0)
            return message_gif_version;
        int64_t at = 13;
        if (screen[10] & 0x80) {
            const int n = colour_table_bytes(screen[10]);
            uint8_t table[768];
            if (!read_(at, n, table)) return message_gif_not_gif;
            for (int i = 0; i < n / 3; ++i)
                colours_[i] = 0xFF000000u | uint32_t(table[3 * i]) << 16 | uint32_t(table[3 * i + 1]) << 8 |
                              table[3 * i + 2];
            at += n;
        }
        // The screen around a smaller image shows the background entry of the global table.
        background_ = colours_[screen[11]] & 0x00FFFFFFu;
        if (int16_t m = find_first_image(read_, at, colours_, &h_)) return m;
        uint8_t m = 0;
        if (!read_(h_.data_at, 1, &m) || m == 0 || m > 8) return message_gif_not_gif;
        m_ = m;
        data_at_ = h_.data_at + 1;
        // An image without rows or columns, or one wider or taller than a canvas can be, is not read.
        if (h_.width == 0 || h_.height == 0) return message_gif_not_gif;
        opened_size(screen, h_, &height_, &width_);
        if (width_ > 32767 || height_ > 32767) return message_no_memory_for_document;
        try {
            raw_.assign(size_t(kRawBytes), 0);
            indexes_.assign(size_t(std::max(2 * h_.width + 64, 30000)), 0);
            row_.assign(size_t(width_) + 16, 0);
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        if (int16_t e = make_canvas()) return e;
        apply_transparency();
        IPictureDatabase* db = slot_database(c_->image_plane);
        if (!db) return message_no_memory_for_document;
        fill_around_image(db);
        scoped_progress progress(message_gif_reading);
        for (int32_t i = 0; i < h_.height; ++i) {
            (void)set_progress(static_cast<uint16_t>(int64_t(i) * 65535 / h_.height), false);
            if (int16_t e = decode_until(h_.width)) return e;
            for (int32_t x = 0; x < h_.width; ++x)
                row_[size_t(h_.left + x)] = colours_[indexes_[size_t(x)]];
            held_ -= h_.width;
            std::memmove(indexes_.data(), indexes_.data() + h_.width, size_t(held_));
            db->pb_put(static_cast<short>(h_.top + row_of(i)), 0, static_cast<short>(width_), row_.data());
        }
        if (h_.transparent >= 0) make_transparency_mask(db);
        c_->resolution = 72.0f;
        c_->canvas_resolution = 72.0f;
        done_ = true;
        images_ = count_images(read_, h_.data_at);
        return 0;
    }

    int32_t images() const { return images_; }

    canvas* result() const { return done_ ? c_ : nullptr; }

  private:
    // The file is read through a window of kWindowBytes: the sub-blocks of the data are 256 bytes at
    // most, and a call to the system for each would cost more than decoding them.
    bool read_at(int64_t at, int32_t n, uint8_t* out) {
        if (at < 0 || n < 0 || at + n > length_) return false;
        if (at < window_at_ || at + n > window_at_ + window_held_) {
            window_held_ = 0;
            const auto want =
                static_cast<int32_t>(std::min<int64_t>(std::max(kWindowBytes, n), length_ - at));
            try {
                if (window_.size() < size_t(want)) window_.resize(size_t(want));
            } catch (const std::bad_alloc&) {
                return false;
            }
            if (file_->SetPosition(at) != 0 || file_->Read(want, window_.data()) != 0) return false;
            window_at_ = at;
            window_held_ = want;
        }
        std::memcpy(out, window_.data() + (at - window_at_), size_t(n));
        return true;
    }

    int16_t make_canvas() {
        file_reference file{};
        file.volume = spec_.vRefNum;
        file.directory = spec_.parID;
        copy_pstring(file.name, spec_.name, sizeof file.name);
        const auto h = static_cast<int16_t>(height_), w = static_cast<int16_t>(width_);
        c_ = into_current_ ? rebuild_current_canvas(h, w, &file, true)
                           : new_canvas(h, w, &file, 0x00FFFFFFu, false);
        return c_ ? int16_t(0) : int16_t(message_no_memory_for_document);
    }

    // The transparent colour stays outside the selection (top byte 0xFF), every other colour inside it.
    // The screen around the image is transparent too when the image has a transparent colour.
    void apply_transparency() {
        if (h_.transparent >= 0) {
            for (int i = 0; i < 256; ++i)
                if (i != h_.transparent) colours_[i] &= 0x00FFFFFFu;
            c_->selection_bounds = Rect{0, 0, c_->height, c_->width};
            c_->selection_mask_present = 1;
            background_ |= 0xFF000000u;
        } else if (layer_pixels_) {
            for (uint32_t& c : colours_)
                c &= 0x00FFFFFFu;
        } else {
            background_ |= 0xFF000000u;
        }
    }

    // The rows of the screen that the image leaves, and the row's parts beside it.
    void fill_around_image(IPictureDatabase* db) {
        std::fill(row_.begin(), row_.end(), background_);
        if (h_.width == width_ && h_.height == height_) return;
        for (int32_t y = 0; y < height_; ++y)
            if (y < h_.top || y >= h_.top + h_.height)
                db->pb_put(static_cast<short>(y), 0, static_cast<short>(width_), row_.data());
    }

    // The transparency also goes into a mask channel, opaque 255 and transparent 0, which the writers
    // of formats with transparency (TIFF's extra sample, GIF's transparent entry) keep.
    void make_transparency_mask(IPictureDatabase* db) {
        mask_channel* mask = new_mask_channel(c_, c_, nullptr);
        if (!mask) return;
        mask->inverted_in_file = 0;
        if (!new_channel_entry(c_, c_, channel_canvas_mask, mask->name, mask)) return;
        IPictureDatabase* values = slot_database(mask->plane);
        if (!values) return;
        for (int32_t y = 0; y < height_; ++y) {
            db->pb_get(static_cast<short>(y), 0, static_cast<short>(width_), row_.data());
            values->pb_put_mask(static_cast<short>(y), 0, static_cast<short>(width_), row_.data(), 3, true);
        }
    }

    // The picture row of output row i: in order, or in the four passes of an interlaced image.
    int32_t row_of(int32_t i) const {
        if (!h_.interlaced) return i;
        const int32_t h = h_.height;
        const int32_t pass1 = (h + 7) / 8, pass2 = (h + 3) / 8, pass3 = (h + 1) / 4;
        if (i < pass1) return 8 * i;
        i -= pass1;
        if (i < pass2) return 4 + 8 * i;
        i -= pass2;
        if (i < pass3) return 2 + 4 * i;
        i -= pass3;
        return 1 + 2 * i;
    }

    // Reads sub-blocks while fewer than kRawRefill bytes are held; a zero length ends the data.
    bool refill() {
        while (raw_held_ < kRawRefill && !data_ended_) {
            uint8_t n = 0;
            if (!read_(data_at_, 1, &n)) return false;
            ++data_at_;
            if (n == 0) {
                data_ended_ = true;
                break;
            }
            if (!read_(data_at_, n, raw_.data() + raw_held_)) return false;
            data_at_ += n;
            raw_held_ += n;
        }
        return true;
    }

    // Decodes until at least `want` indexes are held. A stream that ends before leaves the rest of the
    // picture in colour 0.
    int16_t decode_until(int32_t want) {
        while (held_ < want) {
            if (stream_ended_) {
                std::fill(indexes_.begin() + held_, indexes_.begin() + want, uint8_t(0));
                held_ = want;
                break;
            }
            // A file that ends inside its image data cannot be decoded.
            if (!refill()) return message_gif_damaged;
            int32_t count = raw_held_;
            if (data_ended_) {
                std::fill_n(raw_.begin() + raw_held_, kEndPadding, uint8_t(0));
                count += kEndPadding;
            }
            const uint8_t* in = raw_.data();
            uint8_t* out = indexes_.data() + held_;
            int32_t space = int32_t(indexes_.size()) - held_;
            bool end = false;
            if (!lzw_decode_block(&in, &count, &out, &space, &end, m_, first_block_))
                return message_gif_damaged;
            first_block_ = false;
            held_ = int32_t(out - indexes_.data());
            const int32_t left = std::max(0, count - (data_ended_ ? kEndPadding : 0));
            std::memmove(raw_.data(), in, size_t(left));
            raw_held_ = left;
            // The decoder stops short of its last input bytes only when the data have ended (the padding
            // carries their codes) or its output room is used up.
            if (end || (data_ended_ && count <= 3)) stream_ended_ = true;
        }
        return 0;
    }

    TQXFile* file_;
    FSSpec spec_;
    bool into_current_;
    bool layer_pixels_;
    int64_t length_ = 0;
    std::vector<uint8_t> window_; // the bytes of the file from window_at_ on
    int64_t window_at_ = 0;
    int32_t window_held_ = 0;
    byte_source read_;
    gif_image_header h_{};
    int32_t width_ = 0, height_ = 0; // the canvas: the screen, or more when the image reaches beyond it
    uint32_t background_ = 0;
    int32_t images_ = 1;
    uint32_t colours_[256];
    int m_ = 8;
    int64_t data_at_ = 0;
    canvas* c_ = nullptr;
    bool done_ = false;
    std::vector<uint8_t> raw_;
    std::vector<uint8_t> indexes_;
    std::vector<uint32_t> row_;
    int32_t raw_held_ = 0;
    int32_t held_ = 0;
    bool data_ended_ = false;
    bool stream_ended_ = false;
    bool first_block_ = true;
};

} // namespace

void reset_lzw_decoder(int m) {
    lzw_decoder_state& d = decoder();
    d.m = m;
    d.accumulator = 0;
    d.bits = 0;
    reset_table(d);
}

bool lzw_decode_block(const uint8_t** input, int32_t* input_count, uint8_t** output, int32_t* output_space,
                      bool* end, int m, bool first_block) {
    lzw_decoder_state& d = decoder();
    if (m < 1 || m > 8) return false;
    if (first_block) reset_lzw_decoder(m);
    const int clear = 1 << m, end_code = clear + 1;
    const uint8_t* in = *input;
    int32_t count = *input_count;
    uint8_t* out = *output;
    int32_t space = *output_space;
    bool ok = true;
    while (count > 3 && space > kLongestString) {
        while (d.bits < d.width) {
            d.accumulator |= uint32_t(*in++) << d.bits;
            d.bits += 8;
            --count;
        }
        const int code = int(d.accumulator & ((1u << d.width) - 1));
        d.accumulator >>= d.width;
        d.bits -= d.width;
        if (code == end_code) {
            *end = true;
            break;
        }
        if (code == clear) {
            reset_table(d);
            continue;
        }
        // Without a previous string (after a clear code, or first in the stream) only a root is taken;
        // otherwise a code in the table or the one about to be made.
        if (code > d.next_free || (d.previous < 0 && code >= clear)) {
            ok = false;
            break;
        }
        if (code < d.next_free) {
            write_string(d, code, out);
            out += d.length[code];
            space -= d.length[code];
            if (d.previous >= 0) add_entry(d, d.previous, d.first[code]);
        } else {
            // The code being made: the previous string and its own first symbol.
            write_string(d, d.previous, out);
            out[d.length[d.previous]] = d.first[d.previous];
            const int n = d.length[d.previous] + 1;
            out += n;
            space -= n;
            add_entry(d, d.previous, d.first[d.previous]);
        }
        d.previous = code;
    }
    *input = in;
    *input_count = count;
    *output = out;
    *output_space = space;
    return ok;
}

canvas* read_gif(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels) {
    gif_reader reader(file, spec, into_current, layer_pixels);
    if (int16_t m = reader.run()) {
        report_error(m);
        return nullptr;
    }
    // The frames of an animation after the first are not read: the user is told.
    if (reader.images() > 1) {
        Str255 count{};
        set_pstring(count, std::to_string(reader.images()));
        set_param_texts(count, nullptr, nullptr, nullptr);
        report_error(message_gif_first_frame_only);
    }
    return reader.result();
}

void gif_image_size(file_param_block* pb, int32_t* height, int32_t* width) {
    if (get_file_length_pb(pb) != noErr) return;
    const int64_t length = pb->ioMisc;
    const byte_source read = [pb, length](int64_t at, int32_t n, uint8_t* out) {
        if (at < 0 || at + n > length) return false;
        pb->ioBuffer = out;
        pb->ioReqCount = n;
        pb->ioPosMode = fsFromStart;
        pb->ioPosOffset = static_cast<int32_t>(at);
        return read_file_pb(pb) == noErr && pb->ioActCount == n;
    };
    uint8_t screen[13];
    if (!read(0, 13, screen) || std::memcmp(screen, "GIF8", 4) != 0 ||
        (screen[4] != '7' && screen[4] != '9') || screen[5] != 'a')
        return;
    const int64_t at = 13 + ((screen[10] & 0x80) ? colour_table_bytes(screen[10]) : 0);
    gif_image_header h{};
    if (find_first_image(read, at, nullptr, &h) != 0) return;
    opened_size(screen, h, height, width);
}
