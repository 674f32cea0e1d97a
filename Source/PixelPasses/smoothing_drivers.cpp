// The smoothing pass drivers: a schedule of passes from the radius, the copy into the unblurred plane and
// the high-pass and sharpen combines. Entries: 32-bit top byte, red, green, blue; the mask drivers' value
// is byte 0 of each entry.
#include "PixelPasses/smoothing_drivers.h"

#include <algorithm>
#include <cmath>

#include "DrawKit/float_rounding.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

namespace {

// colour: the smoothed colour bytes over the unsmoothed top byte (a layer's soften by coverage).
enum class combine_kind { none, highpass, sharpen, colour };

// The full and blended pass of one family, in one shape; the top-byte flag reaches the pixel family only.
struct pass_pair {
    void (*full)(smoothing_pass_context*, int32_t, pass_progress_proc, uint8_t);
    void (*blend)(smoothing_pass_context*, int32_t, float, pass_progress_proc, uint8_t);
    bool mask_rows;
};

const pass_pair pixel_passes{smooth_pixels, smooth_pixels_blend, false};
const pass_pair top_byte_passes{
    [](smoothing_pass_context* c, int32_t s, pass_progress_proc p, uint8_t) { smooth_top_byte(c, s, p); },
    [](smoothing_pass_context* c, int32_t s, float a, pass_progress_proc p, uint8_t) {
        smooth_top_byte_blend(c, s, a, p);
    },
    false};
const pass_pair coverage_passes{
    [](smoothing_pass_context* c, int32_t s, pass_progress_proc p, uint8_t) { smooth_by_coverage(c, s, p); },
    [](smoothing_pass_context* c, int32_t s, float a, pass_progress_proc p, uint8_t) {
        smooth_by_coverage_blend(c, s, a, p);
    },
    false};
const pass_pair mask_passes{
    [](smoothing_pass_context* c, int32_t s, pass_progress_proc p, uint8_t) { smooth_mask(c, s, p); },
    [](smoothing_pass_context* c, int32_t s, float a, pass_progress_proc p, uint8_t) {
        smooth_mask_blend(c, s, a, p);
    },
    true};

struct driver_job {
    const pass_pair* passes;
    combine_kind combine;
    uint32_t combined_bytes; // the bytes the combine changes; the others keep their unsmoothed values
    float highlight, shadow;
    uint8_t top_byte;        // handed to the passes
    bool keep_clear = false; // a layer's wholly clear pixels (top byte 255) stay as they were
};

// The by-value planes are the driver's: released whichever way it leaves.
struct held_planes {
    picture_database working, scratch, unblurred;
    ~held_planes() {
        release_database_ref(working);
        release_database_ref(scratch);
        release_database_ref(unblurred);
    }
};

// A 16.16 gain, trunc(g x 65536 + 0.5), kept where the combine's 64-bit product holds it.
int64_t gain_of(float g) {
    if (!(g == g)) return 0;
    const float v = std::clamp(g, -32768.0f, 32767.0f);
    return int64_t(v * 65536.0f + 0.5f);
}

// A float rounded down. Taken in double, so that a whole number stays itself (the single-precision
// floor_float_to_short gives 4 for 5.0: 5 - 0.49999988 rounds to 4.5 in single precision).
int rounded_down(float x) {
    return double_floor_int(double(x));
}

uint32_t clamp_byte(int64_t v) {
    return uint32_t(std::clamp<int64_t>(v, 0, 255));
}

void combine_row(const driver_job& job, uint32_t* smoothed, const uint32_t* unsmoothed, int n, int64_t gh,
                 int64_t gs) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = smoothed[i], o = unsmoothed[i];
        if (job.keep_clear && (o >> 24) == 0xFFu) {
            smoothed[i] = o;
            continue;
        }
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t ob = (o >> shift) & 0xFFu;
            uint32_t v = ob;
            if ((job.combined_bytes >> shift) & 0xFFu) {
                const int64_t d = int64_t(ob) - int64_t((s >> shift) & 0xFFu);
                if (job.combine == combine_kind::colour)
                    v = (s >> shift) & 0xFFu;
                else if (job.combine == combine_kind::highpass)
                    v = clamp_byte(d + 128);
                else
                    v = clamp_byte(int64_t(ob) + ((d * (d > 0 ? gh : gs)) >> 16));
            }
            out |= v << shift;
        }
        smoothed[i] = out;
    }
}

void read_row(IPictureDatabase* db, bool mask, int v, int h, int n, uint32_t* b) {
    if (mask)
        db->pb_get_mask(short(v), short(h), short(n), b, 0, false);
    else
        db->pb_get(short(v), short(h), short(n), b);
}
void write_row(IPictureDatabase* db, bool mask, int v, int h, int n, const uint32_t* b) {
    if (mask)
        db->pb_put_mask(short(v), short(h), short(n), b, 0, false);
    else
        db->pb_put(short(v), short(h), short(n), b);
}

