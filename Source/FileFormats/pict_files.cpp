/*
 * Writes a canvas as a PICT file of 32-bit pixel records and reads PICT files back into a canvas.
 * Writing goes from write_pict_file to pict_writer, which sends the header, the composited rows
 * and the end opcode through the shared file_stream, then goes back to fill in the size word.
 * Reading starts with parse_pict_header, which get_pict_size shares; read_pict_file then plays the
 * whole picture once per band of rows, with read_pict_bytes feeding the player. open_pict_document
 * adds the last step, moving the pixels' top byte into a mask channel.
 */
#include "FileFormats/pict_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/tiff_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_packbits.h"
#include "Platform/DAR32_14/dar_picture_player.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"

namespace {

constexpr OSType kPictType = four_cc("PICT");
constexpr OSType kPictCreator = four_cc("RUVI");
constexpr int32_t kPictPreamble = 512;     // the block every PICT file starts with
constexpr int32_t kPictHeaderBytes = 122;  // from the picture size to the first record's transfer mode
// Sets the rows per record: at 640 pixels a row takes 2560 bytes, so a band holds 262144 / 2560 =
// 102 rows.
constexpr int32_t kPictBandBytes = 262144; // a band's unpacked pixels
constexpr int32_t kPictPackPiece = 127;    // PackBits input per piece
// Reaches to the end of the extended header as run() writes it; the last field parsed ends at byte
// 36.
constexpr int32_t kPictHeaderProbe = 40;
constexpr int32_t kPictFirstOpcode = kPictPreamble + kPictureBlockBytes;
constexpr uint32_t kPictWhite = 0x00FFFFFFu;

// Collects header fields most significant byte first, the order PICT uses whatever the machine's
// own. u16 keeps only the low 16 bits, so negative coordinates come out in two's complement.
struct be_bytes {
    std::vector<uint8_t> b;
    void u16(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void rect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
        u16(uint32_t(top));
        u16(uint32_t(left));
        u16(uint32_t(bottom));
        u16(uint32_t(right));
    }
};

// The row bytes a record names: 4 a pixel, except that rows of 201 to 250 bytes name 252. Players choose
// the size of a row's packed length by the row bytes (two bytes above 250), some readers by the row's
// own length (two bytes above 200); with 252 both read two bytes.
int32_t record_row_bytes(int32_t width) {
    // A width of 50 gives 200 and stays; 51 gives 204 and 62 gives 248, and both name 252; 63
    // gives 252 by itself.
    const int32_t bytes = 4 * width;
    return bytes > 200 && bytes <= 250 ? 252 : bytes;
}

// The DirectBitsRect record of a band of rows rows starting at row first.
void direct_bits_record(be_bytes& o, int32_t first, int32_t rows, int32_t width, uint32_t resolution) {
    o.u16(0x009A);
    o.u32(0x000000FF);
    // The high bit marks a pixel map rather than a bitmap, so the row bytes must stay below
    // 0x8000; run() checks the width before any record is made.
    o.u16(uint32_t(record_row_bytes(width)) | 0x8000);
    o.rect(0, 0, rows, width);
    o.u16(0); // pixel map version
    o.u16(4); // components packed separately
    o.u32(0); // pack size
    o.u32(resolution);
    o.u32(resolution);
    o.u16(16); // direct RGB
    o.u16(32);
    o.u16(4);
    o.u16(8);
    o.u32(0);
    o.u32(0);
    o.u32(0);
    // The source rectangle counts from the band's own first row, while the destination places the
    // band in the picture: a second band of 102 rows has source rows 0 to 102 and destination rows
    // 102 to 204.
    o.rect(0, 0, rows, width);
    o.rect(first, 0, first + rows, width);
    o.u16(64); // dither copy
}

// The list is a ring closed by the canvas's own masks node, so a next pointer back to that node
// means no masks. The cast needs the link to be at the very start of mask_channel.
mask_channel* first_mask_channel(canvas* c) {
    if (c->masks.next == nullptr || c->masks.next == &c->masks) return nullptr;
    return reinterpret_cast<mask_channel*>(c->masks.next);
}

class pict_writer {
  public:
    explicit pict_writer(canvas* c) : c_(c) {}

