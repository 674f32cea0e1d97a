/*
 * Shades an area as if it were a relief lit from outside. Heights come from the paper grain, the
 * luminance or a channel; the slopes to the right neighbour and to the row above give a normal,
 * which the lighting turns into a new colour. surface_texture_render reads the heights directly,
 * while soft_surface_texture_render first stores them in a scratch plane and blurs that. Both then
 * measure the mean slope, unless given one, and shade with a scale made from it. The work rows and
 * the lighting object are shared globals, so the rows must be taken and the lighting table built
 * before heights are read or pixels shaded.
 */
#include "Effects/surface_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Strokes/surface_lighting.h"

// shade_height_row reads its material from here and not from a parameter, so the wanted values
// must be stored before a render starts.
surface_texture_params surface_texture_kept;

namespace {

constexpr int16_t st_kMeasureProgressTitle = 94, st_kShadeProgressTitle = 95, st_kBlurProgressTitle = 101;
constexpr uint32_t st_kScratchFill = 0xff000000u;

// Made at the first call of surface_texture_lighting and kept between runs.
SurfaceLighting* st_g_lighting = nullptr;

// The run's rows: the image pixels, the old pixels of a masked run, the grain and the two height rows.
// They exist only while a run lasts (one run at a time).
struct st_work_rows {
    // The pixel row is filled by each height read, so it holds the image run that belongs to the
    // latest heights. The old row is also scratch space for mask values and plane samples; whoever
    // needs the old pixels must load them after reading heights.
    uint32_t* pixels = nullptr;
    uint32_t* old = nullptr;
    uint8_t* grain = nullptr;
    int16_t* heights[2] = {nullptr, nullptr};
    int32_t length = 0;
};
st_work_rows st_g_work;

void st_free_work_rows() {
    free_ptr(reinterpret_cast<Ptr>(st_g_work.pixels));
    free_ptr(reinterpret_cast<Ptr>(st_g_work.old));
    free_ptr(reinterpret_cast<Ptr>(st_g_work.grain));
    free_ptr(reinterpret_cast<Ptr>(st_g_work.heights[0]));
    free_ptr(reinterpret_cast<Ptr>(st_g_work.heights[1]));
    // Clearing the pointers and the length lets read_height_row see that no run is active and
    // return at once.
    st_g_work = {};
}

// Rows of `entries` samples (one more than the row they serve, for the right neighbour).
bool st_take_work_rows(int32_t entries) {
    st_free_work_rows();
    st_g_work.pixels = reinterpret_cast<uint32_t*>(alloc_ptr_clear(entries * 4));
    st_g_work.old = reinterpret_cast<uint32_t*>(alloc_ptr_clear(entries * 4));
    st_g_work.grain = reinterpret_cast<uint8_t*>(alloc_ptr_clear(entries));
    st_g_work.heights[0] = reinterpret_cast<int16_t*>(alloc_ptr_clear(entries * 2));
    st_g_work.heights[1] = reinterpret_cast<int16_t*>(alloc_ptr_clear(entries * 2));
    st_g_work.length = entries;
    // All five rows or none: a partial set is freed again, so later code need not test them one by
    // one.
    if (st_g_work.pixels && st_g_work.old && st_g_work.grain && st_g_work.heights[0] && st_g_work.heights[1])
        return true;
    st_free_work_rows();
    return false;
}

// Declared before the rows are taken, so the rows are freed on every return of a render, including
// a stop.
struct st_work_rows_holder {
    ~st_work_rows_holder() { st_free_work_rows(); }
};

bool st_wraps(const picture* pic) {
    return pic->wrap_on != 0;
}

// The row above the picture: its last row where the picture st_wraps around, else its first.
int32_t st_row_within(const picture* pic, int32_t row) {
    // In a picture 100 rows high, row -1 becomes 99 with wrapping and 0 without. In the second
    // case the top row is compared with itself and has no vertical slope.
    if (row >= 0) return row;
    return st_wraps(pic) ? pic->height - 1 : 0;
}

// The image run of count pixels into the pixel row; a run passing the picture's right edge takes its
// last pixel from column 0 (wrapping) or repeats the one before it.
void st_read_image_run(picture* pic, int32_t row, int32_t column, int32_t count) {
    IPictureDatabase* db = slot_database(pic->image_plane);
    uint32_t* out = st_g_work.pixels;
    if (db == nullptr || count <= 0) return;
    row = st_row_within(pic, row);
    // A run that fits, or a single sample, is read directly. The longer case below supplies just
    // one sample past the edge, which is what a row and its right neighbour need.
    if (column + count <= pic->width || count < 2) {
        db->pb_get(short(row), short(column), short(std::min<int32_t>(count, pic->width - column)), out);
        return;
    }
    // In a picture 100 wide, a run of 41 from column 60 reads 40 pixels and takes the last from
    // column 0 when wrapping. A run that began at column 0 already holds that pixel, so no second
    // read is needed.
    db->pb_get(short(row), short(column), short(count - 1), out);
    if (!st_wraps(pic))
        out[count - 1] = out[count - 2];
    else if (column == 0)
        out[count - 1] = out[0];
    else
        db->pb_get(short(row), 0, 1, out + count - 1);
}

// The mask's values (top byte) of a canvas run; 0 outside the mask.
void st_read_mask_values(const mask_channel* mask, int32_t cy, int32_t cx, int32_t count, uint32_t* out) {
    // Filling first gives every sample a value on the early returns and on the parts of the run
    // beside the mask.
    std::fill(out, out + count, 0u);
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr) return;
    Rect mb{};
    get_mask_bounds(mask, &mb);
    if (cy < mb.top || cy >= mb.bottom) return;
    // The run is in canvas coordinates and the plane starts at the mask's corner. With the mask's
    // left at 10, a run of 20 from 4 is read from plane column 0 into the seventh sample on; the
    // first six stay 0.
    const int32_t from = std::max<int32_t>(cx, mb.left), to = std::min<int32_t>(cx + count, mb.right);
    if (to <= from) return;
    db->pb_get_mask(short(cy - mb.top), short(from - mb.left), short(to - from), out + (from - cx), 3, false);
}

