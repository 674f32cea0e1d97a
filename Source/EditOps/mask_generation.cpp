/*
 * Computes 8-bit values from a picture's pixels, the paper grain or the clone source, and stores
 * them as a mask or as a layer's transparency. Menu and script runs go through run_effect to
 * generate_apply, which picks the target, opens an undo step and calls generate_mask_rows. That
 * function finds its destination through the canvas's current channel, so the channel must be set
 * first. When the rows stop or fail, the step is undone. The last settings live in file-level
 * variables shared by dialog and scripts, and one field table describes them to both.
 */
#include "EditOps/mask_generation.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/engine_state.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/canvas_selection.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_commands.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_services.h"
#include "Selections/selection_undo.h"
#include "Shapes/frisket_walks.h"
#include "WetMedia/wet_layer_creation.h"

int16_t generate_source = generate_from_luminance;
bool generate_inverted = false;
// Set by generate_apply for the run at hand, from the shape of the operation area, and read by
// generate_mask_rows; it is not a kept setting.
bool generate_limit_to_selection = false;

namespace {

constexpr int16_t kGenerateMaskCommand = 104;
constexpr int16_t kGenerateNewMaskCommand = 269;
constexpr int16_t kGenerateProgressTitle = 228;
// The 4 bytes after the header are the two 16-bit values of kGenerateFields. A field added there
// must change this length too, since kGenerateCommands accepts exactly this size.
constexpr int32_t kGenerateTokenLength = kScriptTokenHeaderSize + 4;
constexpr int16_t kSourceDescribeMenu = 127, kGenerateInvertedName = 103;
constexpr int16_t kAutoMaskDialog = 118, kGenerateSourceMenu = 99, kGenerateSourceItem = 4, kGenerateInvertedItem = 5;
constexpr int16_t kAutoMaskCatalogueEntry = 21, kAutoMaskNamedCommand = 24;

channel_entry* generating_entry(canvas* c) {
    return c != nullptr ? static_cast<channel_entry*>(c->current_channel) : nullptr;
}

int32_t red_of(uint32_t p) {
    return int32_t((p >> 16) & 0xFF);
}
int32_t green_of(uint32_t p) {
    return int32_t((p >> 8) & 0xFF);
}
int32_t blue_of(uint32_t p) {
    return int32_t(p & 0xFF);
}
// The weights add up to 100, so white gives 255 without overflow; the division truncates, so pure
// red gives 7650 / 100 = 76.
uint8_t luminance_of(uint32_t p) {
    return uint8_t((30 * red_of(p) + 59 * green_of(p) + 11 * blue_of(p)) / 100);
}
// The top byte takes no part. The largest result is 3 * 255 = 765, which is why the clone
// difference is divided by 3 to fit a byte.
int32_t colour_distance_of(uint32_t a, uint32_t b) {
    return std::abs(red_of(a) - red_of(b)) + std::abs(green_of(a) - green_of(b)) + std::abs(blue_of(a) - blue_of(b));
}

// The values of one row of the target from its pixels a (the row's first pixel at target row y, column h).
void generate_source_values(int16_t source, const picture* target, int16_t y, int16_t h, const uint32_t* a,
                   std::vector<uint32_t>& clone, uint32_t colour, uint8_t* v, int16_t n) {
    switch (source) {
    case generate_from_grain:
        // The row is turned into a canvas position here, so the grain a layer gets depends on
        // where the layer lies.
        get_canvas_grain_row(int16_t(target->origin_v + y), int16_t(target->origin_h + h), n, v);
        return;
    case generate_from_clone_difference:
    case generate_from_clone_selection:
        clone_get(y, h, n, clone.data());
        for (int16_t i = 0; i < n; ++i)
            v[i] = source == generate_from_clone_selection ? uint8_t(clone[size_t(i)] >> 24)
                                                           : uint8_t(colour_distance_of(a[i], clone[size_t(i)]) / 3);
        return;
    case generate_from_clone_luminance:
        for (int16_t i = 0; i < n; ++i)
            v[i] = luminance_of(clone_get_lum(Point{int16_t(target->origin_v + y), int16_t(target->origin_h + h + i)}));
        return;
    case generate_from_colour_distance:
        // Ten times the distance, capped: a distance of 12 gives 120, and 26 or more gives 255.
        for (int16_t i = 0; i < n; ++i)
            v[i] = uint8_t(std::min(255, 10 * colour_distance_of(a[i], colour)));
        return;
    default:
        for (int16_t i = 0; i < n; ++i)
            v[i] = luminance_of(a[i]);
        return;
    }
}

// The area (the target's coordinates) cut to the canvas; false when nothing of it is on the canvas.
bool cut_generate_area(const canvas* c, const picture* target, Rect* area) {
    const Rect on_canvas = rect_intersection_of_edges(rect_offset(*area, target->origin_h, target->origin_v),
                                        Rect{0, 0, c->height, c->width});
    // On failure the caller's area stays as it was; otherwise it is replaced by the cut one, moved
    // back to the target's coordinates. Note that rect_offset takes the horizontal distance first,
    // while Point holds the vertical one first.
    if (rect_is_empty(on_canvas)) return false;
    *area = rect_offset(on_canvas, -target->origin_h, -target->origin_v);
    return true;
}

// A stopped or failed run: its step is rolled back (a mask made for it goes with its step).
void roll_back_generation() {
    // The latch is cleared last, so that the stop that ended this run is not taken for a stop of
    // the next operation.
    perform_undo(true);
    set_user_abort_latched(false);
}

// Whether a step was opened is judged by the newest record: it must differ from the one noted
// before and carry the expected command. The caller therefore has to note that record just ahead
// of the call that opens the step.
bool generation_step_opened(const undo_record* before, int16_t command) {
    const undo_record* now = newest_undo_record();
    return now != nullptr && now != before && now->command == command;
}

} // namespace

