// QVF files drawn by librsvg: the document's size at 72 pixels per inch, drawn over white in bands of
// rows that are handed out one at a time.
#include "Platform/QVFFormatSDK/qvf_format_sdk.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

struct qvf_decoder {
    RsvgHandle* svg = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t row_size = 0;
    int32_t next_row = 0;     // the row the next call hands out
    int32_t band_top = 0;     // the first row of the drawn band
    int32_t band_rows = 0;    // rows drawn into the band, 0 before the first
    cairo_surface_t* band = nullptr;
};

namespace {

constexpr double kPixelsPerInch = 72.0;
constexpr int32_t kBandRows = 128;
constexpr int32_t kBytesPerPixel = 4;

// librsvg's own loading rules stay in force: no unlimited parsing, references only below the file's folder.
RsvgHandle* load(const char* path) {
    if (!path || !*path) return nullptr;
    GFile* file = g_file_new_for_path(path);
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_gfile_sync(file, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(file);
    if (error) g_error_free(error);
    if (svg) rsvg_handle_set_dpi(svg, kPixelsPerInch);
    return svg;
}

// Whole pixels covering the document: its width and height attributes, else its view box.
bool document_size(RsvgHandle* svg, int32_t* width, int32_t* height) {
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &w, &h)) {
        gboolean has_width = FALSE, has_height = FALSE, has_box = FALSE;
        RsvgLength lw{}, lh{};
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(svg, &has_width, &lw, &has_height, &lh, &has_box, &box);
        if (!has_box) return false;
        w = box.width;
        h = box.height;
    }
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0.5 || h < 0.5) return false;
    // Sizes past what any caller takes are reported as the largest value, for the caller to refuse.
    *width = w >= double(INT32_MAX) ? INT32_MAX : int32_t(std::ceil(w - 1e-6));
    *height = h >= double(INT32_MAX) ? INT32_MAX : int32_t(std::ceil(h - 1e-6));
    return *width > 0 && *height > 0;
}

// Draws the rows from top (at most kBandRows) into the decoder's band surface.
bool draw_band(qvf_decoder* d, int32_t top) {
    const int32_t rows = std::min(kBandRows, d->height - top);
    if (!d->band) {
        d->band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d->width, kBandRows);
        if (cairo_surface_status(d->band) != CAIRO_STATUS_SUCCESS) return false;
    }
    cairo_t* cr = cairo_create(d->band);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 0, -double(top));
    const RsvgRectangle viewport{0, 0, double(d->width), double(d->height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(d->svg, cr, &viewport, &error);
    if (error) g_error_free(error);
    const bool ok = drawn && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(d->band);
    d->band_top = top;
    d->band_rows = ok ? rows : 0;
    return ok;
}

} // namespace

int32_t GetQVFFileAPIInfo(const char* path, int32_t* width, int32_t* height, uint32_t* unused,
                          int16_t* sixteen_bit, double* resolution, uint8_t* unit_flag, int32_t, int32_t* row_size,
                          int32_t) {
    RsvgHandle* svg = load(path);
    if (!svg) return -1;
    int32_t w = 0, h = 0;
    const bool sized = document_size(svg, &w, &h);
    g_object_unref(svg);
    if (!sized) return -1;
    if (width) *width = w;
    if (height) *height = h;
    if (unused) *unused = 0;
    if (sixteen_bit) *sixteen_bit = 0;
    if (resolution) *resolution = kPixelsPerInch;
    if (unit_flag) *unit_flag = 0;
    if (row_size) *row_size = w > INT32_MAX / kBytesPerPixel ? INT32_MAX : w * kBytesPerPixel;
    return 0;
}

int32_t StartDecodeQVFCompositeRows(const char* path, int32_t, QVFDecodeHandle* handle, int32_t*,
                                    int32_t row_size) {
    if (!handle) return -1;
    *handle = nullptr;
    RsvgHandle* svg = load(path);
    if (!svg) return -1;
    int32_t w = 0, h = 0;
    // cairo's surfaces end at 32,767 pixels a side.
    if (!document_size(svg, &w, &h) || w > 32767 || h > 32767 || row_size < w * kBytesPerPixel) {
        g_object_unref(svg);
        return -1;
    }
    auto* d = new qvf_decoder;
    d->svg = svg;
    d->width = w;
    d->height = h;
    d->row_size = row_size;
    *handle = d;
    return 0;
}

int32_t GetNextQVFCompositeRows(QVFDecodeHandle d, void* buffer, int32_t* row_count) {
    if (row_count) *row_count = 0;
    if (!d || !buffer || d->next_row >= d->height) return -1;
    if (d->band_rows == 0 || d->next_row >= d->band_top + d->band_rows)
        if (!draw_band(d, d->next_row)) return -1;
    // RGB24 rows are 32-bit words 0x00RRGGBB: blue, green, red, spare in memory on this machine.
    const unsigned char* data = cairo_image_surface_get_data(d->band);
    const int stride = cairo_image_surface_get_stride(d->band);
    const unsigned char* row = data + size_t(d->next_row - d->band_top) * size_t(stride);
    auto* out = static_cast<unsigned char*>(buffer);
    for (int32_t x = 0; x < d->width; ++x) {
        uint32_t word;
        std::memcpy(&word, row + size_t(x) * 4, 4);
        out[4 * x] = static_cast<unsigned char>(word);
        out[4 * x + 1] = static_cast<unsigned char>(word >> 8);
        out[4 * x + 2] = static_cast<unsigned char>(word >> 16);
        out[4 * x + 3] = 0;
    }
    ++d->next_row;
    if (row_count) *row_count = 1;
    return 0;
}

void StopDecodeQVFCompositeRows(QVFDecodeHandle d) {
    if (!d) return;
    if (d->band) cairo_surface_destroy(d->band);
    g_object_unref(d->svg);
    delete d;
}
