/*
 * Smears each pixel of a picture along the line through a centre point. zoom_blur_scales turns the
 * shared zoom_blur_settings into a near and a far scale, sample_ray samples between the two scaled
 * points, and zoom_pixel packs the means in the way mode_of chose. Because the samples are read
 * from the picture itself, a full run collects its rows in a scratch plane and copies them back
 * once the last row is done. A preview run writes to the effect preview instead and leaves the
 * picture alone. store_zoom_blur fills the settings from a script's values, and the next
 * zoom_blur_render reads them.
 */
#include "Effects/zoom_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

// Shared state: store_zoom_blur writes it and zoom_blur_render copies it at the start of a run.
zoom_blur_params zoom_blur_settings;
custom_slider* zoom_blur_amount_slider = nullptr;
// Non-zero makes the dialog's preview respect the selection; zoom_blur_item_proc passes it on as
// masked.
uint8_t zoom_blur_masked = 0;

namespace {

constexpr int16_t kZoomProgressTitle = 160;
constexpr uint16_t kZoomBlurOpcode = 258;
constexpr int16_t kZoomPreviewItem = 3, kZoomAmountItem = 4;
constexpr int16_t kAmountName = 381, kInName = 382, kCenXName = 383, kCenYName = 384;
// Bounds on the samples per pixel. The upper one limits the cost of a long ray, the lower one also
// keeps the divisions by n away from zero.
constexpr int32_t kMostSamples = 120, kFewestSamples = 2;
constexpr int32_t kFarthest = 0xA0000; // zooming out, at most ten times the distance
constexpr uint32_t kPixelPlaneFill = 0xff000000u, kMaskPlaneFill = 0xffffffffu;
// Room in the tile pool for the two rows and the scratch plane's tiles they touch, per pixel of a row.
constexpr int32_t kTileBytesPerPixel = 9;
constexpr int32_t kFull12 = 4080; // a sample's channel at full, 8 bits x 16

// How a run reads and writes, decided once.
enum class zoom_mode : uint8_t {
    plain,        // the colours smeared; each pixel keeps its top byte
    coverage,     // a layer made with margins whose colours are weighted by their coverage
    transparency, // a layer's transparency: the top byte smeared, the colour bytes 0
    channel,      // a mask channel: the samples' blue into the mask's values
};

// The rows come from alloc_ptr, so they must go back through free_ptr and not delete[].
struct zoom_block_free {
    void operator()(void* p) const { free_ptr(static_cast<Ptr>(p)); }
};
using zoom_row = std::unique_ptr<uint32_t[], zoom_block_free>;

// The run's scratch plane, disposed on every way out.
struct zoom_plane {
    // Value-initialised, so the destructor has a defined value to dispose of even when
    // make_plane_slot fails.
    picture_database d{};
    ~zoom_plane() { dispose_database_ref(d); }
};

// Null without a current canvas or a current channel; mode_of then falls through to coverage or
// plain.
const channel_entry* current_zoom_channel() {
    canvas* c = current_canvas;
    return c != nullptr ? static_cast<const channel_entry*>(c->current_channel) : nullptr;
}

// The order of the tests matters: a mask channel or the transparency channel wins over the layer
// test, so coverage weighting is reached only when neither of them is current.
zoom_mode mode_of(const picture* pic, const channel_entry* entry) {
    if (entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr)
        return zoom_mode::channel;
    if (entry != nullptr && entry->kind == channel_transparency) return zoom_mode::transparency;
    const bool layer = pic != static_cast<const picture*>(current_canvas);
    if (layer && pic->tile_aligned && general_prefs.u8(prefs_offset::preserve_transparency) == 0 &&
        pic->pick_up_color)
        return zoom_mode::coverage;
    return zoom_mode::plain;
}

// Rounds twice: first the mean of n samples, then the step from 12 to 8 bits. Samples of 1000 and
// 1011 give (2011 + 1) / 2 = 1006, then (1006 + 8) >> 4 = 63. Full samples of 4080 give 255, so
// the result needs no clamp.
uint32_t mean_of(int64_t sum, int32_t n) {
    return static_cast<uint32_t>((((sum + n / 2) / n) + 8) >> 4);
}

// One pixel's samples along its ray, from the near point towards the far one (the far point itself not
// sampled), each channel 0..4080.
struct ray_samples {
    int32_t n = 0;
    int64_t red = 0, green = 0, blue = 0, top = 0;
    // Coverage mode: the weight sum and the weighted colour sums.
    int64_t weight = 0, w_red = 0, w_green = 0, w_blue = 0;
};

// near and far are 16.16 scales of the pixel's distance from the centre (cx, cy), which is in the
// picture's own 16.16 coordinates.
ray_samples sample_ray(picture* pic, zoom_mode mode, int32_t x, int32_t y, int32_t cx, int32_t cy,
                       int32_t near, int32_t far, bool weight_by_top) {
    // Pixel centres: a smear of length 0 samples the pixel itself.
    const int32_t px = x * 65536 + 0x8000, py = y * 65536 + 0x8000;
    // 64-bit, since a centre far outside the picture can put the difference beyond 32 bits;
    // fixed_of then clamps it for fixed_mul.
    const int64_t dx = int64_t(px) - cx, dy = int64_t(py) - cy;
    const auto fixed_of = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const int64_t nx = cx + int64_t(fixed_mul(fixed_of(dx), near)),
                  ny = cy + int64_t(fixed_mul(fixed_of(dy), near));
    const int64_t fx = cx + int64_t(fixed_mul(fixed_of(dx), far)),
                  fy = cy + int64_t(fixed_mul(fixed_of(dy), far));
    // About one sample per pixel of ray length. With scales 0.5 and 1.0, a pixel 100 to the right
    // of the centre has its ray from 50 to 100 and takes 50 samples. A ray of 300 pixels is held
    // to 120 samples, 2.5 pixels apart.
    int32_t n = int32_t((int64_t(fast_distance(fixed_of(nx - fx), fixed_of(ny - fy))) + 0x8000) >> 16);
    n = std::min(n, kMostSamples);
    if (n <= kFewestSamples) n = kFewestSamples;
    // Dividing by n, not n - 1, is what leaves the far point out: a ray from 50 to 100 with n = 50
    // samples 50, 51 and so on up to 99.
    const int64_t sx = (fx - nx) / n, sy = (fy - ny) / n;
    ray_samples s;
    s.n = n;
    for (int32_t i = 0; i < n; ++i) {
        uint16_t c[4] = {0, 0, 0, 0};
        const int32_t at_x = fixed_of(nx + i * sx), at_y = fixed_of(ny + i * sy);
        // Raw samples in every mode: the coverage mode weighs the colours by coverage itself.
        sample_picture_argb_fine(pic, at_x, at_y, c);
        s.red += c[0];
        s.green += c[1];
        s.blue += c[2];
        s.top += c[3];
        if (mode == zoom_mode::coverage) {
            // The top byte is read as coverage when weight_by_top is set, otherwise as
            // transparency. In the second case a top of 255 samples as 4080 and weighs 0, so the
            // colour hidden in a clear pixel does not bleed into the smear.
            const int64_t w = weight_by_top ? c[3] : kFull12 - c[3];
            s.weight += w;
            // The product of two 12-bit values is scaled down by 4096 with rounding; zoom_pixel
            // undoes this scale when it divides by the weight.
            s.w_red += (c[0] * w + 2048) >> 12;
            s.w_green += (c[1] * w + 2048) >> 12;
            s.w_blue += (c[2] * w + 2048) >> 12;
        }
    }
    return s;
}

// own is the pixel before the blur; it supplies the bytes that the mode leaves unchanged.
uint32_t zoom_pixel(const ray_samples& s, zoom_mode mode, uint32_t own, bool weight_by_top) {
    switch (mode) {
    case zoom_mode::plain:
        return (own & 0xff000000u) | mean_of(s.red, s.n) << 16 | mean_of(s.green, s.n) << 8 |
               mean_of(s.blue, s.n);
    case zoom_mode::transparency:
        return mean_of(s.top, s.n) << 24;
    case zoom_mode::channel:
        return (own & 0xffffff00u) | (mean_of(s.blue, s.n) & 0xff);
    case zoom_mode::coverage: {
        // Weight over 64 here and the sum times 64 below together cancel the division by 4096 in
        // sample_ray. A total weight under 64 makes k zero, so it must return before the division.
        const int64_t k = s.weight >> 6;
        if (k == 0) return 0xff000000u;
        const auto colour = [&](int64_t sum) {
            // The clamp is needed because k is rounded down. Two full samples of full weight give
            // a sum of 8128 and k = 127, so (8128 * 64 + 63) / 127 = 4096, which rounds to 256.
            return static_cast<uint32_t>(std::clamp<int64_t>(((sum * 64 + k / 2) / k + 8) >> 4, 0, 255));
        };
        const int64_t m = (s.weight + s.n / 2) / s.n;
        // The mean weight goes back to the sense of the top byte it came from: as it is for
        // coverage, inverted for transparency.
        const auto top = static_cast<uint32_t>(weight_by_top ? (m + 8) >> 4 : 255 - ((m + 8) >> 4));
        return std::min<uint32_t>(top, 255) << 24 | colour(s.w_red) << 16 | colour(s.w_green) << 8 |
               colour(s.w_blue);
    }
    }
    return own;
}

// A mask channel's values of a canvas row, in the mask's own coordinates, into byte 0.
void read_channel_row(const mask_channel* mask, int32_t y, int32_t x, int32_t count, uint32_t* row) {
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr) return;
    Rect mb{};
    get_mask_bounds(mask, &mb);
    db->pb_get_mask(int16_t(y - mb.top), int16_t(x - mb.left), int16_t(count), row, 0, false);
}

