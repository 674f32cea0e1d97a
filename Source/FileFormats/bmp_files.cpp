#include "FileFormats/bmp_files.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int32_t kBitmapHeadersBytes = 54; // the 14-byte file header and the 40-byte information header
constexpr int32_t kBitmapHeadersProbe = 14 + 124; // room for the largest information header
constexpr int16_t kBitmapReadingTitle = 113;
constexpr int16_t kBitmapWritingTitle = 136;
constexpr int16_t kBitmapDamaged = 17;
constexpr OSType kBitmapType = four_cc("BMP ");
constexpr OSType kBitmapCreator = four_cc("RUVI");

// Stored row bytes: each row padded with zero bytes to a multiple of 4.
int64_t bitmap_row_bytes(int32_t bits, int32_t width) {
    return (int64_t(width) * bits + 31) / 32 * 4;
}

enum bitmap_compression : uint32_t {
    bi_rgb = 0,
    bi_rle8 = 1,
    bi_rle4 = 2,
    bi_bitfields = 3,
    bi_alphabitfields = 6
};

struct bitmap_headers {
    int32_t width = 0, height = 0; // height negative: rows stored from the top
    uint16_t planes = 0, bits = 0;
    uint32_t compression = 0, header_size = 0, data_offset = 0, colours_used = 0;
    int32_t pixels_per_metre = 0;
    uint32_t masks[3] = {}; // red, green, blue of 16 and 32-bit pixels
    int64_t palette_at = 0;
    int32_t entry_bytes = 4; // 3 in the old 12-byte header
};

// The two headers (at least 54 bytes, more when the file holds them); false when the information header
// is of no size a bitmap has.
bool parse_headers(const uint8_t* b, size_t n, bitmap_headers* h) {
    if (n < 18) return false;
    h->data_offset = le_get32(b + 10);
    h->header_size = le_get32(b + 14);
    if (n < 14 + std::min<size_t>(h->header_size, 40)) return false;
    if (h->header_size == 12) {
        // The old 12-byte header: 16-bit width and height, palette entries of blue, green, red.
        h->width = le_get16(b + 18);
        h->height = le_get16(b + 20);
        h->planes = le_get16(b + 22);
        h->bits = le_get16(b + 24);
        h->entry_bytes = 3;
    } else if (h->header_size >= 40 && h->header_size <= 4096) {
        h->width = static_cast<int32_t>(le_get32(b + 18));
        h->height = static_cast<int32_t>(le_get32(b + 22));
        h->planes = le_get16(b + 26);
        h->bits = le_get16(b + 28);
        h->compression = le_get32(b + 30);
        h->pixels_per_metre = static_cast<int32_t>(le_get32(b + 38));
        h->colours_used = le_get32(b + 46);
    } else {
        return false;
    }
    h->palette_at = 14 + int64_t(h->header_size);
    if (h->compression == bi_bitfields || h->compression == bi_alphabitfields) {
        // The masks: in the larger headers, else the three (or four) words after the 40-byte one.
        if (n < 66) return false;
        for (int i = 0; i < 3; ++i)
            h->masks[i] = le_get32(b + 54 + 4 * i);
        if (h->header_size == 40) h->palette_at += h->compression == bi_bitfields ? 12 : 16;
    } else if (h->bits == 16) {
        h->masks[0] = 0x7C00u, h->masks[1] = 0x03E0u, h->masks[2] = 0x001Fu;
    } else {
        h->masks[0] = 0x00FF0000u, h->masks[1] = 0x0000FF00u, h->masks[2] = 0x000000FFu;
    }
    return true;
}