    // 0 written, -1 reported already, else the message to report.
    int16_t run() {
        // The size is checked before the output is opened, so a refused canvas touches no file.
        const int32_t w = c_->width, h = c_->height;
        if (w <= 0 || h <= 0) return message_picture_empty;
        if (w > kPictWidestWritten) return message_pict_too_wide;
        std::vector<uint32_t> row(static_cast<size_t>(w));
        // packed leaves room for data that does not shrink: a piece of 127 literal bytes needs one
        // count byte more. At 640 pixels, 2560 bytes make 21 pieces, 2581 bytes at worst, and the
        // buffer has 2560 + 20 + 8 = 2588.
        std::vector<uint8_t> planes(static_cast<size_t>(4 * w)),
            packed(static_cast<size_t>(4 * w + 4 * w / kPictPackPiece + 8));
        if (const int16_t m =
                out_.open(c_, static_cast<int32_t>(std::min<int64_t>(int64_t(3) * w * h + 2048, INT32_MAX)),
                          kPictType, kPictCreator, -(4 * w + 16)))
            return m;

        // A canvas without a resolution is written at 72 pixels per inch. The value is stored as
        // 16.16 fixed point, so 300 becomes 300 * 65536 = 19660800.
        const double r = c_->canvas_resolution > 0 ? double(c_->canvas_resolution) : 72.0;
        const auto resolution = static_cast<uint32_t>(std::lround(r * 65536.0));
        const int32_t band = std::min(h, kPictBandBytes / (4 * w));
        be_bytes head;
        head.u16(0); // the picture size, written last
        // A frame of at least a pixel each way: an empty one is no picture to a reader.
        head.rect(0, 0, std::max<int32_t>(1, int32_t(std::lround(h * 72.0 / r))),
                  std::max<int32_t>(1, int32_t(std::lround(w * 72.0 / r))));
        // The version 2 opcodes and extended header. parse_pict_header looks for these same four
        // words at offsets 10 to 16, the resolution at 20 and the source rectangle at 28, so any
        // change in this layout must be made there too. The rectangle keeps the true pixel size,
        // which the frame above loses: 3000 pixels at 300 per inch make a frame of 720.
        head.u16(0x0011);
        head.u16(0x02FF);
        head.u16(0x0C00);
        head.u16(0xFFFE);
        head.u16(0);
        head.u32(resolution);
        head.u32(resolution);
        head.rect(0, 0, h, w);
        head.u32(0);
        // A clip region that is a plain rectangle, 10 bytes with its own length, covering the
        // whole picture.
        head.u16(0x0001);
        head.u16(10);
        head.rect(0, 0, h, w);
        direct_bits_record(head, 0, band, w, resolution);
        const std::vector<uint8_t> zeros(kPictPreamble, 0);
        stream_write(&file_stream, zeros.data(), kPictPreamble);
        stream_write(&file_stream, head.b.data(), static_cast<int32_t>(head.b.size()));

        out_.show_progress(message_pict_writing);
        // Only the first mask channel is stored; its values go into component 3 of the composited
        // row, which a reader finds again in the pixel's top byte.
        mask_channel* mask = first_mask_channel(c_);
        IPictureDatabase* mask_db = mask ? slot_database(mask->plane) : nullptr;
        // The first band's record is already part of head, so the loop starts a new one only when
        // that band is used up. With 250 rows and bands of 102 the records hold 102, 102 and 46
        // rows.
        int32_t band_left = band;
        for (int32_t y = 0; y < h; ++y) {
            if (band_left == 0) {
                band_left = std::min(band, h - y);
                pad_to_even();
                be_bytes record;
                direct_bits_record(record, y, band_left, w, resolution);
                stream_write(&file_stream, record.b.data(), static_cast<int32_t>(record.b.size()));
            }
            const auto v = static_cast<int16_t>(y);
            composite_canvas_row(c_, v, 0, static_cast<int16_t>(w), row.data(), false);
            if (mask_db) mask_db->pb_get_mask(v, 0, static_cast<int16_t>(w), row.data(), 3, false);
            // Splits the pixels into four planes laid end to end, top byte first, as the record's
            // component packing expects. At 640 pixels they start at 0, 640, 1280 and 1920.
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = row[size_t(x)];
                planes[size_t(x)] = static_cast<uint8_t>(p >> 24);
                planes[size_t(w + x)] = static_cast<uint8_t>(p >> 16);
                planes[size_t(2 * w + x)] = static_cast<uint8_t>(p >> 8);
                planes[size_t(3 * w + x)] = static_cast<uint8_t>(p);
            }
            write_row(planes, packed);
            --band_left;
            out_.row_done(y, h);
        }
        pad_to_even();
        const uint8_t end[2] = {0x00, 0xFF};
        stream_write(&file_stream, end, 2);
        // The buffered rest must go out before the direct write at offset 512 below.
        stream_flush(&file_stream);
        // The picture size: the low 16 bits of the whole file's length.
        const int32_t length = stream_write_position(&file_stream);
        // Writes the header's first 40 bytes again with only the size word changed. A length of
        // 70000 is 0x11170, so the bytes stored are 0x11 and 0x70.
        std::vector<uint8_t> first(head.b.begin(), head.b.begin() + kPictHeaderProbe);
        first[0] = static_cast<uint8_t>(length >> 8);
        first[1] = static_cast<uint8_t>(length);
        out_.write_at(kPictPreamble, first.data(), kPictHeaderProbe);
        return out_.finish();
    }

