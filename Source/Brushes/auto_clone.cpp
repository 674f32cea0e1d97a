/*
 * Paints randomly placed dabs over a rectangle without a stroke, either in one pass or piece by
 * piece when the tiles needed exceed the tile library's memory. run_auto_clone first refuses
 * unsuitable layers and variants, then prepares the stroke target, opens the undo step and hands
 * the variant to the engine before the first dab. The memory test and the grid refinement choose
 * the pieces; dab_painter lays and shows the dabs. The global auto_clone_running must be 1 during
 * the loops, because clearing it from elsewhere stops them.
 */
#include "Brushes/auto_clone.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/random_generator.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/Daubery/daubery.h"
#include "Strokes/auto_clone_command.h"
#include "Strokes/stroke_driver.h"
#include "WetMedia/layer_invalidation.h"
#include "WetMedia/wet_layer_creation.h"

uint8_t auto_clone_running = 0;

namespace {

constexpr uint64_t kTileBytes = 240ull * 240ull * 4ull;
constexpr int16_t kTileSide = 240;
constexpr int16_t kAlertWetBrush = 51;
constexpr int16_t kAlertWaterColourLayer = 130;
constexpr int16_t kAlertNoNozzle = 136;
constexpr int16_t kErrorNoTarget = 606;
constexpr int16_t kBusyCursor = 4;
constexpr int16_t kAutoCloneCommand = 73;
constexpr uint32_t kRedrawTicks = 60;
constexpr uint16_t kStopEvents = 14; // mouse down, mouse up and key down

Rect offset_rect(Rect r, int16_t dh, int16_t dv) {
    return Rect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom + dv), int16_t(r.right + dh)};
}

// Rounds up to whole tiles: 240 pixels need 1 tile, 241 need 2.
int32_t tile_count(int32_t extent) {
    return (extent + kTileSide - 1) / kTileSide;
}

// Holds the modal state and the busy cursor for the painting, and unlocks a plug-in layer it locked,
// on every way out.
struct painting_scope {
    picture* locked = nullptr;
    bool modal = false;
    ~painting_scope() {
        auto_clone_running = 0;
        if (modal) {
            set_modal_menu_state(false);
            set_cursor_by_id(-1, false);
        }
        if (locked) unlock_plugin(locked);
    }
};

struct dab_painter {
    canvas* doc;
    picture* layer;
    int16_t origin_h, origin_v;
    int32_t laid = 0;
    uint32_t last_redraw = get_ticks();

    // One dab at a random position of piece (target coordinates).
    void lay(const Rect& piece) {
        // Coordinates are 16.16 fixed point and the random word serves as a fraction below one.
        // With left 100, width 200 and a word of 0x8000 (one half), x becomes 200.
        const Fixed width = Fixed(piece.right - piece.left) << 16, height = Fixed(piece.bottom - piece.top)
                                                                            << 16;
        const Fixed x = (Fixed(piece.left) << 16) + fixed_mul(Fixed(random_word()), width);
        const Fixed y = (Fixed(piece.top) << 16) + fixed_mul(Fixed(random_word()), height);
        Rect changed{0, 0, 0, 0};
        StructuredCloneParams nozzle{};
        // Each word is drawn in its own initializer, which fixes the order of the draws. Written
        // as arguments of the call, their order would be up to the compiler.
        const uint16_t a = random_word(), b = random_word();
        const uint16_t c = random_word(), d = random_word(), e = random_word();
        dab_of_paint(x, y, &changed, a, b, 0x10000, 0x10000, c, d, e, false, &nozzle);
        ++laid;
    }
    // Takes canvas coordinates, unlike lay, which takes target coordinates. Restarting the clock
    // here makes the redraw interval count from the end of the last drawing.
    void show(const Rect& canvas_rect) {
        invalidate_canvas_rect_for_layer(doc, layer, &canvas_rect, true, false);
        (void)draw_document_view(doc, &canvas_rect, nullptr);
        last_redraw = get_ticks();
    }
    bool stop() const { return !auto_clone_running || auto_clone_stop_requested(); }
};

} // namespace

bool clone_in_use() {
    if (!clone_source) return false;
    return current_variant.clone_sample != 0 ||
           (current_variant.pen_type >= pen_clone_opacity &&
            current_variant.pen_type <= pen_grain_clone_bandpass_opacity);
}

