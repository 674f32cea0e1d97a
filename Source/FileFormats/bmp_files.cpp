#include "FileFormats/bmp_files.h"

#include <cmath>
#include <cstring>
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
constexpr int32_t kBitmapPaletteBytes = 1024;
constexpr int16_t kBitmapReadingTitle = 113;
constexpr int16_t kBitmapWritingTitle = 136;
constexpr int16_t kBitmapDamaged = 17;
constexpr OSType kBitmapType = four_cc("BMP ");
constexpr OSType kBitmapCreator = four_cc("RUVI");

// Stored row bytes: each row padded with zero bytes to a multiple of 4.
int32_t bitmap_row_bytes(int32_t bits, int32_t width) {
    switch (bits) {
    case 4:
        return ((width + 1) / 2 + 3) & ~3;
    case 8:
        return (width + 3) & ~3;
    default:
        return (3 * width + 3) & ~3;
    }
}

struct bitmap_headers {
    int16_t width, height;
    uint16_t planes, bits;
    uint32_t compression, header_size, data_offset;
    int32_t pixels_per_metre;
};

bitmap_headers parse_headers(const uint8_t* b) {
    bitmap_headers h{};
    h.data_offset = le_get32(b + 10);
    h.header_size = le_get32(b + 14);
    // Only the low 16 bits of the width and height count: a top-down bitmap's negative height stays
    // negative.
    h.width = static_cast<int16_t>(le_get16(b + 18));
    h.height = static_cast<int16_t>(le_get16(b + 22));
    h.planes = le_get16(b + 26);
    h.bits = le_get16(b + 28);
    h.compression = le_get32(b + 30);
    h.pixels_per_metre = static_cast<int32_t>(le_get32(b + 38));
    return h;
}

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
        uint8_t b[kBitmapHeadersBytes];
        if (file_->SetPosition(0) != 0 || file_->Read(kBitmapHeadersBytes, b) != 0) return kMessageBitmapNotReadable;
        h_ = parse_headers(b);
        if (b[0] != 'B' || b[1] != 'M' || h_.height <= 4 || h_.width <= 4) return kMessageBitmapNotReadable;
        if (h_.planes != 1 || (h_.bits != 4 && h_.bits != 8 && h_.bits != 24) || h_.compression != 0)
            return kMessageBitmapKindRefused;
        const int32_t stored = bitmap_row_bytes(h_.bits, h_.width);
        // A file too short for its rows is damaged: said before a canvas of its size is made.
        if (int64_t(h_.data_offset) + int64_t(stored) * h_.height > file_->GetLength()) return kBitmapDamaged;
        try {
            stored_row_.assign(size_t(h_.width) * 4 + 64, 0);
            pixels_.assign(size_t(h_.width) + 16, 0);
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        if (int16_t m = make_canvas()) return m;
        if (h_.bits != 24)
            if (int16_t m = read_palette()) return m;
        if (file_->SetPosition(h_.data_offset) != 0) return kBitmapDamaged;
        IPictureDatabase* db = slot_database(c_->image_plane);
        if (!db) return message_no_memory_for_document;
        scoped_progress progress(kBitmapReadingTitle);
        for (int32_t n = 0; n < h_.height; ++n) {
            (void)set_progress(static_cast<uint16_t>(int64_t(n) * 65535 / h_.height), false);
            // A file that ends before its last row is damaged: no half picture is shown.
            if (file_->Read(stored, stored_row_.data()) != 0) return kBitmapDamaged;
            convert_row();
            db->pb_put(static_cast<short>(h_.height - 1 - n), 0, h_.width, pixels_.data());
        }
        c_->resolution = static_cast<float>(h_.pixels_per_metre / 100.0 * 2.54);
        c_->canvas_resolution = c_->resolution;
        done_ = true;
        return 0;
    }

    canvas* result() const { return done_ ? c_ : nullptr; }

  private:
    int16_t make_canvas() {
        file_reference file{};
        file.volume = spec_.vRefNum;
        file.directory = spec_.parID;
        copy_pstring(file.name, spec_.name, sizeof file.name);
        c_ = into_current_ ? rebuild_current_canvas(h_.height, h_.width, &file, true)
                           : new_canvas(h_.height, h_.width, &file, 0x00FFFFFFu, false);
        return c_ ? int16_t(0) : int16_t(message_no_memory_for_document);
    }

    // 256 entries of blue, green, red, reserved after the information header; what the file does not
    // hold of them stays black.
    int16_t read_palette() {
        uint8_t bytes[kBitmapPaletteBytes] = {};
        const int64_t at = 14 + int64_t(h_.header_size);
        const int64_t length = file_->GetLength();
        if (at > length || file_->SetPosition(at) != 0) return kBitmapDamaged;
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(kBitmapPaletteBytes, length - at));
        if (n > 0 && file_->Read(n, bytes) != 0) return kBitmapDamaged;
        for (int i = 0; i < 256; ++i)
            palette_[i] = (le_get32(bytes + 4 * i) & 0x00FFFFFFu) | top_;
        return 0;
    }

    // The stored row as 32-bit pixels: through the palette, or blue, green, red.
    void convert_row() {
        const uint8_t* in = stored_row_.data();
        uint32_t* out = pixels_.data();
        const int32_t w = h_.width;
        if (h_.bits == 4) {
            // Two pixels a byte, high nibble first; an odd width converts one spare pixel not stored.
            for (int32_t i = 0; i < (w + 1) / 2; ++i) {
                out[2 * i] = palette_[in[i] >> 4];
                out[2 * i + 1] = palette_[in[i] & 0x0F];
            }
        } else if (h_.bits == 8) {
            for (int32_t i = 0; i < w; ++i)
                out[i] = palette_[in[i]];
        } else {
            for (int32_t i = 0; i < w; ++i)
                out[i] = uint32_t(in[3 * i + 2]) << 16 | uint32_t(in[3 * i + 1]) << 8 | in[3 * i] | top_;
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
    std::vector<uint32_t> pixels_; // width 32-bit pixels and room for the spare one of an odd 4-bit row
};

void fill_headers(uint8_t* b, int32_t width, int32_t height, int32_t image_size, float resolution) {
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
    const int32_t row_bytes = bitmap_row_bytes(24, width);
    const int32_t image_size = height * row_bytes;
    output_file out;
    int16_t message = out.open(c, image_size + kBitmapHeadersBytes, kBitmapType, kBitmapCreator, -(width * 4 + 512));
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
    uint8_t b[kBitmapHeadersBytes];
    block->ioBuffer = b;
    block->ioReqCount = kBitmapHeadersBytes;
    block->ioPosMode = fsFromStart;
    block->ioPosOffset = 0;
    if (read_file_pb(block) != noErr || b[0] != 'B' || b[1] != 'M') return;
    const bitmap_headers h = parse_headers(b);
    *height = h.height;
    *width = h.width;
}
