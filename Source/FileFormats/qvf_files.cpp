/*
 * Reads the composite image of a QVF file into a canvas, one decoded row at a time.
 * read_qvf_document hands the file's path to read_qvf, which checks the described size, starts the
 * decoder and allocates its buffers before it makes or rebuilds a canvas, so a refusal up to that
 * point leaves the current canvas alone. Rows are then converted and put into the canvas's image
 * plane. get_qvf_size uses the same description to give the dimensions without decoding.
 */
#include "FileFormats/qvf_files.h"

#include <new>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/QVFFormatSDK/qvf_format_sdk.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kQvfReadingTitle = 237;

struct qvf_info {
    int32_t width = 0;
    int32_t height = 0;
    int16_t sixteen_bit = 0;
    double resolution = 0;
    uint8_t unit_flag = 0;
    int32_t row_size = 0;
};

// True when the library answers 0; the fields of info count only then.
bool describe(const std::string& path, qvf_info* info) {
    uint32_t unused = 0;
    return GetQVFFileAPIInfo(path.c_str(), &info->width, &info->height, &unused, &info->sixteen_bit,
                             &info->resolution, &info->unit_flag, 1, &info->row_size, 0) == 0;
}

// Stops the decoder on every way out of read_qvf, including the early returns for short memory.
struct decoder_scope {
    QVFDecodeHandle handle = nullptr;
    ~decoder_scope() {
        if (handle) StopDecodeQVFCompositeRows(handle);
    }
};

// Shows the progress while it lives. It cannot be copied, because each copy would close the
// display once more.
struct progress_scope {
    progress_scope() {
        Str255 title{};
        get_indexed_pstring(title, kShellTexts, kQvfReadingTitle);
        start_progress(title);
    }
    ~progress_scope() { close_progress(); }
    progress_scope(const progress_scope&) = delete;
    progress_scope& operator=(const progress_scope&) = delete;
};

// A decoded row as canvas pixels: blue, green, red and a spare sample a pixel, of 8 or 16 bits (the high
// byte taken), top byte 0xFF.
void convert_row(const uint8_t* in, bool sixteen_bit, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        uint32_t b, g, r;
        if (sixteen_bit) {
            // Four samples of two bytes make 8 bytes a pixel. The low byte comes first: 0x34, 0x12
            // is the sample 0x1234, which becomes 0x12.
            const auto* p = in + size_t(x) * 8;
            // 16-bit samples in the machine's order; their high bytes.
            b = uint16_t(p[0] | p[1] << 8) >> 8;
            g = uint16_t(p[2] | p[3] << 8) >> 8;
            r = uint16_t(p[4] | p[5] << 8) >> 8;
        } else {
            const auto* p = in + size_t(x) * 4;
            b = p[0];
            g = p[1];
            r = p[2];
        }
        // Blue 0x30, green 0x20 and red 0x10 give 0xFF102030; the fourth sample is not read.
        out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// 0 with *out the canvas (rows that stopped early are reported here and still give it), else the message.
int16_t read_qvf(const std::string& path, const FSSpec& spec, bool into_current, canvas** out) {
    qvf_info info;
    if (!describe(path, &info)) return kMessageQvfNotReadable;
    if (info.width > kQvfLargestSide || info.height > kQvfLargestSide) return message_out_of_memory;
    if (info.width <= 0 || info.height <= 0) return kMessageQvfNotReadable;
    // convert_row reads this many bytes from each row, so a smaller row size would send it past
    // the end of the buffer: 1000 pixels of 16-bit samples need 8000 bytes.
    const int32_t needed = info.width * (info.sixteen_bit ? 8 : 4);
    if (info.row_size < needed) return kMessageQvfNotReadable;
    decoder_scope decoder;
    int32_t row_size = info.row_size;
    if (StartDecodeQVFCompositeRows(path.c_str(), 1, &decoder.handle, &row_size, info.row_size) != 0)
        return kMessageQvfNotReadable;
    std::vector<uint8_t> row;
    std::vector<uint32_t> pixels;
    // Running out of memory becomes a message here, before a canvas is touched.
    try {
        row.assign(size_t(info.row_size), 0);
        pixels.assign(size_t(info.width), 0);
    } catch (const std::bad_alloc&) {
        return message_no_memory_for_document;
    }
    file_reference file{};
    file.volume = spec.vRefNum;
    file.directory = spec.parID;
    copy_pstring(file.name, spec.name, sizeof file.name);
    // Both ways take the sides as 16-bit values, so the size checks above have to come first.
    canvas* c = into_current ? rebuild_current_canvas(int16_t(info.height), int16_t(info.width), &file, true)
                             : new_canvas(int16_t(info.height), int16_t(info.width), &file, 0x00FFFFFFu, false);
    if (!c) return message_no_memory_for_document;
    c->resolution = static_cast<float>(info.resolution);
    c->canvas_resolution = c->resolution;
    c->resolution_unit = info.unit_flag ? 2 : 1;
    *out = c;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db) return 0;
    progress_scope progress;
    for (int32_t y = 0; y < info.height; ++y) {
        int32_t count = 0;
        // A count of zero or less ends the reading just as an error does. The rows already put
        // stay in the canvas, and those from y on are not written.
        if (GetNextQVFCompositeRows(decoder.handle, row.data(), &count) != 0 || count <= 0) {
            report_error(kMessageQvfNotReadable);
            break;
        }
        convert_row(row.data(), info.sixteen_bit != 0, info.width, pixels.data());
        db->pb_put(int16_t(y), 0, int16_t(info.width), pixels.data());
        // Progress runs from 0 to 65535: row 50 of 200 gives 16384. The product is formed in 64
        // bits.
        const int64_t at = int64_t(y) * 65536 / info.height;
        (void)set_progress(static_cast<uint16_t>(at > 65535 ? 65535 : at), false);
    }
    return 0;
}

} // namespace

// The decoder is given the path and opens the file by that, not through the TQXFile. Null is
// returned once the message has been reported.
canvas* read_qvf_document(TQXFile* file, const FSSpec& spec, bool into_current, bool) {
    TQXDynamicString path_text;
    file->GetPath(path_text);
    canvas* c = nullptr;
    if (int16_t m = read_qvf(path_text.StrGet(), spec, into_current, &c)) {
        report_error(m);
        return nullptr;
    }
    return c;
}

// Both sides are set to 0 first and stay so when the path, the description or the size limits
// fail; no alert is shown.
void get_qvf_size(const FSSpec& spec, int32_t* height, int32_t* width) {
    *height = *width = 0;
    std::string path;
    qvf_info info;
    if (!fsspec_to_path(spec, path) || !describe(path, &info)) return;
    if (info.width <= 0 || info.height <= 0 || info.width > kQvfLargestSide || info.height > kQvfLargestSide) return;
    *height = info.height;
    *width = info.width;
}
