/*
 * Builds and draws the open dialog's preview of one selected file. draw_open_preview turns the
 * dialog's reply into a selection record and hands it to update_open_preview, which compares it
 * with the record kept in drawn_selection and does the file work only when the two differ.
 * query_picture_size picks the size reader for the file's type, draw_thumbnail scales the stored
 * picture into the item, and format_numbers makes the texts. The kept record and the preview held
 * inside draw_open_preview must change together, because an unchanged selection yields an empty
 * result.
 */
#include "FileFormats/open_preview.h"

#include <cstdio>
#include <cstring>

#include "Controls/alerts.h"
#include "FileFormats/bmp_files.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_thumbnails.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_reader.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/native_reader.h"
#include "FileFormats/pict_files.h"
#include "FileFormats/psd_reader.h"
#include "FileFormats/qvf_files.h"
#include "FileFormats/tiff_reader.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"

namespace {

// One record shared by the comparison, the update and the reset, made on first use. Its starting
// type differs from the zero type of an empty selection, so even a first call with nothing
// selected is drawn.
open_selection_record& drawn_selection() {
    static open_selection_record drawn{four_cc("BOOF"), 0, 0, {}};
    return drawn;
}

// Draws the picture scaled (nearest pixel) into its place in the item.
bool draw_thumbnail(Handle picture, std::vector<uint32_t>& item) {
    // The bottom and right edges serve as the row and column counts, which takes the frame to
    // start at 0, 0.
    Rect frame{};
    if (!picture_frame(picture, &frame)) return false;
    const int16_t rows = frame.bottom, columns = frame.right;
    // A damaged frame must not make a pixel buffer larger than the picture's own bytes could fill.
    if (int64_t(rows) * columns * 4 > get_handle_size(picture)) return false;
    std::vector<uint32_t> pixels(size_t(rows) * columns);
    if (!picture_to_pixels(picture, pixels.data(), rows, columns)) return false;
    Rect at = thumbnail_preview_rect(frame, Rect{0, 0, kPreviewItemSide, kPreviewItemSide});
    const int h = at.bottom - at.top, w = at.right - at.left;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division rounds down, so the source row stays below rows for every y below
            // h: with 80 rows drawn into 122, y = 121 reads row 121 * 80 / 122 = 79.
            const int sy = y * rows / h, sx = x * columns / w;
            item[size_t(at.top + y) * kPreviewItemSide + size_t(at.left + x)] =
                pixels[size_t(sy) * columns + sx];
        }
    return true;
}

// Appends to a counted string, whose first byte is its length; out must already hold a valid
// length and have room for 256 bytes. Text past 255 characters is dropped.
void append_text(unsigned char* out, const char* text) {
    for (; *text && out[0] < 255; ++text)
        out[++out[0]] = static_cast<unsigned char>(*text);
}

} // namespace

// The results start at 0, 0, so every early return reports an unknown size. Once the block is
// open, all branches must run on to the end, where it is closed and deleted.
void query_picture_size(const open_selection_record& s, int16_t index, int32_t* rows, int32_t* columns) {
    *rows = *columns = 0;
    if (index != kTypeNative && index != kTypeTIFF && index != kTypePICT && index != kTypeBMP &&
        index != kTypeGIF && index != kTypeJPEG && index != kTypeQVF && index != kTypePhotoshop)
        return;
    file_spec_record spec{s.volume, s.folder, {}};
    std::memcpy(spec.name, s.name, size_t(s.name[0]) + 1);
    file_param_block* block = open_file_block_spec(spec, fsRdPerm);
    if (!block) return;
    int16_t r = 0, c = 0;
    if (index == kTypeTIFF) {
        get_tiff_size(block, rows, columns);
    } else if (index == kTypePICT) {
        get_pict_size(block, rows, columns);
    } else if (index == kTypeBMP) {
        get_bmp_size(block, rows, columns);
    } else if (index == kTypeGIF) {
        gif_image_size(block, rows, columns);
    } else if (index == kTypePhotoshop) {
        get_photoshop_size(block, rows, columns);
    } else if (index == kTypeJPEG) {
        // The JPEG size query reads the file again by its path through the JPEG bridge.
        FSSpec file{s.volume, s.folder, {}};
        std::memcpy(file.name, s.name, size_t(s.name[0]) + 1);
        get_jpeg_size(file, rows, columns);
    } else if (index == kTypeQVF) {
        // The QVF library reads the file by its path.
        FSSpec file{s.volume, s.folder, {}};
        std::memcpy(file.name, s.name, size_t(s.name[0]) + 1);
        get_qvf_size(file, rows, columns);
    } else if (read_native_size(block, &r, &c) && r > 0 && c > 0) {
        *rows = r;
        *columns = c;
    }
    // A reader that gives only one usable side counts as no answer: 480 by 0 becomes 0 by 0.
    if (*rows <= 0 || *columns <= 0) *rows = *columns = 0;
    close_file_pb(block);
    delete block;
}

bool same_open_selection(const open_selection_record& a, const open_selection_record& b) {
    return a.type == b.type && a.volume == b.volume && a.folder == b.folder && equal_pstrings(a.name, b.name);
}

// Changing the type alone is enough, since same_open_selection needs all four fields to match.
void reset_open_preview() {
    drawn_selection().type = four_cc("BOOF");
}