// The message for a bitmap of these headers this reader does not take, or 0.
int16_t refusal_of(const bitmap_headers& h) {
    if (h.width <= 0 || h.height == 0 || h.width > 32767 || h.height > 32767 || h.height < -32767)
        return kMessageBitmapSizeRefused;
    const uint16_t b = h.bits;
    if (h.planes != 1 || (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32))
        return kMessageBitmapKindRefused;
    switch (h.compression) {
    case bi_rgb:
        return 0;
    case bi_rle8:
    case bi_rle4:
        // Run-length rows are stored from the bottom, in the depth they are for.
        if (h.height < 0 || b != (h.compression == bi_rle8 ? 8 : 4)) return kMessageBitmapKindRefused;
        return 0;
    case bi_bitfields:
    case bi_alphabitfields:
        if (b != 16 && b != 32) return kMessageBitmapKindRefused;
        for (uint32_t m : h.masks)
            if (m == 0 || (b == 16 && m > 0xFFFFu)) return kMessageBitmapKindRefused;
        return 0;
    default:
        return kMessageBitmapCompressionRefused; // JPEG or PNG inside, or a compression of no known kind
    }
}

// A channel of a 16 or 32-bit pixel by its mask, scaled to 8 bits.
struct channel_mask {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t most = 0;
    explicit channel_mask(uint32_t m) : mask(m) {
        while (m && !(m & 1))
            m >>= 1, ++shift;
        most = m;
    }
    uint32_t operator()(uint32_t v) const {
        uint32_t c = (v & mask) >> shift, m = most;
        // Wider channels keep their top 8 bits; narrower ones are scaled to the full range.
        while (m > 255)
            c >>= 1, m >>= 1;
        if (m == 0) return 0;
        return m == 255 ? c : uint32_t((uint64_t(c) * 255 + m / 2) / m);
    }
};

// The indices of run-length rows, row after row from the bottom; indices a row does not reach are 0.
class run_length_rows {
  public:
    run_length_rows(std::vector<uint8_t> data, int32_t width, bool four)
        : d_(std::move(data)), w_(width), four_(four) {}
    // False when the data ends before the row does without an end of the picture.
    bool next(uint8_t* row) {
        std::fill(row, row + w_, uint8_t(0));
        if (ended_) return true;
        if (skip_ > 0) {
            if (--skip_ > 0) return true;
        }
        int32_t x = start_x_;
        start_x_ = 0;
        auto put = [&](uint8_t v) {
            if (x >= 0 && x < w_) row[x] = v;
            ++x;
        };
        for (;;) {
            if (at_ + 2 > d_.size()) return false;
            const uint8_t n = d_[at_], v = d_[at_ + 1];
            at_ += 2;
            if (n > 0) {
                for (int i = 0; i < n; ++i)
                    put(four_ ? uint8_t(i & 1 ? v & 0x0F : v >> 4) : v);
                continue;
            }
            if (v == 0) return true; // end of the row
            if (v == 1) {
                ended_ = true;
                return true;
            }
            if (v == 2) {
                if (at_ + 2 > d_.size()) return false;
                const uint8_t dx = d_[at_], dy = d_[at_ + 1];
                at_ += 2;
                x += dx;
                if (dy > 0) {
                    skip_ = dy;
                    start_x_ = x;
                    return true;
                }
                continue;
            }
            // v pixels as they are, padded to an even number of bytes.
            const size_t bytes = four_ ? (size_t(v) + 1) / 2 : v;
            if (at_ + bytes > d_.size()) return false;
            for (int i = 0; i < v; ++i)
                put(four_ ? uint8_t(i & 1 ? d_[at_ + size_t(i / 2)] & 0x0F : d_[at_ + size_t(i / 2)] >> 4)
                          : d_[at_ + size_t(i)]);
            at_ += (bytes + 1) & ~size_t(1);
        }
    }

  private:
    std::vector<uint8_t> d_;
    size_t at_ = 0;
    int32_t w_;
    bool four_;
    bool ended_ = false;
    int32_t skip_ = 0, start_x_ = 0;
};

