/*
 * Reads JPEG files into canvases or into memory handles, and writes canvases or plain pixel arrays
 * out as JPEG, one row at a time over the bridge. Reading opens a handle, checks colour space and
 * size before anything is allocated, and turns each decoded row into 0x00RRGGBB pixels with one
 * shared converter before storing it. Writing runs through a single row loop that asks a callback
 * for each row, so a composited document and a caller's array take the same path. The writers take
 * quality, smoothing and the progressive flag from the global jpeg_export_settings, which
 * therefore must be set before a write starts. The document routines report failures to the user,
 * while the small-picture ones return errno values and show nothing.
 */
#include "FileFormats/jpeg_files.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/file_orientation.h"
#include "FileFormats/image_maps.h"
#include "FileFormats/jpeg_bridge.h"
#include "FileFormats/jpeg_exif.h"
#include "FileFormats/jpeg_options_dialog.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

// Read by write_jpeg_rows at the start of each write. The small-picture writers store their own
// values here and these stay after the call, so a document export that needs other settings has to
// set them first.
jpeg_export_settings_record jpeg_export_settings;

namespace {

// 2 MB, asked of the tile manager before a document is opened, saved or measured; the
// small-picture routines do not ask.
constexpr uint64_t kJpegMemoryReserve = 2097152;
// Limit for each side of a small picture, read or written. It also keeps the handle size within 32
// bits: 4096 * 4096 * 4 is 67,108,864 bytes.
constexpr int32_t kJpegMaxSmallSide = 4096;
constexpr int16_t kJpegPathRefused = 563;
// The two titles are looked up in kMessageList for the progress display; 445 and 563 are passed to
// report_error instead.
constexpr int16_t kJpegWritingTitle = 443;
constexpr int16_t kJpegReadingTitle = 444;
constexpr int16_t kJpegUnreadable = 445;
constexpr OSType kJpegType = four_cc("JPEG");
constexpr OSType kJpegCreator = four_cc("RUVI");

// The bridge handle of one file, destroyed on every way out.
struct jpeg_read_scope {
    // Null when the bridge ran short of memory, so callers test h before they read its status;
    // ready() covers both cases. Copying is deleted because two scopes would destroy the same
    // handle.
    jpeg_bridge_handle* h;
    explicit jpeg_read_scope(const char* path) : h(JpegReadCreate(path)) {}
    ~jpeg_read_scope() { JpegReadDestroy(h); }
    jpeg_read_scope(const jpeg_read_scope&) = delete;
    jpeg_read_scope& operator=(const jpeg_read_scope&) = delete;
    bool ready() const { return h && h->status == kJpegReady; }
};

// Also refuses 0, which the bridge gives for a handle without a decoder.
bool jpeg_space_readable(int32_t space) {
    return space == kJpegGrey || space == kJpegRGB || space == kJpegYCbCr || space == kJpegCMYK ||
           space == kJpegYCCK;
}

// How a decoded row becomes 0x00RRGGBB pixels: grey widened, colour taken as it is, CMYK (YCCK comes out
// of the library as CMYK) through the separation tables, with Adobe's inverted inks turned back first.
struct jpeg_row_form {
    // At most one of grey and cmyk is set; with neither, the row is taken as four-byte colour.
    // inverted is only ever set together with cmyk.
    bool grey = false;
    bool cmyk = false;
    bool inverted = false;

    explicit jpeg_row_form(const jpeg_bridge_handle* h) {
        const int32_t space = jpeg_read_color_space(h);
        grey = space == kJpegGrey;
        // The ink branch of convert steps four bytes a pixel, so the row length must agree with
        // that before it is chosen.
        cmyk = (space == kJpegCMYK || space == kJpegYCCK) && h->row_bytes == 4 * h->width;
        inverted = cmyk && jpeg_read_adobe_marker(h);
    }

