#include "FileFormats/tiff_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/mask_channel.h"

namespace {

constexpr OSType kTiffType = four_cc("TIFF");
constexpr OSType kTiffCreator = four_cc("RUVI");
constexpr int32_t kTiffStripBytes = 32000; // keeps every strip count within 16 bits
constexpr int16_t kTiffEntries = 14;       // without the mask sample; with it ExtraSamples makes 15
constexpr int32_t kTiffEntriesAt = 10;
constexpr uint16_t kExtraSampleUnassociatedAlpha = 2; // the mask sample is not multiplied into the colour

struct le_bytes {
    std::vector<uint8_t> b;
    void u16(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
};

mask_channel* first_mask(canvas* c) {
    if (c->masks.next == nullptr || c->masks.next == &c->masks) return nullptr;
    return reinterpret_cast<mask_channel*>(c->masks.next);
}

// The fourth sample of a pixel whose top byte the mask row has filled: the mask value, or its complement
// when the mask keeps its values inverted in files.
uint8_t mask_sample(uint32_t pixel) {
    return static_cast<uint8_t>(~(pixel >> 24));
}

// True when the mask would write some sample other than 0. A mask of zeros only, as the only alpha, would
// show every peer an empty picture, so such a mask is not written.
bool mask_shows_anything(canvas* c, mask_channel* m) {
    IPictureDatabase* mask = slot_database(m->plane);
    if (!mask) return false;
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        mask->pb_get_mask(y, 0, c->width, row.data(), 3, m->inverted_in_file == 0);
        for (uint32_t p : row)
            if (mask_sample(p) != 0) return true;
    }
    return false;
}

class tiff_writer {
  public:
    tiff_writer(canvas* c, bool with_mask) : c_(c) {
        mask_ = with_mask ? first_mask(c) : nullptr;
        if (mask_ && c->width > 0 && c->height > 0 && !mask_shows_anything(c, mask_)) mask_ = nullptr;
        s_ = mask_ ? 4 : 3;
    }

    // 0 written, -1 reported already, else the message to report.
    int16_t run() {
        const int32_t w = c_->width, h = c_->height;
        if (w <= 0 || h <= 0) return message_picture_empty;
        const int32_t r = w * s_;
        const int32_t rows_per_strip = std::max(1, kTiffStripBytes / r);
        const int32_t m = (h + rows_per_strip - 1) / rows_per_strip;
        // The directory, then the next-directory offset, the two resolutions and the bits of each sample.
        const int16_t entries = mask_ ? kTiffEntries + 1 : kTiffEntries;
        const int32_t resolutions_at = kTiffEntriesAt + 12 * entries + 4;
        const int32_t bits_at = resolutions_at + 16;
        const int32_t t = bits_at + 2 * s_;
        std::vector<uint32_t> offsets, counts;
        std::vector<uint32_t> row(static_cast<size_t>(w));
        std::vector<uint8_t> out(static_cast<size_t>(r));
        offsets.reserve(static_cast<size_t>(m));
        counts.reserve(static_cast<size_t>(m));

        const int64_t room = int64_t(w) * h * 306 / 100 + 512;
        if (const int16_t m = out_.open(c_, static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX)),
                                        kTiffType, kTiffCreator, -(w * 4 + 64)))
            return m;

        // Where the two lists go: inside their entries when they fit there, else after the header.
        const int32_t offsets_entry_value = kTiffEntriesAt + 6 * 12 + 8;
        const int32_t counts_entry_value = kTiffEntriesAt + 9 * 12 + 8;
        const int32_t offsets_at = m == 1 ? offsets_entry_value : t;
        const int32_t counts_at = m <= 2 ? counts_entry_value : t + 4 * m;
        const int32_t data_at = t + 6 * m;
        const uint32_t resolution = static_cast<uint32_t>(double(c_->canvas_resolution) * 10000.0 + 0.5);