  private:
    // Version 2 opcodes start at even offsets, but packed rows can have any length. The 512-byte
    // preamble is even, so the file position tells the picture's own parity.
    void pad_to_even() {
        if (stream_write_position(&file_stream) & 1) {
            const uint8_t zero = 0;
            stream_write(&file_stream, &zero, 1);
        }
    }

    // The four planes of one row: as they are below 8 bytes, else packed in pieces with the packed
    // length before them.
    void write_row(const std::vector<uint8_t>& planes, std::vector<uint8_t>& packed) {
        // Four bytes per pixel means that only a row one pixel wide falls below 8 bytes. The
        // pieces ignore the plane borders, which is harmless because a row unpacks as one run of
        // bytes.
        const auto n = static_cast<int32_t>(planes.size());
        if (n < 8) {
            stream_write(&file_stream, planes.data(), n);
            return;
        }
        int32_t size = 0;
        for (int32_t at = 0; at < n; at += kPictPackPiece)
            size +=
                encode_packbits(planes.data() + at, std::min(kPictPackPiece, n - at), packed.data() + size);
        uint8_t count[2] = {static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
        // The width of the count follows the row bytes named in the record, not the packed size,
        // since that is what a player goes by: 50 pixels take one byte, 51 take two.
        if (record_row_bytes(n / 4) <= 250)
            stream_write(&file_stream, count + 1, 1);
        else
            stream_write(&file_stream, count, 2);
        stream_write(&file_stream, packed.data(), size);
    }

    output_file out_;
    canvas* c_;
};

// ---- Reading ----

int16_t be16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] << 8 | p[1]);
}

struct pict_header {
    // The raw start of the picture, kept because draw_picture takes it separately from the opcodes
    // that follow.
    uint8_t block[kPictureBlockBytes] = {};
    int32_t height = 0, width = 0;
    float resolution = 72.0f;
};

// The size from the header's 40 bytes at offset 512: the frame at 72 pixels per inch, or the extended
// version 2 header's source rectangle at its resolution.
void parse_pict_header(const uint8_t* h, pict_header* out) {
    std::memcpy(out->block, h, kPictureBlockBytes);
    // Subtracted in 32 bits: edges of -32768 and 32767 give 65535, which 16 bits would turn
    // negative. A reversed frame gives a negative size for the callers to refuse.
    out->height = int32_t(be16(h + 6)) - be16(h + 2);
    out->width = int32_t(be16(h + 8)) - be16(h + 4);
    out->resolution = 72.0f;
    if (be16(h + 10) == 0x0011 && be16(h + 12) == 0x02FF && be16(h + 14) == 0x0C00 && be16(h + 16) == -2) {
        out->height = int32_t(be16(h + 32)) - be16(h + 28);
        out->width = int32_t(be16(h + 34)) - be16(h + 30);
        // The first of the two resolutions, in 16.16 fixed point: 0x012C0000 is 300.0.
        const uint32_t fixed = uint32_t(h[20]) << 24 | uint32_t(h[21]) << 16 | uint32_t(h[22]) << 8 | h[23];
        out->resolution = float(double(fixed) / 65536.0);
    }
}

// The file's bytes for the picture player, with the progress of the whole read.
struct pict_source {
    TQXFile* file;
    int64_t length;
    int32_t bands;
    int64_t done = 0;
    int shift = 0; // the counts are shifted so that their total stays below 32768
    bool failed = false;
};

