// Raster pages: the composite resampled to its printed size and copied into the print port a chunk of
// lines at a time, in the order the printer asks for its bands.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/user_abort.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/pixmap32.h"
#include "Controls/progress_display.h"
#include "EditOps/image_resample.h"
#include "EditOps/print_job.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

constexpr int kMostLinesPerChunk = 8;

struct band_writer {
    bool rotated = false;
    bool grey = false;
    int32_t line_length = 0;
    int32_t lines_per_chunk = 1;
    int16_t factor = 1;
    Rect* destination = nullptr;
    pixel_map* chunk = nullptr;
    int32_t lines_in_chunk = 0;
    int32_t lines_written = 0;
    int32_t total_lines = 0;
    int32_t chunk_start = 0; // the chunk's leading edge in port coordinates (top, or left when rotated)
    uint8_t* position = nullptr;
    bool band_stop = false;
    bool converted = false;          // the chunk's lines went through the RGB conversion plug-in
    std::vector<uint8_t> rgb_output; // a row of the plug-in's blue, green, red triples
};

struct band_reader {
    bool rotated = false;
    int32_t first = 0; // first picture row (column when rotated)
    int32_t span_start = 0, span_length = 0;
    int32_t index = 0;
    canvas* document = nullptr;
};

int32_t row_bytes_of(const pixel_map* map) {
    return map->row_bytes & 0x3FFF;
}

int32_t chunk_bytes(const pixel_map* map) {
    return row_bytes_of(map) * (map->bounds.bottom - map->bounds.top);
}

void clear_chunk(band_writer& w) {
    std::memset(w.chunk->base_address, 255, size_t(chunk_bytes(w.chunk)));
    w.position = reinterpret_cast<uint8_t*>(w.chunk->base_address);
    w.lines_in_chunk = 0;
    w.converted = false;
}

// Rounded outward to whole multiples of the factor, so that enlarged pixels meet the band's edges.
void round_band_out(Rect* band, int16_t f) {
    if (f <= 1) return;
    auto down = [f](int v) { return int16_t(v >= 0 ? v / f * f : -((-v + f - 1) / f) * f); };
    auto up = [f](int v) { return int16_t(v >= 0 ? (v + f - 1) / f * f : -(-v / f) * f); };
    band->top = down(band->top);
    band->left = down(band->left);
    band->bottom = up(band->bottom);
    band->right = up(band->right);
}

bool next_band(int16_t f) {
    if (!next_print_band(print_settings.port, 0, &print_band_rect) || rect_is_empty(print_band_rect)) {
        print_band_rect = Rect{};
        return false;
    }
    round_band_out(&print_band_rect, f);
    return true;
}

// Passes the chunk through the RGB conversion plug-in, when the job chose one, before it is copied: each
// row's blue, green, red triples go back into bytes 0 to 2 of its pixels (32-bit, top byte unused). A chunk
// that two bands share is converted once.
void convert_chunk_rgb(band_writer& w) {
    if (w.grey || w.converted || rgb_conversion_plugin == 0) return;
    w.converted = true;
    pixel_map* map = w.chunk;
    const int32_t width = map->bounds.right - map->bounds.left;
    const int32_t rows = map->bounds.bottom - map->bounds.top;
    if (width < 1 || width > INT16_MAX) return;
    w.rgb_output.resize(size_t(width) * 3);
    for (int32_t r = 0; r < rows; ++r) {
        auto* row = reinterpret_cast<uint8_t*>(map->base_address) + size_t(r) * row_bytes_of(map);
        rgb_to_rgb_pixels(reinterpret_cast<const uint32_t*>(row), w.rgb_output.data(), int16_t(width));
        for (int32_t i = 0; i < width; ++i)
            std::memcpy(row + size_t(i) * 4, w.rgb_output.data() + size_t(i) * 3, 3);
    }
}

// Copies the part of the chunk (at chunk_dest on the page) that lies in the band.
void copy_chunk_part(band_writer& w, const Rect& chunk_dest) {
    Rect part{};
    if (!rect_intersect(chunk_dest, print_band_rect, &part)) return;
    Rect source = w.chunk->bounds;
    const int16_t f = w.factor;
    source.top = int16_t(source.top + (part.top - chunk_dest.top) / f);
    source.left = int16_t(source.left + (part.left - chunk_dest.left) / f);
    source.bottom = int16_t(source.bottom - (chunk_dest.bottom - part.bottom) / f);
    source.right = int16_t(source.right - (chunk_dest.right - part.right) / f);
    if (source.bottom <= source.top || source.right <= source.left) return;
    convert_chunk_rgb(w);
    copy_pixels(w.chunk, print_settings.port, &source, &part, 64, nullptr);
}

