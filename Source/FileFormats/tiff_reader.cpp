#include "FileFormats/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/file_orientation.h"
#include "FileFormats/separation_table_use.h"
#include "FileFormats/tiff_codecs.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_packbits.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"

namespace {

enum tiff_tag : uint16_t {
    tag_new_subfile_type = 254,
    tag_subfile_type = 255,
    tag_image_width = 256,
    tag_image_length = 257,
    tag_bits_per_sample = 258,
    tag_compression = 259,
    tag_photometric = 262,
    tag_strip_offsets = 273,
    tag_orientation = 274,
    tag_samples_per_pixel = 277,
    tag_rows_per_strip = 278,
    tag_strip_byte_counts = 279,
    tag_x_resolution = 282,
    tag_planar_configuration = 284,
    tag_resolution_unit = 296,
    tag_predictor = 317,
    tag_color_map = 320,
    tag_extra_samples = 338,
};

// What the first extra sample means (ExtraSamples): colour stored already multiplied by it, or not.
enum tiff_extra_sample : uint32_t {
    extra_unspecified = 0,
    extra_associated_alpha = 1,
    extra_unassociated_alpha = 2,
};

enum tiff_compression : uint32_t {
    compression_none = 1,
    compression_fax = 2,
    compression_lzw = 5,
    compression_packbits = 32773,
    compression_thunderscan = 32809,
    compression_next = 32865,
};

enum tiff_photometric : uint32_t {
    photometric_white_is_zero = 0,
    photometric_black_is_zero = 1,
    photometric_rgb = 2,
    photometric_palette = 3,
    photometric_cmyk = 5,
};

// The most one LZW code can stand for: a string as long as the table has entries.
constexpr int64_t kLzwLongestString = 4096;
constexpr uint32_t kTiffWhiteRow = 0x00FFFFFFu;
// Rows larger than this (a huge sample count) are refused as short memory rather than attempted.
constexpr int64_t kTiffLargestRowBytes = int64_t(64) << 20;

// The file's bytes: a TQXFile while reading, a parameter block for the size probe.
struct tiff_source {
    std::function<bool(int64_t at, int32_t n, uint8_t* out)> read;
    int64_t length = 0;
};

struct tiff_order {
    bool big = false;
    uint16_t u16(const uint8_t* p) const {
        return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t u32(const uint8_t* p) const {
        return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

struct tiff_entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t value[4] = {};
};

int32_t tiff_type_size(uint16_t type) {
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
        return 1;
    case 3: // SHORT
        return 2;
    case 4: // LONG
        return 4;
    case 5: // RATIONAL: two LONGs
        return 8;
    default:
        return 0;
    }
}

// Up to max_count values of the entry (a RATIONAL gives its numerator and denominator as two values);
// false when the values lie outside the file.
bool tiff_entry_values(const tiff_source& src, const tiff_order& order, const tiff_entry& e,
                       uint32_t max_count, std::vector<uint32_t>& out) {
    out.clear();
    const int32_t size = tiff_type_size(e.type);
    if (size == 0) return true;
    const uint32_t count = std::min(e.count, max_count);
    const int64_t bytes = int64_t(e.count) * size;
    std::vector<uint8_t> raw;
    const uint8_t* p = e.value;
    if (bytes > 4) {
        const int64_t at = order.u32(e.value);
        const int64_t want = int64_t(count) * size;
        if (at + want > src.length) return false;
        raw.resize(static_cast<size_t>(want));
        if (want > 0 && !src.read(at, static_cast<int32_t>(want), raw.data())) return false;
        p = raw.data();
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* v = p + size_t(i) * size;
        if (size == 1)
            out.push_back(v[0]);
        else if (size == 2)
            out.push_back(order.u16(v));
        else if (size == 4)
            out.push_back(order.u32(v));
        else {
            out.push_back(order.u32(v));
            out.push_back(order.u32(v + 4));
        }
    }
    return true;
}

uint32_t tiff_first_value(const tiff_source& src, const tiff_order& order, const tiff_entry& e,
                          uint32_t fallback) {
    std::vector<uint32_t> v;
    return tiff_entry_values(src, order, e, 1, v) && !v.empty() ? v[0] : fallback;
}

// Reads the header and walks the directories to the first that holds the full-resolution image: 0 with
// its entries, or the message of the failure. A chain that comes back to a directory already seen ends.
int16_t find_tiff_directory(const tiff_source& src, tiff_order* order, std::vector<tiff_entry>* entries) {
    uint8_t header[8];
    if (src.length < 8 || !src.read(0, 8, header)) return message_tiff_not_tiff;
    if (header[0] == 'I' && header[1] == 'I')
        order->big = false;
    else if (header[0] == 'M' && header[1] == 'M')
        order->big = true;
    else
        return message_tiff_not_tiff;
    if (order->u16(header + 2) != 42) return message_tiff_not_tiff;
    uint32_t offset = order->u32(header + 4);
    std::set<uint32_t> seen;
    while (offset != 0 && seen.insert(offset).second) {
        uint8_t count_bytes[2];
        if (offset + int64_t(2) > src.length || !src.read(offset, 2, count_bytes))
            return message_tiff_no_image;
        const uint16_t n = order->u16(count_bytes);
        const int64_t table = int64_t(n) * 12;
        std::vector<uint8_t> raw(static_cast<size_t>(table) + 4);
        if (offset + 2 + table + 4 > src.length ||
            !src.read(offset + 2, static_cast<int32_t>(table + 4), raw.data()))
            return message_tiff_no_image;
        entries->assign(n, tiff_entry{});
        uint32_t new_subfile = 0, subfile = 1;
        for (uint16_t i = 0; i < n; ++i) {
            tiff_entry& e = (*entries)[i];
            const uint8_t* p = raw.data() + size_t(i) * 12;
            e.tag = order->u16(p);
            e.type = order->u16(p + 2);
            e.count = order->u32(p + 4);
            std::memcpy(e.value, p + 8, 4);
            if (e.tag == tag_new_subfile_type) new_subfile = tiff_first_value(src, *order, e, 0);
            if (e.tag == tag_subfile_type) subfile = tiff_first_value(src, *order, e, 1);
        }
        // Bit 0 marks a reduced image, bit 2 a transparency mask.
        if (subfile == 1 && (new_subfile & 5) == 0) return 0;
        offset = order->u32(raw.data() + table);
    }
    return message_tiff_no_image;
}

struct plane_state {
    std::vector<uint8_t> row;        // the channel row being converted
    std::vector<uint32_t> offsets;   // this plane's strips
    std::vector<uint8_t> compressed; // the current strip's bytes
    std::vector<uint8_t> decoded;    // LZW: the whole decoded strip
    int32_t decoded_at = 0;
    int32_t decoded_size = 0;
    int64_t file_at = 0; // uncompressed: where the next row lies
    strip_cursor cursor;
};

// The colour model of the photometric interpretation and the samples it takes before any extra one.
enum class tiff_model { grey, palette, rgb, cmyk, unknown };

class tiff_reader {
  public:
    tiff_reader(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels)
        : file_(file), spec_(spec), into_current_(into_current), top_(layer_pixels ? 0u : 0xFFu) {
        src_.length = file->GetLength();
        src_.read = [file](int64_t at, int32_t n, uint8_t* out) {
            return file->SetPosition(at) == 0 && file->Read(n, out) == 0;
        };
    }
    ~tiff_reader() {
        if (progress_) close_progress();
        if (c_ && !into_current_) dispose_picture(c_);
    }
    tiff_reader(const tiff_reader&) = delete;
    tiff_reader& operator=(const tiff_reader&) = delete;

