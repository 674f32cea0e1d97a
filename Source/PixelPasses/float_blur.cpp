// The float pyramid blur. Cells: 32-bit IEEE single-precision floats in the cells of ordinary picture
// databases, read and written as whole columns and rows of the area; every result is stored as a float.
#include "PixelPasses/float_blur.h"

#include <algorithm>
#include <cmath>

#include "DrawKit/float_rounding.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

pass_progress_proc blur_progress_callback = nullptr;
float blur_progress_scale = 0.0f;
float blur_progress_base = 0.0f;

int32_t blur_progress(float fraction) {
    if (blur_progress_callback == nullptr) return 0;
    return blur_progress_callback(blur_progress_scale * fraction + blur_progress_base);
}

namespace {

// The planes an operation was handed by value: released whichever way it leaves.
struct held_float_planes {
    picture_database working{}, scratch{}, unblurred{};
    ~held_float_planes() {
        release_database_ref(working);
        release_database_ref(scratch);
        release_database_ref(unblurred);
    }
};

uint32_t* cells_of(float* buffer) {
    return reinterpret_cast<uint32_t*>(buffer);
}

// The area cut to the plane's tiles, the only cells a run may touch.
Rect clipped_to_plane(Rect area, IPictureDatabase* db) {
    if (db == nullptr) return Rect{0, 0, 0, 0};
    const int rows = db->GetYTiles() * kRipTileSide, columns = db->GetXTiles() * kRipTileSide;
    area.top = int16_t(std::max<int>(area.top, 0));
    area.left = int16_t(std::max<int>(area.left, 0));
    area.bottom = int16_t(std::min<int>(area.bottom, rows));
    area.right = int16_t(std::min<int>(area.right, columns));
    return area;
}

// One dilated 1-2-1 line: out[k] = (2 p[k] + p[k - s] + p[k + s]) x 0.25, the end cells standing in beyond
// the line. The middle, where no index is clamped, is a plain loop the compiler vectorises.
void filter_float_line(const float* p, float* out, int n, int s) {
    const int head = std::min(s, n), tail_from = std::max(head, n - s);
    for (int k = 0; k < head; ++k)
        out[k] = (2.0f * p[k] + p[0] + p[std::min(k + s, n - 1)]) * 0.25f;
    for (int k = head; k < tail_from; ++k)
        out[k] = (2.0f * p[k] + p[k - s] + p[k + s]) * 0.25f;
    for (int k = tail_from; k < n; ++k)
        out[k] = (2.0f * p[k] + p[std::max(k - s, 0)] + p[n - 1]) * 0.25f;
}

bool ready_for_pass(const blur_context* c, int32_t spacing) {
    return spacing >= 1 && c->row_buffer != nullptr && c->spare_row_buffer != nullptr &&
           slot_database(c->working) != nullptr && slot_database(c->scratch) != nullptr &&
           c->area.right > c->area.left && c->area.bottom > c->area.top;
}

// Both halves of a level; the row half mixes into the previous values when blended.
void run_level(blur_context* c, int32_t spacing, bool blended, float fraction, pass_progress_proc progress) {
    if (!ready_for_pass(c, spacing)) return;
    IPictureDatabase* working = slot_database(c->working);
    IPictureDatabase* scratch = slot_database(c->scratch);
    const Rect a = c->area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    const float step = 1.0f / float(w + h);
    float sum = 0.0f;
    auto report = [&](float share) {
        if (progress != nullptr) progress(sum);
        sum += share;
    };
    // A blend by 0 mixes in nothing: the working values stay, only the progress runs on.
    if (blended && fraction == 0.0f) {
        for (int i = 0; i < w + h; ++i)
            report(step);
        return;
    }
    // The column half taken a row at a time: each row of the scratch plane adds up the rows spacing above
    // and below it (the end rows standing in beyond the area) in the order the filter adds a column's cells,
    // so that every cell is what a column read would give, while every read is a run along the tiles'
    // rows instead of a walk down one cell of each. Its progress covers the columns' share in h steps.
    const float column_step = float(w) / float(h) * step;
    float* line = c->row_buffer;
    float* sums = c->spare_row_buffer;
    auto read_row = [&](int r) {
        working->pb_get(short(a.top + std::clamp(r, 0, h - 1)), a.left, short(w), cells_of(line));
    };
    for (int k = 0; k < h; ++k) {
        read_row(k);
        for (int i = 0; i < w; ++i)
            sums[i] = 2.0f * line[i];
        read_row(k - spacing);
        for (int i = 0; i < w; ++i)
            sums[i] = sums[i] + line[i];
        read_row(k + spacing);
        for (int i = 0; i < w; ++i)
            sums[i] = (sums[i] + line[i]) * 0.25f;
        scratch->pb_put(short(a.top + k), a.left, short(w), cells_of(sums));
        report(column_step);
    }
    for (int r = 0; r < h; ++r) {
        const auto row = short(a.top + r);
        scratch->pb_get(row, a.left, short(w), cells_of(c->row_buffer));
        filter_float_line(c->row_buffer, c->spare_row_buffer, w, spacing);
        if (blended) {
            working->pb_get(row, a.left, short(w), cells_of(c->row_buffer));
            float* out = c->spare_row_buffer;
            const float* previous = c->row_buffer;
            for (int k = 0; k < w; ++k)
                out[k] = previous[k] + (out[k] - previous[k]) * fraction;
        }
        working->pb_put(row, a.left, short(w), cells_of(c->spare_row_buffer));
        report(step);
    }
}

void free_row_buffers(blur_context* c) {
    free_ptr(reinterpret_cast<Ptr>(c->row_buffer));
    free_ptr(reinterpret_cast<Ptr>(c->spare_row_buffer));
    c->row_buffer = nullptr;
    c->spare_row_buffer = nullptr;
}

// Copies the working rows of the area into the unblurred plane, or combines the two into the working plane
// (unblurred + strength (0.5 - blurred)); one progress share, reported before each row.
void copy_or_combine(blur_context* c, IPictureDatabase* unblurred, bool combine, float strength) {
    IPictureDatabase* working = slot_database(c->working);
    const Rect a = c->area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    for (int r = 0; r < h; ++r) {
        const auto row = short(a.top + r);
        working->pb_get(row, a.left, short(w), cells_of(c->row_buffer));
        if (!combine) {
            unblurred->pb_put(row, a.left, short(w), cells_of(c->row_buffer));
        } else {
            unblurred->pb_get(row, a.left, short(w), cells_of(c->spare_row_buffer));
            float* out = c->row_buffer;
            const float* kept = c->spare_row_buffer;
            for (int k = 0; k < w; ++k)
                out[k] = (0.5f - out[k]) * strength + kept[k];
            working->pb_put(row, a.left, short(w), cells_of(c->row_buffer));
        }
        if (blur_progress_callback != nullptr) blur_progress(float(r) / float(h));
    }
}

// The levels of blur_picture and blur_high_pass after the set-up; extra_shares 2 for the high pass's copy
// and combine. Leaves base at the share done after the blended level.
void run_levels(blur_context* c, int levels, float fraction, pass_progress_proc progress, int extra_shares,
                IPictureDatabase* unblurred, float strength) {
    blur_progress_callback = progress;
    blur_progress_scale = 1.0f / float(levels + 1 + extra_shares);
    blur_progress_base = 0.0f;
    if (unblurred != nullptr) {
        copy_or_combine(c, unblurred, false, strength);
        blur_progress_base += blur_progress_scale;
    }
    for (int i = 0; i < levels; ++i) {
        blur_pass(c, int32_t(1) << i, blur_progress);
        blur_progress_base += blur_progress_scale;
    }
    blur_pass_blend(c, int32_t(1) << levels, fraction, blur_progress);
    if (unblurred != nullptr) {
        blur_progress_base += blur_progress_scale;
        copy_or_combine(c, unblurred, true, strength);
    }
}

// log2 of a positive value as a float: the double quotient is within a unit of its last place of a whole
// power's exponent, and the float conversion lands on it.
float log2_of(double x) {
    return float(std::log(x) / std::log(2.0));
}

} // namespace