Rect chunk_destination(const band_writer& w, int32_t lines) {
    Rect r = *w.destination;
    if (w.rotated) {
        r.left = int16_t(w.chunk_start);
        r.right = int16_t(w.chunk_start + lines * w.factor);
    } else {
        r.top = int16_t(w.chunk_start);
        r.bottom = int16_t(w.chunk_start + lines * w.factor);
    }
    return r;
}

// Sends the chunk's lines; true when the pass must stop (no band left, or the next band lies behind).
bool flush_chunk(band_writer& w, int32_t lines, bool whole) {
    Rect dest = chunk_destination(w, lines);
    Rect source = w.chunk->bounds;
    if (w.rotated)
        source.right = int16_t(source.left + lines);
    else
        source.bottom = int16_t(source.top + lines);
    if (single_pass_printing()) {
        convert_chunk_rgb(w);
        copy_pixels(w.chunk, print_settings.port, &source, &dest, 64, nullptr);
        return false;
    }
    if (w.band_stop) return true;
    pixel_map view = *w.chunk;
    view.bounds = source;
    pixel_map* keep = w.chunk;
    w.chunk = &view;
    bool stop = false;
    copy_chunk_part(w, dest);
    if (whole) {
        const int far = w.rotated ? dest.right : dest.bottom;
        while (!stop && far >= (w.rotated ? print_band_rect.right : print_band_rect.bottom)) {
            if (!next_band(w.factor)) {
                stop = true;
                break;
            }
            const int begin = w.rotated ? print_band_rect.left : print_band_rect.top;
            if (begin < (w.rotated ? dest.left : dest.top)) {
                w.band_stop = true;
                stop = true;
                break;
            }
            copy_chunk_part(w, dest);
        }
    }
    w.chunk = keep;
    return stop;
}

int16_t band_chunk_writer(void* context, uint32_t* line) {
    auto& w = *static_cast<band_writer*>(context);
    const int32_t rb = row_bytes_of(w.chunk);
    for (int32_t i = 0; i < w.line_length; ++i) {
        const uint32_t v = line[i];
        if (w.grey) {
            const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            uint8_t* at = w.rotated ? w.position + size_t(i) * rb : w.position + i;
            *at = uint8_t((77 * r + 151 * g + 28 * b) >> 8);
        } else {
            uint8_t* at = w.rotated ? w.position + size_t(i) * rb : w.position + size_t(i) * 4;
            std::memcpy(at, &v, 4);
        }
    }
    if (++w.lines_in_chunk == w.lines_per_chunk) {
        const bool stop = flush_chunk(w, w.lines_in_chunk, true);
        w.chunk_start += w.lines_in_chunk * w.factor;
        clear_chunk(w);
        if (stop || get_print_error() != print_no_error) return 1;
    } else {
        w.position += w.rotated ? (w.grey ? 1 : 4) : rb;
    }
    if (check_user_abort()) {
        print_settings.cancel = 1;
        return 1;
    }
    const int32_t n = ++w.lines_written;
    const int32_t total = std::max<int32_t>(w.total_lines, 1);
    uint32_t p;
    if (single_pass_printing())
        p = uint32_t((int64_t(n) << 16) / total);
    else
        p = uint32_t(int64_t(print_band_counter) * 65536 / std::max<int>(print_expected_bands, 1) +
                     (int64_t(n) << 16) / (int64_t(total) * std::max<int>(print_expected_bands, 1)));
    if (set_progress(uint16_t(std::min<uint32_t>(p, 65535)), true)) {
        print_settings.cancel = 1;
        return 1;
    }
    return get_print_error() != print_no_error ? 1 : 0;
}

int16_t band_row_reader(void* context, uint32_t* buffer) {
    auto& r = *static_cast<band_reader*>(context);
    const int16_t at = int16_t(r.first + r.index);
    if (r.rotated)
        composite_canvas_column(r.document, int16_t(r.span_start), at, int16_t(r.span_length), buffer, false);
    else
        composite_canvas_row(r.document, at, int16_t(r.span_start), int16_t(r.span_length), buffer, false);
    ++r.index;
    return 0;
}

} // namespace

int32_t print_lines_per_chunk(int32_t line_length, int32_t lines, bool grey) {
    if (line_length <= 0) return 1;
    const int32_t fit = grey ? (65536 / line_length) & ~1 : 32768 / (4 * line_length);
    // A line longer than a chunk still goes, one line at a time.
    return std::clamp<int32_t>(std::min<int32_t>(fit, lines), 1, kMostLinesPerChunk);
}