void run_driver(smoothing_pass_context* context, picture* pic, held_planes& planes, const Rect* area,
                float radius, const driver_job& job, pass_progress_proc progress) {
    const bool combines = job.combine != combine_kind::none;
    IPictureDatabase* working = slot_database(planes.working);
    IPictureDatabase* unblurred = slot_database(planes.unblurred);
    if (pic == nullptr || working == nullptr || slot_database(planes.scratch) == nullptr) return;
    if (combines && unblurred == nullptr) return;
    if (!smoothing_pass_init(context, pic, acquire_database_ref(planes.working),
                             acquire_database_ref(planes.scratch), area))
        return;
    const Rect a = context->area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    // Under 2 pixels on a side there is no spacing that fits: the area stays as it is.
    if (std::min(w, h) < 2) return;
    if (!(radius > 0.0f) || !std::isfinite(radius)) return;

    const int levels = rounded_down(float(std::log(0.5 * std::min(w, h)) / std::log(2.0)));
    const float y = std::max(0.0f, float(double(float(std::log(double(radius)))) / std::log(2.0)));
    const int n = std::min(levels, rounded_down(y));
    // Beyond 1 when the area, not the radius, limits the passes; the blend then holds each byte to 0..255.
    const float weight = y - float(n);
    // Every pass's lines fit from the start, so no pass stops half-way for want of memory.
    if (!smoothing_pass_reserve(context, smoothing_pass_need(context, int32_t(1) << n))) return;

    smoothing_progress_callback = progress;
    smoothing_progress_scale = 1.0f / float(combines ? n + 3 : n + 1);
    smoothing_progress_base = 0.0f;
    const bool mask = job.passes->mask_rows;

    if (combines) {
        for (int i = 0; i < h; ++i) {
            read_row(working, mask, a.top + i, a.left, w, context->line_buffer);
            write_row(unblurred, mask, a.top + i, a.left, w, context->line_buffer);
            scaled_pass_progress(float(i) / float(h));
        }
        smoothing_progress_base += smoothing_progress_scale;
    }
    for (int i = 0; i < n; ++i) {
        job.passes->full(context, int32_t(1) << i, scaled_pass_progress, job.top_byte);
        smoothing_progress_base += smoothing_progress_scale;
    }
    job.passes->blend(context, int32_t(1) << n, weight, scaled_pass_progress, job.top_byte);
    if (!combines) return;
    smoothing_progress_base += smoothing_progress_scale;

    const int64_t gh = gain_of(job.highlight), gs = gain_of(job.shadow);
    for (int i = 0; i < h; ++i) {
        read_row(working, mask, a.top + i, a.left, w, context->line_buffer);
        read_row(unblurred, mask, a.top + i, a.left, w, context->result_buffer);
        combine_row(job, context->line_buffer, context->result_buffer, w, gh, gs);
        write_row(working, mask, a.top + i, a.left, w, context->line_buffer);
        scaled_pass_progress(float(i) / float(h));
    }
}

constexpr uint32_t kColourBytes = 0x00FFFFFFu, kTopByte = 0xFF000000u, kMaskByte = 0xFFu;

uint32_t top_if(uint8_t flag) {
    return flag ? kTopByte : 0u;
}

void drive(smoothing_pass_context* c, picture* pic, picture_database working, picture_database scratch,
           picture_database unblurred, const Rect* area, float radius, const driver_job& job,
           pass_progress_proc progress) {
    held_planes planes{working, scratch, unblurred};
    run_driver(c, pic, planes, area, radius, job, progress);
}

// A layer's top byte is its coverage (255 minus it): its colours are smoothed by it, so that its clear
// pixels (black, no coverage) lend a soft edge no darkness. The canvas's top byte is its selection.
bool colours_by_coverage(const picture* pic) {
    return pic != nullptr && pic->is_canvas == 0 && pic->preserve_transparency == 0;
}

// The pixel drivers' job for the picture: on a layer the coverage passes, whose colours the combine
// takes over the unsmoothed top byte unless that is smoothed too, a clear pixel kept.
driver_job colour_job(const picture* pic, combine_kind combine, uint32_t bytes, float highlight, float shadow,
                      uint8_t top_byte) {
    if (!colours_by_coverage(pic)) return {&pixel_passes, combine, bytes, highlight, shadow, top_byte};
    return {&coverage_passes, combine, bytes, highlight, shadow, top_byte, true};
}

} // namespace