blur_context* blur_context_init(blur_context* context) {
    context->row_buffer = nullptr;
    context->spare_row_buffer = nullptr;
    context->working = picture_database{};
    context->scratch = picture_database{};
    return context;
}

void blur_context_free(blur_context* context) {
    if (context == nullptr) return;
    free_row_buffers(context);
    release_database_ref(context->scratch);
    release_database_ref(context->working);
}

bool blur_context_setup(blur_context* context, picture_database working, picture_database scratch,
                        Rect area) {
    held_float_planes planes;
    planes.working = working;
    planes.scratch = scratch;
    free_row_buffers(context);
    release_database_ref(context->working);
    context->working = planes.working;
    planes.working = picture_database{};
    release_database_ref(context->scratch);
    context->scratch = planes.scratch;
    planes.scratch = picture_database{};
    Rect clipped = clipped_to_plane(area, slot_database(context->working));
    if (IPictureDatabase* s = slot_database(context->scratch)) clipped = clipped_to_plane(clipped, s);
    context->area = clipped;
    const int w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;
    if (w <= 0 || h <= 0) return false;
    const int32_t bytes = int32_t(std::max(w, h)) * 4;
    context->row_buffer = reinterpret_cast<float*>(alloc_ptr(bytes));
    if (context->row_buffer == nullptr) return false;
    context->spare_row_buffer = reinterpret_cast<float*>(alloc_ptr(bytes));
    if (context->spare_row_buffer == nullptr) {
        free_row_buffers(context);
        return false;
    }
    return true;
}