// Reads and checks the headers, makes the canvas and fills it; the message of a failure, or 0.
class bitmap_reader {
  public:
    bitmap_reader(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels)
        : file_(file), spec_(spec), into_current_(into_current), top_(layer_pixels ? 0u : 0xFF000000u) {}
    ~bitmap_reader() {
        // A canvas made for this read that did not get its pixels goes again.
        if (c_ && !done_ && !into_current_) dispose_layer(c_);
    }
    bitmap_reader(const bitmap_reader&) = delete;
    bitmap_reader& operator=(const bitmap_reader&) = delete;

    int16_t run() {
        uint8_t b[kBitmapHeadersProbe] = {};
        const int64_t length = file_->GetLength();
        const auto probe = static_cast<int32_t>(std::min<int64_t>(kBitmapHeadersProbe, length));
        if (probe < 26 || file_->SetPosition(0) != 0 || file_->Read(probe, b) != 0)
            return probe >= 2 && b[0] == 'B' && b[1] == 'M' ? kBitmapDamaged : kMessageBitmapNotReadable;
        if (b[0] != 'B' || b[1] != 'M') return kMessageBitmapNotReadable;
        if (!parse_headers(b, size_t(probe), &h_)) {
            // A header of a known size the file is too short for is damaged.
            const uint32_t size = le_get32(b + 14);
            return size == 12 || (size >= 40 && size <= 4096) ? kBitmapDamaged : kMessageBitmapNotReadable;
        }
        if (int16_t m = refusal_of(h_)) return m;
        const int32_t rows = h_.height < 0 ? -h_.height : h_.height;
        const bool run_length = h_.compression == bi_rle8 || h_.compression == bi_rle4;
        const int64_t stored = bitmap_row_bytes(h_.bits, h_.width);
        // A file too short for its rows is damaged: said before a canvas of its size is made.
        if (!run_length && int64_t(h_.data_offset) + stored * rows > length) return kBitmapDamaged;
        if (run_length && int64_t(h_.data_offset) >= length) return kBitmapDamaged;
        try {
            // Room for a stored row, or for a run-length row's indices, one a pixel.
            stored_row_.assign(size_t(std::max<int64_t>(stored, h_.width)) + 8, 0);
            pixels_.assign(size_t(h_.width) + 16, 0);
            if (run_length) {
                std::vector<uint8_t> data(size_t(std::min<int64_t>(length - h_.data_offset, INT32_MAX)));
                if (file_->SetPosition(h_.data_offset) != 0 ||
                    file_->Read(int32_t(data.size()), data.data()) != 0)
                    return kBitmapDamaged;
                runs_ =
                    std::make_unique<run_length_rows>(std::move(data), h_.width, h_.compression == bi_rle4);
            }
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        if (int16_t m = make_canvas(rows)) return m;
        if (h_.bits <= 8)
            if (int16_t m = read_palette()) return m;
        if (!run_length && file_->SetPosition(h_.data_offset) != 0) return kBitmapDamaged;
        IPictureDatabase* db = slot_database(c_->image_plane);
        if (!db) return message_no_memory_for_document;
        scoped_progress progress(kBitmapReadingTitle);
        for (int32_t n = 0; n < rows; ++n) {
            (void)set_progress(static_cast<uint16_t>(int64_t(n) * 65535 / rows), false);
            // A file that ends before its last row is damaged: no half picture is shown.
            if (run_length) {
                if (!runs_->next(stored_row_.data())) return kBitmapDamaged;
            } else if (file_->Read(int32_t(stored), stored_row_.data()) != 0) {
                return kBitmapDamaged;
            }
            convert_row(run_length);
            // Rows are stored from the bottom, or from the top when the height is negative.
            db->pb_put(static_cast<short>(h_.height < 0 ? n : rows - 1 - n), 0, static_cast<short>(h_.width),
                       pixels_.data());
        }
        c_->resolution = static_cast<float>(h_.pixels_per_metre / 100.0 * 2.54);
        c_->canvas_resolution = c_->resolution;
        done_ = true;
        return 0;
    }

    canvas* result() const { return done_ ? c_ : nullptr; }

  private:
    int16_t make_canvas(int32_t rows) {
        file_reference file{};
        file.volume = spec_.vRefNum;
        file.directory = spec_.parID;
        copy_pstring(file.name, spec_.name, sizeof file.name);
        const auto h = static_cast<int16_t>(rows), w = static_cast<int16_t>(h_.width);
        c_ = into_current_ ? rebuild_current_canvas(h, w, &file, true)
                           : new_canvas(h, w, &file, 0x00FFFFFFu, false);
        return c_ ? int16_t(0) : int16_t(message_no_memory_for_document);
    }

    // The palette after the information header (the colours it says it uses, else all the depth
    // takes), entries of blue, green, red and a spare byte; entries the file does not hold stay black.
    int16_t read_palette() {
        uint32_t entries = 1u << h_.bits;
        if (h_.colours_used > 0 && h_.colours_used < entries) entries = h_.colours_used;
        uint8_t bytes[256 * 4] = {};
        const int64_t at = h_.palette_at;
        const int64_t length = file_->GetLength();
        if (at > length || file_->SetPosition(at) != 0) return kBitmapDamaged;
        const auto n =
            static_cast<int32_t>(std::min<int64_t>(int64_t(entries) * h_.entry_bytes, length - at));
        if (n > 0 && file_->Read(n, bytes) != 0) return kBitmapDamaged;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = bytes + size_t(i) * size_t(h_.entry_bytes);
            palette_[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0] | top_;
        }
        for (uint32_t i = entries; i < 256; ++i)
            palette_[i] = top_;
        return 0;
    }