// The channel a source names, or null: then the paper grain stands in.
channel_entry* st_source_entry(int16_t source) {
    if (source <= kSurfaceFromChannel) return nullptr;
    // Channel sources are numbered upward from kSurfaceFromChannel, so one above it asks for entry
    // 1. The entry may still be missing, and read_height_row deals with that.
    return get_channel_entry(int16_t(source - kSurfaceFromChannel), false);
}

int16_t st_maybe_inverted(int32_t v, bool invert) {
    return int16_t(invert ? 255 - v : v);
}

} // namespace

SurfaceLighting* surface_texture_lighting() {
    if (st_g_lighting == nullptr) st_g_lighting = new (std::nothrow) SurfaceLighting();
    return st_g_lighting;
}

// The float fields are constants; the caller's values go into the fixed-point fields. A colour of
// 1.0 is 4096 there, the same scale shade_height_row uses for its normals.
surface_params surface_settings_of(const surface_texture_params& p) {
    surface_params s{};
    s.specular = 0.4f;
    s.diffuse = 0.6f;
    s.reflection = 0;
    s.colour_red = s.colour_green = s.colour_blue = 1.0f;
    s.specular_fixed = p.picture;
    s.diffuse_fixed = p.shine;
    s.reflection_fixed = p.refl;
    s.colour = 0xFFFFFF;
    s.colour_red_fixed = s.colour_green_fixed = s.colour_blue_fixed = 4096;
    return s;
}