// The counterpart of read_channel_row, with the same shift from picture to mask coordinates; it
// writes nothing when the mask has no database.
void write_channel_row(const mask_channel* mask, int32_t y, int32_t x, int32_t count, const uint32_t* row) {
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr) return;
    Rect mb{};
    get_mask_bounds(mask, &mb);
    db->pb_put_mask(int16_t(y - mb.top), int16_t(x - mb.left), int16_t(count), row, 0, false);
}

} // namespace

void zoom_blur_scales(const zoom_blur_params& p, int32_t* near, int32_t* far) {
    const double t = 1.0 - p.amount;
    if (p.zoom_in != 0) {
        *near = int32_t(t * 65536 + 0.5);
        *far = 0x10000;
    } else {
        *near = 0x10000;
        *far = t < 0.1 ? kFarthest : int32_t(65536 / t + 0.5);
    }
}

// Pixels are 32-bit: top byte (a layer's transparency, the canvas's selection byte), then red, green,
// blue; a mask channel's values in byte 0. Samples are 12-bit channels (8 bits x 16).
zoom_blur_result zoom_blur_render(picture* pic, const Rect& area, bool masked, bool preview) {
    // A missing picture, an empty area and an amount that is no number all count as done, with no
    // alert.
    if (pic == nullptr || slot_database(pic->image_plane) == nullptr) return zoom_blur_result::done;
    // Clipped to the picture, so the row reads and writes below stay inside it.
    const Rect r{std::max<int16_t>(area.top, 0), std::max<int16_t>(area.left, 0),
                 std::min(area.bottom, pic->height), std::min(area.right, pic->width)};
    if (r.bottom <= r.top || r.right <= r.left) return zoom_blur_result::done;
    const zoom_blur_params p = zoom_blur_settings;
    if (!std::isfinite(p.amount)) return zoom_blur_result::done;
    const channel_entry* entry = current_zoom_channel();
    const zoom_mode mode = mode_of(pic, entry);
    const mask_channel* mask = mode == zoom_mode::channel ? entry->mask : nullptr;
    const bool weight_by_top = pic->preserve_transparency != 0;
    const int32_t width = r.right - r.left;
    IPictureDatabase* image = slot_database(pic->image_plane);

    zoom_plane plane;
    // A mask value takes one byte, so four share a 32-bit pixel and the width is rounded up: 10
    // values need 3 pixels.
    const bool made =
        mode == zoom_mode::channel
            ? make_plane_slot(plane.d, pic, pic->height, int16_t((pic->width + 3) / 4), kMaskPlaneFill,
                              tdt_pixels, 0, 0)
            : make_plane_slot(plane.d, pic, pic->height, pic->width, kPixelPlaneFill, tdt_pixels, 0, 0);
    const bool room =
        made && RIP_instance().GetTileManager().memory_prep(uint64_t(kTileBytesPerPixel) * width);
    zoom_row fresh(room ? reinterpret_cast<uint32_t*>(alloc_ptr(width * 4)) : nullptr);
    zoom_row old(room ? reinterpret_cast<uint32_t*>(alloc_ptr(width * 4)) : nullptr);
    // One test covers a failed plane, a refused memory_prep and a failed row, since room being
    // false leaves both rows null.
    if (!fresh || !old) {
        report_error(message_out_of_memory);
        return zoom_blur_result::memory;
    }
    IPictureDatabase* d = slot_database(plane.d);

    std::optional<scoped_progress> bar;
    uint32_t* shown = nullptr;
    if (preview) {
        shown = update_effect_preview();
        if (shown == nullptr) return zoom_blur_result::done;
    } else {
        set_cursor_by_id(cursor_watch, false);
        bar.emplace(kZoomProgressTitle);
    }
    // The stored centre is moved into the picture's own coordinates: a centre at 300 with an
    // origin of 100 becomes 200.
    const int32_t cx = p.cen_x - (int32_t(pic->origin_h) << 16),
                  cy = p.cen_y - (int32_t(pic->origin_v) << 16);
    int32_t near = 0, far = 0;
    zoom_blur_scales(p, &near, &far);
    // The two modes that write a new top byte; plain keeps it and channel changes only byte 0.
    const bool whole_pixels = mode == zoom_mode::coverage || mode == zoom_mode::transparency;
    int16_t shown_rows = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Read in channel mode too, so the row holds real pixels even if read_channel_row returns
        // early.
        image->pb_get(int16_t(y), r.left, int16_t(width), fresh.get());
        if (mode == zoom_mode::channel) read_channel_row(mask, y, r.left, width, fresh.get());
        // The copy must be taken before the loop overwrites fresh; mask_row_by_selection needs the
        // unblurred row beside the blurred one.
        if (masked) std::copy_n(fresh.get(), width, old.get());
        for (int32_t i = 0; i < width; ++i) {
            const ray_samples s = sample_ray(pic, mode, r.left + i, y, cx, cy, near, far, weight_by_top);
            fresh[size_t(i)] = zoom_pixel(s, mode, fresh[size_t(i)], weight_by_top);
        }
        if (masked)
            (void)mask_row_by_selection(pic, int16_t(y), r.left, int16_t(width), fresh.get(), old.get(),
                                        whole_pixels);
        if (preview) {
            for (int32_t i = 0; i < width; ++i) {
                const uint32_t v = fresh[size_t(i)];
                // A single value is shown as grey by repeating it in three bytes: 0x80 becomes
                // 0x808080.
                shown[i] = mode == zoom_mode::channel        ? (v & 0xff) * 0x010101u
                           : mode == zoom_mode::transparency ? (v >> 24) * 0x010101u
                                                             : v;
            }
            shown += finish_preview_row(shown, int16_t(width));
            ++shown_rows;
            continue;
        }
        if (mode == zoom_mode::channel)
            d->pb_put_mask(int16_t(y), r.left, int16_t(width), fresh.get(), 0, false);
        else
            d->pb_put(int16_t(y), r.left, int16_t(width), fresh.get());
        const int64_t at = (int64_t(y - r.top) * 65536) / (r.bottom - r.top);
        // A stop here leaves the picture untouched, since up to now only the scratch plane has
        // been written.
        if (set_progress(uint16_t(std::min<int64_t>(at, 0xffff)), true)) return zoom_blur_result::stopped;
    }
    if (preview) {
        composite_effect_preview(shown, shown_rows);
        return zoom_blur_result::done;
    }
    bar.reset();
    // This loop has no way to stop, so the picture never ends up with only some of its rows
    // blurred.
    for (int32_t y = r.top; y < r.bottom; ++y) {
        if (mode == zoom_mode::channel) {
            d->pb_get_mask(int16_t(y), r.left, int16_t(width), fresh.get(), 0, false);
            write_channel_row(mask, y, r.left, width, fresh.get());
        } else {
            d->pb_get(int16_t(y), r.left, int16_t(width), fresh.get());
            image->pb_put(int16_t(y), r.left, int16_t(width), fresh.get());
        }
    }
    set_cursor_by_id(cursor_arrow, false);
    return zoom_blur_result::done;
}

