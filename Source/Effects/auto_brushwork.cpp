/*
 * Covers the canvas's operation rectangle with brush dabs turned by the edges of the clone source.
 * The command goes through run_effect to the apply function, which checks the target and calls the
 * render. The render saves the area's top bytes, puts the clone source's blurred luminance there
 * and reads gradients from it to angle the dabs. Dab places come from a module-wide table,
 * repeated as a grid. The undo step opens before the first pixel is written, since a stop or
 * failed blur is undone; a finished run restores the saved bytes and commits.
 */
#include "Effects/auto_brushwork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Base/user_abort.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_kinds.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_records.h"

stroke_position_table stroke_positions;

namespace {

constexpr ResType kStrokePositionType = four_cc("PST2");
constexpr int16_t kStrokePositionId = 1;
constexpr int16_t kAutoBrushworkEntry = 265;
constexpr int16_t kAutoBrushworkNamed = 27;
constexpr int16_t kWaterBrushMessage = 215;
constexpr int16_t kNoPaintTargetMessage = 606;
constexpr int16_t kUndoNotOpenedMessage = 249;
constexpr int16_t kSmoothingTitle = 3;
constexpr int16_t kBrushworkTitle = 4;
// Total dab area wanted as a multiple of the painted area: at 2 the dabs would cover it twice over
// if laid side by side.
constexpr float kDensity = 2.0f;
constexpr float kSmoothingRadius = 4.0f;
constexpr int32_t kTileSide = 240;
// The gradient search looks no further than one tile from the point.
constexpr int32_t kFarthestStep = 239;
// The absolute horizontal and vertical differences together must exceed this: 10 + 5 counts as an
// edge, 10 + 4 does not.
constexpr int32_t kEdgeThreshold = 14;

// Pixels: 32-bit, top byte then red, green, blue; during a run the top byte holds the clone source's
// luminance 0..255.
constexpr uint32_t kLowBits = 0x00FFFFFFu;

// The weights add up to 100 and the 50 rounds to nearest, so white gives 25550 / 100 = 255 and
// pure red 7700 / 100 = 77.
uint8_t luminance_of(uint32_t p) {
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return uint8_t((30 * r + 59 * g + 11 * b + 50) / 100);
}

IPictureDatabase* image_of(picture* p) {
    return slot_database(p->image_plane);
}

} // namespace

// The resource is a 16-bit count followed by fixed-size records that begin with two 32-bit words,
// x and y. The old table goes first, so a failed load leaves it empty. A missing resource returns
// false without a message; a damaged one or a memory shortage is reported here.
bool load_stroke_positions() {
    free_stroke_positions();
    Handle h = get_resource(kStrokePositionType, kStrokePositionId);
    if (h == nullptr || *h == nullptr) return false;
    const int32_t size = get_handle_size(h);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
    int16_t count = 0;
    if (size >= 2) std::memcpy(&count, bytes, 2);
    // A table that holds no position, or fewer than it says, paints nothing rather than read past it.
    if (size < 2 || count <= 0 || size < 2 + int32_t(count) * kStrokePositionBytes) {
        report_error(kDamagedResourceMessage);
        return false;
    }
    try {
        stroke_positions.x.resize(size_t(count));
        stroke_positions.y.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        // x may already have grown when y fails, so both are emptied to keep their lengths equal.
        free_stroke_positions();
        report_error(message_out_of_memory);
        return false;
    }
    for (int16_t i = 0; i < count; ++i) {
        uint32_t xy[2];
        std::memcpy(xy, bytes + 2 + int32_t(i) * kStrokePositionBytes, sizeof xy);
        // Dividing by 2^32 turns the word into a fraction from 0 up to but not including 1:
        // 0x80000000 becomes 0.5.
        stroke_positions.x[size_t(i)] = double(xy[0]) / 4294967296.0;
        stroke_positions.y[size_t(i)] = double(xy[1]) / 4294967296.0;
    }
    return true;
}

void free_stroke_positions() {
    stroke_positions.x.clear();
    stroke_positions.x.shrink_to_fit();
    stroke_positions.y.clear();
    stroke_positions.y.shrink_to_fit();
}

