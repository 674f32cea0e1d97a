/*
 * Writes a document as a set of five EPS files, a main file and four colour plates, with a TIFF
 * preview at the end of the main file. write_eps_file drives it all: options, names, tables, open
 * files, header lines, plate section, optional composite section, preview, then the replacement of
 * the old files. Pixels flow through resample_image, which pulls rows from read_composite_row and
 * pushes them to write_section_row or write_preview_row. g_set ties these together and must be set
 * while lines or sections are written. Lengths and offsets are known only at the end, so their
 * places are reserved first and patched later.
 */
#include "EditOps/eps_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Base/byte_fields.h"
#include "Color/color_blend.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/postscript_stream.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/progress_display.h"
#include "EditOps/image_resample.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/separation_table_use.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

eps_option_state eps_options;

namespace {

constexpr OSType kEpsType = 0x45505346;    // 'EPSF'
constexpr OSType kEpsCreator = 0x52555649; // 'RUVI'
constexpr int16_t kSupportNames = 3;
constexpr int16_t kPlateSuffixes[4] = {22, 23, 24, 25};
constexpr int16_t kSeparationsNameMessage = 190;
constexpr int16_t kPlatesProgress = 79;
constexpr int16_t kPreviewProgress = 116;
constexpr int16_t kCompositeProgress = 212;
constexpr int16_t kEpsOptionsDialog = 79;
constexpr int kPlates = 4; // a plug-in that offers six inks is not taken
constexpr int32_t kHeaderSize = 32;
constexpr int32_t kLongestSide = 32767;

// Targets of write_eps_line.
constexpr int16_t kMain = 0, kAllPlates = 7, kEveryFile = 8;

// The set being written: the main file in file_stream, each plate in a stream of its own on the shared
// buffer, the row the data writer converts into.
struct eps_set {
    canvas* document = nullptr;
    // Index k holds the plate that targets address as k + 1.
    buffered_stream plates[kPlates]{};
    bool composite = false; // a composite or grey section: every line to the main file
    bool grey = false;
    bool separated = false;
    // Restarted for each pass over the document; rows_done is also the index of the next source
    // row to read.
    int32_t rows_in = 0, rows_done = 0;
    uint32_t* row = nullptr;  // the document's width of pixels
    uint8_t* bytes = nullptr; // four bytes a pixel of the document's width
    // Set by the reader and obeyed by the row writers. It is not cleared between passes, so one
    // cancel ends the whole set.
    bool cancelled = false;
};
// Points at a local of write_eps_file and is null outside the writing.
eps_set* g_set = nullptr;

// Takes a single file's target, 0 to 4; the group targets 7 and 8 have no stream of their own and
// are spread out by write_eps_line.
buffered_stream* stream_of(int16_t target) {
    return target == kMain ? &file_stream : &g_set->plates[target - 1];
}

// The lines of a section with their targets.
void line(int16_t n, int16_t target) {
    write_eps_line(format_ps_numbers(ps_string(n), nullptr, 0).c_str(), target);
}
void numbers_line(int16_t n, int16_t target, std::initializer_list<double> values) {
    const std::string text = format_ps_numbers(ps_string(n), values.begin(), int(values.size()));
    // An empty result is dropped here, whereas line would write it as a bare line feed.
    if (!text.empty()) write_eps_line(text.c_str(), target);
}
void texts_line(int16_t n, int16_t target, std::initializer_list<std::string> texts) {
    const std::string text = format_ps_texts(ps_string(n), texts.begin(), int(texts.size()));
    if (!text.empty()) write_eps_line(text.c_str(), target);
}

void write_bytes(int16_t target, const uint8_t* bytes, int32_t count) {
    if (eps_options.flags[eps_hex_data])
        write_eps_hex(stream_of(target), bytes, count);
    else
        stream_write(stream_of(target), bytes, count);
}

// The composite reader: the document's rows, blended toward white by their top byte when asked.
int16_t read_composite_row(void* context, uint32_t* row) {
    auto* set = static_cast<eps_set*>(context);
    // Rows are taken in sequence from rows_done, so a pass has to ask for them in order and once
    // each.
    composite_canvas_row(set->document, int16_t(set->rows_done), 0, int16_t(set->document->width), row,
                         false);
    if (eps_options.flags[eps_white_background]) {
        for (int32_t i = 0; i < set->document->width; ++i) {
            // 257 * t stretches 0..255 to 0..65535, so the two ends are exact: t = 128 passes a
            // weight of 32639. A top byte of 0 leaves the pixel alone.
            const uint32_t t = row[i] >> 24;
            if (t == 0xFF)
                row[i] = 0x00FFFFFF;
            else if (t > 0)
                row[i] = blend_rgb(0x00FFFFFF, row[i], 65535 - 257 * t);
        }
    }
    ++set->rows_done;
    // The + 1 keeps the fraction below 65536, so the cast cannot wrap on the last row: 99 rows of
    // 99 give 64880.
    if (set_progress(uint16_t((int64_t(set->rows_done) << 16) / (set->rows_in + 1)), true))
        set->cancelled = true;
    // A cancel is not reported from here; the row writer sees the flag and returns 1.
    return 0;
}

// The width is that of the output row, which in the composite section can be smaller than the
// document's.
struct section_row {
    eps_set* set;
    int32_t width;
};

int16_t write_section_row(void* context, uint32_t* row) {
    auto* s = static_cast<section_row*>(context);
    eps_set* set = s->set;
    if (set->cancelled) return 1;
    const int32_t n = s->width;
    // The conversions below work in place, so they get the set's own row. It is large enough
    // because write_eps_section refuses an output wider than the document.
    std::memcpy(set->row, row, size_t(n) * 4);
    if (set->separated) {
        rgb_to_cmyk_pixels(set->row, set->row, int16_t(n));
        // Plate k takes byte k - 1 of each value in memory order (black first), as the ink left out.
        for (int k = 0; k < kPlates; ++k) {
            // Plate 2, for example, takes bits 8 to 15, and an ink value of 200 is written as 55.
            for (int32_t i = 0; i < n; ++i)
                set->bytes[i] = uint8_t(255 - uint8_t(set->row[i] >> (8 * k)));
            write_bytes(int16_t(k + 1), set->bytes, n);
        }
    } else if (set->grey) {
        // The grey bytes replace the pixels in the same buffer, so its first n bytes are the
        // finished row.
        pixels_to_grey_bytes(set->row, n);
        write_bytes(kMain, reinterpret_cast<const uint8_t*>(set->row), n);
    } else {
        rgb_to_cmyk_pixels(set->row, set->row, int16_t(n));
        // Stored byte by byte in a fixed order, so the file does not depend on the machine's own.
        for (int32_t i = 0; i < n; ++i)
            le_put32(set->bytes + 4 * i, set->row[i]);
        write_bytes(kMain, set->bytes, 4 * n);
    }
    // One failed file makes the whole set useless, so all five streams are looked at after each
    // row.
    for (int16_t t = 0; t <= kPlates; ++t)
        if (stream_of(t)->error != 0) return 1;
    return 0;
}

// The TIFF preview: rows appended as R, G, B bytes, each strip's offset kept as it starts.
struct preview_rows {
    eps_set* set;
    int32_t start = 0; // the preview's offset in the main file
    int32_t width = 0, rows_per_strip = 1, row = 0;
    uint32_t* offsets = nullptr;
};

int16_t write_preview_row(void* context, uint32_t* row) {
    auto* p = static_cast<preview_rows*>(context);
    if (p->set->cancelled) return 1;
    // Offsets count from the start of the TIFF data, not of the file. With 11 rows a strip, rows
    // 0, 11 and 22 start strips 0, 1 and 2.
    if (p->row % p->rows_per_strip == 0)
        p->offsets[p->row / p->rows_per_strip] = uint32_t(stream_write_position(&file_stream) - p->start);
    // Three bytes a pixel fit, since the buffer is allocated with four for the wider of document
    // and preview.
    pixels_to_rgb_bytes(row, p->set->bytes, p->width);
    stream_write(&file_stream, p->set->bytes, p->width * 3);
    ++p->row;
    return file_stream.error != 0 ? 1 : 0;
}

// Writes one 12-byte directory entry. A single 16-bit value stands in the first two bytes of the
// value field, with the other two zero; any other value or offset takes all four.
void put_entry(uint8_t* at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    le_put16(at, tag);
    le_put16(at + 2, type);
    le_put32(at + 4, count);
    if (type == 3 && count == 1)
        le_put16(at + 8, uint16_t(value)), le_put16(at + 10, 0);
    else
        le_put32(at + 8, value);
}

// The binary header in front of the PostScript: where the PostScript and the TIFF preview lie and
// how long they are. The fields left at zero belong to a preview kind that is not written, and
// 0xFFFF says there is no checksum.
void main_header(uint8_t* h, uint32_t postscript_length, uint32_t tiff_offset, uint32_t tiff_length) {
    std::memset(h, 0, kHeaderSize);
    h[0] = 0xC5, h[1] = 0xD0, h[2] = 0xD3, h[3] = 0xC6;
    le_put32(h + 4, kHeaderSize);
    le_put32(h + 8, postscript_length);
    le_put32(h + 20, tiff_offset);
    le_put32(h + 24, tiff_length);
    le_put16(h + 28, 0xFFFF);
}

// A plate file: written beside the file it replaces, put in its place only when the whole set is written.
struct plate_file {
    file_replacement replacement;
    // True while the plate's parameter block holds an open file, so that fail closes exactly
    // those.
    bool open = false;
};

// False when the document has no name, the suffix is missing, or the joined name is too long or is
// not a plain file name.
bool plate_path(const canvas* document, int k, std::string& path) {
    Str255 suffix{}, name{};
    get_indexed_pstring(suffix, kSupportNames, kPlateSuffixes[k]);
    if (document->file_name[0] == 0 || suffix[0] == 0 || document->file_name[0] + suffix[0] > 255)
        return false;
    copy_pstring(name, document->file_name);
    // The length byte still holds the old length here and serves as the offset, so it is raised
    // only afterwards: a name of 4 and a suffix of 2 put the suffix at byte 5 and end with length
    // 6.
    std::memcpy(name + 1 + name[0], suffix + 1, suffix[0]);
    name[0] = uint8_t(name[0] + suffix[0]);
    if (!is_single_component_name(name)) return false;
    FSSpec spec{};
    FSMakeFSSpec(document->file_volume, document->file_directory, name, &spec);
    return fsspec_to_path(spec, path);
}

std::string file_name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The header lines, the plate comments and the references of the main file to the plates.
void write_header_lines(const canvas* document, const eps_layout& l, const std::string plate_names[]) {
    line(72, kEveryFile);
    line(93, kEveryFile);
    texts_line(74, kEveryFile, {ps_comment_text(pstring_text(document->file_name))});
    uint32_t now = 0;
    get_date_time(&now);
    Str255 date{}, time{};
    format_date(now, 0, date);
    format_time(now, false, time);
    texts_line(75, kEveryFile, {ps_comment_text(pstring_text(date)), ps_comment_text(pstring_text(time))});
    numbers_line(76, kEveryFile, {double(l.bw), double(l.bh)});
    if (!eps_options.flags[eps_leave_out_level]) line(77, kEveryFile);
    line(78, kMain);
    // Each plate gets a line of its own, and the main file then gets one line for each plate with
    // that plate's file name.
    for (int k = 0; k < kPlates; ++k)
        line(int16_t(79 + k), int16_t(k + 1));
    for (int k = 0; k < kPlates; ++k)
        texts_line(int16_t(83 + k), kMain, {ps_comment_text(plate_names[k])});
    line(90, kEveryFile);
    // Hex data puts no raw rows in the PostScript, so all files get item 91. Otherwise the plates
    // get item 92, and the main file gets it only if a composite section will add raw rows to it.
    if (eps_options.flags[eps_hex_data]) {
        line(91, kEveryFile);
    } else {
        line(eps_options.flags[eps_composite_preview] ? 92 : 91, kMain);
        line(92, kAllPlates);
    }
    line(87, kEveryFile);
}

} // namespace