// out is emptied before format is read, so the two must be different buffers. With "%d x %d" and
// the numbers 480 and 640 the result is "480 x 640"; a "%d" left over when the numbers run out is
// copied as text.
void format_numbers(const unsigned char* format, const int32_t* numbers, int count, unsigned char* out) {
    out[0] = 0;
    int used = 0;
    for (int i = 1; i <= format[0]; ++i) {
        if (format[i] == '%' && i < format[0] && format[i + 1] == 'd' && used < count) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", int(numbers[used++]));
            append_text(out, digits);
            // Steps over the "d"; the loop's own increment steps over the "%".
            ++i;
            continue;
        }
        if (out[0] < 255) out[++out[0]] = format[i];
    }
}

open_preview update_open_preview(const open_selection_record& selection) {
    open_preview p;
    if (same_open_selection(selection, drawn_selection())) return p;
    // Recorded before any file work, so a selection that fails to open is remembered too and is
    // not tried again until another one is drawn or the preview is reset.
    drawn_selection() = selection;
    p.drawn = true;
    p.pixels.assign(size_t(kPreviewItemSide) * kPreviewItemSide, 0x00FFFFFF);

    const int16_t index = file_type_index(selection.type);
    // With no name or no known type the result is still marked drawn, with white pixels and empty
    // texts, which wipes the preview of the file selected before.
    if (selection.name[0] == 0 || index < 1) return p;
    // Only a file that can be opened for reading gets a preview.
    FSSpec spec{selection.volume, selection.folder, {}};
    std::memcpy(spec.name, selection.name, size_t(selection.name[0]) + 1);
    int16_t ref = 0;
    if (open_file_spec(spec, fsRdPerm, &ref) != noErr) return p;
    close_file(ref);

    query_picture_size(selection, index, &p.rows, &p.columns);
    if (Handle picture = load_folder_thumbnail(selection.volume, selection.folder, selection.name)) {
        p.has_picture = draw_thumbnail(picture, p.pixels);
        free_handle(picture);
    }

    // From here on the file has been opened. The built-in formats stand in for missing resource
    // strings, so that size_text is not left empty; draw_open_preview takes a filled size_text as
    // the sign of a readable file.
    Str255 format{};
    get_indexed_pstring(format, kMessageList, 102);
    if (format[0] == 0) set_pstring(format, "%d x %d");
    const int32_t size[2] = {p.rows, p.columns};
    format_numbers(format, size, 2, p.size_text);

    get_indexed_pstring(format, kMessageList, 103);
    if (format[0] == 0) set_pstring(format, "%d K");
    const int32_t kilobytes = preview_kilobytes(p.rows, p.columns);
    format_numbers(format, &kilobytes, 1, p.memory_text);
    Str255 type_name{};
    type_index_name(index, type_name);
    append_text(p.memory_text, "  ");
    for (int i = 1; i <= type_name[0] && p.memory_text[0] < 255; ++i)
        p.memory_text[++p.memory_text[0]] = type_name[i];
    return p;
}

void draw_open_preview(layer_window* dialog, const Rect& box, const FileReply* selected) {
    (void)dialog;
    // The preview built last: a dialog drawn again shows it again without reading the file anew.
    static open_preview shown;
    // If the folder cannot be resolved the name stays empty, and the update then gives a blank
    // preview.
    open_selection_record selection{};
    if (selected && selected->good) {
        selection.type = selected->type;
        if (resolve_folder_ref(selected->folder_ref, &selection.volume, &selection.folder) == noErr)
            std::memcpy(selection.name, selected->name, size_t(selected->name[0]) + 1);
    }
    // An unchanged selection returns no pixels and no texts, so the result replaces the kept
    // preview only when it was really built.
    open_preview built = update_open_preview(selection);
    if (built.drawn) shown = std::move(built);

    // Centres the item across the box: a box 162 wide leaves (162 - 122) / 2 = 20 on the left.
    const int16_t left = int16_t(box.left + (box.right - box.left - kPreviewItemSide) / 2);
    const Rect item{box.top, left, int16_t(box.top + kPreviewItemSide), int16_t(left + kPreviewItemSide)};
    if (shown.pixels.size() == size_t(kPreviewItemSide) * kPreviewItemSide)
        copy_pixels_to_port(shown.pixels.data(), kPreviewItemSide, kPreviewItemSide, item.left, item.top);
    else
        dar_widgets::fill(item, 0xFFFFFF);
    frame_rect(&item);
    // A file the preview could read but that has no stored thumbnail says so in the item.
    if (shown.size_text[0] != 0 && !shown.has_picture) {
        Str255 none{};
        get_indexed_pstring(none, kMessageList, 104);
        // A text wider than the item would start left of it; the maximum taken below holds it at
        // the item's left edge.
        const int16_t h = int16_t(item.left + (kPreviewItemSide - dar_widgets::text_width(none)) / 2);
        dar_widgets::draw_text(none, std::max<int16_t>(item.left, h), dar_widgets::centred_baseline(item),
                               dar_widgets::text);
    }
    // The two lines start 6 below the item: with its bottom at 122 they cover 128 to 146 and 146
    // to 164.
    constexpr int16_t kLine = 18;
    const unsigned char* texts[2] = {shown.size_text, shown.memory_text};
    for (int i = 0; i < 2; ++i) {
        const Rect line{int16_t(item.bottom + 6 + i * kLine), box.left, int16_t(item.bottom + 6 + (i + 1) * kLine),
                        box.right};
        if (texts[i][0]) dar_widgets::draw_text(texts[i], line.left, dar_widgets::centred_baseline(line), dar_widgets::text);
    }
}