    // The stored row as 32-bit pixels: through the palette, by the channel masks, or blue, green, red.
    // Run-length rows come as one index a byte.
    void convert_row(bool indices) {
        const uint8_t* in = stored_row_.data();
        uint32_t* out = pixels_.data();
        const int32_t w = h_.width;
        if (indices) {
            for (int32_t i = 0; i < w; ++i)
                out[i] = palette_[in[i]];
            return;
        }
        switch (h_.bits) {
        case 1:
            for (int32_t i = 0; i < w; ++i)
                out[i] = palette_[(in[i >> 3] >> (7 - (i & 7))) & 1];
            break;
        case 4:
            for (int32_t i = 0; i < w; ++i)
                out[i] = palette_[i & 1 ? in[i >> 1] & 0x0F : in[i >> 1] >> 4];
            break;
        case 8:
            for (int32_t i = 0; i < w; ++i)
                out[i] = palette_[in[i]];
            break;
        case 24:
            for (int32_t i = 0; i < w; ++i)
                out[i] = uint32_t(in[3 * i + 2]) << 16 | uint32_t(in[3 * i + 1]) << 8 | in[3 * i] | top_;
            break;
        default: {
            // 16 and 32 bits by their masks; a fourth byte of alpha is not kept, as the canvas has none.
            const channel_mask r(h_.masks[0]), g(h_.masks[1]), b(h_.masks[2]);
            for (int32_t i = 0; i < w; ++i) {
                const uint32_t v = h_.bits == 16 ? le_get16(in + 2 * i) : le_get32(in + 4 * i);
                out[i] = r(v) << 16 | g(v) << 8 | b(v) | top_;
            }
        }
        }
    }

    TQXFile* file_;
    FSSpec spec_;
    bool into_current_;
    uint32_t top_;
    bitmap_headers h_{};
    canvas* c_ = nullptr;
    bool done_ = false;
    uint32_t palette_[256] = {};
    std::vector<uint8_t> stored_row_;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<run_length_rows> runs_;
};