// Clamps the source into range, then replaces what the document cannot supply by luminance: a
// clone source without a clone picture, or the clone's selection when the clone has neither
// selected friskets nor a selection mask. It is asked again when settings are gathered, kept,
// recorded and run, because the clone picture can change in between.
int16_t usable_generate_source(int16_t source) {
    source = std::clamp<int16_t>(source, generate_from_grain, generate_from_colour_distance);
    picture* clone = engine_clone_source_picture();
    if (source == generate_from_clone_difference || source == generate_from_clone_selection ||
        source == generate_from_clone_luminance) {
        if (clone == nullptr) return generate_from_luminance;
        if (source == generate_from_clone_selection && !has_selected_friskets(clone) &&
            clone->selection_mask_present == 0)
            return generate_from_luminance;
    }
    return source;
}

// Writes the values row by row where the current channel points: a mask channel gets them in its
// plane, another kind in the top byte of the target's pixels. True is also the answer when there
// is nothing to do. False means short memory or a stop; rows already written stay, so the caller
// must roll them back.
bool generate_mask_rows(picture* target, Rect* area, int16_t wanted_source, bool inverted) {
    canvas* c = current_canvas;
    channel_entry* entry = generating_entry(c);
    IPictureDatabase* pixels = target != nullptr ? slot_database(target->image_plane) : nullptr;
    if (c == nullptr || entry == nullptr || pixels == nullptr || rect_is_empty(*area)) return true;
    const bool to_mask = is_mask_channel_kind(entry->kind);
    const bool to_transparency = entry->kind == channel_transparency;
    IPictureDatabase* mask_db = to_mask && entry->mask != nullptr ? slot_database(entry->mask->plane) : nullptr;
    if (to_mask && mask_db == nullptr) return true;
    const int16_t n = int16_t(area->right - area->left);
    std::vector<uint32_t> a, b, clone;
    std::vector<uint8_t> v;
    try {
        // The row buffers are sized before any row is written, so a shortage here leaves the
        // target unchanged.
        a.resize(size_t(n));
        b.resize(size_t(n));
        clone.resize(size_t(n));
        v.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    IPictureDatabase* canvas_pixels = slot_database(c->image_plane);
    const int16_t source = usable_generate_source(wanted_source);
    const uint32_t colour = primary_color();
    // A latch left set from earlier would make the test at the end report a stop that did not
    // happen.
    set_user_abort_latched(false);
    scoped_progress progress(kGenerateProgressTitle);
    const int32_t rows = area->bottom - area->top;
    for (int16_t y = area->top; y < area->bottom; ++y) {
        pixels->pb_get(y, area->left, n, a.data());
        generate_source_values(source, target, y, area->left, a.data(), clone, colour, v.data(), n);
        // A mask's values sit at the pixel's canvas position, moved into the mask by its origin.
        const auto mv = int16_t(target->origin_v + y - (to_mask ? entry->mask->origin_v : 0));
        // With a layer origin of 20, column 5 and a mask origin of 10, canvas column 25 becomes
        // mask column 15.
        const auto mh = int16_t(target->origin_h + area->left - (to_mask ? entry->mask->origin_h : 0));
        if (generate_limit_to_selection) {
            if (to_mask && canvas_pixels != nullptr) {
                // The canvas pixels are read first and the mask's old values then go into their
                // low byte; in the other order pb_get would overwrite those values.
                canvas_pixels->pb_get(int16_t(target->origin_v + y), int16_t(target->origin_h + area->left), n,
                                      b.data());
                mask_db->pb_get_mask(mv, mh, n, b.data(), 0, false);
            } else {
                // The copy must be taken before the loop below replaces values in a, since
                // mask_row_by_selection needs the row as it was.
                b = a;
            }
        }
        // A mask value goes into the low byte and a transparency into the top byte, the other
        // bytes staying. For v = 200 inverted, m is 55 (0x37): pixel 0xFF102030 becomes 0xFF102037
        // for a mask and 0x37102030 for transparency.
        for (int16_t i = 0; i < n; ++i) {
            const uint32_t m = inverted ? 255u - v[size_t(i)] : v[size_t(i)];
            uint32_t& p = a[size_t(i)];
            p = to_mask ? (p & 0xFFFFFF00u) | m : (p & 0x00FFFFFFu) | m << 24;
        }
        if (generate_limit_to_selection)
            mask_row_by_selection(target, y, area->left, n, a.data(), b.data(), to_transparency);
        if (to_mask)
            mask_db->pb_put_mask(mv, mh, n, a.data(), 0, false);
        else
            pixels->pb_put(y, area->left, n, a.data());
        // Progress is reported after the row is stored, so a stop falls between rows. Row 50 of
        // 100 reports 32768, and the last row still stays below 65536.
        const int32_t done = (int32_t(y - area->top) * 65536) / rows;
        if (set_progress(uint16_t(std::min<int32_t>(done, 0xFFFF)), true)) break;
    }
    // The latch, not the loop's exit, decides the result: a stop noticed on the last row also
    // counts and makes the caller undo the run.
    return !user_abort_latched();
}

namespace {

generate_mask_params& generate_params_of(void* p) {
    return *static_cast<generate_mask_params*>(p);
}

// The layer the values are taken from, when a layer is the target; null for the canvas.
picture* generating_layer(canvas* c, operation_area_flags* flags) {
    *flags = compute_operation_area(c, false);
    return flags->layer_is_target ? c->current_layer : nullptr;
}

// Before the dialog: a channel to generate into, and a layer of another kind committed first (asked
// about from the menu, unasked from a script); a group takes no mask.
bool generate_ready(effect_run how) {
    canvas* c = current_canvas;
    if (c == nullptr || generating_entry(c) == nullptr) return false;
    operation_area_flags flags{};
    picture* layer = generating_layer(c, &flags);
    if (layer != nullptr && layer->kind != picture_kind_pixel) {
        if (layer->kind == picture_kind_group) return false;
        // The layer must not be used after this line, as committing may replace it; the next line
        // therefore asks for the target again.
        if (!(how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer))) return false;
        if (generating_layer(c, &flags) == nullptr) return false;
    }
    // The channel is looked up once more because a commit can change which one is current.
    return generating_entry(c) != nullptr;
}

// The dialog starts from the kept settings, the source one the document can take.
void gather_generate(void* p) {
    generate_params_of(p) = {usable_generate_source(generate_source), int16_t(generate_inverted ? 1 : 0)};
}

void keep_generate(const void* p) {
    const auto& g = *static_cast<const generate_mask_params*>(p);
    // The fallback is what gets kept: a clone source chosen without a clone picture leaves
    // luminance as the next starting value.
    generate_source = usable_generate_source(g.source);
    generate_inverted = g.inverted != 0;
}

void record_generate(const void* p) {
    const auto& g = *static_cast<const generate_mask_params*>(p);
    // Recorded after the same fallback that the run applies, so the token names the source whose
    // values were written.
    record_generate_mask(usable_generate_source(g.source), g.inverted != 0);
}

// The engine: the values into the layer's transparency, the current mask, or a new mask made for them,
// in one step that a stop part-way rolls back.
bool generate_apply(const void* p, effect_run) {
    const auto& g = *static_cast<const generate_mask_params*>(p);
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    operation_area_flags flags{};
    picture* layer = generating_layer(c, &flags);
    // generate_ready has already committed other kinds of layer; this check keeps the rows from
    // being written into one that is still pending.
    if (layer != nullptr && layer->kind != picture_kind_pixel) return false;
    channel_entry* entry = generating_entry(c);
    if (entry == nullptr) return false;
    const bool is_transparency = entry->kind == channel_transparency;
    bool is_mask = is_mask_channel_kind(entry->kind);
    picture* target = layer != nullptr ? layer : static_cast<picture*>(c);
    // The two rectangles use different coordinates: op_rect_layer counts from the layer's origin,
    // op_rect from the canvas's. The layer's bounds are shifted by its origin below for the same
    // reason.
    Rect area = layer != nullptr ? c->op_rect_layer : c->op_rect;
    // Nothing is written past a layer's own pixels.
    if (layer != nullptr)
        area = rect_intersection_of_edges(area, rect_offset(layer->bounds, -layer->origin_h, -layer->origin_v));
    // A plain rectangle is fully described by area; for another shape the rows must be limited
    // pixel by pixel.
    generate_limit_to_selection = !flags.is_rectangle;
    // This one is in canvas coordinates, unlike area, and is moved to the layer's where it becomes
    // the selection bounds.
    const Rect affected = rect_intersection_of_edges(Rect{0, 0, c->height, c->width}, target->bounds);

    if (layer != nullptr && is_transparency) {
        set_user_abort_latched(false);
        if (!cut_generate_area(c, layer, &area)) return false;
        // Noted right before the step is opened, so that generation_step_opened can tell a new
        // record from an old one with the same command.
        const undo_record* before = newest_undo_record();
        begin_layer_undo(c, &area, false, kGenerateMaskCommand);
        if (!generation_step_opened(before, kGenerateMaskCommand)) {
            report_error(message_no_memory_for_undo);
            return false;
        }
        // The selection must be saved before clear_frisket_marks below; saved afterwards, the step
        // would hold the friskets already unmarked and undo could not bring the marks back.
        newest_undo_record()->selection_saved = 1;
        save_selection_for_undo(c);
        // The generated transparency is the layer's selection now; its paths, kept by the step, no longer
        // take part in it.
        clear_frisket_marks(layer);
        if (!generate_mask_rows(layer, &area, g.source, g.inverted != 0)) {
            roll_back_generation();
            return false;
        }
        // The step is closed and the layer marked as having a selection mask only after the rows
        // succeeded, so a rolled-back run does not reach these lines.
        commit_undo_record();
        invalidate_layer_area(c, layer);
        layer->selection_mask_present = 1;
        // The bounds take in the layer's whole part on the canvas, not just the area written,
        // since transparency outside that area still counts as selection.
        layer->selection_bounds = rect_offset(affected, -layer->origin_h, -layer->origin_v);
        return true;
    }
    // Any channel that is not a mask comes here, including transparency when the canvas itself is
    // the target: the values then need a mask of their own.
    if (!is_mask) {
        // The mask is made with the step that takes it away again, before any value is written, so a
        // stop part-way removes it and its entry with the step.
        if (!cut_generate_area(c, target, &area)) return false;
        // An area wholly off the canvas has already returned, so no empty mask is made for it.
        const undo_record* before = newest_undo_record();
        channel_entry* made = add_canvas_mask(c, kGenerateNewMaskCommand);
        if (made == nullptr) return false;
        if (!generation_step_opened(before, kGenerateNewMaskCommand)) {
            report_error(message_no_memory_for_undo);
            // Without a step there is nothing to undo, so the entry and its mask are taken away by
            // hand. The mask pointer is read first because made must not be used once its entry is
            // removed.
            mask_channel* mask = made->mask;
            remove_channel_entry(c, made);
            free_mask_channel(c, mask);
            return false;
        }
        // generate_mask_rows looks up its destination through the current channel; without this
        // call the values would go to the channel that was current before.
        set_current_channel(c, made);
        set_channel_visible(c, made, true);
        entry = made;
        is_mask = true;
    } else if (selection_undo.mask_values == nullptr || !selection_undo.mask_values(c, entry, kGenerateMaskCommand)) {
        // Reached when no service for keeping mask values is installed, or when it could not keep
        // them. Nothing has been written yet, so no roll-back is needed.
        report_error(message_no_memory_for_undo);
        return false;
    }
    set_user_abort_latched(false);
    // The selection goes with the run and is no token of its own: the token, played, finds the same
    // selection to limit its values to.
    suspend_recording();
    clear_selection(c);
    // Recording resumes at once, so that clear_selection is the one call left out of the script.
    set_recording_suspended(false);
    if (!generate_mask_rows(target, &area, g.source, g.inverted != 0)) {
        roll_back_generation();
        return false;
    }
    commit_undo_record();
    // With the canvas as target the whole window is redrawn; for a layer its own area is enough,
    // even when the values went into a mask.
    if (target == c)
        invalidate_document_window(c);
    else
        invalidate_layer_area(c, layer);
    return true;
}

// One table serves the dialog, the token writer and the token reader. The order, source then
// inverted, is the order of the values in a token, so exchanging the entries would misread scripts
// already stored.
constexpr effect_field kGenerateFields[] = {
    {.kind = field_kind::menu,
     .storage = field_storage::i16,
     .offset = offsetof(generate_mask_params, source),
     .script_low = generate_from_grain,
     .script_high = generate_from_colour_distance,
     .format = "%d",
     .name_item = kSourceDescribeMenu,
     .dialog_low = generate_from_grain,
     .dialog_high = generate_from_colour_distance,
     .initial = generate_from_luminance,
     .dialog_item = kGenerateSourceItem,
     .control = field_control::popup_menu,
     .popup_menu = kGenerateSourceMenu},
    {.keyword = "inverted",
     .kind = field_kind::flag,
     .storage = field_storage::i16,
     .offset = offsetof(generate_mask_params, inverted),
     .script_low = 0,
     .script_high = 1,
     .format = "%d",
     .name_item = kGenerateInvertedName,
     .describe = [](int16_t name, int32_t at) { describe_short_param(name, at); },
     .dialog_low = 0,
     .dialog_high = 1,
     .dialog_item = kGenerateInvertedItem,
     .control = field_control::check_box},
};

} // namespace