// Fills count heights and, as a side effect, the shared pixel row with the matching image run.
// When no run is active, or count exceeds the rows taken, it returns with the heights untouched.
// Callers normally ask for one sample more than they shade, for the slope at the right end.
void read_height_row(picture* pic, int32_t row, int32_t column, int32_t count, int16_t source,
                     int16_t* heights, bool invert) {
    if (pic == nullptr || st_g_work.pixels == nullptr || st_g_work.old == nullptr ||
        st_g_work.grain == nullptr || count <= 0 || count > st_g_work.length)
        return;
    channel_entry* entry = st_source_entry(source);
    // A channel that is not there (or source 3, which names none) reads as the paper grain.
    if (source >= kSurfaceFromChannel && entry == nullptr) source = kSurfaceFromGrain;
    // From here one value stands for all channels; entry remembers which one was meant.
    if (source > kSurfaceFromChannel) source = kSurfaceFromChannel;
    // Read for every source, even the grain, because the shading pass takes its colours from this
    // row.
    st_read_image_run(pic, row, column, count);
    row = st_row_within(pic, row);
    const uint32_t* px = st_g_work.pixels;
    if (source == kSurfaceFromGrain) {
        // The grain is looked up by canvas position, so the picture's origin is added to row and
        // column.
        get_canvas_grain_row(int16_t(row + pic->origin_v), int16_t(column + pic->origin_h), int16_t(count),
                             st_g_work.grain);
        // Inverted grain is the negative of the plain height: a grain value of 200 gives 55 or
        // -55. Only differences between heights are used later, so the sign of the level does not
        // matter.
        for (int32_t i = 0; i < count; ++i)
            heights[i] = int16_t(invert ? st_g_work.grain[i] - 255 : 255 - st_g_work.grain[i]);
    } else if (source == kSurfaceFromLuminance) {
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t p = px[i];
            // The weights add up to 100, so white gives exactly 255; the division drops the
            // fraction.
            const int32_t lum =
                (30 * int32_t((p >> 16) & 0xff) + 59 * int32_t((p >> 8) & 0xff) + 11 * int32_t(p & 0xff)) /
                100;
            heights[i] = st_maybe_inverted(lum, invert);
        }
    } else if (entry->kind == channel_transparency) {
        // Transparency needs no read of its own: it is the top byte of the pixels already in the
        // row.
        for (int32_t i = 0; i < count; ++i)
            heights[i] = st_maybe_inverted(int32_t(px[i] >> 24), invert);
    } else if (is_mask_channel_kind(entry->kind)) {
        // Borrows the old-pixel row, so whatever a masked run had stored there is gone after this
        // call.
        uint32_t* values = st_g_work.old;
        const int32_t cy = row + pic->origin_v, cx = column + pic->origin_h;
        if (cx + count <= pic->width || count < 2) {
            st_read_mask_values(entry->mask, cy, cx, count, values);
        } else {
            st_read_mask_values(entry->mask, cy, cx, count - 1, values);
            if (!st_wraps(pic))
                values[count - 1] = values[count - 2];
            else if (column == 0)
                values[count - 1] = values[0];
            else
                st_read_mask_values(entry->mask, cy, pic->origin_h, 1, values + count - 1);
        }
        for (int32_t i = 0; i < count; ++i)
            heights[i] = st_maybe_inverted(int32_t(values[i] >> 24), invert);
    }
}