    canvas* run() {
        // Whoever made the canvas turns it upright by what is noted here; a failed read notes nothing.
        note_file_orientation(1);
        int16_t message = 0;
        {
            const separations_for_reading separations;
            message = read();
        }
        if (message > 0) report_error(message);
        if (message != 0) return nullptr;
        note_file_orientation(static_cast<int>(orientation_));
        canvas* done = c_;
        c_ = nullptr;
        return done;
    }

  private:
    static constexpr int16_t kQuiet = -1;

    int16_t read() {
        std::vector<tiff_entry> entries;
        if (int16_t m = find_tiff_directory(src_, &order_, &entries)) return m;
        if (int16_t m = take_values(entries)) return m;
        if (int16_t m = check()) return m;
        if (int16_t m = lay_out_strips()) return m;
        if (int16_t m = make_canvas()) return m;
        return read_rows();
    }

    int16_t take_values(const std::vector<tiff_entry>& entries) {
        const tiff_entry* color_map = nullptr;
        for (const tiff_entry& e : entries) {
            switch (e.tag) {
            case tag_image_width:
                width_ = tiff_first_value(src_, order_, e, 0);
                break;
            case tag_image_length:
                height_ = tiff_first_value(src_, order_, e, 0);
                break;
            case tag_bits_per_sample:
                bits_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_compression:
                compression_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_photometric:
                photometric_ = tiff_first_value(src_, order_, e, 0);
                break;
            case tag_strip_offsets:
                offsets_entry_ = e;
                has_offsets_ = true;
                break;
            case tag_orientation:
                orientation_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_samples_per_pixel:
                samples_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_rows_per_strip:
                rows_per_strip_ = tiff_first_value(src_, order_, e, 0);
                break;
            case tag_strip_byte_counts:
                counts_entry_ = e;
                has_counts_ = true;
                break;
            case tag_x_resolution: {
                // Kept with its fraction: 145/2 is 72.5 dots per inch.
                std::vector<uint32_t> v;
                if (tiff_entry_values(src_, order_, e, 1, v) && v.size() == 2 && v[1] != 0)
                    resolution_ = double(v[0]) / double(v[1]);
                break;
            }
            case tag_planar_configuration:
                planar_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_resolution_unit:
                centimetres_ = tiff_first_value(src_, order_, e, 2) == 3;
                break;
            case tag_predictor:
                predictor_ = tiff_first_value(src_, order_, e, 1);
                break;
            case tag_color_map:
                color_map = &e;
                break;
            case tag_extra_samples:
                extra_kind_ = tiff_first_value(src_, order_, e, extra_unspecified);
                break;
            default:
                break;
            }
        }
        // The image is 16 bits each way; an empty or larger one holds nothing this reader can show.
        if (width_ == 0 || height_ == 0 || width_ > 32767 || height_ > 32767 || !has_offsets_)
            return message_tiff_no_image;
        if (samples_ == 0) samples_ = 1;
        switch (photometric_) {
        case photometric_white_is_zero:
        case photometric_black_is_zero:
            model_ = tiff_model::grey, colour_samples_ = 1;
            break;
        case photometric_palette:
            model_ = tiff_model::palette, colour_samples_ = 1;
            break;
        case photometric_rgb:
            model_ = tiff_model::rgb, colour_samples_ = 3;
            break;
        case photometric_cmyk:
            model_ = tiff_model::cmyk, colour_samples_ = 4;
            break;
        default:
            model_ = tiff_model::unknown, colour_samples_ = 1;
            break;
        }
        // The first sample after the colour is the mask; a palette image has one only when the file gives it.
        extra_ = model_ != tiff_model::unknown && samples_ > colour_samples_;
        associated_ = extra_ && extra_kind_ == extra_associated_alpha;
        palette_.assign(256, top_ << 24);
        // The map is read only for a bit depth it can index, and never beyond its own count.
        if (color_map && bits_ >= 1 && bits_ <= 8) {
            const uint32_t n = 1u << bits_;
            std::vector<uint32_t> v;
            if (tiff_entry_values(src_, order_, *color_map, 3 * n, v)) {
                v.resize(3 * n, 0);
                for (uint32_t i = 0; i < n; ++i)
                    palette_[i] = top_ << 24 | (v[i] >> 8) << 16 | (v[n + i] & 0xFF00) | (v[2 * n + i] >> 8);
            }
        }
        return 0;
    }

