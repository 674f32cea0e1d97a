#include "Effects/effect_runner.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_rows.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

// What a rows engine works on, as the runner chose it.
struct rows_target {
    canvas* doc = nullptr;
    picture* target = nullptr;
    Rect rect{};
    bool committed = false; // a layer of another kind was committed into pixels for the run
    row_blend blend = row_blend::rect;
};

// The current pixel layer or the canvas, and the area of the operation in the target's coordinates.
bool choose_rows_target(effect_run how, rows_target* out) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags area = compute_operation_area(c, false);
    rows_target t{c, c, c->op_rect, false, row_blend::rect};
    if (picture* layer = c->current_layer) {
        if (layer->kind == picture_kind_group) return false;
        if (layer->kind != picture_kind_pixel) {
            const bool committed =
                how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer);
            if (!committed) return false;
            layer = c->current_layer;
            if (layer == nullptr) return false;
            t.committed = true;
        }
        if (layer->kind != picture_kind_pixel) return false;
        t.target = layer;
        if (area.whole_target && !area.mask_channel_target) {
            t.rect = Rect{static_cast<int16_t>(std::max(0, -layer->origin_v)),
                          static_cast<int16_t>(std::max(0, -layer->origin_h)),
                          static_cast<int16_t>(std::min<int32_t>(layer->height, c->height - layer->origin_v)),
                          static_cast<int16_t>(std::min<int32_t>(layer->width, c->width - layer->origin_h))};
        } else {
            t.rect = c->op_rect_layer;
        }
    }
    *out = t;
    return true;
}

// How the new rows go in: over the whole rectangle, through the selection, or into the mask channel.
row_blend blend_of(const effect_declaration& effect, const operation_area_flags& area) {
    const bool whole = area.is_rectangle || area.whole_target;
    if (area.mask_channel_target && effect.target == effect_target::pixels_or_mask)
        return whole ? row_blend::mask_luminance : row_blend::mask_luminance_through_selection;
    return whole || area.mask_channel_target ? row_blend::rect : row_blend::through_selection;
}

double amount_of(const effect_declaration& effect, const void* params) {
    if (effect.amount_field < 0 || static_cast<size_t>(effect.amount_field) >= effect.fields.size())
        return 1.0;
    return field_value(effect.fields[static_cast<size_t>(effect.amount_field)], params);
}

// The engine's call for one row: its source rows with the margin (edges repeated), then its row.
struct rows_engine {
    const effect_declaration& effect;
    const void* params;
    void* state;
    const effect_source* source;
    bool into_tiles;
    int32_t rows_total;
    int32_t rows_done = 0;
    std::vector<uint32_t> margin_rows{};
    std::vector<int32_t> kept_row{}; // the picture row each slot of margin_rows holds
    std::vector<const uint32_t*> row_pointers{};
};

// Rows between two looks for Escape: often enough to answer at once, rarely enough to cost nothing.
constexpr int32_t kRowsBetweenStopChecks = 16;

// The user's stop, seen through the progress bar when the effect shows one, else by a look at the queue.
bool stop_asked(rows_engine* e) {
    if (!e->into_tiles) return false;
    const int32_t done = e->rows_done++;
    if (e->effect.progress_title != 0 && e->rows_total > 0) {
        const int32_t at = static_cast<int32_t>((int64_t(done) * 65536) / e->rows_total);
        return set_progress(static_cast<uint16_t>(std::min<int32_t>(at, 0xFFFF)), true);
    }
    return done % kRowsBetweenStopChecks == kRowsBetweenStopChecks - 1 && check_user_abort();
}