eps_layout eps_file_layout(int32_t width, int32_t height, double resolution) {
    eps_layout l;
    if (width < 1 || height < 1) return l;
    // Written as a negated test so that a NaN falls back to 72 as well.
    if (!(resolution > 0)) resolution = 72;
    const double s = 72.0 / resolution;
    // The printed size in points, rounded and at least 1. The cap of 2.0e9 keeps the conversion to
    // 32 bits defined at tiny resolutions.
    l.bw = std::max(1, int32_t(std::min(s * width + 0.5, 2.0e9)));
    l.bh = std::max(1, int32_t(std::min(s * height + 0.5, 2.0e9)));
    // The composite never has more pixels than the document: 100 pixels at a resolution of 36 give
    // bw = 200 but cw = 100.
    const double f = std::min(72.0 / resolution, 1.0);
    l.cw = std::max(1, int32_t(width * f));
    l.ch = std::max(1, int32_t(height * f));
    const double area = double(l.bw) * l.bh;
    if (area < 128001) {
        l.tw = l.bw, l.th = l.bh;
    } else {
        // A divisor in percent that brings the preview to about 128000 pixels. For 800 by 800
        // points, p is 223 and both sides become 359; as p is truncated, the result can lie
        // slightly above the target.
        const int32_t p = std::max(1, int32_t(100.0 / std::sqrt(512000.0 / (area * 4))));
        l.tw = int32_t(std::ceil(double(l.bw) * 100 / p));
        l.th = int32_t(std::ceil(double(l.bh) * 100 / p));
    }
    // The resampler's sides: a preview of a picture far longer than it is wide keeps within them.
    l.tw = std::clamp(l.tw, 1, kLongestSide);
    l.th = std::clamp(l.th, 1, kLongestSide);
    // Strips of about 12000 bytes, at least one row each: a width of 359 gives 11 rows a strip,
    // and 359 rows make 33 strips.
    l.rows_per_strip = std::max(1, 12000 / (l.tw * 3));
    l.strips = (l.th + l.rows_per_strip - 1) / l.rows_per_strip;
    // Only a single row wider than 21845 pixels exceeds a 16-bit count, since strips of several
    // rows stay within 12000 bytes.
    l.long_counts = int64_t(l.rows_per_strip) * l.tw * 3 > 65535;
    return l;
}