    int16_t check() {
        const uint32_t c = compression_;
        const bool lzw_ok = c == compression_lzw && (predictor_ == 1 || predictor_ == 2);
        if (c == compression_next) return message_tiff_next_compression;
        if (c != compression_none && c != compression_fax && c != compression_packbits &&
            c != compression_thunderscan && !lzw_ok)
            return message_tiff_compression;
        if (extra_ && samples_ > colour_samples_ + 1) report_error(message_tiff_extra_channels);
        if (model_ == tiff_model::unknown) return message_tiff_photometric;
        // Grey alone also comes in 1 and 6 bits; every other layout in 4 or 8 bits a sample. RGB and CMYK
        // need all their samples.
        const bool plain_grey = model_ == tiff_model::grey && !extra_;
        if (samples_ < colour_samples_ ||
            (plain_grey ? !(bits_ == 1 || bits_ == 4 || bits_ == 6 || bits_ == 8)
                        : !(bits_ == 4 || bits_ == 8)))
            return message_tiff_bits_per_sample;
        if (!(planar_ == 1 || (planar_ == 2 && !plain_grey))) return message_tiff_planar;
        // Planes one after the other: the colour samples, then the mask; further extra planes are not read.
        planes_ = planar_ == 2 ? static_cast<int>(colour_samples_ + (extra_ ? 1 : 0)) : 1;
        plane_.resize(static_cast<size_t>(planes_));
        return 0;
    }