void fill_headers(uint8_t* b, int32_t width, int32_t height, uint32_t image_size, float resolution) {
    std::memset(b, 0, kBitmapHeadersBytes);
    b[0] = 'B';
    b[1] = 'M';
    le_put32(b + 2, uint32_t(kBitmapHeadersBytes + image_size));
    le_put32(b + 10, kBitmapHeadersBytes);
    le_put32(b + 14, 40);
    le_put32(b + 18, uint32_t(width));
    le_put32(b + 22, uint32_t(height));
    le_put16(b + 26, 1);
    le_put16(b + 28, 24);
    le_put32(b + 34, uint32_t(image_size));
    const auto per_metre = static_cast<uint32_t>(double(resolution) / 2.54 * 100.0 + 0.5);
    le_put32(b + 38, per_metre);
    le_put32(b + 42, per_metre);
}

} // namespace

canvas* read_bmp_document(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels) {
    bitmap_reader reader(file, spec, into_current, layer_pixels);
    if (int16_t m = reader.run()) {
        report_error(m);
        return nullptr;
    }
    return reader.result();
}

int16_t write_bmp_document(canvas* c, bool interactive) {
    set_cursor_by_id(cursor_watch, false);
    if (!c || c->width <= 0 || c->height <= 0) {
        report_error(kMessageNothingToWrite);
        return 1;
    }
    const int32_t width = c->width, height = c->height;
    const auto row_bytes = static_cast<int32_t>(bitmap_row_bytes(24, width));
    // The sizes of the largest canvases pass 2 GB: the headers hold them unsigned, the room asked for
    // the file stops there.
    const auto image_size = static_cast<uint32_t>(int64_t(height) * row_bytes);
    output_file out;
    int16_t message = out.open(
        c, static_cast<int32_t>(std::min<int64_t>(int64_t(image_size) + kBitmapHeadersBytes, INT32_MAX)),
        kBitmapType, kBitmapCreator, -(width * 4 + 512));
    if (message == -1) return 1; // reported already
    std::vector<uint32_t> row;
    std::vector<uint8_t> stored;
    if (message == 0) {
        try {
            row.assign(size_t(width), 0);
            stored.assign(size_t(row_bytes), 0);
        } catch (const std::bad_alloc&) {
            message = message_out_of_memory;
        }
    }
    if (message == 0) {
        uint8_t headers[kBitmapHeadersBytes];
        fill_headers(headers, width, height, image_size, c->resolution);
        stream_write(&file_stream, headers, kBitmapHeadersBytes);
        out.show_progress(kBitmapWritingTitle);
        for (int32_t i = 0; i < height && file_stream.error == 0; ++i) {
            out.row_done(i, height);
            composite_canvas_row(c, int16_t(height - 1 - i), 0, int16_t(width), row.data(), false);
            for (int32_t x = 0; x < width; ++x) {
                stored[size_t(3 * x)] = uint8_t(row[size_t(x)]);
                stored[size_t(3 * x + 1)] = uint8_t(row[size_t(x)] >> 8);
                stored[size_t(3 * x + 2)] = uint8_t(row[size_t(x)] >> 16);
            }
            stream_write(&file_stream, stored.data(), row_bytes);
        }
        // The temporary file replaces the old one only when every byte reached it.
        message = out.finish();
    }
    set_cursor_by_id(cursor_arrow, false);
    if (message != 0) {
        report_error(message);
        return 1;
    }
    if (interactive) write_document_resources(c, nullptr);
    return 0;
}

void get_bmp_size(file_param_block* block, int32_t* height, int32_t* width) {
    *height = 0;
    *width = 0;
    uint8_t b[kBitmapHeadersProbe] = {};
    block->ioBuffer = b;
    block->ioReqCount = kBitmapHeadersProbe;
    block->ioPosMode = fsFromStart;
    block->ioPosOffset = 0;
    // A file shorter than the probe answers what it holds.
    (void)read_file_pb(block);
    bitmap_headers h;
    if (block->ioActCount < 26 || b[0] != 'B' || b[1] != 'M' ||
        !parse_headers(b, size_t(block->ioActCount), &h))
        return;
    *height = h.height < 0 ? (h.height == INT32_MIN ? 0 : -h.height) : h.height;
    *width = h.width;
}