// Adds up slope lengths: a height of 10 with 13 to its right and 14 above gives 3 and 4, so 5. The
// current row must hold length + 1 samples. Softened heights are 64 times larger, but those of one
// run span at most 16320, so the differences still fit 16 bits.
float row_gradient_sum(const int16_t* current, const int16_t* previous, int32_t length) {
    float sum = 0;
    for (int32_t x = 0; x < length; ++x) {
        const auto dx = float(int16_t(current[x + 1] - current[x]));
        const auto dy = float(int16_t(previous[x] - current[x]));
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

void shade_height_row(float scale, const int16_t* current, const int16_t* previous, uint32_t* pixels,
                      int32_t length) {
    const SurfaceLighting* l = st_g_lighting;
    // Without a built table the row stays as it is.
    if (l == nullptr || !lighting_ready(l)) return;
    const surface_params surface = surface_settings_of(surface_texture_kept);
    for (int32_t x = 0; x < length; ++x) {
        const float dx = float(int16_t(current[x + 1] - current[x])) * scale;
        const float dy = float(int16_t(previous[x] - current[x])) * scale;
        // The normal is (dx, dy, 1) brought to length 1, and its first two parts are passed on
        // times 4096. A slope of 0.75 across and 0 down has length 1.25, giving 0.6 and so 2457
        // after truncation. On level ground both parts are 0.
        const float length_of_normal = std::sqrt(dx * dx + dy * dy + 1.0f);
        const auto nx = int16_t(std::trunc(dx * 4096.0f / length_of_normal));
        const auto ny = int16_t(std::trunc(dy * 4096.0f / length_of_normal));
        const uint32_t p = pixels[x];
        // Channels are widened by 16, so 255 becomes 4080, within the 4096 scale used for the
        // normals.
        const int16_t colour[3] = {int16_t(((p >> 16) & 0xff) * 16), int16_t(((p >> 8) & 0xff) * 16),
                                   int16_t((p & 0xff) * 16)};
        pixels[x] = (p & 0xff000000u) | lighting_shade_pixel(l, nx, ny, &surface, colour);
    }
}

// A running sum gives the mean of n samples around each place: for n = 3 the values 3, 6, 9, 12
// put 6 and 9 in the two middle places. The first and last n / 2 places are not written, nor is
// anything when the run is shorter than n, so callers fill the destination beforehand. Source and
// destination must differ, as the sum later subtracts original samples.
void box_filter_run(const int32_t* source, int32_t* destination, int32_t length, int32_t n) {
    if (n <= 0 || length < n) return;
    const int32_t half = n / 2;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += source[i];
    for (int32_t k = 0; half + k < length - half; ++k) {
        destination[half + k] = int32_t(sum / n);
        if (k + n < length) sum += int64_t(source[k + n]) - source[k];
    }
}

namespace {

// Where the rows of one pass come from: the picture's heights, or the softened plane.
struct st_height_reader {
    picture* pic = nullptr;
    int16_t source = kSurfaceFromGrain;
    bool invert = false;
    IPictureDatabase* plane = nullptr; // the softened heights; null: read them from the picture
    void read(int32_t row, int32_t column, int32_t count, int16_t* heights) const;
};

// The softened heights of a run: the plane's row (its last row above the picture where it st_wraps, else
// row 0), a run passing the plane's right edge ending on sample 0 (wrapping) or the sample before it;
// then the image pixels of the same run.
void read_soft_height_row(IPictureDatabase* plane, picture* pic, int32_t count, int16_t* heights, int32_t row,
                          int32_t column) {
    // Like the mask reads, this uses the old-pixel row as scratch space.
    uint32_t* values = st_g_work.old;
    row = st_row_within(pic, row);
    const int32_t width = pic->width;
    if (column + count <= width || count < 2) {
        plane->pb_get(short(row), short(column), short(std::min<int32_t>(count, width - column)), values);
    } else {
        plane->pb_get(short(row), short(column), short(count - 1), values);
        if (!st_wraps(pic))
            values[count - 1] = values[count - 2];
        else if (column == 0)
            values[count - 1] = values[0];
        else
            plane->pb_get(short(row), 0, 1, values + count - 1);
    }
    // The plane holds heights times 64, and they stay so. The factor cancels because the mean
    // slope is measured on the same enlarged heights; a mean passed in must therefore come from
    // softened heights too.
    for (int32_t i = 0; i < count; ++i)
        heights[i] = int16_t(values[i]);
    // The plane has no colours, so the image run is read as well, to leave the pixel row as
    // read_height_row would.
    st_read_image_run(pic, row, column, count);
}

void st_height_reader::read(int32_t row, int32_t column, int32_t count, int16_t* heights) const {
    if (plane == nullptr)
        read_height_row(pic, row, column, count, source, heights, invert);
    else
        read_soft_height_row(plane, pic, count, heights, row, column);
}

uint16_t st_progress_of(int32_t i, int32_t rows) {
    // Row 1 of 4 gives 16384. The product is formed in 64 bits because it passes 32 bits from row
    // 32768 on, and the cap covers i equal to rows, which would give 65536 and wrap to 0.
    return uint16_t(std::min<int64_t>(int64_t(i) * 65536 / rows, 0xFFFF));
}

// The mean gradient over the area, with progress unless previewing; 0 when stopped.
float st_measure_mean(const st_height_reader& reader, const Rect& area, bool preview) {
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    int16_t* previous = st_g_work.heights[1];
    int16_t* current = st_g_work.heights[0];
    std::unique_ptr<scoped_progress> progress;
    if (!preview) progress = std::make_unique<scoped_progress>(st_kMeasureProgressTitle);
    // Starts with the row above the area. Each later row is read once, used as current, and
    // becomes previous by the swap.
    reader.read(area.top - 1, area.left, w + 1, previous);
    float sum = 0;
    for (int32_t i = 0; i < h; ++i) {
        reader.read(area.top + i, area.left, w + 1, current);
        sum += row_gradient_sum(current, previous, w);
        // Returning 0 means stopped, which is why a level area must not return it.
        if (!preview && set_progress(st_progress_of(i, h), true)) return 0;
        std::swap(previous, current);
    }
    const float mean = sum / float(int64_t(h) * w);
    // A level area gets a tiny mean instead of 0, keeping 0 free for a stop and the later division
    // finite. Its slopes are all 0, so the large scale has no effect.
    return mean == 0 ? 1e-10f : mean;
}

// The shading pass over the area (live: into the image plane with progress; preview: into the open
// preview). False when stopped.
bool st_shade_area(const st_height_reader& reader, picture* pic, const Rect& area, float scale, bool masked,
                   bool preview) {
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    IPictureDatabase* db = slot_database(pic->image_plane);
    uint32_t* output = preview ? update_effect_preview() : nullptr;
    if (db == nullptr || (preview && output == nullptr)) return true;
    std::unique_ptr<scoped_progress> progress;
    if (!preview) progress = std::make_unique<scoped_progress>(st_kShadeProgressTitle);
    int16_t* previous = st_g_work.heights[1];
    int16_t* current = st_g_work.heights[0];
    reader.read(area.top - 1, area.left, w + 1, previous);
    for (int32_t i = 0; i < h; ++i) {
        const auto y = int16_t(area.top + i);
        reader.read(y, area.left, w + 1, current);
        // A live run shades the image pixels the height read has just loaded. A preview shades its
        // own row in place, so the colours are those the preview buffer already holds.
        uint32_t* row = preview ? output : st_g_work.pixels;
        // Must follow the height read, which may have used this row as scratch space.
        if (masked) db->pb_get(y, area.left, short(w), st_g_work.old);
        shade_height_row(scale, current, previous, row, w);
        if (masked) (void)mask_row_by_selection(pic, y, area.left, int16_t(w), row, st_g_work.old, false);
        if (preview) {
            output += finish_preview_row(row, int16_t(w));
        } else {
            // The plane is read and written in the same pass, but a row is written only after its
            // heights were taken, and the row above is kept in memory. Slopes are therefore
            // measured on unshaded pixels throughout, also where the last row serves as the one
            // above the first.
            db->pb_put(y, area.left, short(w), row);
            // A stop leaves the rows put so far in the picture; the caller learns of it through
            // the 0 that st_render_with returns.
            if (set_progress(st_progress_of(i, h), true)) return false;
        }
        std::swap(previous, current);
    }
    if (preview) composite_effect_preview(output, int16_t(h));
    return true;
}

bool st_ready_to_shade() {
    SurfaceLighting* l = surface_texture_lighting();
    if (l == nullptr) return false;
    // The table is built when it is not ready yet; a failure here is reported by the renders as
    // lack of memory.
    if (!lighting_ready(l)) return lighting_build_table(l);
    return true;
}

float st_render_with(const st_height_reader& reader, picture* pic, const Rect& area, int16_t amount,
                     bool masked, bool preview, const float* zscale_in) {
    // A mean from an earlier run can be handed in, which skips the measuring pass and keeps the
    // strength of the relief the same. Null, 0 and values that are not finite lead to a fresh
    // measurement.
    float mean = zscale_in != nullptr ? *zscale_in : 0.0f;
    if (mean == 0 || !std::isfinite(mean)) {
        mean = st_measure_mean(reader, area, preview);
        if (mean == 0) return 0;
    }
    // Brings the mean slope to 0.25 at an amount of 100, whatever the contrast of the source. A
    // mean of 5 gives a scale of 0.05, and 0.1 at an amount of 200.
    const float scale = (0.25f / mean) * (float(amount) / 100.0f);
    if (!st_shade_area(reader, pic, area, scale, masked, preview)) return 0;
    return mean;
}

bool st_area_usable(const picture* pic, const Rect& area) {
    return pic != nullptr && area.left >= 0 && area.top >= 0 && area.right <= pic->width &&
           area.bottom <= pic->height && area.right > area.left && area.bottom > area.top;
}

// How far the softened heights reach beyond the area: twice the radius up to 2, else the radius and
// the two box blurs that stand for it.
int16_t soften_margin(int32_t soften) {
    // The radius is 16.16 fixed point and its fraction is dropped. A radius of 2 gives 4; a radius
    // of 10 gives 10 + 2 * 7 = 24. This matches the outermost rectangle of blur_height_plane, so
    // the two must change together.
    const int32_t g = soften >> 16;
    return int16_t(g <= 2 ? 2 * g : g + 2 * (71 * g / 100));
}

// A scratch plane run of the heights (stored form), read or written within the plane; without wrap a
// sample outside is the nearest inside (255 for a channel), with wrap the index st_wraps.
struct st_plane_runs {
    IPictureDatabase* plane;
    int32_t width, height;
    bool wrap, channel;

    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // -1 in a plane of 100 gives 99.
    int32_t wrapped(int32_t i, int32_t n) const { return ((i % n) + n) % n; }

    // count samples along a row (across) or a column from first, the other index fixed and within the
    // plane; read in runs of the plane, wrapping or repeating (255 for a channel) past its ends.
    void read_run(bool across, int32_t fixed, int32_t first, int32_t count, int32_t* out) const {
        const int32_t n = across ? width : height;
        auto get = [&](int32_t from, int32_t length, int32_t* to) {
            auto* values = reinterpret_cast<uint32_t*>(to);
            if (across)
                plane->pb_get(short(fixed), short(from), short(length), values);
            else
                plane->pb_get_column(short(from), short(fixed), short(length), values);
        };
        if (wrap) {
            // Goes piece by piece to the end of the plane and starts again at 0. With n = 100, six
            // samples from -3 are read as 97..99 and then 0..2; a run longer than the plane goes
            // round more than once.
            for (int32_t done = 0; done < count;) {
                const int32_t at = wrapped(first + done, n), length = std::min(count - done, n - at);
                get(at, length, out + done);
                done += length;
            }
            return;
        }
        // Only the part inside the plane is read, and it lands at its own offset: six samples from
        // -3 put samples 0..2 into the last three places, and the first three then repeat sample
        // 0.
        const int32_t from = std::clamp(first, 0, n), to = std::clamp(first + count, 0, n);
        if (to > from) get(from, to - from, out + (from - first));
        int32_t before = 255, after = 255;
        if (!channel) {
            if (to > from) {
                before = out[from - first];
                after = out[to - first - 1];
            } else {
                get(first < 0 ? 0 : n - 1, 1, &before);
                after = before;
            }
        }
        // The bounds also cover runs wholly outside. For five samples from -10 this fill takes all
        // of them and the next none; beyond the far end it is the other way round.
        std::fill(out, out + std::max(0, std::min(count, from - first)), before);
        if (to - first < count) std::fill(out + std::max(0, to - first), out + count, after);
    }
    void read_row(int32_t row, int32_t first, int32_t count, int32_t* out) const {
        if (!wrap && channel && (row < 0 || row >= height)) {
            std::fill(out, out + count, 255);
            return;
        }
        read_run(true, wrap ? wrapped(row, height) : std::clamp(row, 0, height - 1), first, count, out);
    }
    void read_column(int32_t column, int32_t first, int32_t count, int32_t* out) const {
        if (!wrap && channel && (column < 0 || column >= width)) {
            std::fill(out, out + count, 255);
            return;
        }
        read_run(false, wrap ? wrapped(column, width) : std::clamp(column, 0, width - 1), first, count, out);
    }
    void write_row(int32_t row, int32_t first, int32_t count, const int32_t* in) const {
        // Samples outside the plane are dropped, not wrapped or clamped, so callers may write back
        // a run with its margins.
        if (row < 0 || row >= height) return;
        const int32_t from = std::max(first, 0), to = std::min(first + count, width);
        if (to > from)
            plane->pb_put(short(row), short(from), short(to - from),
                          reinterpret_cast<const uint32_t*>(in + (from - first)));
    }
    void write_column(int32_t column, int32_t first, int32_t count, const int32_t* in) const {
        if (column < 0 || column >= width) return;
        const int32_t from = std::max(first, 0), to = std::min(first + count, height);
        if (to > from)
            plane->pb_put_column(short(from), short(column), short(to - from),
                                 reinterpret_cast<const uint32_t*>(in + (from - first)));
    }
};

// The result may reach outside the picture; st_plane_runs handles that when reading and writing.
Rect st_grown(const Rect& r, int32_t by) {
    return Rect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}

} // namespace

// Softens the heights of the scratch plane around the area: one row and one column box pass of the
// radius, or for radii of 3 and more two pairs of radius 0.71 g standing for one of radius g.
void blur_height_plane(const Rect& area, int32_t soften, bool wrap, picture* pic, bool preview,
                       int16_t source, IPictureDatabase* plane) {
    const int32_t g = soften >> 16;
    // A radius of 10 becomes two pairs of passes of radius 7, and 3 becomes two of radius 2. A
    // radius below 1 leaves the plane as it is.
    const int32_t h = g < 3 ? g : 71 * g / 100;
    const int pairs = g < 3 ? 1 : 2;
    if (h <= 0) return;
    // Each rectangle adds the margin the next filter uses up, so samples near the area's edge are
    // averaged from neighbours that were blurred too.
    const Rect r0 = st_grown(area, g), r1 = st_grown(r0, h), r2 = st_grown(r1, h);
    const int32_t longest = std::max(r2.right - r2.left, r2.bottom - r2.top) + 2 * h + 2;
    std::unique_ptr<int32_t[], void (*)(int32_t*)> in(reinterpret_cast<int32_t*>(alloc_ptr(longest * 4 + 64)),
                                                      [](int32_t* p) { free_ptr(reinterpret_cast<Ptr>(p)); });
    std::unique_ptr<int32_t[], void (*)(int32_t*)> out(
        reinterpret_cast<int32_t*>(alloc_ptr(longest * 4 + 64)),
        [](int32_t* p) { free_ptr(reinterpret_cast<Ptr>(p)); });
    if (!in || !out) {
        report_error(message_out_of_memory);
        return;
    }
    const st_plane_runs runs{plane, pic->width, pic->height, wrap, source >= kSurfaceFromChannel};
    std::unique_ptr<scoped_progress> progress;
    if (!preview) progress = std::make_unique<scoped_progress>(st_kBlurProgressTitle);
    // Always odd, so the mean is centred on its sample.
    const int32_t window = 2 * h + 1;
    const int32_t total = pairs * ((r0.bottom - r0.top) + (r1.right - r1.left)) +
                          (pairs - 1) * ((r1.bottom - r1.top) + (r2.right - r2.left - (r1.right - r1.left)));
    int32_t done = 0;
    auto step = [&] {
        // The answer is dropped, so the blur runs to its end.
        if (!preview) (void)set_progress(st_progress_of(++done, std::max(total, 1)), false);
    };
    for (int pass = 0; pass < pairs; ++pass) {
        const Rect& rows = pass == 0 ? r0 : r1;    // the rows the row pass makes
        const Rect& columns = pass == 0 ? r1 : r2; // the columns the column pass makes
        const int32_t row_length = (rows.right - rows.left) + 2 * h;
        for (int32_t y = rows.top; y < rows.bottom; ++y) {
            // The run starts h samples before the rows' left edge, since the columns rectangle is
            // the rows rectangle grown by h. Rows do not depend on each other in this pass, so
            // writing back into the same plane is fine.
            runs.read_row(y, columns.left, row_length, in.get());
            // Copied first because the filter leaves the h samples at each end unwritten, and the
            // whole run is written back.
            std::copy_n(in.get(), row_length, out.get());
            box_filter_run(in.get(), out.get(), row_length, window);
            runs.write_row(y, columns.left, row_length, out.get());
            step();
        }
        // The column pass reads what the row pass has just stored, so the two together average
        // over a square.
        const int32_t column_length = (rows.bottom - rows.top) + 2 * h;
        for (int32_t x = columns.left; x < columns.right; ++x) {
            runs.read_column(x, rows.top - h, column_length, in.get());
            std::copy_n(in.get(), column_length, out.get());
            box_filter_run(in.get(), out.get(), column_length, window);
            runs.write_column(x, rows.top - h, column_length, out.get());
            step();
        }
    }
}

float surface_texture_render(picture* pic, const Rect& area, int16_t amount, int16_t source, bool masked,
                             bool preview, const float* zscale_in, bool invert) {
    if (!st_area_usable(pic, area)) return 0;
    const int32_t w = area.right - area.left;
    st_work_rows_holder holder;
    // One sample more than the area is wide, for the right neighbour of the last column.
    if (!st_take_work_rows(w + 1) || !st_ready_to_shade()) {
        report_error(message_out_of_memory);
        return 0;
    }
    const st_height_reader reader{pic, source, invert, nullptr};
    return st_render_with(reader, pic, area, amount, masked, preview, zscale_in);
}

float soft_surface_texture_render(picture* pic, const Rect& area, int16_t amount, int16_t source, bool masked,
                                  bool preview, const float* zscale_in, int32_t soften, bool invert) {
    if (!st_area_usable(pic, area)) return 0;
    // The row above the area and the column after it are read from the plane too, so a radius under 1
    // (margin 0) still reads one sample around it.
    const int32_t e = std::max<int32_t>(soften_margin(soften), 1);
    // The margin is cut at the picture's edges, since the scratch plane has the picture's size;
    // the blur makes up the samples beyond them.
    const Rect read{int16_t(std::max<int32_t>(0, area.top - e)), int16_t(std::max<int32_t>(0, area.left - e)),
                    int16_t(std::min<int32_t>(pic->height, area.bottom + e)),
                    int16_t(std::min<int32_t>(pic->width, area.right + e))};
    const int32_t w = area.right - area.left, read_w = read.right - read.left;
    st_work_rows_holder holder;
    if (!st_take_work_rows(std::max(read_w + 1, w + 1)) || !st_ready_to_shade()) {
        report_error(message_out_of_memory);
        return 0;
    }
    // A plane of the run's own: the picture's planes belong to others.
    picture_database scratch{};
    if (!make_plane_slot(scratch, pic, pic->height, pic->width, st_kScratchFill, 0, 0.0, 0.0)) {
        report_error(message_out_of_memory);
        return 0;
    }
    // From here the plane is disposed on every return, a stop included.
    struct scratch_holder {
        picture_database& slot;
        ~scratch_holder() { dispose_database_ref(slot); }
    } scratch_kept{scratch};
    IPictureDatabase* plane = slot_database(scratch);
    {
        std::unique_ptr<scoped_progress> progress;
        if (!preview) progress = std::make_unique<scoped_progress>(st_kMeasureProgressTitle);
        int16_t* heights = st_g_work.heights[0];
        uint32_t* stored = st_g_work.old;
        const int32_t rows = read.bottom - read.top;
        for (int32_t y = read.top; y < read.bottom; ++y) {
            read_height_row(pic, y, read.left, read_w, source, heights, invert);
            // The factor keeps fractions through the integer means: heights 10, 10 and 11 are
            // stored as 640, 640 and 704 and average to 661, about 10.33, where plain heights
            // would give 10. Negative heights of inverted grain survive as two's complement. The
            // old-pixel row can hold the result because read_height_row is done with it by now.
            for (int32_t i = 0; i < read_w; ++i)
                stored[i] = uint32_t(int32_t(heights[i]) * 64);
            plane->pb_put(short(y), read.left, short(read_w), stored);
            // A stop here comes before anything was drawn.
            if (!preview && set_progress(st_progress_of(y - read.top, rows), true)) return 0;
        }
    }
    // The blur wraps only when the area is the whole picture. For a smaller area the plane was
    // filled just around it, and a wrapped read could reach samples that never received a height.
    const bool wrap = area.top == 0 && area.left == 0 && area.bottom == pic->height &&
                      area.right == pic->width && st_wraps(pic);
    blur_height_plane(area, soften, wrap, pic, preview, source, plane);
    // With the plane set, measuring and shading take their heights from the softened plane and no
    // longer look at source or invert.
    const st_height_reader reader{pic, source, invert, plane};
    return st_render_with(reader, pic, area, amount, masked, preview, zscale_in);
}