// Each call starts a fresh line, so every row of pixels begins on its own line and may end in a
// shorter one.
void write_eps_hex(buffered_stream* stream, const uint8_t* bytes, int32_t count) {
    if (!stream || !bytes || count < 1) return;
    char line[kPsHexLineBytes * 2 + 2];
    for (int32_t at = 0; at < count; at += kPsHexLineBytes)
        stream_write(stream, line, format_hex_line(bytes + at, std::min(kPsHexLineBytes, count - at), line));
}

void write_eps_line(const char* text, int16_t target) {
    if (!g_set || !text || target < 0 || target > kEveryFile) return;
    // 5 and 6 name neither a plate nor a group.
    if (target > kPlates && target < kAllPlates) return;
    size_t length = std::strlen(text);
    // Every line ends in one line feed, whatever the item ends in.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        --length;
    auto put = [&](int16_t t) {
        stream_write(stream_of(t), text, int32_t(length));
        stream_write(stream_of(t), "\n", 1);
    };
    // A composite section lives in the main file alone. This redirection lets write_eps_section
    // use the same calls for the plates and for the composite.
    if (g_set->composite || g_set->grey) {
        put(kMain);
        return;
    }
    if (target == kMain || target == kEveryFile) put(kMain);
    if (target >= 1 && target <= kPlates) put(target);
    if (target >= kAllPlates)
        for (int16_t k = 1; k <= kPlates; ++k)
            put(k);
}