// The functions above are bound to one effect here. The script side does not come from this table
// alone: kGenerateCommands below supplies the compile, print, execute and describe steps for the
// same opcode.
const effect_declaration generate_mask_effect{
    .guid = kGuidObjectsAutoMask,
    .catalogue_position = kAutoMaskCatalogueEntry,
    .named_command = kAutoMaskNamedCommand,
    .opcode = kGenerateMaskCommand,
    .opcode_flags = opcode_needs_document,
    .script_name = "generate_mask",
    .dialog = kAutoMaskDialog,
    .target = effect_target::document,
    .fields = kGenerateFields,
    .params_size = sizeof(generate_mask_params),
    .form = effect_engine_form::apply,
    .apply = generate_apply,
    .hooks = {.opened = generate_mask_dialog_opened},
    .gather = gather_generate,
    .keep = keep_generate,
    .ready = generate_ready,
    .record = record_generate,
    .own_script_command = true,
    .hold_range = true,
};

void run_generate_mask(bool from_script) {
    // A script run passes the settings that execute_generate has just stored; a menu run passes
    // null and starts from gather_generate. The values are copied because keep_generate writes the
    // same variables.
    const generate_mask_params kept{generate_source, int16_t(generate_inverted ? 1 : 0)};
    (void)run_effect(generate_mask_effect, from_script ? effect_run::script : effect_run::menu,
                     from_script ? &kept : nullptr);
}