void zoom_blur_item_proc(WindowPtr, int16_t item) {
    if (item == kZoomPreviewItem) {
        const effect_preview_record& shown = effect_preview();
        if (shown.source_picture == nullptr) return;
        // The render sets the watch cursor only for a full run, so the preview sets and resets it
        // here.
        set_cursor_by_id(cursor_watch, false);
        (void)zoom_blur_render(shown.source_picture, get_preview_rects(), zoom_blur_masked != 0, true);
        set_cursor_by_id(cursor_arrow, false);
        draw_effect_preview();
    } else if (item == kZoomAmountItem && zoom_blur_amount_slider != nullptr) {
        sync_slider(zoom_blur_amount_slider);
    }
}

namespace {

// The range repeats the amount's limits in kZoomFields; change both together.
void describe_zoom_amount(int16_t name, int32_t at) {
    describe_real_range_param(name, at, 0.0, 1.0, 0, 0, 0);
}
void describe_zoom_in(int16_t name, int32_t at) {
    describe_short_param(name, at);
}
void describe_zoom_centre(int16_t name, int32_t at) {
    describe_long_pair_param(name, at, 0x10000, 0);
}

// Each storage kind and offset must match the member of zoom_blur_token, because store_zoom_blur
// reads the record back as that type. The centre has no limits, so it may lie outside the picture.
constexpr effect_field kZoomFields[] = {
    token_field("amount", field_kind::extended_value, field_storage::f64, offsetof(zoom_blur_token, amount),
                0, 1, "%8.5f", kAmountName, describe_zoom_amount),
    token_field("in", field_kind::short_value, field_storage::i16, offsetof(zoom_blur_token, in), 0, 1, "%d",
                kInName, describe_zoom_in),
    token_field("cen_x", field_kind::fixed_value, field_storage::i32, offsetof(zoom_blur_token, cen_x),
                kNoScriptLow, kNoScriptHigh, "%1.4f", kCenXName, describe_zoom_centre),
    token_field("cen_y", field_kind::fixed_value, field_storage::i32, offsetof(zoom_blur_token, cen_y),
                kNoScriptLow, kNoScriptHigh, "%1.4f", kCenYName, describe_zoom_centre),
};
// Stops the build if the token outgrows the largest field record.
static_assert(sizeof(zoom_blur_token) <= kMostFieldRecord);

// The settings only: no picture changes.
bool store_zoom_blur(const void* values, const script_call&) {
    const auto& t = *static_cast<const zoom_blur_token*>(values);
    zoom_blur_settings.amount = t.amount;
    // Any non-zero value is stored as 1. The other values are taken as they come; zoom_blur_render
    // itself turns away an amount that is not finite.
    zoom_blur_settings.zoom_in = t.in != 0 ? 1 : 0;
    zoom_blur_settings.cen_x = t.cen_x;
    zoom_blur_settings.cen_y = t.cen_y;
    return true;
}

} // namespace

// Compile holds the amount and the direction to their ranges, as the line was always read.
constinit const field_token_row zoom_blur_row{{kZoomBlurOpcode, "zoom_blur", kZoomFields, true},
                                              store_zoom_blur};