// Writes one image with its surrounding PostScript: sh by sw source pixels, resampled to oh by ow
// and shown at bw by bh points. Bad arguments are refused before anything is written; otherwise
// the result is the resampler's, with a cancel reported as stopped.
int32_t write_eps_section(canvas* document, int32_t oh, int32_t ow, int32_t sh, int32_t sw, int32_t bw,
                          int32_t bh, bool grey, bool separated) {
    if (!g_set || !document || oh < 1 || ow < 1 || sh < 1 || sw < 1 || ow > document->width ||
        sw > document->width)
        return kResampleRefused;
    // Set before the first line, because write_eps_line chooses its files by these flags.
    g_set->composite = !separated;
    g_set->grey = grey;
    g_set->separated = separated;
    // Bytes in a row of data: one a pixel for a plate or grey, four for the colour composite, so
    // 100 pixels give 100 or 400.
    const int32_t per_row = grey || separated ? ow : ow * 4;
    line(11, kAllPlates);
    numbers_line(26, kAllPlates, {double(ow)});
    numbers_line(27, kAllPlates, {double(oh)});
    numbers_line(28, kAllPlates, {double(bw)});
    numbers_line(29, kAllPlates, {double(bh)});
    numbers_line(30, kAllPlates, {double(per_row)});
    // In the plate section this is the one line that reaches the main file.
    line(31, kMain);
    line(25, kAllPlates);
    numbers_line(32, kAllPlates, {double(bh), double(bw) / sw, double(bh) / sh, 0, 0});
    // The ratios are the inverses of those in the line before: 0.25 points a pixel there is 4
    // pixels a point here.
    numbers_line(33, kAllPlates, {0, 0, double(sw) / bw, double(sh) / bh, -double(bh)});
    line(34, kAllPlates);
    if (grey || separated)
        line(eps_options.flags[eps_hex_data] ? 65 : 19, kAllPlates);
    else
        line(eps_options.flags[eps_hex_data] ? 66 : 18, kAllPlates);
    line(20, kAllPlates);
    line(25, kAllPlates);
    line(69, kAllPlates);
    line(89, kAllPlates);

    scoped_progress progress(separated ? kPlatesProgress : kCompositeProgress);
    // The pass reads the document from row 0 again, so the cache and the row counters start
    // afresh.
    reset_composite_cache();
    g_set->rows_in = sh;
    g_set->rows_done = 0;
    section_row rows{g_set, ow};
    int32_t result = resample_image(1, sh, sw, oh, ow, read_composite_row, g_set, write_section_row, &rows, 1,
                                    kResampleFourChannels, 0, 0);
    // A cancel during the last reads can come too late for the writer to refuse a row, and the
    // resampler then reports success.
    if (g_set->cancelled && result == kResampleDone) result = kResampleStopped;
    // The closing lines need the section's flags, which are therefore cleared only after them;
    // lines written later go by their targets again.
    line(24, kAllPlates);
    line(71, kAllPlates);
    g_set->composite = g_set->grey = g_set->separated = false;
    return result;
}