int16_t soften_margin(float radius) {
    if (radius == 0.0f) return 0;
    const auto sum = float(static_cast<long double>(radius) + static_cast<long double>(radius) * 0.25L);
    return int16_t(rounded_down(sum) + 1);
}

void soften_pixels(smoothing_pass_context* c, picture* pic, picture_database working,
                   picture_database scratch, const Rect* area, float radius, pass_progress_proc progress,
                   uint8_t top_byte) {
    if (!colours_by_coverage(pic)) {
        drive(c, pic, working, scratch, {}, area, radius,
              {&pixel_passes, combine_kind::none, 0, 0, 0, top_byte}, progress);
        return;
    }
    // The coverage passes smooth the top byte too: with it kept, the untouched area is kept in a plane of
    // its own to take it back from.
    picture_database unblurred{};
    if (!top_byte &&
        (slot_database(working) == nullptr ||
         !make_plane_slot(unblurred, pic, pic->height, pic->width, 0xFF000000u, tdt_pixels, 0, 0))) {
        release_database_ref(working);
        release_database_ref(scratch);
        return;
    }
    drive(c, pic, working, scratch, unblurred, area, radius,
          colour_job(pic, top_byte ? combine_kind::none : combine_kind::colour, kColourBytes, 0, 0, top_byte),
          progress);
}
void soften_mask(smoothing_pass_context* c, picture* pic, picture_database working, picture_database scratch,
                 const Rect* area, float radius, pass_progress_proc progress) {
    drive(c, pic, working, scratch, {}, area, radius, {&mask_passes, combine_kind::none, 0, 0, 0, 0},
          progress);
}
void soften_transparency(smoothing_pass_context* c, picture* pic, picture_database working,
                         picture_database scratch, const Rect* area, float radius,
                         pass_progress_proc progress) {
    drive(c, pic, working, scratch, {}, area, radius, {&top_byte_passes, combine_kind::none, 0, 0, 0, 0},
          progress);
}
void soften_coverage_weighted(smoothing_pass_context* c, picture* pic, picture_database working,
                              picture_database scratch, const Rect* area, float radius,
                              pass_progress_proc progress) {
    drive(c, pic, working, scratch, {}, area, radius, {&coverage_passes, combine_kind::none, 0, 0, 0, 0},
          progress);
}

void highpass_pixels(smoothing_pass_context* c, picture* pic, picture_database working,
                     picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                     pass_progress_proc progress, uint8_t top_byte) {
    drive(c, pic, working, scratch, unblurred, area, radius,
          colour_job(pic, combine_kind::highpass, kColourBytes | top_if(top_byte), 0, 0, top_byte), progress);
}
void highpass_mask(smoothing_pass_context* c, picture* pic, picture_database working,
                   picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                   pass_progress_proc progress) {
    drive(c, pic, working, scratch, unblurred, area, radius,
          {&mask_passes, combine_kind::highpass, kMaskByte, 0, 0, 0}, progress);
}
void highpass_transparency(smoothing_pass_context* c, picture* pic, picture_database working,
                           picture_database scratch, picture_database unblurred, const Rect* area,
                           float radius, pass_progress_proc progress) {
    drive(c, pic, working, scratch, unblurred, area, radius,
          {&top_byte_passes, combine_kind::highpass, kTopByte, 0, 0, 0}, progress);
}

void sharpen_pixels(smoothing_pass_context* c, picture* pic, picture_database working,
                    picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                    float highlight, float shadow, uint8_t red, uint8_t green, uint8_t blue,
                    pass_progress_proc progress, uint8_t top_byte) {
    const uint32_t bytes =
        (red ? 0x00FF0000u : 0u) | (green ? 0x0000FF00u : 0u) | (blue ? 0x000000FFu : 0u) | top_if(top_byte);
    drive(c, pic, working, scratch, unblurred, area, radius,
          colour_job(pic, combine_kind::sharpen, bytes, highlight, shadow, top_byte), progress);
}
void sharpen_mask(smoothing_pass_context* c, picture* pic, picture_database working, picture_database scratch,
                  picture_database unblurred, const Rect* area, float radius, float highlight, float shadow,
                  pass_progress_proc progress) {
    drive(c, pic, working, scratch, unblurred, area, radius,
          {&mask_passes, combine_kind::sharpen, kMaskByte, highlight, shadow, 0}, progress);
}
void sharpen_top_byte(smoothing_pass_context* c, picture* pic, picture_database image,
                      picture_database scratch, picture_database saved, const Rect* area, float amount,
                      float highlight, float shadow, pass_progress_proc progress) {
    drive(c, pic, image, scratch, saved, area, amount,
          {&top_byte_passes, combine_kind::sharpen, kTopByte, highlight, shadow, 0}, progress);
}