void print_image_bands(const print_page_values& page, bool rotated) {
    int16_t f = 1;
    int32_t pw = page.pw, ph = page.ph;
    if (page.ky >= 2.0) {
        f = int16_t(std::trunc(page.ky));
        pw /= f;
        ph /= f;
    }
    if (!print_settings.port || pw <= 0 || ph <= 0) return;
    set_port(print_settings.port);
    Rect dest = print_settings.port->port_rect;
    int32_t first_row = 0, rows = page.image_height, first_column = 0, columns = page.image_width;
    if (page.y > 0) {
        dest.top = int16_t(dest.top + page.y);
        dest.bottom = int16_t(dest.top + f * ph);
    } else {
        first_row = int32_t(std::trunc(-page.y / page.ky + 0.5));
        rows = int32_t(std::trunc(page.image_height - 0.5 - (f * ph - page.page_height) / page.ky));
        ph = page.page_height / f;
    }
    if (page.x > 0) {
        dest.left = int16_t(dest.left + page.x);
        dest.right = int16_t(dest.left + f * pw);
    } else {
        first_column = int32_t(std::trunc(-page.x / page.kx + 0.5));
        columns = int32_t(std::trunc(page.image_width - 0.5 - (f * pw - page.page_width) / page.kx));
        pw = page.page_width / f;
    }
    rows = std::clamp<int32_t>(rows, 1, page.image_height - first_row);
    columns = std::clamp<int32_t>(columns, 1, page.image_width - first_column);
    if (f > 1) {
        dest.top = int16_t((dest.top + f - 1) / f * f);
        dest.left = int16_t((dest.left + f - 1) / f * f);
        dest.bottom = int16_t(dest.bottom / f * f);
        dest.right = int16_t(dest.right / f * f);
        round_band_out(&print_band_rect, f);
    }
    const bool grey = print_settings.print_in_grey != 0;
    const int32_t line_length = rotated ? ph : pw;
    const int32_t other = rotated ? pw : ph;
    const int32_t per_chunk = print_lines_per_chunk(line_length, other, grey);
    const int16_t map_rows = int16_t(rotated ? ph : per_chunk),
                  map_columns = int16_t(rotated ? per_chunk : pw);
    pixel_map* chunk = grey ? new_grey_pixmap_data(map_rows, map_columns)
                            : static_cast<pixel_map*>(new_pixmap32(map_rows, map_columns));
    set_print_band_mode(0);
    if (!chunk) {
        set_print_band_mode(1);
        report_error(message_out_of_memory);
        return;
    }
    band_writer w;
    w.rotated = rotated;
    w.grey = grey;
    w.line_length = line_length;
    w.lines_per_chunk = per_chunk;
    w.factor = f;
    w.destination = &dest;
    w.chunk = chunk;
    w.total_lines = other;
    band_reader r;
    r.rotated = rotated;
    r.document = page.document;
    r.first = rotated ? first_column : first_row;
    r.span_start = rotated ? first_row : first_column;
    r.span_length = rotated ? rows : columns;
    const bool single = single_pass_printing();
    // Each pass reaches a later band or ends; the count only guards against a printer that repeats one.
    for (int passes = 0; passes < 4096; ++passes) {
        if (!single) {
            Rect meet{};
            while (!rect_intersect(dest, print_band_rect, &meet)) {
                if (!next_band(f)) goto done;
            }
            const bool across = (print_band_rect.bottom - print_band_rect.top) <
                                (print_band_rect.right - print_band_rect.left);
            if (across != rotated) goto done;
        }
        clear_chunk(w);
        w.lines_written = 0;
        w.band_stop = false;
        w.chunk_start = rotated ? dest.left : dest.top;
        r.index = 0;
        reset_composite_cache();
        const int32_t in_rows = rotated ? columns : rows, in_cols = rotated ? rows : columns;
        const int32_t result = resample_image(1, in_rows, in_cols, other, line_length, band_row_reader, &r,
                                              band_chunk_writer, &w, 0, kResampleFourChannels, 0, 255);
        if (result == kResampleRefused) {
            grey ? free_offscreen_pixmap(chunk) : free_offscreen_pixmap(static_cast<pixmap32*>(chunk));
            set_print_band_mode(1);
            report_error(message_out_of_memory);
            return;
        }
        if (w.lines_in_chunk > 0 && !print_settings.cancel) flush_chunk(w, w.lines_in_chunk, true);
        if (single || rect_is_empty(print_band_rect) || print_settings.cancel) break;
        const int far = rotated ? dest.right : dest.bottom;
        if (!w.band_stop && far < (rotated ? print_band_rect.right : print_band_rect.bottom)) {
            if (!next_band(f)) break;
        }
        ++print_band_counter;
        if (print_band_counter >= print_expected_bands)
            print_expected_bands = uint16_t(print_band_counter + 1);
    }
done:
    grey ? free_offscreen_pixmap(chunk) : free_offscreen_pixmap(static_cast<pixmap32*>(chunk));
    set_print_band_mode(1);
}