// The port's picture-reading procedure.
bool read_pict_bytes(void* context, uint8_t* buffer, int32_t count) {
    auto* s = static_cast<pict_source*>(context);
    if (s->failed || s->file->Read(count, buffer) != 0) {
        s->failed = true;
        buffer[0] = 0x00;
        if (count > 1) buffer[1] = 0xFF;
        return false;
    }
    s->done += count;
    // Each band reads the file again, so the whole is the length times the bands. The cap holds
    // the progress at full if more bytes are read than that.
    const int64_t total = (s->length * s->bands) >> s->shift;
    if (total > 0)
        (void)set_progress(
            static_cast<uint16_t>(std::min<int64_t>(((s->done >> s->shift) * 65535) / total, 65535)), false);
    return true;
}

canvas* make_pict_canvas(const FSSpec& spec, bool into_current, int32_t height, int32_t width) {
    file_reference file{};
    file.volume = spec.vRefNum;
    file.directory = spec.parID;
    // A name too long for the reference is cut to fit, with its length byte set to match.
    const size_t n = std::min<size_t>(spec.name[0], sizeof file.name - 1);
    file.name[0] = static_cast<unsigned char>(n);
    std::memcpy(file.name + 1, spec.name + 1, n);
    const auto h = static_cast<int16_t>(height), w = static_cast<int16_t>(width);
    return into_current ? rebuild_current_canvas(h, w, &file, true)
                        : new_canvas(h, w, &file, kPictWhite, false);
}

} // namespace

// True means failure, a null canvas included. A message of -1 has been reported already, so only
// positive ones are shown here.
bool write_pict_file(canvas* c, bool write_document_resources_too) {
    if (!c) return true;
    set_cursor_by_id(cursor_watch, false);
    int16_t message = 0;
    {
        // The inner block ends the writer, and the output_file it owns, before a message is shown
        // or the document resources are written.
        pict_writer writer(c);
        message = writer.run();
    }
    set_cursor_by_id(cursor_arrow, false);
    if (message > 0) report_error(message);
    if (message != 0) return true;
    if (write_document_resources_too) write_document_resources(c, nullptr);
    return false;
}