bool engine_row(void* context, const picture* target, int32_t y, int32_t x, int32_t count,
                const uint32_t* existing, uint32_t* out) {
    auto* e = static_cast<rows_engine*>(context);
    if (stop_asked(e)) return false;
    const int32_t m = e->effect.margin;
    picture* pic = const_cast<picture*>(target);
    if (m == 0) {
        e->row_pointers.assign(1, existing);
    } else {
        // The rows above this one are written already: their pixels as they were come from the rows kept
        // when they were first read, those below are read now, before the pass reaches them.
        const int32_t width = count + 2 * m, span = 2 * m + 1;
        if (e->margin_rows.empty()) {
            e->margin_rows.resize(static_cast<size_t>(width) * static_cast<size_t>(span));
            e->kept_row.assign(static_cast<size_t>(span), INT32_MIN);
        }
        e->row_pointers.resize(static_cast<size_t>(span));
        IPictureDatabase* db = slot_database(pic->image_plane);
        for (int32_t j = -m; j <= m; ++j) {
            const int32_t yy = std::clamp<int32_t>(y + j, 0, pic->height - 1);
            // Each picture row keeps one slot of the ring while it can still be asked for.
            const size_t slot = static_cast<size_t>(((yy % span) + span) % span);
            uint32_t* row = e->margin_rows.data() + slot * static_cast<size_t>(width);
            if (e->kept_row[slot] != yy) {
                const int32_t from = std::max<int32_t>(x - m, 0),
                              to = std::min<int32_t>(x + count + m, pic->width);
                if (db != nullptr && to > from)
                    db->pb_get(static_cast<short>(yy), static_cast<short>(from),
                               static_cast<short>(to - from), row + (from - (x - m)));
                // Beyond the picture's sides the edge pixels repeat.
                for (int32_t i = 0; i < from - (x - m); ++i)
                    row[i] = row[from - (x - m)];
                for (int32_t i = to - (x - m); i < width; ++i)
                    row[i] = row[to - (x - m) - 1];
                e->kept_row[slot] = yy;
            }
            e->row_pointers[static_cast<size_t>(j + m)] = row;
        }
    }
    const effect_row_call call{e->effect, e->params, pic,      e->row_pointers.data(), y, x, count,
                               out,       e->state,  e->source};
    return e->effect.rows(call);
}