    int16_t lay_out_strips() {
        // A planar row holds one sample a pixel; a chunky row every sample of each pixel, packed.
        const int64_t per_pixel = planes_ > 1 ? 1 : samples_;
        row_bytes_ = (int64_t(bits_) * per_pixel * width_ + 7) / 8;
        if (row_bytes_ > kTiffLargestRowBytes) return message_out_of_memory;
        std::vector<uint32_t> offsets;
        if (!tiff_entry_values(src_, order_, offsets_entry_, uint32_t(src_.length / 2 + 1), offsets) ||
            offsets.empty())
            return message_tiff_damaged;
        int64_t largest = 0;
        if (offsets.size() == 1) {
            rows_per_strip_ = height_;
            largest = src_.length - offsets[0];
            plane_[0].offsets = offsets;
        } else {
            // Planar strips are listed plane after plane, SamplesPerPixel planes in all.
            const size_t per_plane = planes_ > 1 ? offsets.size() / samples_ : offsets.size();
            if (rows_per_strip_ == 0 || rows_per_strip_ >= height_) rows_per_strip_ = height_;
            for (size_t k = 0; k < plane_.size(); ++k)
                plane_[k].offsets.assign(offsets.begin() + long(k * per_plane),
                                         offsets.begin() + long((k + 1) * per_plane));
            std::vector<uint32_t> counts;
            if (has_counts_ &&
                tiff_entry_values(src_, order_, counts_entry_, uint32_t(src_.length / 2 + 1), counts))
                for (uint32_t n : counts)
                    largest = std::max<int64_t>(largest, n);
            else
                largest = src_.length;
        }
        // A strip is never larger than the file that holds it.
        largest_strip_ = static_cast<int32_t>(std::clamp<int64_t>(largest, 0, src_.length));
        strips_ = static_cast<int32_t>((height_ + rows_per_strip_ - 1) / rows_per_strip_);
        // Room for the fax and ThunderScan decoders, which write a row of width pixels at 1 or 4 bits
        // whatever the samples, and for the 6-bit grey reader, which looks one byte ahead.
        const int64_t row_room = std::max<int64_t>(row_bytes_, width_) + 512;
        try {
            for (plane_state& p : plane_) {
                p.row.assign(static_cast<size_t>(row_room), 0);
                if (compression_ != compression_none)
                    p.compressed.assign(static_cast<size_t>(largest_strip_), 0);
            }
            if (compression_ == compression_lzw) {
                // A strip decodes to its rows: RowsPerStrip (at most the height) rows of this width and
                // these samples. Its compressed bytes bound it too, since one code stands for at most
                // the longest string, so a small file cannot claim a large buffer.
                const int64_t strip = int64_t(rows_per_strip_) * row_bytes_;
                const int64_t codes = int64_t(largest_strip_) * 8 / 9 + 1;
                const int64_t room = std::min(strip, codes * kLzwLongestString);
                if (room > INT32_MAX) return message_out_of_memory;
                for (plane_state& p : plane_)
                    p.decoded.resize(static_cast<size_t>(room));
            }
            pixels_.assign(width_, 0);
            differenced_rgb_ = compression_ == compression_lzw && predictor_ == 2 && planes_ == 1 &&
                               bits_ == 8 && model_ == tiff_model::rgb && !associated_ &&
                               samples_ == (extra_ ? 4u : 3u) && photometric_ != photometric_white_is_zero;
        } catch (const std::bad_alloc&) {
            return message_out_of_memory;
        }
        // n-bit values spread over 0 to 255, the largest value white: v x 255 / (2^n - 1), rounded.
        const int32_t largest_value = (1 << std::min<uint32_t>(bits_, 8)) - 1;
        for (int32_t v = 0; v < 256; ++v)
            ramp_[v] = static_cast<uint8_t>(std::min(255, (v * 255 + largest_value / 2) / largest_value));
        return 0;
    }