// Returns 0 when the whole set is in place and 1 otherwise, including when the user cancels.
int16_t write_eps_file(canvas* document) {
    if (!document || document->width < 1 || document->height < 1) return 1;
    // The plates convert through the colour plug-in while it offers separations, for this set only.
    const output_conversion_scope conversion(true);
    // Asked before any file is opened, so declining the dialog leaves nothing to undo.
    if (eps_options.interactive && !eps_options_dialog()) return 1;
    set_cursor_by_id(cursor_watch, false);
    const double resolution = document->canvas_resolution > 0 ? double(document->canvas_resolution) : 72.0;
    const eps_layout l = eps_file_layout(document->width, document->height, resolution);
    const int32_t w = document->width, h = document->height;

    // All names are settled before a file is created, since the main file's header lines refer to
    // the plates by name.
    std::string plate_paths[kPlates], plate_names[kPlates];
    for (int k = 0; k < kPlates; ++k) {
        if (!plate_path(document, k, plate_paths[k])) {
            report_error(message_file_not_created);
            return 1;
        }
        plate_names[k] = file_name_of(plate_paths[k]);
    }

    Str255 tables{};
    get_indexed_pstring(tables, kMessageList, kSeparationsNameMessage);
    uint8_t tables_loaded_here = 0;
    if (!ensure_separation_tables(tables, &tables_loaded_here)) {
        report_error(message_out_of_memory);
        return 1;
    }
    // Releases the tables on every way out of the function, passing on whether this call was the
    // one that loaded them.
    struct tables_hold {
        uint8_t loaded_here;
        ~tables_hold() { release_separation_tables(loaded_here); }
    } hold{tables_loaded_here};

    // An estimate of the set's size: four bytes for each preview pixel, one byte a pixel for each
    // plate, and some room for the text. A 3000 by 2000 document counts 24000000 bytes for its
    // plates, or twice that in hex.
    int64_t expected = int64_t(l.tw) * l.th * 4 + int64_t(kPlates) * w * h + 4096;
    if (eps_options.flags[eps_hex_data]) expected *= 2;
    // Added after the doubling above, so this term carries its own factor for hex.
    if (eps_options.flags[eps_composite_preview])
        expected += int64_t(l.cw) * l.ch * (eps_options.flags[eps_colour_preview] ? 4 : 1) *
                    (eps_options.flags[eps_hex_data] ? 2 : 1);
    if (expected > INT32_MAX) {
        // The file's offsets are 32-bit: a set this large cannot be written.
        report_error(message_write_incomplete);
        return 1;
    }

    eps_set set;
    set.document = document;
    output_file main_file;
    plate_file plates[kPlates];
    // Clears the global pointer on every return. It is declared after the set and so runs before
    // the set is destroyed.
    struct set_scope {
        ~set_scope() { g_set = nullptr; }
    } scope;
    // Undoes a set at any stage: only plates marked open are closed, and only buffers that were
    // allocated are freed. A message of 0 ends quietly, as after a cancel.
    auto fail = [&](int16_t message) -> int16_t {
        if (message > 0) report_error(message);
        for (int k = 0; k < kPlates; ++k) {
            if (plates[k].open) (void)close_file_pb(&set.plates[k].pb);
            plates[k].replacement.abandon();
        }
        if (set.row) free_ptr(reinterpret_cast<Ptr>(set.row));
        if (set.bytes) free_ptr(reinterpret_cast<Ptr>(set.bytes));
        return 1;
    };

    // The main file's buffer is the shared stream buffer, parted into a slot for each file.
    const int16_t opened = main_file.open(document, int32_t(expected), kEpsType, kEpsCreator, 0);
    if (opened != 0) return fail(opened > 0 ? opened : 0);
    for (int k = 0; k < kPlates; ++k) {
        if (!plates[k].replacement.begin(plate_paths[k])) return fail(message_file_not_created);
        plates[k].replacement.set_type_and_creator(kEpsType, kEpsCreator);
        set.plates[k].pb = file_param_block{};
        if (plates[k].replacement.open_reference(&set.plates[k].pb.ioRefNum) != noErr)
            return fail(message_file_not_created);
        set.plates[k].pb.ioPosMode = fsFromStart;
        plates[k].open = true;
    }
    // The preview can be wider than the document: 100 by 100 pixels at a resolution of 36 make a
    // preview 200 pixels wide.
    set.row = reinterpret_cast<uint32_t*>(alloc_ptr(int32_t(std::max(w, l.tw)) * 4 + 16));
    set.bytes = reinterpret_cast<uint8_t*>(alloc_ptr(int32_t(std::max(w, l.tw)) * 4 + 16));
    if (!set.row || !set.bytes) return fail(message_out_of_memory);
    // Five slots in one buffer: slot 0 for the main file and slot k + 1 for plate k.
    open_write_stream(&file_stream, 0, kPlates + 1);
    for (int k = 0; k < kPlates; ++k)
        open_write_stream(&set.plates[k], int16_t(k + 1), kPlates + 1);
    // From here on the line and section writers work; they need the streams opened above.
    g_set = &set;

    uint8_t header[kHeaderSize];
    // Holds the place of the header, so the PostScript starts at byte 32. The lengths are filled
    // in at the end.
    main_header(header, 0, 0, 0);
    stream_write(&file_stream, header, kHeaderSize);
    write_header_lines(document, l, plate_names);

    // The plates are written at the document's full resolution, output size equal to source size.
    int32_t result = write_eps_section(document, h, w, h, w, l.bw, l.bh, false, true);
    if (result == kResampleDone) {
        if (eps_options.flags[eps_composite_preview])
            result = write_eps_section(document, l.ch, l.cw, h, w, l.bw, l.bh,
                                       !eps_options.flags[eps_colour_preview], false);
        else
            line(88, kMain);
    }
    // The flush writes out what is still buffered and can itself fail, so the errors are read only
    // after it.
    for (int k = 0; k < kPlates; ++k)
        stream_flush(&set.plates[k]);
    bool plates_written = true;
    for (int k = 0; k < kPlates; ++k) {
        if (set.plates[k].error != 0) plates_written = false;
        // Cleared before the close, so that fail does not close the same file a second time.
        plates[k].open = false;
        if (close_file_pb(&set.plates[k].pb) != noErr) plates_written = false;
    }
    if (result != kResampleDone) {
        // A cancel or a write stopped midway ends without a message here; only a refusal by the
        // resampler is reported, as lack of memory.
        const bool refused = result == kResampleRefused;
        return fail(refused ? message_out_of_memory : 0);
    }
    if (!plates_written || file_stream.error != 0) return fail(message_write_incomplete);

    // The TIFF preview after the PostScript.
    const int32_t t = stream_write_position(&file_stream);
    const int32_t m = l.strips;
    const int32_t count_size = l.long_counts ? 4 : 2;
    auto* offsets = reinterpret_cast<uint32_t*>(alloc_ptr(m * 4));
    auto* counts = reinterpret_cast<uint8_t*>(alloc_ptr(m * count_size));
    // fail knows nothing of these two arrays, so this holder frees them on every return.
    struct arrays_hold {
        uint32_t* a;
        uint8_t* b;
        ~arrays_hold() {
            if (a) free_ptr(reinterpret_cast<Ptr>(a));
            if (b) free_ptr(reinterpret_cast<Ptr>(b));
        }
    } arrays{offsets, counts};
    if (!offsets || !counts) return fail(message_out_of_memory);
    const uint32_t strip_bytes = uint32_t(l.rows_per_strip) * uint32_t(l.tw) * 3;
    // 152 is the 8-byte TIFF header, a 2-byte entry count, 11 entries of 12 bytes, the 4-byte end
    // mark and three 16-bit sample sizes. With 33 strips and short counts, the counts start at 284
    // and the pixels at 350.
    const uint32_t offsets_at = 152, counts_at = 152 + 4 * uint32_t(m);
    const uint32_t first_strip = counts_at + uint32_t(count_size) * uint32_t(m);
    // Room for the directory and the arrays, filled in when the strips are known.
    uint8_t tiff[152] = {};
    // Written in pieces of at most 152 zero bytes: 350 bytes go out as 152, 152 and 46.
    for (uint32_t at = 0; at < first_strip; at += 152)
        stream_write(&file_stream, tiff, int32_t(std::min<uint32_t>(152, first_strip - at)));
    {
        scoped_progress progress(kPreviewProgress);
        reset_composite_cache();
        set.rows_in = h;
        set.rows_done = 0;
        preview_rows rows{&set, t, l.tw, l.rows_per_strip, 0, offsets};
        result = resample_image(1, h, w, l.th, l.tw, read_composite_row, &set, write_preview_row, &rows, 1,
                                kResampleFourChannels, 0, 0);
        if (set.cancelled && result == kResampleDone) result = kResampleStopped;
    }
    if (result != kResampleDone) return fail(result == kResampleRefused ? message_out_of_memory : 0);
    const int32_t end = stream_write_position(&file_stream);
    for (int32_t i = 0; i < m; ++i) {
        // The last strip holds the rows left over: 359 rows in strips of 11 leave 7, or 7539 bytes
        // at a width of 359, against 11847 for a full strip.
        const uint32_t size =
            i + 1 < m ? strip_bytes : uint32_t(l.th - (m - 1) * l.rows_per_strip) * uint32_t(l.tw) * 3;
        if (l.long_counts)
            le_put32(counts + 4 * i, size);
        else
            le_put16(counts + 2 * i, uint16_t(size));
    }
    // The directory: the strip offsets and counts stand in their entries when they fit in four bytes.
    uint8_t* d = tiff;
    d[0] = 'I', d[1] = 'I';
    le_put16(d + 2, 42);
    le_put32(d + 4, 8);
    le_put16(d + 8, 11);
    const uint16_t count_type = l.long_counts ? 4 : 3;
    uint8_t* e = d + 10;
    // TIFF wants the entries in ascending order of tag, so a new one has to go in its sorted
    // place, and the entry count, the 152 and the offsets after it change with it.
    put_entry(e, 254, 4, 1, 0);
    put_entry(e + 12, 256, 3, 1, uint32_t(l.tw));
    put_entry(e + 24, 257, 3, 1, uint32_t(l.th));
    // The three sample sizes do not fit in the entry, so it points to offset 146, where they are
    // written below.
    put_entry(e + 36, 258, 3, 3, 146);
    put_entry(e + 48, 259, 3, 1, 1);
    put_entry(e + 60, 262, 3, 1, 2);
    put_entry(e + 72, 273, 4, uint32_t(m), m == 1 ? offsets[0] : offsets_at);
    put_entry(e + 84, 277, 3, 1, 3);
    put_entry(e + 96, 278, 4, 1, uint32_t(l.rows_per_strip));
    put_entry(e + 108, 279, count_type, uint32_t(m), counts_at);
    // Replaces the offset written just above: one count, or two short ones, belong in the entry
    // itself, with any unused bytes zero.
    if (m * count_size <= 4) std::memcpy(e + 108 + 8, counts, size_t(m * count_size));
    if (m * count_size < 4) std::memset(e + 108 + 8 + m * count_size, 0, size_t(4 - m * count_size));
    put_entry(e + 120, 284, 3, 1, 1);
    le_put32(e + 132, 0);
    le_put16(d + 146, 8), le_put16(d + 148, 8), le_put16(d + 150, 8);
    main_file.write_at(t, tiff, 152);
    if (m > 1) {
        // Each value is read and then stored back over itself in the file's byte order, so the
        // array no longer holds usable numbers afterwards.
        for (int32_t i = 0; i < m; ++i)
            le_put32(reinterpret_cast<uint8_t*>(offsets + i), offsets[i]);
        main_file.write_at(t + int32_t(offsets_at), reinterpret_cast<const uint8_t*>(offsets), m * 4);
    }
    if (m * count_size > 4) main_file.write_at(t + int32_t(counts_at), counts, m * count_size);
    // The PostScript length leaves out the 32-byte header, and the preview runs from t to the end
    // of the file.
    main_header(header, uint32_t(t - kHeaderSize), uint32_t(t), uint32_t(end - t));
    main_file.write_at(0, header, kHeaderSize);
    if (file_stream.error != 0) return fail(message_write_incomplete);

    // Every file is whole: the plates take their files' places, then the main file.
    for (int k = 0; k < kPlates; ++k)
        if (!plates[k].replacement.commit()) return fail(message_write_incomplete);
    // Cleared before the buffers go, so nothing can reach them through the set.
    g_set = nullptr;
    free_ptr(reinterpret_cast<Ptr>(set.row));
    free_ptr(reinterpret_cast<Ptr>(set.bytes));
    set.row = nullptr, set.bytes = nullptr;
    const int16_t finished = main_file.finish();
    if (finished != 0) {
        report_error(finished);
        return 1;
    }
    return 0;
}