void record_generate_mask(int16_t source, bool inverted) {
    // The 1 marks the token as "generate_mask", the name that runs the command; print_generate and
    // execute_generate test this bit. The header goes out before the two values, the order in
    // which they are read back.
    const script_token header{uint16_t(kGenerateMaskCommand), 1, kGenerateTokenLength};
    const generate_mask_params values{source, int16_t(inverted ? 1 : 0)};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(nullptr, kGenerateFields, &values);
}

namespace {

// "generate_mask <source> [inverted]" and the same for "generate_selection": the source within 1..6.
bool compile_generate(const script_call& call) {
    char** cursor = call.cursor();
    int16_t source = generate_from_luminance;
    if (!parse_short_arg(cursor, nullptr, &source, generate_from_grain, generate_from_colour_distance))
        return false;
    // The keyword may be absent, which means not inverted: "generate_mask 3 inverted" stores
    // source 3 and 1, "generate_mask 3" stores 3 and 0.
    const int16_t inverted = accept_keyword(cursor, "inverted") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    // Nothing is put into the session until the whole line has been accepted, so a faulty line
    // leaves no half token behind.
    const script_token header{uint16_t(kGenerateMaskCommand), uint16_t(call.alias ? 1 : 0), kGenerateTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    const generate_mask_params values{source, inverted};
    put_token_fields(call.session, kGenerateFields, &values);
    return true;
}

bool read_generate(const script_call& call, int16_t* source, int16_t* inverted, bool describe = false) {
    generate_mask_params values{};
    // The outputs are assigned after a successful read only, so on failure the caller's variables
    // keep their values.
    if (!call.session || !read_token_fields(call.session, kGenerateFields, &values, describe)) return false;
    *source = values.source;
    *inverted = values.inverted;
    return true;
}

bool print_generate(const script_call& call) {
    int16_t source = 0, inverted = 0;
    if (!read_generate(call, &source, &inverted)) return false;
    // The longest line is "generate_selection", a space, a six-character number, " inverted" and
    // the line end: 35 characters and the terminator, well within 64.
    char line[64];
    std::snprintf(line, sizeof line, "%s %d%s\n", (call.token->extra & 1) ? "generate_mask" : "generate_selection",
                  source, inverted != 0 ? " inverted" : "");
    print_script_line(line);
    return true;
}

// A played source takes compile's range; only "generate_mask" runs, "generate_selection" only sets.
bool execute_generate(const script_call& call) {
    int16_t source = 0, inverted = 0;
    if (!read_generate(call, &source, &inverted)) return false;
    // The source is only clamped here, so 9 becomes 6. A clone source is kept even when no clone
    // picture exists at this point; usable_generate_source decides when the command runs.
    generate_source = std::clamp<int16_t>(source, generate_from_grain, generate_from_colour_distance);
    generate_inverted = inverted != 0;
    // With the bit clear the new settings simply wait for a later run. The result is true either
    // way: a run that was stopped or refused does not make the command fail.
    if (call.token != nullptr && (call.token->extra & 1) != 0) run_generate_mask(true);
    return true;
}

bool describe_generate(const script_call& call) {
    int16_t source = 0, inverted = 0;
    // The two values are thrown away; the description comes from reading the fields with the last
    // argument set.
    return read_generate(call, &source, &inverted, true);
}

// Both names share one opcode and differ in the header's low bit alone, so the payload is the same
// exact 4 bytes for either.
constexpr script_command kGenerateCommands[] = {
    {.number = kGenerateMaskCommand,
     .flags = opcode_needs_document,
     .names = {"generate_mask", "generate_selection"},
     .alias_name = 0,
     .unique_names = true,
     .layout = {token_exactly, kGenerateTokenLength - kScriptTokenHeaderSize},
     .compile = compile_generate,
     .print = print_generate,
     .execute = execute_generate,
     .describe = describe_generate},
};

} // namespace

std::span<const script_command_handler> generate_mask_script_handlers() {
    return script_command_handlers<kGenerateCommands>::list();
}