    int16_t make_canvas() {
        file_reference file{};
        file.volume = spec_.vRefNum;
        file.directory = spec_.parID;
        const size_t n = std::min<size_t>(spec_.name[0], sizeof file.name - 1);
        file.name[0] = static_cast<unsigned char>(n);
        std::memcpy(file.name + 1, spec_.name + 1, n);
        const auto h = static_cast<int16_t>(height_), w = static_cast<int16_t>(width_);
        if (into_current_) {
            c_ = rebuild_current_canvas(h, w, &file, true);
            if (!c_) return current_canvas ? kQuiet : int16_t(message_no_memory_for_document);
        } else {
            c_ = new_canvas(h, w, &file, kTiffWhiteRow, false);
            if (!c_) return message_no_memory_for_document;
        }
        if (extra_) {
            mask_ = new_mask_channel(c_, c_, nullptr);
            if (!mask_) return kQuiet;
            // The mask keeps the extra sample as it is, so that the TIFF writer gives the same sample back.
            mask_->inverted_in_file = 0;
            if (!new_channel_entry(c_, c_, channel_canvas_mask, mask_->name, mask_)) return kQuiet;
        }
        return 0;
    }

    int16_t read_rows() {
        Str255 title{};
        get_indexed_pstring(title, kMessageList, message_tiff_reading);
        start_progress(title);
        progress_ = true;
        IPictureDatabase* image = slot_database(c_->image_plane);
        IPictureDatabase* mask = mask_ ? slot_database(mask_->plane) : nullptr;
        if (!image || (mask_ && !mask)) return message_out_of_memory;
        const auto w = static_cast<int16_t>(width_);
        for (uint32_t y = 0; y < height_; ++y) {
            read_tiff_row();
            const auto v = static_cast<int16_t>(y);
            if (mask) {
                // The top bytes hold 255 minus the extra sample; the mask keeps the sample itself.
                mask->pb_put_mask(v, 0, w, pixels_.data(), 3, true);
                for (uint32_t& px : pixels_)
                    px &= 0x00FFFFFFu;
            }
            image->pb_put(v, 0, w, pixels_.data());
            const int64_t value = std::min<int64_t>(int64_t(y) * 65536 / height_, 65535);
            if (set_progress(static_cast<uint16_t>(value), true)) return kQuiet;
        }
        close_progress();
        progress_ = false;
        const double dpi = resolution_ > 0 ? (centimetres_ ? resolution_ * 2.54 : resolution_) : 72.0;
        c_->resolution = static_cast<float>(dpi);
        c_->canvas_resolution = static_cast<float>(dpi);
        c_->canvas_resolution_unit = centimetres_ ? 2 : 1;
        if (decode_error_) return message_tiff_damaged;
        if (extra_) {
            c_->selection_mask_present = 0;
            c_->selection_bounds = Rect{0, 0, c_->height, c_->width};
        }
        return 0;
    }

    // ---- One row ----