void blur_pass(blur_context* context, int32_t spacing, pass_progress_proc progress) {
    run_level(context, spacing, false, 0.0f, progress);
}

void blur_pass_blend(blur_context* context, int32_t spacing, float fraction, pass_progress_proc progress) {
    run_level(context, spacing, true, fraction, progress);
}

bool blur_levels(float amount, int width, int height, int* levels, float* fraction) {
    // Under 2 cells on a side no spacing fits; a negative, NaN or infinite amount has no level count.
    if (std::min(width, height) < 2 || !(amount > 0.0f) || !std::isfinite(amount)) return false;
    const float half = std::min(float(height) * 0.5f, float(width) * 0.5f);
    // Rounded down in double: the single-precision floor_float_to_short takes 5.0 to 4 (5 - 0.49999988
    // rounds to 4.5, then to even).
    const int size_levels = double_floor_int(double(log2_of(double(half))));
    const float y = std::max(0.0f, log2_of(double(amount)));
    const int n = double_floor_int(double(y));
    const int l = std::min(size_levels, n);
    *levels = l;
    *fraction = y - float(l);
    return true;
}

namespace {

// Both whole blurs: the planes checked, the context set up over the area (cut to the unblurred plane's
// tiles too for the high pass), the levels run when the amount and the area give any.
void run_float_blur(blur_context* context, held_float_planes& planes, const Rect* area, float amount,
                    pass_progress_proc progress, bool high_pass, float strength) {
    IPictureDatabase* kept = slot_database(planes.unblurred);
    if (area == nullptr || slot_database(planes.working) == nullptr ||
        slot_database(planes.scratch) == nullptr || (high_pass && kept == nullptr))
        return;
    const Rect wanted = high_pass ? clipped_to_plane(*area, kept) : *area;
    if (!blur_context_setup(context, acquire_database_ref(planes.working),
                            acquire_database_ref(planes.scratch), wanted))
        return;
    int levels = 0;
    float fraction = 0.0f;
    if (!blur_levels(amount, context->area.right - context->area.left,
                     context->area.bottom - context->area.top, &levels, &fraction))
        return;
    run_levels(context, levels, fraction, progress, high_pass ? 2 : 0, high_pass ? kept : nullptr, strength);
}

} // namespace

void blur_picture(blur_context* context, picture_database working, picture_database scratch, const Rect* area,
                  float amount, pass_progress_proc progress) {
    held_float_planes planes;
    planes.working = working;
    planes.scratch = scratch;
    run_float_blur(context, planes, area, amount, progress, false, 0.0f);
}

void blur_high_pass(blur_context* context, picture_database working, picture_database scratch,
                    picture_database unblurred, const Rect* area, float amount, float strength,
                    pass_progress_proc progress) {
    held_float_planes planes;
    planes.working = working;
    planes.scratch = scratch;
    planes.unblurred = unblurred;
    run_float_blur(context, planes, area, amount, progress, true, strength);
}