// Fills count words whatever part of the row lies off the picture, so the blur needs no edge
// cases. With width 100, first_column -4 and count 10, columns 0..5 are read into buffer[4..9] and
// buffer[0..3] repeat column 0.
void read_row_clamped(picture* p, int32_t row, int32_t first_column, int32_t count, uint32_t* buffer) {
    if (count <= 0) return;
    IPictureDatabase* db = image_of(p);
    const int32_t width = p->width, height = p->height;
    if (db == nullptr || width <= 0 || height <= 0) {
        std::fill(buffer, buffer + count, 0u);
        return;
    }
    row = std::clamp(row, 0, height - 1);
    const int32_t from = std::clamp(first_column, 0, width - 1);
    const int32_t to = std::clamp(first_column + count, from + 1, width); // one past the last read
    uint32_t* at = buffer + (from - first_column);
    db->pb_get(int16_t(row), int16_t(from), int16_t(to - from), at);
    std::fill(buffer, at, at[0]);
    std::fill(at + (to - from), buffer + count, at[to - from - 1]);
}

// Replaces the top byte by its mean over a disc, four times over, and keeps the colours. False
// means a shortage, no image or a stop, possibly with some rows already blurred; the caller has to
// undo.
bool smooth_luminance_byte(canvas* c, const Rect& area, float radius) {
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return true;
    IPictureDatabase* db = image_of(c);
    if (db == nullptr) return false;
    const int32_t r = std::max(0, int32_t(std::floor(radius)));
    const int32_t rows = 2 * r + 1, span = w + 2 * r;
    // Each disc row's half width; the middle row is the whole diameter.
    std::vector<int32_t> half(static_cast<size_t>(rows));
    int32_t q = 0;
    for (int32_t u = 0; u < r; ++u) {
        // Half the chord u rows in from the disc's edge. Radius 4 gives 0, 2, 3, 3, then 4 in the
        // middle and the same mirrored, so q = 1+5+7+7+9+7+7+5+1 = 49 pixels.
        const int32_t hu = int32_t(std::floor(std::sqrt((2.0 * double(radius) - u) * u)));
        half[size_t(u)] = half[size_t(rows - 1 - u)] = hu;
    }
    half[size_t(r)] = r;
    for (int32_t d = 0; d < rows; ++d)
        q += 2 * half[size_t(d)] + 1;
    std::vector<uint32_t> ring, out;
    try {
        ring.resize(size_t(rows) * size_t(span));
        out.resize(size_t(w));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    scoped_progress progress(kSmoothingTitle);
    // The ring is refilled from the picture at the start of a pass, so each pass blurs what the
    // one before it wrote.
    for (int32_t pass = 0; pass < 4; ++pass) {
        // Slot s of the ring holds source row top - r + s at first; row y's disc starts at slot first.
        for (int32_t s = 0; s < rows; ++s)
            read_row_clamped(c, area.top - r + s, area.left - r, span, &ring[size_t(s) * size_t(span)]);
        int32_t first = 0;
        for (int32_t y = 0; y < h; ++y) {
            if (set_progress_fraction((pass * h + y) / (4.0 * h), true)) {
                set_user_abort_latched(true);
                return false;
            }
            // One running sum a disc row, slid one pixel to the right per output pixel.
            std::fill(out.begin(), out.end(), 0u);
            std::vector<uint32_t>& o = out;
            for (int32_t d = 0; d < rows; ++d) {
                const uint32_t* line = &ring[size_t((first + d) % rows) * size_t(span)];
                const int32_t hw = half[size_t(d)];
                uint32_t sum = 0;
                for (int32_t i = r - hw; i <= r + hw; ++i)
                    sum += line[i] >> 24;
                o[0] += sum;
                for (int32_t x = 1; x < w; ++x) {
                    // With r = 4 and hw = 2 the window at x = 0 is columns 2..6 of the line; for x
                    // = 1 column 7 enters and column 2 leaves.
                    sum += (line[x + r + hw] >> 24);
                    sum -= (line[x - 1 + r - hw] >> 24);
                    o[size_t(x)] += sum;
                }
            }
            const uint32_t* centre = &ring[size_t((first + r) % rows) * size_t(span)];
            for (int32_t x = 0; x < w; ++x) {
                // Half of q is added so the division rounds to nearest instead of darkening the
                // map a little in each pass.
                const uint32_t mean = (o[size_t(x)] + uint32_t(q) / 2) / uint32_t(q);
                o[size_t(x)] = (mean << 24) | (centre[x + r] & kLowBits);
            }
            db->pb_put(int16_t(area.top + y), area.left, int16_t(w), o.data());
            // The top row's slot takes the row the next disc reaches; rows already written stay as read.
            read_row_clamped(c, area.top + y + r + 1, area.left - r, span,
                             &ring[size_t(first) * size_t(span)]);
            // The slot just overwritten becomes the disc's bottom row: with 9 slots and first
            // going from 0 to 1, d = 8 maps to slot 0.
            first = (first + 1) % rows;
        }
    }
    return true;
}

// fx and fy are fractions of the operation rectangle, k the probe distance in pixels. dx is here
// minus right and dy is above minus here; a probe above the canvas leaves dy at 0. False means
// either a weak gradient or an unreadable tile, and in the latter case dx may not have been set.
bool luminance_gradient_at(canvas* c, double fx, double fy, int32_t* dx, int32_t* dy, int32_t k) {
    const Rect& a = c->op_rect;
    const int32_t width = c->width, height = c->height;
    if (width <= 0 || height <= 0) return false;
    const int32_t x = std::clamp(int32_t(a.left + (a.right - a.left) * fx), 0, width - 1);
    const int32_t y = std::clamp(int32_t(a.top + (a.bottom - a.top) * fy), 0, height - 1);
    IPictureDatabase* db = image_of(c);
    if (db == nullptr) return false;
    // Single bytes straight from the tiles: a row read per probe would cost the whole search.
    auto lum = [&](int32_t px, int32_t py, int32_t* out) {
        // Tiles are addressed by column, then row: pixel column 500 lies in tile column 2 at
        // offset 20.
        ITile* t = db->load_tile(int16_t(px / kTileSide), int16_t(py / kTileSide), false, false);
        if (t == nullptr || t->GetData() == nullptr) return false;
        *out = int32_t(t->GetData()[(py % kTileSide) * kTileSide + px % kTileSide] >> 24);
        return true;
    };
    int32_t here = 0, above = 0, right = 0;
    if (!lum(x, y, &here)) return false;
    *dy = 0;
    if (y - k >= 0) {
        if (!lum(x, y - k, &above)) return false;
        *dy = above - here;
    }
    if (!lum(std::min(x + k, width - 1), y, &right)) return false;
    *dx = -(right - here);
    return std::abs(*dx) + std::abs(*dy) > kEdgeThreshold;
}

namespace {

// What a run holds, released on every way out.
struct brushwork_run {
    std::vector<uint32_t> row, source;
    std::vector<uint8_t> kept_top; // the area's top bytes (its selection) as they were
    // The run object is created before the table is loaded, so every return from the render also
    // empties the module-wide table.
    ~brushwork_run() { free_stroke_positions(); }
};

// The top bytes of the area go back to what they were, the painted colours stay.
void put_back_top_bytes(IPictureDatabase* db, const Rect& area, brushwork_run& run) {
    const int32_t w = area.right - area.left;
    for (int32_t y = 0; y < area.bottom - area.top; ++y) {
        // The row is read again because the dabs have changed its colours since the top bytes were
        // saved.
        db->pb_get(int16_t(area.top + y), area.left, int16_t(w), run.row.data());
        const uint8_t* top = &run.kept_top[size_t(y) * size_t(w)];
        for (int32_t x = 0; x < w; ++x)
            run.row[size_t(x)] = (uint32_t(top[x]) << 24) | (run.row[size_t(x)] & kLowBits);
        db->pb_put(int16_t(area.top + y), area.left, int16_t(w), run.row.data());
    }
}

// Widens the probe from 2 pixels until the gradient is strong enough, so fine edges win over
// distant ones. An area less than 6 pixels wide gets no probe, and like a flat one it yields 0.
double edge_direction(canvas* c, double fx, double fy, int32_t w) {
    const int32_t last = std::min(w / 2, kFarthestStep);
    for (int32_t k = 2; k < last; ++k) {
        int32_t dx = 0, dy = 0;
        // The result runs from -0.5 to 1.5, where 1 is half a turn of the gradient. Opposite
        // gradients differ by 1 and so meet at the same 16-bit angle later: dx > 0 alone gives
        // 0.5, dx < 0 alone gives -0.5.
        if (luminance_gradient_at(c, fx, fy, &dx, &dy, k))
            return std::atan2(double(dy), double(dx)) / -M_PI + 0.5;
    }
    return 0.0;
}

} // namespace

// Returns the number of dabs laid and their joint bounds in changed; 0 stands for a refusal, a
// failure, a stop or no visible dab. The checks and allocations come before the undo step, so
// leaving early there has no pixels to restore.
int32_t auto_brushwork_render(float density, float radius, Rect* changed) {
    *changed = Rect{0, 0, 0, 0};
    canvas* c = current_canvas;
    if (c == nullptr || clone_source == nullptr) return 0;
    if (current_variant.wet) {
        report_error(kWaterBrushMessage);
        return 0;
    }
    if (!prepare_stroke_target()) {
        report_error(kNoPaintTargetMessage);
        return 0;
    }
    brushwork_run run;
    if (!load_stroke_positions()) return 0;
    const Rect area = c->op_rect;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    const int16_t count = stroke_positions.count();
    // A dab that covers nothing would need endless dabs to cover the area: none are laid.
    const long double dab_area = estimated_dab_area();
    if (w <= 0 || h <= 0 || !(dab_area > 0) || !std::isfinite(double(dab_area))) return 0;
    // Copies of the position table along each side, chosen so that s × s × count dabs add up to
    // density times the area. For 1000 × 800 pixels, density 2, dabs of 400 and 40 positions, s =
    // 10: 4000 dabs of 400 make 1,600,000.
    const double s = std::sqrt(double(w) * double(h) * double(density) / double(dab_area) / double(count));
    if (!std::isfinite(s)) return 0;
    IPictureDatabase* db = image_of(c);
    if (db == nullptr) return 0;
    try {
        run.row.resize(size_t(w));
        run.source.resize(size_t(w));
        run.kept_top.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return 0;
    }
    // A stop left latched by an earlier run would otherwise end this one at the first test.
    set_user_abort_latched(false);
    begin_undo_rect(c, &area, int16_t(kAutoBrushworkOpcode));
    const undo_record* step = newest_undo_record();
    // The newest record's command shows whether the step really opened; without it a stop could
    // not be undone, so the run ends before any pixel changes.
    if (step == nullptr || step->command != int16_t(kAutoBrushworkOpcode)) {
        report_error(kUndoNotOpenedMessage);
        return 0;
    }
    hand_variant_to_engine();
    // The luminance map of the clone source lives in the top bytes while the dabs are laid.
    for (int32_t y = 0; y < h; ++y) {
        const int16_t v = int16_t(area.top + y);
        db->pb_get(v, area.left, int16_t(w), run.row.data());
        clone_get(v, area.left, int16_t(w), run.source.data());
        uint8_t* top = &run.kept_top[size_t(y) * size_t(w)];
        for (int32_t x = 0; x < w; ++x) {
            top[x] = uint8_t(run.row[size_t(x)] >> 24);
            run.row[size_t(x)] =
                (uint32_t(luminance_of(run.source[size_t(x)])) << 24) | (run.row[size_t(x)] & kLowBits);
        }
        db->pb_put(v, area.left, int16_t(w), run.row.data());
    }
    // Undoing also brings back the top bytes, as the step was opened before the luminance went in.
    if (!smooth_luminance_byte(c, area, radius) || user_abort_latched()) {
        (void)perform_undo(true);
        return 0;
    }
    // Rounded up so that a partial cell still gets dabs: s = 2.5 makes a 3 × 3 grid whose last
    // column and row reach beyond the area.
    const int64_t n = std::max<int64_t>(1, int64_t(std::ceil(s)));
    const int64_t total = n * n * count;
    int32_t laid = 0;
    {
        scoped_progress progress(kBrushworkTitle);
        int64_t tried = 0;
        for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; j < n; ++j)
                for (int16_t k = 0; k < count; ++k, ++tried) {
                    // Progress counts positions tried, not dabs laid, so skipped positions still
                    // move the bar to its end.
                    if (set_progress_fraction(double(tried) / double(total), true))
                        set_user_abort_latched(true);
                    if (user_abort_latched()) {
                        close_progress();
                        (void)perform_undo(true);
                        *changed = Rect{0, 0, 0, 0};
                        return 0;
                    }
                    const double fx = double(j) / s + stroke_positions.x[size_t(k)] / s;
                    const double fy = double(i) / s + stroke_positions.y[size_t(k)] / s;
                    // Drops places in the overhang of a partial cell: with s = 2.5, j = 2 and a
                    // table x of 0.6, fx = 2.6 / 2.5 = 1.04.
                    if (fx >= 1.0 || fy >= 1.0) continue;
                    const double g = edge_direction(c, fx, fy, w);
                    // 16.16 fixed point, rounded: left 10, width 200 and fx 0.25 give 60 × 65536.
                    const Fixed x = Fixed(area.left) * 65536 + Fixed(fx * w * 65536.0 + 0.5);
                    const Fixed y = Fixed(area.top) * 65536 + Fixed(fy * h * 65536.0 + 0.5);
                    // Negative directions have to pass through int32_t, as a negative double has
                    // no defined conversion to an unsigned type. There -0.25 becomes -16383, which
                    // wraps to 49153.
                    const uint16_t angle = uint16_t(int32_t(g * 65536.0 + 0.5));
                    StructuredCloneParams nozzle{};
                    fill_nozzle_params(&nozzle);
                    // Drawn in separate declarators, so their order is fixed, and before the dab
                    // is known to be empty, so an empty dab uses up three words too.
                    const uint16_t a = random_word(), b = random_word(), e = random_word();
                    Rect dab{0, 0, 0, 0};
                    dab_of_paint(x, y, &dab, angle, 0, 0x10000, 0x10000, a, b, e, true, &nozzle);
                    // Empty dabs are not counted; the first real one replaces the zero rectangle,
                    // so the bounds are not stretched to the origin.
                    if (rect_is_empty(dab)) continue;
                    *changed = laid == 0 ? dab : rect_union(*changed, dab);
                    ++laid;
                }
    }
    // Has to come before the commit, while the saved bytes still match the area the step covers.
    put_back_top_bytes(db, area, run);
    if (laid == 0) return 0;
    commit_undo_record();
    return laid;
}

namespace {

// The command's own guards: the canvas itself, under no selection or a rectangular one.
bool auto_brushwork_apply(const void*, effect_run) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    if (c->current_layer != nullptr || flags.layer_is_target || !(flags.is_rectangle || flags.whole_target))
        return false;
    Rect changed{0, 0, 0, 0};
    const int32_t laid = auto_brushwork_render(kDensity, kSmoothingRadius, &changed);
    if (laid == 0) return false;
    invalidate_canvas_rect(c, &changed);
    return true;
}

} // namespace

const effect_declaration auto_brushwork_effect{
    .guid = kGuidEsotericaAutoBrushwork,
    .catalogue_position = kAutoBrushworkEntry,
    .named_command = kAutoBrushworkNamed,
    .opcode = kAutoBrushworkOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "auto_brushwork",
    .target = effect_target::document,
    .last_effect = true,
    .needs_document = true,
    .form = effect_engine_form::apply,
    .apply = auto_brushwork_apply,
};

// No parameters are passed, since density and smoothing radius are constants; the apply function
// ignores the run kind, so menu and script paint by the same rules.
bool auto_brushwork_command(bool played_back) {
    return run_effect(auto_brushwork_effect, played_back ? effect_run::script : effect_run::menu, nullptr);
}