    bool start_strip() {
        if (strip_ >= strips_) return false;
        const int32_t last_rows = static_cast<int32_t>((height_ - 1) % rows_per_strip_ + 1);
        rows_left_ = strip_ == strips_ - 1 ? last_rows : static_cast<int32_t>(rows_per_strip_);
        bool any = false;
        for (plane_state& p : plane_) {
            if (size_t(strip_) >= p.offsets.size()) continue;
            any = true;
            const int64_t at = p.offsets[strip_];
            p.file_at = at;
            if (compression_ == compression_none) continue;
            const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(src_.length - at, 0, largest_strip_));
            if (n > 0 && !src_.read(at, n, p.compressed.data())) decode_error_ = true;
            p.cursor = strip_cursor{p.compressed.data(), n, 0, 0};
            if (compression_ == compression_lzw) {
                const int32_t size = decode_tiff_lzw(p.compressed.data(), n, p.decoded.data(),
                                                     static_cast<int32_t>(p.decoded.size()));
                // A strip that stops short of its rows is as damaged as one with a bad code.
                if (size < rows_left_ * row_bytes_) decode_error_ = true;
                p.decoded_at = 0;
                p.decoded_size = std::max(size, 0);
            }
        }
        ++strip_;
        return any;
    }

    void read_tiff_row() {
        if (decode_error_) {
            std::fill(pixels_.begin(), pixels_.end(), kTiffWhiteRow);
            return;
        }
        if (rows_left_ == 0 && !start_strip()) {
            // Every strip has been used: the rows left are converted from bytes of 0xff.
            for (plane_state& p : plane_)
                std::fill(p.row.begin(), p.row.end(), 0xFF);
            convert_row();
            return;
        }
        if (differenced_rgb_ && size_t(strip_ - 1) < plane_[0].offsets.size()) {
            plane_state& p = plane_[0];
            if (p.decoded_at + row_bytes_ > p.decoded_size) {
                decode_error_ = true;
                std::fill(pixels_.begin(), pixels_.end(), kTiffWhiteRow);
                return;
            }
            differenced_rgb_to_pixels(p.decoded.data() + p.decoded_at);
            p.decoded_at += static_cast<int32_t>(row_bytes_);
            --rows_left_;
            return;
        }
        if (decode_error_ || !decode_row()) {
            decode_error_ = true;
            std::fill(pixels_.begin(), pixels_.end(), kTiffWhiteRow);
            return;
        }
        --rows_left_;
        if (compression_ == compression_lzw && predictor_ == 2) undo_differencing();
        // With a mask sample beside it, the grey value alone is complemented, as the pixel is made.
        if (photometric_ == photometric_white_is_zero && !extra_)
            for (int64_t i = 0; i < row_bytes_; ++i)
                plane_[0].row[i] = static_cast<uint8_t>(~plane_[0].row[i]);
        convert_row();
    }

    bool decode_row() {
        const auto n = static_cast<int32_t>(row_bytes_);
        for (size_t k = 0; k < plane_.size(); ++k) {
            plane_state& p = plane_[k];
            uint8_t* row = p.row.data();
            if (size_t(strip_ - 1) >= p.offsets.size()) {
                std::fill(p.row.begin(), p.row.end(), 0xFF);
                continue;
            }
            switch (compression_) {
            case compression_none:
                if (p.file_at + n > src_.length || !src_.read(p.file_at, n, row)) return false;
                p.file_at += n;
                break;
            case compression_fax:
                if (k == 0 && !decode_fax_row(p.cursor, row, static_cast<int32_t>(width_))) return false;
                break;
            case compression_packbits: {
                const int32_t used =
                    decode_packbits(p.cursor.data + p.cursor.byte, p.cursor.size - p.cursor.byte, row, n);
                if (used < 0) return false;
                p.cursor.byte += used;
                break;
            }
            case compression_thunderscan:
                if (k == 0 && !decode_thunderscan_row(p.cursor, row, static_cast<int32_t>(width_)))
                    return false;
                break;
            case compression_lzw:
                if (p.decoded_at + n > p.decoded_size) return false;
                std::memcpy(row, p.decoded.data() + p.decoded_at, static_cast<size_t>(n));
                p.decoded_at += n;
                break;
            default:
                return false;
            }
        }
        return true;
    }