// Also hands the variant to the engine and prepares the stroke target, so a call has effects
// beyond its answer. With an area from 100 to 300 and a dab reaching from -10 to 10, the grown
// range is 89 to 311.
bool auto_clone_rect_fits(const Rect* rect, Rect* grown) {
    Rect dab{0, 0, 0, 0};
    hand_variant_to_engine();
    dab_max_rect(&dab, 0, 0);
    const Rect g{int16_t(rect->top + dab.top - 1), int16_t(rect->left + dab.left - 1),
                 int16_t(rect->bottom + dab.bottom + 1), int16_t(rect->right + dab.right + 1)};
    // Written before the target is checked, so the caller has the grown rectangle even when the
    // answer is false.
    if (grown) *grown = g;
    if (!prepare_stroke_target() || !stroke_driver.target) return false;
    const picture* target = stroke_driver.target;
    // Tiles are counted in the picture's own coordinates, so the target's origin is taken off; the
    // source rectangle below is moved by the clone offset instead.
    const Rect in_target = offset_rect(g, int16_t(-target->origin_h), int16_t(-target->origin_v));
    int64_t tiles = count_tiles_touched(target, &in_target);
    if (clone_in_use()) {
        const Rect in_source = offset_rect(g, clone_offset_h, clone_offset_v);
        tiles += count_tiles_touched(clone_source, &in_source);
    }
    return uint64_t(tiles) * kTileBytes <= RIP_instance().GetTotalMemForApp();
}

bool auto_clone_stop_requested() {
    is_mouse_still_down();
    event_queue_header* q = get_event_queue();
    bool click = false;
    // The queue is only looked through here, and only a mouse down counts. Keys waiting without a
    // click stay in the queue and do not stop the painting.
    for (event_queue_entry* e = q ? q->head : nullptr; e && !click; e = e->next)
        click = e->kind == int16_t(mouse_down_event);
    if (!click) return false;
    event_record thrown{};
    while (get_next_event(kStopEvents, &thrown)) {
    }
    return true;
}

// Cuts the longer side of a piece, unless that direction already has as many cuts as the target
// has tiles; then the other one is cut. A 1000 by 500 piece on a 1 by 1 grid gives 2 columns; the
// pieces are then 500 by 500, and the tie adds a row. It answers false once both limits are
// reached.
bool refine_auto_clone_grid(auto_clone_grid* grid, int32_t piece_width, int32_t piece_height,
                            int32_t tile_columns, int32_t tile_rows) {
    if (piece_height >= piece_width || grid->columns >= tile_columns) {
        if (grid->rows < tile_rows) {
            ++grid->rows;
            return true;
        }
        if (grid->columns < tile_columns) {
            ++grid->columns;
            return true;
        }
        return false;
    }
    ++grid->columns;
    return true;
}

// The total can differ from n: 100 dabs over 6 pieces give 16 each, 96 in all, while 3 over 6 give
// 1 each, 6 in all.
int32_t auto_clone_dabs_per_piece(int32_t n, int32_t pieces) {
    return pieces > 0 ? std::max<int32_t>(n / pieces, 1) : 1;
}