// An area engine's source: the whole area of the target read before any row is written.
bool read_source(picture* target, const Rect& area, std::vector<uint32_t>* pixels, effect_source* source) {
    const int32_t width = std::max(0, area.right - area.left), height = std::max(0, area.bottom - area.top);
    if (width == 0 || height == 0) return false;
    pixels->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    IPictureDatabase* db = slot_database(target->image_plane);
    if (db != nullptr)
        for (int32_t y = 0; y < height; ++y)
            db->pb_get(static_cast<short>(area.top + y), static_cast<short>(area.left),
                       static_cast<short>(width),
                       pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    *source = effect_source{pixels->data(), area.top, area.left, width, height};
    return true;
}

// The rows pass over the target into its tiles or into the preview; an area engine reads `whole` (the
// area of the run, of which the preview shows a window).
bool run_rows(const effect_declaration& effect, const void* params, const rows_target& t, row_sink sink,
              const Rect& whole) {
    void* state = nullptr;
    const effect_area_call area{effect, params, t.target, &whole, nullptr};
    if (effect.prepare && !effect.prepare(area, &state)) return false;
    std::vector<uint32_t> source_pixels;
    effect_source source;
    const bool with_source = effect.form == effect_engine_form::area;
    if (with_source) {
        try {
            if (!read_source(t.target, whole, &source_pixels, &source)) {
                if (effect.release) effect.release(state);
                return true;
            }
        } catch (const std::bad_alloc&) {
            if (effect.release) effect.release(state);
            return false;
        }
    }
    rows_engine engine{effect,
                       params,
                       state,
                       with_source ? &source : nullptr,
                       sink == row_sink::tiles,
                       t.rect.bottom - t.rect.top};
    std::optional<scoped_progress> progress;
    if (sink == row_sink::tiles && effect.progress_title != 0) progress.emplace(effect.progress_title);
    row_pass pass;
    pass.doc = t.doc;
    pass.target = t.target;
    pass.rect = t.rect;
    pass.opacity = amount_of(effect, params);
    pass.blend = t.blend;
    pass.sink = sink;
    pass.undo_kind = effect.undo_command;
    pass.colour_only = effect.colour_only;
    // An effect never runs without the step that gives its area back.
    pass.step_required = sink == row_sink::tiles;
    // Every rows engine reads the target: without a margin its source row is the pass's row as it was,
    // which a full-strength change of the colours alone would otherwise not read.
    pass.maker = row_maker{engine_row, &engine, true};
    bool ok = false;
    try {
        ok = run_row_pass(pass);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (effect.release) effect.release(state);
    return ok;
}

// The preview of the dialog: the same pass over the preview's window of the area.
void render_rows_preview(const effect_declaration& effect, const void* params, void* context) {
    const auto* t = static_cast<const rows_target*>(context);
    const effect_preview_record& p = effect_preview();
    if (p.source_picture == nullptr) return;
    rows_target shown = *t;
    shown.target = p.source_picture;
    shown.rect = get_preview_rects();
    (void)run_rows(effect, params, shown, row_sink::preview, t->rect);
}

bool run_rows_effect(const effect_declaration& effect, effect_run how, void* work) {
    rows_target t;
    if (!choose_rows_target(how, &t)) return false;
    t.blend = blend_of(effect, compute_operation_area(t.doc, false));
    if (how != effect_run::script && effect.dialog != 0) {
        const effect_dialog_target dialog{t.target, t.rect, t.committed, render_rows_preview, &t};
        const bool accepted =
            effect.hooks.run ? effect.hooks.run(work) : run_effect_dialog(effect, work, dialog);
        if (!accepted) return false;
    }
    if (effect.check && !effect.check(work)) return false;
    canvas* c = t.doc;
    const undo_record* before = newest_undo_record();
    set_user_abort_latched(false);
    if (!run_rows(effect, work, t, row_sink::tiles, t.rect)) {
        // Whatever was written goes back with the step, and the step goes; a stop by the user is no error.
        if (newest_undo_record() != before) (void)perform_undo(true);
        if (!user_abort_latched()) report_error(message_out_of_memory);
        set_user_abort_latched(false);
        return false;
    }
    commit_undo_record();
    if (c->current_layer != nullptr) invalidate_layer_area(c, t.target);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

bool run_apply_effect(const effect_declaration& effect, effect_run how, void* work) {
    if (effect.ready && !effect.ready(how)) return false;
    if (how != effect_run::script && effect.dialog != 0) {
        const effect_dialog_target no_preview{};
        const bool accepted =
            effect.hooks.run ? effect.hooks.run(work) : run_effect_dialog(effect, work, no_preview);
        if (!accepted) return false;
    }
    if (effect.check && !effect.check(work)) return false;
    if (effect.apply == nullptr) return false;
    set_user_abort_latched(false);
    const undo_record* before = newest_undo_record();
    if (effect.apply(work, how)) return true;
    // A step the engine left behind it goes, with whatever it holds.
    if (newest_undo_record() != before) (void)perform_undo(true);
    return false;
}

} // namespace

bool played_values_refused(const effect_declaration& effect, const void* params) {
    // Where compile holds values to their ranges, or the effect checks them, they go to it as read (it
    // refuses what it cannot take); otherwise a value outside its range refuses the token.
    return effect.check == nullptr && !effect.hold_range && !token_fields_in_range(effect.fields, params);
}

bool run_effect(const effect_declaration& effect, effect_run how, const void* params) {
    // A stop asked for and not seen by the run must not stop what comes after it.
    struct clear_stop {
        ~clear_stop() { set_user_abort_latched(false); }
    } cleared;
    const void* given = params != nullptr ? params : effect.kept;
    std::vector<unsigned char> work(std::max<size_t>(effect.params_size, 1));
    if (given != nullptr && effect.params_size != 0) std::memcpy(work.data(), given, effect.params_size);
    if (how != effect_run::script && effect.gather) effect.gather(work.data());
    if (how == effect_run::script && played_values_refused(effect, work.data())) return false;
    const bool ok = effect.form == effect_engine_form::apply ? run_apply_effect(effect, how, work.data())
                                                             : run_rows_effect(effect, how, work.data());
    if (!ok) return false;
    if (effect.kept != nullptr && effect.params_size != 0)
        std::memcpy(effect.kept, work.data(), effect.params_size);
    if (effect.keep) effect.keep(work.data());
    if (effect.record)
        effect.record(work.data());
    else if (effect.opcode != 0)
        write_token_fields(nullptr, token_form{effect.opcode, effect.script_name, effect.fields},
                           work.data());
    if (canvas* c = current_canvas) {
        c->changed = 1;
        mark_thumbnails_dirty(c, true);
    }
    update_last_effect_items();
    return true;
}

bool effect_layer_needs_commit(const picture* layer) {
    return layer->kind != picture_kind_pixel || (layer->tile_aligned && layer->transform_mode > 0);
}

bool effect_apply_target_now(effect_apply_target* out) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = flags.layer_is_target ? c->current_layer : nullptr;
    if (layer != nullptr && layer->kind != picture_kind_pixel) return false;
    *out = {c, layer != nullptr ? layer : static_cast<picture*>(c),
            layer != nullptr ? c->op_rect_layer : c->op_rect, !(flags.is_rectangle || flags.whole_target)};
    return true;
}