    void undo_differencing() {
        // Each byte adds the same sample of the pixel to its left: a whole pixel back when chunky.
        const int64_t step = planes_ > 1 ? 1 : samples_;
        for (plane_state& p : plane_) {
            uint8_t* row = p.row.data();
            for (int64_t i = step; i < row_bytes_; ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - step]);
        }
    }

    // The common LZW file, 8-bit chunky RGB (with or without an unassociated alpha) with horizontal
    // differencing: the running sums kept in registers and the pixels made straight from the decoded
    // strip, as the row copy, undo_differencing and convert_row would make them one pass after another.
    void differenced_rgb_to_pixels(const uint8_t* in) {
        uint32_t* out = pixels_.data();
        const int64_t w = width_;
        uint8_t r = 0, g = 0, b = 0, a = 0;
        if (!extra_) {
            const uint32_t top = top_ << 24;
            for (int64_t x = 0; x < w; ++x, in += 3) {
                r = static_cast<uint8_t>(r + in[0]);
                g = static_cast<uint8_t>(g + in[1]);
                b = static_cast<uint8_t>(b + in[2]);
                out[x] = top | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            }
            return;
        }
        for (int64_t x = 0; x < w; ++x, in += 4) {
            r = static_cast<uint8_t>(r + in[0]);
            g = static_cast<uint8_t>(g + in[1]);
            b = static_cast<uint8_t>(b + in[2]);
            a = static_cast<uint8_t>(a + in[3]);
            out[x] = uint32_t(255 - a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        }
    }

    // Sample i of a row of 4- or 8-bit samples, as stored.
    uint32_t raw_sample(const uint8_t* row, int64_t i) const {
        if (bits_ == 8) return row[i];
        const uint8_t b = row[i >> 1];
        return i & 1 ? b & 0x0F : b >> 4;
    }

    static uint32_t cmyk(uint32_t c, uint32_t m, uint32_t y, uint32_t k) {
        const uint32_t value = c << 24 | m << 16 | y << 8 | k;
        uint32_t rgb = 0;
        cmyk_file_pixels_to_rgb(&value, &rgb, 1);
        return rgb;
    }

    // A sample stored multiplied by its alpha a, divided back out, rounded; 0 where a is 0.
    static uint32_t unpremultiplied(uint32_t v, uint32_t a) {
        return a == 0 ? 0u : std::min<uint32_t>(255, (v * 255 + a / 2) / a);
    }

    // 32-bit pixels, top byte first, then red, green, blue; with a mask sample the top byte is 255
    // minus it.
    void convert_row() {
        const uint8_t* row = plane_[0].row.data();
        const uint32_t top = top_ << 24;
        const int64_t w = width_;
        uint32_t* out = pixels_.data();
        if (planes_ == 1 && bits_ == 8 && model_ == tiff_model::rgb && !associated_) {
            // The common case, 8-bit chunky RGB with or without alpha, without the per-sample tests.
            const int64_t s = samples_;
            for (int64_t x = 0; x < w; ++x) {
                const uint8_t* p = row + x * s;
                const uint32_t t = extra_ ? uint32_t(255 - p[3]) << 24 : top;
                out[x] = t | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        } else if (model_ == tiff_model::grey && !extra_) {
            for (int64_t x = 0; x < w; ++x) {
                uint32_t v = 0;
                switch (bits_) {
                case 8:
                    v = row[x];
                    break;
                case 4:
                    v = ramp_[x & 1 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
                    break;
                case 1:
                    v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
                    break;
                default: { // 6 bits: four values in three bytes, most significant first
                    const int64_t bit = x * 6;
                    const uint32_t pair = uint32_t(row[bit >> 3]) << 8 | row[(bit >> 3) + 1];
                    v = ramp_[(pair >> (10 - (bit & 7))) & 0x3F];
                    break;
                }
                }
                out[x] = top | v << 16 | v << 8 | v;
            }
        } else {
            const uint32_t n = colour_samples_ + (extra_ ? 1 : 0);
            const bool palette = model_ == tiff_model::palette;
            uint32_t v[5] = {};
            for (int64_t x = 0; x < w; ++x) {
                for (uint32_t k = 0; k < n; ++k) {
                    const uint32_t raw =
                        planes_ > 1 ? raw_sample(plane_[k].row.data(), x) : raw_sample(row, x * samples_ + k);
                    v[k] = palette && k == 0 ? raw : ramp_[raw];
                }
                if (extra_ && photometric_ == photometric_white_is_zero) v[0] = 255 - v[0];
                const uint32_t a = extra_ ? v[colour_samples_] : 255;
                if (associated_ && !palette)
                    for (uint32_t k = 0; k < colour_samples_; ++k)
                        v[k] = unpremultiplied(v[k], a);
                uint32_t colour = 0;
                switch (model_) {
                case tiff_model::grey:
                    colour = v[0] * 0x010101u;
                    break;
                case tiff_model::palette:
                    colour = palette_[v[0]] & 0x00FFFFFFu;
                    break;
                case tiff_model::rgb:
                    colour = v[0] << 16 | v[1] << 8 | v[2];
                    break;
                default:
                    colour = cmyk(v[0], v[1], v[2], v[3]);
                    break;
                }
                out[x] = (extra_ ? (255 - a) << 24 : top) | colour;
            }
        }
    }

    TQXFile* file_;
    FSSpec spec_;
    bool into_current_;
    uint32_t top_;
    tiff_source src_;
    tiff_order order_;
    canvas* c_ = nullptr;
    mask_channel* mask_ = nullptr;
    bool progress_ = false;

    uint32_t width_ = 0, height_ = 0, bits_ = 1, compression_ = 1, photometric_ = 0, samples_ = 1;
    uint32_t rows_per_strip_ = 0, planar_ = 1, predictor_ = 1, orientation_ = 1,
             extra_kind_ = extra_unspecified;
    double resolution_ = 0;
    bool centimetres_ = false;
    tiff_entry offsets_entry_, counts_entry_;
    bool has_offsets_ = false, has_counts_ = false;
    tiff_model model_ = tiff_model::unknown;
    uint32_t colour_samples_ = 1;
    bool extra_ = false, associated_ = false;
    bool differenced_rgb_ = false; // rows go through differenced_rgb_to_pixels
    int planes_ = 1;
    std::vector<uint32_t> palette_;
    uint8_t ramp_[256] = {};

    int64_t row_bytes_ = 0;
    int32_t largest_strip_ = 0;
    int32_t strips_ = 0, strip_ = 0, rows_left_ = 0;
    std::vector<plane_state> plane_{1};
    std::vector<uint32_t> pixels_;
    bool decode_error_ = false;
};

} // namespace

canvas* read_tiff_document(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels) {
    if (!file) return nullptr;
    tiff_reader reader(file, spec, into_current, layer_pixels);
    return reader.run();
}

void get_tiff_size(file_param_block* pb, int32_t* height, int32_t* width) {
    *height = 0;
    *width = 0;
    tiff_source src;
    if (get_file_length_pb(pb) != noErr) return;
    src.length = pb->ioMisc;
    src.read = [pb](int64_t at, int32_t n, uint8_t* out) {
        pb->ioBuffer = out;
        pb->ioReqCount = n;
        pb->ioPosMode = fsFromStart;
        pb->ioPosOffset = static_cast<int32_t>(at);
        return read_file_pb(pb) == noErr && pb->ioActCount == n;
    };
    tiff_order order;
    std::vector<tiff_entry> entries;
    if (find_tiff_directory(src, &order, &entries) != 0) return;
    uint32_t h = 0, w = 0, orientation = 1;
    for (const tiff_entry& e : entries) {
        if (e.tag == tag_image_length) h = tiff_first_value(src, order, e, 0);
        if (e.tag == tag_image_width) w = tiff_first_value(src, order, e, 0);
        if (e.tag == tag_orientation) orientation = tiff_first_value(src, order, e, 0);
    }
    if (h == 0 || w == 0 || h > 32767 || w > 32767) return;
    // The size the picture opens at, upright.
    if (orientation_exchanges_sides(static_cast<int>(orientation))) std::swap(h, w);
    *height = static_cast<int32_t>(h);
    *width = static_cast<int32_t>(w);
}