        le_bytes head;
        head.b.push_back('I');
        head.b.push_back('I');
        head.u16(42);
        head.u32(8);
        head.u16(uint32_t(entries));
        head.entry(254, 4, 1, 0);
        head.entry(256, 3, 1, uint32_t(w));
        head.entry(257, 3, 1, uint32_t(h));
        head.entry(258, 3, uint32_t(s_), uint32_t(bits_at));
        head.entry(259, 3, 1, 1);
        head.entry(262, 3, 1, 2);
        head.entry(273, 4, uint32_t(m), m == 1 ? uint32_t(data_at) : uint32_t(t));
        head.entry(277, 3, 1, uint32_t(s_));
        head.entry(278, 4, 1, uint32_t(rows_per_strip));
        head.entry(279, 3, uint32_t(m), m <= 2 ? 0u : uint32_t(t + 4 * m));
        head.entry(282, 5, 1, uint32_t(resolutions_at));
        head.entry(283, 5, 1, uint32_t(resolutions_at + 8));
        head.entry(284, 3, 1, 1);
        head.entry(296, 3, 1, 2);
        if (mask_) head.entry(338, 3, 1, kExtraSampleUnassociatedAlpha);
        head.u32(0);
        for (int i = 0; i < 2; ++i) {
            head.u32(resolution);
            head.u32(10000);
        }
        for (int i = 0; i < s_; ++i)
            head.u16(8);
        for (int32_t i = 0; i < m; ++i)
            head.u32(0);
        for (int32_t i = 0; i < m; ++i)
            head.u16(0);
        stream_write(&file_stream, head.b.data(), static_cast<int32_t>(head.b.size()));

        out_.show_progress(message_tiff_writing);
        IPictureDatabase* mask = mask_ ? slot_database(mask_->plane) : nullptr;
        const int32_t strip_bytes = rows_per_strip * r;
        int32_t left = strip_bytes;
        int32_t strip_at = data_at;
        for (int32_t y = 0; y < h; ++y) {
            const auto v = static_cast<int16_t>(y);
            composite_canvas_row(c_, v, 0, static_cast<int16_t>(w), row.data(), false);
            if (mask)
                mask->pb_get_mask(v, 0, static_cast<int16_t>(w), row.data(), 3, mask_->inverted_in_file == 0);
            uint8_t* o = out.data();
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                *o++ = static_cast<uint8_t>(p >> 16);
                *o++ = static_cast<uint8_t>(p >> 8);
                *o++ = static_cast<uint8_t>(p);
                if (mask) *o++ = mask_sample(p);
            }
            stream_write(&file_stream, out.data(), r);
            left -= r;
            if (left <= 0) {
                offsets.push_back(uint32_t(strip_at));
                counts.push_back(uint32_t(strip_bytes));
                strip_at += strip_bytes;
                left = strip_bytes;
            }
            out_.row_done(y, h);
        }
        if (left < strip_bytes) {
            offsets.push_back(uint32_t(strip_at));
            counts.push_back(uint32_t(strip_bytes - left));
        }
        le_bytes offset_list, count_list;
        for (uint32_t o : offsets)
            offset_list.u32(o);
        for (uint32_t n : counts)
            count_list.u16(n);
        out_.write_at(offsets_at, offset_list.b.data(), static_cast<int32_t>(offset_list.b.size()));
        out_.write_at(counts_at, count_list.b.data(), static_cast<int32_t>(count_list.b.size()));
        return out_.finish();
    }

  private:
    output_file out_;
    canvas* c_;
    mask_channel* mask_ = nullptr;
    int32_t s_ = 3;
};

} // namespace

int16_t write_tiff_document(canvas* c, bool extra_channel_option, bool interactive) {
    if (!c) return 1;
    set_cursor_by_id(cursor_watch, false);
    int16_t message = 0;
    {
        // The colour conversions of a save see the colour plug-in when it converts for separations, and
        // the tables loaded already, else the standard set, which is let go of again when the file is done.
        prepare_separations_conversion();
        const uint8_t loaded_here =
            !separation_tables_loaded() && load_separation_tables(kStandardSeparations);
        tiff_writer writer(c, extra_channel_option);
        message = writer.run();
        release_separation_tables(loaded_here);
    }
    set_cursor_by_id(cursor_arrow, false);
    if (message > 0) report_error(message);
    if (message != 0) return 1;
    if (interactive) write_document_resources(c, nullptr);
    return 0;
}