bool eps_options_dialog() {
    constexpr int16_t kOk = 1, kCancel = 2, kHexItem = 3, kLeaveOutItem = 4, kStored2Item = 5, kWhiteItem = 6;
    constexpr int16_t kStored6Item = 7, kSpotItem = 9, kFirstPreviewItem = 11;
    WindowPtr dialog = open_centered_dialog(kEpsOptionsDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    // The dialog edits a copy, which replaces the options only on OK; Cancel or an ended dialog
    // leaves them as they were.
    eps_option_state k = eps_options;
    const auto preview = [&] {
        return k.flags[eps_composite_preview] ? (k.flags[eps_colour_preview] ? 2 : 1) : 0;
    };
    auto show = [&] {
        set_dialog_item_checked(dialog, kHexItem, k.flags[eps_hex_data] != 0);
        set_dialog_item_checked(dialog, kLeaveOutItem, k.flags[eps_leave_out_level] != 0);
        set_dialog_item_checked(dialog, kStored2Item, k.flags[2] != 0);
        set_dialog_item_checked(dialog, kWhiteItem, k.flags[eps_white_background] != 0);
        set_dialog_item_checked(dialog, kStored6Item, k.flags[6] != 0);
        choose_dialog_radio(dialog, kFirstPreviewItem, 3, int16_t(preview()));
    };
    // The white background setting is shown but cannot be changed here.
    set_dialog_item_enabled(dialog, kWhiteItem, false);
    // Raises a stored value below 1 to the first entry.
    set_dialog_popup_value(dialog, kSpotItem, std::max<int16_t>(1, k.spot_type));
    show();
    show_modal_dialog(dialog);
    bool ok = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        switch (item) {
        case kOk:
            k.spot_type = get_dialog_popup_value(dialog, kSpotItem);
            eps_options = k;
            ok = done = true;
            break;
        case kCancel:
            done = true;
            break;
        case kHexItem:
            k.flags[eps_hex_data] = !k.flags[eps_hex_data];
            break;
        case kLeaveOutItem:
            k.flags[eps_leave_out_level] = !k.flags[eps_leave_out_level];
            break;
        case kStored2Item:
            k.flags[2] = !k.flags[2];
            break;
        case kStored6Item:
            k.flags[6] = !k.flags[6];
            break;
        case kFirstPreviewItem:
        case kFirstPreviewItem + 1:
        case kFirstPreviewItem + 2:
            // The three radio buttons map to two flags: item 11 clears both, item 12 asks for a
            // grey composite, item 13 for a colour one.
            k.flags[eps_composite_preview] = item != kFirstPreviewItem;
            k.flags[eps_colour_preview] = item == kFirstPreviewItem + 2;
            break;
        default:
            break;
        }
        // The controls are redrawn from the copy after each handled item, so they follow its
        // flags.
        show();
    }
    close_dialog(dialog);
    return ok;
}