    // width pixels of the row into out; the top bytes 0.
    void convert(const uint8_t* row, uint32_t* out, int32_t width) const {
        // Multiplying by 0x010101 copies the sample into red, green and blue: 0x80 becomes
        // 0x808080.
        if (grey) {
            for (int32_t i = 0; i < width; ++i)
                out[i] = uint32_t(row[i]) * 0x010101u;
        } else if (cmyk) {
            // XOR with all ones turns each ink byte x into 255 - x, four at once: an Adobe byte of
            // 255 (no ink) becomes 0, and 0 becomes 255.
            const uint32_t flip = inverted ? 0xFFFFFFFFu : 0u;
            for (int32_t i = 0; i < width; ++i) {
                const uint8_t* p = row + 4 * size_t(i);
                // Packs the inks with C in the top byte and K in the lowest, whatever the
                // processor's byte order.
                out[i] = (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) ^ flip;
            }
            // Converts in place, the packed inks in out being overwritten by the colours. The cast
            // holds because callers limit width to 32,767 or less.
            cmyk_file_pixels_to_rgb(out, out, int16_t(width));
        } else {
            for (int32_t i = 0; i < width; ++i) {
                // The bytes blue, green, red, spare load as 0x..RRGGBB on a little-endian
                // processor. The decoder never writes the spare byte, so it is masked off rather
                // than relied on.
                uint32_t p = 0;
                std::memcpy(&p, row + 4 * size_t(i), 4);
                out[i] = p & 0x00FFFFFFu;
            }
        }
    }
};

// What the file's EXIF block says, when it has one.
jpeg_exif_facts exif_of(const jpeg_bridge_handle* h) {
    // The block belongs to the bridge handle, so this must run before the handle is destroyed. The
    // facts are returned by value and outlive it.
    const uint8_t* block = nullptr;
    size_t length = 0;
    return jpeg_read_exif(h, &block, &length) ? read_jpeg_exif(block, length) : jpeg_exif_facts{};
}

struct jpeg_progress_scope {
    explicit jpeg_progress_scope(int16_t title_index) {
        Str255 title{};
        get_indexed_pstring(title, kMessageList, title_index);
        start_progress(title);
    }
    ~jpeg_progress_scope() { close_progress(); }
    jpeg_progress_scope(const jpeg_progress_scope&) = delete;
    jpeg_progress_scope& operator=(const jpeg_progress_scope&) = delete;
    // Scales the row to 0..65535, in 64 bits so that the product cannot overflow: row 500 of 1000
    // gives 32767. A row count of zero or less divides by 1.
    static void at(int32_t row, int32_t rows) {
        (void)set_progress(static_cast<uint16_t>(int64_t(row) * 65535 / (rows > 0 ? rows : 1)), false);
    }
};

// A file the library could not read, or whose rows it could not decode, says so: the status and the path.
void report_unreadable_jpeg(int32_t status, const std::string& path) {
    // The message shows the status and then the path, so a failure inside the library reads as "1
    // " followed by the path. The text has to be set before report_error shows the message.
    Str255 text{};
    set_pstring(text, std::to_string(status) + " " + path);
    set_param_texts(text, nullptr, nullptr, nullptr);
    report_error(kJpegUnreadable);
}

// Height comes before width here and in both calls below. The casts to int16_t rely on the caller
// having refused sides above 32,767.
canvas* make_jpeg_canvas(const FSSpec& spec, int32_t height, int32_t width, bool into_current) {
    file_reference file{};
    file.volume = spec.vRefNum;
    file.directory = spec.parID;
    copy_pstring(file.name, spec.name, sizeof file.name);
    if (into_current) return rebuild_current_canvas(int16_t(height), int16_t(width), &file, true);
    return new_canvas(int16_t(height), int16_t(width), &file, 0x00FFFFFFu, false);
}

// Returns the canvas, or null. The header, the size and the row buffers are all settled before a
// canvas is made, because with into_current that step rebuilds the current document; a file
// refused earlier leaves it untouched. A path that cannot be resolved returns null without a
// message from here.
canvas* read_jpeg_document(const FSSpec& spec, bool into_current, bool layer_pixels) {
    std::string path;
    if (!fsspec_to_path(spec, path)) return nullptr;
    jpeg_read_scope jpeg(path.c_str());
    if (!jpeg.h) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    if (!jpeg.ready()) {
        report_unreadable_jpeg(jpeg.h->status, path);
        return nullptr;
    }
    const int32_t width = jpeg.h->width, height = jpeg.h->height;
    // The canvas's rows hold at most 32,767 pixels; a colour space without a conversion here (two
    // components, say) cannot be shown.
    if (!jpeg_space_readable(jpeg_read_color_space(jpeg.h)) || width < 1 || height < 1 || width > 32767 ||
        height > 32767) {
        report_unreadable_jpeg(kJpegLibraryFailed, path);
        return nullptr;
    }
    const jpeg_row_form form(jpeg.h);
    std::vector<uint8_t> row;
    std::vector<uint32_t> pixels;
    try {
        row.assign(size_t(jpeg.h->row_bytes) + 4, 0);
        pixels.assign(size_t(width), 0);
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    canvas* c = make_jpeg_canvas(spec, height, width, into_current);
    if (!c) {
        // Rebuilding the current canvas says why itself.
        if (!into_current || !current_canvas) report_error(message_no_memory_for_document);
        return nullptr;
    }
    IPictureDatabase* db = slot_database(c->image_plane);
    // Without a pixel database the row loop is skipped and the failure branch below reports a
    // memory shortage instead of an unreadable file.
    bool failed = db == nullptr;
    {
        // Declared inside this block so that the separation tables are let go and the progress
        // display is closed before any error message appears. Only ink files need the tables.
        std::optional<separations_for_reading> separations;
        if (form.cmyk) separations.emplace();
        jpeg_progress_scope progress(kJpegReadingTitle);
        // Colour pixels: top byte 0 marks opaque layer pixels, 0xff canvas pixels not selected. Grey
        // pixels always have top byte 0.
        const uint32_t top = layer_pixels || form.grey ? 0u : 0xFF000000u;
        for (int32_t v = 0; v < height && !failed; ++v) {
            jpeg_progress_scope::at(v, height);
            // A single bad row ends the reading; the bridge has then set the status to 1, which
            // the report below shows.
            if (JpegReadScanline(jpeg.h, row.data()) != 0) {
                failed = true;
                break;
            }
            form.convert(row.data(), pixels.data(), width);
            if (top)
                for (uint32_t& p : pixels)
                    p |= top;
            db->pb_put(static_cast<short>(v), 0, static_cast<short>(width), pixels.data());
        }
    }
    if (failed) {
        // A half-read picture is no document; a reverted one stays, emptied, as the current document.
        if (!into_current) dispose_layer(c);
        if (db)
            report_unreadable_jpeg(jpeg.h->status, path);
        else
            report_error(message_no_memory_for_document);
        return nullptr;
    }
    const jpeg_exif_facts exif = exif_of(jpeg.h);
    note_file_orientation(exif.orientation);
    // The JFIF density counts when it has a unit; a camera's file often gives its resolution only in EXIF.
    int32_t unit = 0, density = 0;
    jpeg_read_density(jpeg.h, &unit, &density);
    // Zero means that no resolution was found, and the canvas then keeps the one it was made with.
    // Dots per centimetre are converted: 118 * 2.54 gives 299.72 dots per inch.
    float resolution = 0.0f;
    if (unit == 1)
        resolution = float(density);
    else if (unit == 2)
        resolution = float(density) * 2.54f;
    else if (exif.resolution > 0.0)
        resolution = float(exif.resolution);
    if (resolution > 0.0f) {
        c->resolution = resolution;
        c->canvas_resolution = resolution;
    }
    return c;
}

// The file object of a path, open for writing; 0, or 563 (path refused) or 20 (cannot be opened).
int16_t open_jpeg_for_writing(const std::string& path, TQXFile** out) {
    *out = TQXFile::Create();
    if (!*out) return message_out_of_memory;
    // From here on a failure still leaves the file object in *out, and the caller has to release
    // it.
    if ((*out)->SetPath(path.c_str()) != 0) return kJpegPathRefused;
    (*out)->SetPermission(3);
    return (*out)->Open() == 0 ? 0 : int16_t(message_write_incomplete);
}

// Writes rows delivered by fill (four-byte pixels) into the file at path; 0, or the message of the
// failure (563, 20, 11). The file object is closed and released and the bridge handle destroyed in
// every case.
template <class Fill>
int16_t write_jpeg_rows(const std::string& path, int32_t width, int32_t height, int16_t resolution,
                        int16_t progress_title, Fill fill) {
    // Each step below runs only while message is 0, and nothing returns early, so the clean-up at
    // the end is reached after any failure handled here. The first failure's message is the one
    // kept.
    TQXFile* file = nullptr;
    int16_t message = open_jpeg_for_writing(path, &file);
    jpeg_bridge_handle* jpeg = nullptr;
    std::vector<uint32_t> row;
    if (message == 0) {
        const jpeg_export_settings_record& s = jpeg_export_settings;
        // Three components in RGB whatever the picture holds, because fill delivers four-byte
        // pixels; a grey picture is therefore stored as a colour JPEG with equal channels.
        jpeg = JpegWriteCreate(file, width, height, 3, kJpegRGB, s.progressive, s.quality, s.smoothing,
                               resolution);
        if (!jpeg)
            message = message_out_of_memory;
        else if (jpeg->status != kJpegReady)
            message = message_write_incomplete;
    }
    if (message == 0) {
        try {
            // The exception is caught here because letting it out would skip destroying the bridge
            // handle and releasing the file.
            row.assign(size_t(width), 0);
        } catch (const std::bad_alloc&) {
            message = message_out_of_memory;
        }
    }
    if (message == 0) {
        std::optional<jpeg_progress_scope> progress;
        // A title of 0 means no progress display, as for small pictures.
        if (progress_title) progress.emplace(progress_title);
        for (int32_t v = 0; v < height && message == 0; ++v) {
            if (progress) jpeg_progress_scope::at(v, height);
            fill(v, row.data());
            if (JpegWriteScanline(jpeg, row.data()) != 0) message = message_write_incomplete;
        }
    }
    // A file without its end, or one the library warned about, is no good picture.
    if (JpegWriteDestroy(jpeg) != 0 && message == 0) message = message_write_incomplete;
    // The file may be closed only after the bridge handle is destroyed, since that step still
    // writes the end marker and flushes through this object. A failed close counts as a failed
    // write, because the data may not have reached the disk.
    if (file) {
        if (file->Close() != 0 && message == 0) message = message_write_incomplete;
        file->Release();
    }
    return message;
}

// Writes a small picture at path through a temporary file beside it; 0 or an errno value.
template <class Fill>
int32_t write_small_jpeg(const char* path, int32_t columns, int32_t rows, bool given, Fill fill) {
    // given stands for the caller's null test on its pixel array, which fill hides from here; fill
    // is not called unless it is true.
    if (!path || columns <= 0 || rows <= 0 || columns > kJpegMaxSmallSide || rows > kJpegMaxSmallSide ||
        !given)
        return EINVAL;
    // The brush library's images are kept at full quality.
    jpeg_export_settings.quality = 1.0f;
    jpeg_export_settings.smoothing = 0.0f;
    jpeg_export_settings.progressive = 0;
    jpeg_export_settings.ncsa_map = jpeg_export_settings.cern_map = jpeg_export_settings.client_side_map = 0;
    file_replacement output;
    if (!output.begin(path)) return output.system_error() ? output.system_error() : EIO;
    // Written at 72 dots per inch with no progress title. The path itself is left to commit, which
    // is reached only after a complete write; a failed one abandons the temporary file.
    const int16_t message = write_jpeg_rows(output.temporary(), columns, rows, 72, 0, fill);
    if (message != 0) {
        output.abandon();
        return message == message_out_of_memory ? ENOMEM : EIO;
    }
    return output.commit() ? 0 : EIO;
}

// Decodes a whole small picture: bytes 1 grey samples, 4 32-bit pixels.
int32_t read_small_jpeg(const char* path, int bytes, Handle* out, int32_t* width, int32_t* height) {
    // On success the caller owns the handle in *out. On a later failure *out is null, and width
    // and height are stored only on success.
    if (!path || !out) return EINVAL;
    *out = nullptr;
    jpeg_read_scope jpeg(path);
    if (!jpeg.h) return ENOMEM;
    // Tested before ready(), which is false for this status too, so that a file that cannot be
    // opened gives ENOENT rather than EIO.
    if (jpeg.h->status == kJpegCannotOpen) return ENOENT;
    if (!jpeg.ready() || !jpeg_space_readable(jpeg_read_color_space(jpeg.h))) return EIO;
    const int32_t columns = jpeg.h->width, rows = jpeg.h->height;
    if (columns < 1 || rows < 1 || columns > kJpegMaxSmallSide || rows > kJpegMaxSmallSide) return EINVAL;
    const jpeg_row_form form(jpeg.h);
    std::vector<uint8_t> line;
    std::vector<uint32_t> pixels;
    try {
        line.assign(size_t(jpeg.h->row_bytes) + 4, 0);
        pixels.assign(size_t(columns), 0);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    // The product is computed in 32 bits, which the side limit checked above keeps in range.
    Handle h = NewHandleClear(columns * rows * bytes);
    if (!h) return ENOMEM;
    std::optional<separations_for_reading> separations;
    if (form.cmyk) separations.emplace();
    for (int32_t v = 0; v < rows; ++v) {
        if (JpegReadScanline(jpeg.h, line.data()) != 0) {
            free_handle(h);
            return EIO;
        }
        const uint8_t* in = line.data();
        // Grey samples wanted from a grey file are copied as they are, which spares the trip
        // through pixels and back.
        if (bytes == 1 && form.grey) {
            std::memcpy(reinterpret_cast<uint8_t*>(*h) + size_t(v) * size_t(columns), in, size_t(columns));
            continue;
        }
        // For 32-bit output the row is converted straight into its place in the handle; for grey
        // output it goes through the scratch row and is then weighed down to one byte.
        uint32_t* o =
            bytes == 1 ? pixels.data() : reinterpret_cast<uint32_t*>(*h) + size_t(v) * size_t(columns);
        form.convert(in, o, columns);
        if (bytes == 1) {
            // Weights of 30, 59 and 11 hundredths for red, green and blue, truncated: pure green
            // gives 59 * 255 / 100 = 150. They add up to 100, so white stays 255 and equal
            // channels keep their value.
            uint8_t* g = reinterpret_cast<uint8_t*>(*h) + size_t(v) * size_t(columns);
            for (int32_t i = 0; i < columns; ++i)
                g[i] =
                    uint8_t((30 * (o[i] >> 16 & 0xFF) + 59 * (o[i] >> 8 & 0xFF) + 11 * (o[i] & 0xFF)) / 100);
        }
    }
    // Whoever shows the picture turns it as the file says.
    note_file_orientation(exif_of(jpeg.h).orientation);
    *out = h;
    *width = columns;
    *height = rows;
    return 0;
}

} // namespace

// Also turns off the three image map choices, so that ones left from an earlier export do not
// carry over.
void set_jpeg_export_options(float quality, float smoothing, uint8_t progressive) {
    jpeg_export_settings.quality = quality;
    jpeg_export_settings.smoothing = smoothing;
    jpeg_export_settings.progressive = progressive;
    jpeg_export_settings.ncsa_map = jpeg_export_settings.cern_map = jpeg_export_settings.client_side_map = 0;
}

// A lower number means higher quality, and each limit belongs to the lower step: 0.8 gives 4,
// anything above it 3. The limits are float literals on purpose of the comparison: 0.8f is
// slightly larger than the double 0.8 and would miss its step against that.
int16_t jpeg_preset_for_quality(float quality) {
    if (quality <= 0.25f) return 6;
    if (quality <= 0.65f) return 5;
    if (quality <= 0.8f) return 4;
    return 3;
}

canvas* open_jpeg_document(const FSSpec& spec, bool into_current, bool layer_pixels) {
    if (!RIP_instance().GetTileManager().memory_prep(kJpegMemoryReserve)) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    return read_jpeg_document(spec, into_current, layer_pixels);
}

// Returns 0 when saved, 3 when the options dialog was not accepted, and 1 for other failures. A
// null or empty canvas gives 1 without a message.
int16_t save_jpeg_document(canvas* c, bool interactive) {
    if (!c || c->width < 1 || c->height < 1) return 1;
    if (!RIP_instance().GetTileManager().memory_prep(kJpegMemoryReserve)) {
        report_error(message_out_of_memory);
        return 1;
    }
    if (interactive && !jpeg_options_dialog(&jpeg_export_settings.ncsa_map, &jpeg_export_settings.cern_map,
                                            &jpeg_export_settings.client_side_map, c))
        return 3;
    // Comes after the dialog, so declining the options creates no output file.
    if (!create_output_file(c, 0, kJpegType, kJpegCreator)) return 1;
    // The bridge writes the temporary file by its path: the stream's reference to it is not used.
    (void)close_file_pb(&file_stream.pb);
    std::string path;
    int16_t message = output_file_path(&path) ? int16_t(0) : int16_t(message_file_not_created);
    if (message == 0) {
        // The header takes whole dots per inch, so a fraction is dropped: 299.72 is written as
        // 299.
        const int16_t resolution = static_cast<int16_t>(c->resolution);
        const int32_t width = c->width;
        message = write_jpeg_rows(path, width, c->height, resolution, kJpegWritingTitle,
                                  [&](int32_t v, uint32_t* row) {
                                      composite_canvas_row(c, int16_t(v), 0, int16_t(width), row, false);
                                  });
    }
    // The call stands first in the condition so that it runs after a failed write as well, and is
    // told by its argument whether the file is good.
    if (!finish_output_file(message == 0) && message == 0) message = message_write_incomplete;
    if (message != 0) {
        report_error(message);
        return 1;
    }
    // Resources and image maps follow only once the picture itself is finished. The resources are
    // written for interactive saves only, the chosen maps for both kinds.
    if (interactive) write_document_resources(c, nullptr);
    write_chosen_image_maps(c);
    return 0;
}

// The result is 0 in every case; a failure shows as a height and width of 0. Only the header is
// read, no rows are decoded.
int16_t get_jpeg_size(const FSSpec& spec, int32_t* height, int32_t* width) {
    *height = 0;
    *width = 0;
    if (!RIP_instance().GetTileManager().memory_prep(kJpegMemoryReserve)) return 0;
    std::string path;
    if (!fsspec_to_path(spec, path)) return 0;
    jpeg_read_scope jpeg(path.c_str());
    // A file stored 4000 wide and 3000 high whose orientation exchanges the sides is given as 3000
    // wide and 4000 high, whereas read_jpeg_document makes its canvas at the stored size and only
    // notes the orientation.
    if (jpeg.ready()) {
        // The size the picture opens at: upright.
        const bool exchanged = orientation_exchanges_sides(exif_of(jpeg.h).orientation);
        *height = exchanged ? jpeg.h->width : jpeg.h->height;
        *width = exchanged ? jpeg.h->height : jpeg.h->width;
    }
    return 0;
}

// pixels holds rows of 0x..RRGGBB values from the top with no padding between them; the top byte
// is ignored by the encoder.
int32_t write_rgb_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint32_t* pixels) {
    return write_small_jpeg(path, columns, rows, pixels != nullptr, [&](int32_t v, uint32_t* row) {
        std::memcpy(row, pixels + size_t(v) * size_t(columns), size_t(columns) * 4);
    });
}

// Each sample is spread over all four bytes of a pixel, because the shared row loop takes colour
// rows only.
int32_t write_grey_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint8_t* samples) {
    return write_small_jpeg(path, columns, rows, samples != nullptr, [&](int32_t v, uint32_t* row) {
        const uint8_t* in = samples + size_t(v) * size_t(columns);
        for (int32_t i = 0; i < columns; ++i)
            row[i] = uint32_t(in[i]) * 0x01010101u;
    });
}

// The last argument is accepted but has no effect.
int32_t read_jpeg_pixels(const char* path, Handle* pixels, int32_t* width, int32_t* height, bool) {
    return read_small_jpeg(path, 4, pixels, width, height);
}

// Rows come before columns in this signature, while read_small_jpeg takes the width first, hence
// the exchanged arguments.
int32_t read_grey_jpeg_file(const char* path, Handle* samples, int32_t* rows, int32_t* columns) {
    return read_small_jpeg(path, 1, samples, columns, rows);
}