int32_t run_auto_clone(const Rect* area, Rect* changed, bool, int32_t n) {
    if (changed) *changed = Rect{0, 0, 0, 0};
    canvas* doc = current_canvas;
    if (!doc || !area) return 0;
    picture* layer = doc->current_layer;
    if (current_variant.wet && !layer) {
        run_error_alert(kAlertWetBrush);
        return 0;
    }
    // Declared ahead of the layer checks so that a plug-in layer locked below is unlocked by each
    // later return.
    painting_scope scope;
    if (layer) {
        // The kind of the picture being edited decides when there is one; the layer's own kind is
        // the fallback. Wet variants and water colour must go together, so a mismatch either way
        // is refused with its own alert.
        picture* paint = edit_target_picture();
        const int16_t kind = paint ? paint->kind : layer->kind;
        if (current_variant.wet && kind != picture_kind_water_color) {
            run_error_alert(kAlertWetBrush);
            return 0;
        }
        if (!current_variant.wet && kind == picture_kind_water_color) {
            run_error_alert(kAlertWaterColourLayer);
            return 0;
        }
        if (kind == picture_kind_group) return 0;
        if (kind == picture_kind_plugin) {
            uint8_t locked = 0, own = 0;
            event_record start{};
            if (!plugin_floater_brush_down(&start, &locked, &own, layer)) return 0;
            // A plug-in layer is either painted while locked, with the scope undoing the lock, or
            // committed first.
            if (locked) {
                lock_plugin(layer);
                scope.locked = layer;
            } else if (!commit_layers(layer)) {
                return 0;
            }
        } else if ((kind == picture_kind_pixel && layer->tile_aligned && layer->transform_mode > 0) ||
                   kind == picture_kind_shape || kind == picture_kind_liquid_ink ||
                   kind == picture_kind_text) {
            if (!commit_layers(layer)) return 0;
            layer = doc->current_layer;
        }
    }
    if (!prepare_stroke_target() || !stroke_driver.target) {
        report_error(kErrorNoTarget);
        return 0;
    }
    if (clone_in_use()) {
        // With clone type 0 the source is read at the same coordinates as the canvas, so both the
        // current and the pending offsets are cleared.
        if (current_variant.clone_type == 0) {
            clone_offset_h = clone_offset_v = 0;
            clone_offset_pending_h = clone_offset_pending_v = 0;
        } else if (destination_points_pending != 0) {
            // The mapping still waits for destination points: nothing to paint with.
            beep();
            return 0;
        }
        destination_points_pending = 0;
    }
    // No nozzle can be loaded here yet, so an image hose variant paints nothing.
    if (current_variant.stroke_type == stroke_image_hose) {
        run_alert_variant3(kAlertNoNozzle);
        return 0;
    }
    // The modal state begins after the last refusal, so the alerts above appear without it.
    // scope.modal is set so that the destructor restores the menus and the cursor.
    set_cursor_by_id(kBusyCursor, false);
    set_modal_menu_state(true);
    scope.modal = true;
    begin_stroke_undo(kAutoCloneCommand);

    picture* target = stroke_driver.target;
    hand_variant_to_engine();
    dab_painter painter{doc, stroke_layer, target->origin_h, target->origin_v};
    // A count of zero or less still paints one dab.
    const int32_t wanted = std::max<int32_t>(n, 1);
    Rect grown{0, 0, 0, 0};
    if (auto_clone_rect_fits(area, &grown)) {
        if (changed) *changed = grown;
        // Must be set before the loop, since stop() takes 0 as a request to end.
        auto_clone_running = 1;
        const Rect piece = offset_rect(*area, int16_t(-painter.origin_h), int16_t(-painter.origin_v));
        while (painter.laid < wanted && !painter.stop()) {
            painter.lay(piece);
            if (get_ticks() - painter.last_redraw >= kRedrawTicks) painter.show(*area);
        }
        painter.show(*area);
        return painter.laid;
    }
    if (changed) *changed = grown;
    const int32_t width = area->right - area->left, height = area->bottom - area->top;
    const int32_t tile_columns = tile_count(target->width), tile_rows = tile_count(target->height);
    auto_clone_grid grid{1, 1};
    // Captures the grid by reference, so the same row and column give a smaller piece after each
    // refinement. With a width of 1000 and 2 columns, column 1 runs from left + 500 to left +
    // 1000.
    auto piece_at = [&](int32_t row, int32_t column) {
        const int32_t w = width / grid.columns, h = height / grid.rows;
        Rect r{int16_t(area->top + row * h), int16_t(area->left + column * w),
               int16_t(area->top + (row + 1) * h), int16_t(area->left + (column + 1) * w)};
        r.bottom = std::min(r.bottom, area->bottom);
        r.right = std::min(r.right, area->right);
        return r;
    };
    // The whole area did not fit: refine until every piece fits, or use the last grid all the same.
    for (bool fits = false; !fits;) {
        if (!refine_auto_clone_grid(&grid, width / grid.columns, height / grid.rows, tile_columns, tile_rows))
            break;
        // Assumed true until a piece fails; the first failure ends both loops and leads to the
        // next refinement.
        fits = true;
        for (int32_t row = 0; fits && row < grid.rows; ++row)
            for (int32_t column = 0; fits && column < grid.columns; ++column) {
                const Rect piece = piece_at(row, column);
                fits = auto_clone_rect_fits(&piece, nullptr);
            }
    }
    auto_clone_running = 1;
    const int32_t per_piece = auto_clone_dabs_per_piece(wanted, grid.columns * grid.rows);
    for (int32_t row = 0; row < grid.rows; ++row)
        for (int32_t column = 0; column < grid.columns; ++column) {
            const Rect piece = piece_at(row, column);
            const Rect in_target = offset_rect(piece, int16_t(-painter.origin_h), int16_t(-painter.origin_v));
            for (int32_t k = 0; k < per_piece; ++k) {
                // Asked before each dab, so a click ends the work in the middle of a piece. The
                // dabs already laid stay and are counted in the answer.
                if (painter.stop()) {
                    painter.show(*area);
                    return painter.laid;
                }
                painter.lay(in_target);
            }
            painter.show(piece);
        }
    return painter.laid;
}