canvas* read_pict_file(TQXFile* file, const FSSpec& spec, bool into_current, bool* alpha_present,
                       float* resolution) {
    *alpha_present = false;
    *resolution = 72.0f;
    if (!file) return nullptr;
    uint8_t probe[kPictHeaderProbe] = {};
    const int64_t length = file->GetLength();
    // The file must hold at least 512 + 40 = 552 bytes for the header to be read whole.
    if (length < kPictPreamble + kPictHeaderProbe || file->SetPosition(kPictPreamble) != 0 ||
        file->Read(kPictHeaderProbe, probe) != 0) {
        report_error(message_pict_unreadable);
        return nullptr;
    }
    pict_header header;
    parse_pict_header(probe, &header);
    // Every size a canvas takes is read, down to a single pixel.
    if (header.height < 1 || header.width < 1 || header.height > 32767 || header.width > 32767) {
        report_error(message_pict_unreadable);
        return nullptr;
    }
    *resolution = header.resolution;
    const int32_t h = header.height, w = header.width;
    canvas* c = make_pict_canvas(spec, into_current, h, w);
    if (!c) {
        report_error(message_no_memory_for_document);
        return nullptr;
    }
    // Disposes only of a canvas created here; a rebuilt current canvas still belongs to the
    // program.
    auto give_up = [&]() -> canvas* {
        if (!into_current) dispose_picture(c);
        return nullptr;
    };
    (void)RIP_instance().GetTileManager().memory_prep(uint64_t(4) * w * h);
    // Tries for the whole picture in one band and cuts the request to six tenths after each
    // failure, giving up below one row. For 4000 by 3000, if 12000000 pixels fail and 7200000
    // succeed, a band has 1800 rows.
    int64_t pixels = int64_t(w) * h;
    uint32_t* band = nullptr;
    while (pixels >= w && !(band = new (std::nothrow) uint32_t[size_t(pixels)]))
        pixels = pixels * 6 / 10;
    if (!band) {
        report_error(message_out_of_memory);
        return give_up();
    }
    const auto band_rows = static_cast<int32_t>(pixels / w);
    IPictureDatabase* image = slot_database(c->image_plane);
    // The band count is rounded up: 3000 rows in bands of 1800 take (3000 + 1799) / 1800 = 2
    // passes.
    pict_source source{file, length, (h + band_rows - 1) / band_rows};
    // For 1000000 bytes in 3 bands, a shift of 6 still leaves 46875, so the shift becomes 7 and
    // the total 23437.
    while (((source.length * source.bands) >> source.shift) >= 32768)
        ++source.shift;
    set_cursor_by_id(cursor_watch, false);
    Str255 title{};
    get_indexed_pstring(title, kMessageList, message_pict_reading);
    start_progress(title);
    // Without an image database the loop is skipped, and the error is reported after the progress
    // display and the band have been released.
    for (int32_t top = 0; top < h && image; top += band_rows) {
        const int32_t rows = std::min(band_rows, h - top);
        // Pixels the picture does not draw stay white, with a zero top byte, so they do not count
        // as alpha.
        std::fill(band, band + size_t(rows) * w, kPictWhite);
        picture_port port;
        // The bounds place the buffer at its rows within the full picture, so each pass keeps just
        // that band's part.
        port.pixels = band;
        port.bounds =
            Rect{static_cast<int16_t>(top), 0, static_cast<int16_t>(top + rows), static_cast<int16_t>(w)};
        port.read = read_pict_bytes;
        port.read_context = &source;
        // The picture is read again for every band.
        source.failed = file->SetPosition(kPictFirstOpcode) != 0;
        draw_picture(header.block, kPictureBlockBytes,
                     Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)}, port);
        for (int32_t y = 0; y < rows; ++y) {
            const uint32_t* r = band + size_t(y) * w;
            image->pb_put(static_cast<int16_t>(top + y), 0, static_cast<int16_t>(w), r);
            // A single pixel with a nonzero top byte is enough, and the rows after it are not
            // searched.
            if (!*alpha_present)
                *alpha_present = std::any_of(r, r + w, [](uint32_t p) { return (p >> 24) != 0; });
        }
    }
    close_progress();
    set_cursor_by_id(cursor_arrow, false);
    delete[] band;
    if (!image) {
        report_error(message_no_memory_for_document);
        return give_up();
    }
    return c;
}

canvas* open_pict_document(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels) {
    (void)layer_pixels;
    bool alpha = false;
    float resolution = 72.0f;
    canvas* c = read_pict_file(file, spec, into_current, &alpha, &resolution);
    if (!c) return nullptr; // reported already
    if (alpha) {
        mask_channel* mask = new_mask_channel(c, c, nullptr);
        if (mask && new_channel_entry(c, c, channel_canvas_mask, mask->name, mask)) {
            IPictureDatabase* image = slot_database(c->image_plane);
            IPictureDatabase* values = slot_database(mask->plane);
            std::vector<uint32_t> row(static_cast<size_t>(c->width));
            for (int16_t y = 0; image && values && y < c->height; ++y) {
                image->pb_get(y, 0, c->width, row.data());
                // The mask must take its values before the top byte is cleared, as both steps use
                // the same row buffer.
                values->pb_put_mask(y, 0, c->width, row.data(), 3, false);
                for (uint32_t& p : row)
                    p &= 0x00FFFFFFu;
                image->pb_put(y, 0, c->width, row.data());
            }
        }
    }
    c->resolution = resolution;
    c->canvas_resolution = resolution;
    // The canvas starts without a selection, its bounds set to the whole picture.
    c->selection_active = 0;
    c->selection_mask_present = 0;
    c->selection_bounds = Rect{0, 0, c->height, c->width};
    return c;
}

// Reads through the caller's open block, changing its buffer and position fields and leaving it
// open. A short read or a size that is not positive leaves 0, 0.
void get_pict_size(file_param_block* pb, int32_t* height, int32_t* width) {
    *height = 0;
    *width = 0;
    uint8_t probe[kPictHeaderProbe] = {};
    pb->ioBuffer = probe;
    pb->ioReqCount = kPictHeaderProbe;
    pb->ioPosMode = fsFromStart;
    pb->ioPosOffset = kPictPreamble;
    if (read_file_pb(pb) != noErr || pb->ioActCount != kPictHeaderProbe) return;
    pict_header header;
    parse_pict_header(probe, &header);
    if (header.height <= 0 || header.width <= 0) return;
    *height = header.height;
    *width = header.width;
}
