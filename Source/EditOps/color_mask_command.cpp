/*
 * Runs colour mask and colour select as one effect that shares its parameters, dialog description
 * and script token. The menu and script entry points set g_select and call run_effect, which works
 * through the hooks in color_mask_effect; color_mask_apply then builds the membership tables,
 * opens the undo step and hands the pixels to color_mask_rows. That pass reads the tables,
 * color_mask_settings and the canvas's current channel as shared state, so these must be in place
 * before it starts. One field table describes the dialog controls as well as the token's text and
 * bytes.
 */
#include "EditOps/color_mask_command.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Color/apply_current_color.h"
#include "Color/color_blend.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_commands.h"
#include "Selections/select_mask.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"

namespace {

// Also the tag of the undo step for colour select. Colour mask's step carries kNewMaskCommand
// instead, and step_opened is given whichever of the two applies.
constexpr int16_t kColorMaskOpcode = 109;
constexpr int16_t kNewMaskCommand = 269;
constexpr int16_t kColorMaskDialog = 139, kPreviewItem = 3, kInvertItem = 10;
constexpr int16_t kProgressTitle = 356;
constexpr int16_t kSliderTitles = 2;
constexpr int16_t kColorMaskCatalogueEntry = 293, kColorMaskNamedCommand = 67;
// The header plus 30 bytes: six widths of 4 bytes, the colour in 4 and the invert flag in 2. A
// field added to or taken from kColorMaskFields must be matched here, because the header and the
// command's layout both state this length.
constexpr int32_t kColorMaskTokenLength = kScriptTokenHeaderSize + 6 * 4 + 4 + 2;

// Which of the two the running effect makes: the declaration is one, its engine asks.
bool g_select = false;
// Stays null until a mapper is installed; color_mask_dialog_event then leaves every press to the
// dialog.
color_mask_window_mapper g_window_mapper = nullptr;

void describe_width(int16_t name, int32_t at) {
    // The upper limit 0x10000 is the script limit 1 in 16.16 fixed point.
    describe_long_range_param(name, at, 0, 0x10000, 256, 0);
}

// Builds the table row for one width: a double in the parameters, a fixed-point value in the token
// and a slider in the dialog. The slider's upper end differs by row, 2 for hf, sf and vf and 1 for
// he, se and ve, while the script range is 0 to 1 for all six.
constexpr effect_field real_row(const char* keyword, std::size_t offset, int16_t name, int16_t label,
                                double dialog_high, int16_t item) {
    return effect_field{.keyword = keyword,
                        .kind = field_kind::fixed_value,
                        .storage = field_storage::f64,
                        .offset = offset,
                        .script_low = 0,
                        .script_high = 1,
                        .format = "%10.5f",
                        .name_item = name,
                        .describe = describe_width,
                        .label_list = kSliderTitles,
                        .label = label,
                        .dialog_low = 0,
                        .dialog_high = dialog_high,
                        .dialog_item = item,
                        .control = field_control::real_slider,
                        .slider_step = 1.0 / 256};
}

// Parsing, printing, reading and writing of the token all go through this table, so a change here
// alters the script text and the token together. The colour has neither keyword nor dialog item:
// in the dialog it comes from the current colour or from a press in the document.
constexpr effect_field kColorMaskFields[] = {
    real_row("hf", offsetof(color_mask_params, hf), 214, 81, 2, 4),
    real_row("he", offsetof(color_mask_params, he), 215, 94, 1, 5),
    real_row("sf", offsetof(color_mask_params, sf), 216, 82, 2, 6),
    real_row("se", offsetof(color_mask_params, se), 217, 95, 1, 7),
    real_row("vf", offsetof(color_mask_params, vf), 218, 83, 2, 8),
    real_row("ve", offsetof(color_mask_params, ve), 219, 96, 1, 9),
    {.kind = field_kind::colour,
     .storage = field_storage::u32,
     .offset = offsetof(color_mask_params, colour),
     .script_low = 0,
     .script_high = 0xFFFFFF,
     .name_item = 220},
    {.keyword = "inv",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(color_mask_params, invert),
     .script_low = 0,
     .script_high = 255,
     .format = "%d",
     .name_item = 221,
     .describe = [](int16_t name, int32_t at) { describe_short_param(name, at); },
     .dialog_low = 0,
     .dialog_high = 1,
     .dialog_item = kInvertItem,
     .control = field_control::check_box},
};

color_mask_params& params_of(void* p) {
    return *static_cast<color_mask_params*>(p);
}
const color_mask_params& params_of(const void* p) {
    return *static_cast<const color_mask_params*>(p);
}

// The target and its whole area (the target's coordinates; a layer's cut to the canvas).
picture* mask_target(canvas* c, Rect* area) {
    // The target is the current layer only when the operation area says so; in the other cases it
    // is the canvas itself with its full size.
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = flags.layer_is_target ? c->current_layer : nullptr;
    // A layer is first cut to this rectangle and then moved by its origin. With bounds from -20 to
    // 80 across, origin_h -20 and a canvas 50 wide, the cut gives 0 to 50 and the result is 20 to
    // 70 in the layer's own columns. A layer wholly off the canvas ends up empty.
    const Rect whole{0, 0, c->height, c->width};
    if (layer == nullptr) {
        *area = whole;
        return c;
    }
    *area = rect_offset(rect_intersection_of_edges(layer->bounds, whole), -layer->origin_h, -layer->origin_v);
    return layer;
}

// A step counts as opened only if the newest record differs from the one seen before and carries
// the expected command, so an older step is never mistaken for this run's own.
bool step_opened(const undo_record* before, int16_t command) {
    const undo_record* now = newest_undo_record();
    return now != nullptr && now != before && now->command == command;
}

// Before the dialog: a document, and a layer of another kind committed (asked from the menu, unasked from
// a script); a group takes neither.
bool color_mask_ready(effect_run how) {
    // Only the target's kind matters here. The area is worked out again in the dialog and in
    // color_mask_apply, since committing a layer may change what they find.
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    Rect area{};
    picture* target = mask_target(c, &area);
    if (target != c && target->kind != picture_kind_pixel) {
        if (target->kind == picture_kind_group) return false;
        if (!(how == effect_run::script ? commit_layers(target) : confirm_commit_layer(target))) return false;
    }
    return true;
}

// The run works on a copy of the settings, and keep_color_mask writes it back, so edits in the
// dialog do not reach color_mask_settings by themselves.
void gather_color_mask(void* p) {
    params_of(p) = color_mask_settings;
}

void keep_color_mask(const void* p) {
    color_mask_settings = params_of(p);
}

// Depends on g_select still holding the run's choice, which is why the callers reset it only after
// run_effect has returned.
void record_color_mask_fields(const void* p) {
    record_color_mask(g_select, params_of(p));
}

// Tells the preview whether its source is a layer, which color_mask_row_bytes has to know. A null
// context counts as the canvas.
struct preview_context {
    bool layer = false;
};

// The preview tinted where the colours are taken in, by the working copy's tables.
void render_color_mask_preview(const effect_declaration&, const void* p, void* context) {
    // The tables are rebuilt for every preview from the dialog's working values, so they hold
    // whatever was previewed last; color_mask_apply therefore builds them again.
    if (!alloc_membership_tables()) return;
    rebuild_color_mask_tables(params_of(p));
    const bool layer = context != nullptr && static_cast<const preview_context*>(context)->layer;
    const effect_preview_record& shown = effect_preview();
    if (shown.source_picture == nullptr) return;
    const Rect r = get_preview_rects();
    uint32_t* row = update_effect_preview();
    if (row == nullptr) return;
    const int16_t n = int16_t(r.right - r.left);
    // The clamp to 0 keeps a negative width from becoming an enormous size.
    std::vector<uint8_t> bytes(size_t(std::max<int16_t>(n, 0)));
    for (int16_t v = r.top; v < r.bottom; ++v) {
        color_mask_row_bytes(row, n, params_of(p).invert != 0, layer, bytes.data());
        // 257 stretches a byte to 16 bits, as 255 * 257 = 65535. Byte 255 thus gives the blend a
        // weight of 0, byte 0 gives 65535 and byte 128 gives 32639. The pixel's top byte is put
        // back unchanged.
        for (int16_t i = 0; i < n; ++i)
            row[i] = (row[i] & 0xFF000000u) |
                     blend_rgb(row[i] & 0xFFFFFFu, current_mask_color, 65535u - 257u * bytes[size_t(i)]);
        // The return value is the step to the next row, so after the loop the pointer stands
        // behind the last row; that end pointer is what composite_effect_preview receives.
        row += finish_preview_row(row, n);
    }
    composite_effect_preview(row, int16_t(r.bottom - r.top));
}

// A press in the document window's picture takes the colour shown there as the reference colour and the
// current colour; the preview follows.
bool color_mask_dialog_event(void*, event_record* event, int16_t* item, void* p) {
    // Returning false leaves the event to the dialog's normal handling; true means it has been
    // used up here.
    canvas* c = current_canvas;
    if (g_window_mapper == nullptr || c == nullptr || c->window == nullptr || event->kind != mouse_down_event)
        return false;
    Point local{};
    if (!event_in_window_content(*event, static_cast<WindowPtr>(c->window), &local)) return false;
    const Point at = g_window_mapper(c, local);
    *item = 0;
    // A press in the window but beside the picture is used up without picking anything. With a
    // width of 100, column 99 is the last one accepted.
    if (at.h < 0 || at.v < 0 || at.h >= c->width || at.v >= c->height) return true;
    const uint32_t colour = get_composite_pixel(c, at.h, at.v) & 0xFFFFFFu;
    // The colour goes both into the working parameters and to the current colour before the
    // refresh, because the preview is drawn from those parameters.
    params_of(p).colour = colour;
    take_edited_color(colour);
    refresh_effect_preview();
    return true;
}

// Dialog 139 over the target, previewing in item 3; colour select has no dialog.
bool run_color_mask_dialog(void* p) {
    // Returning true lets the run go on as if a dialog had been confirmed.
    if (g_select) return true;
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    Rect area{};
    picture* target = mask_target(c, &area);
    // Lives on this stack frame and is handed over by address, which is enough because the preview
    // is drawn while run_effect_dialog is running.
    preview_context context{target != c};
    // The dialog starts from the current colour; a click in the document picks another.
    params_of(p).colour = primary_color() & 0xFFFFFFu;
    if (!alloc_membership_tables()) {
        report_error(message_out_of_memory);
        free_membership_tables();
        return false;
    }
    const effect_dialog_target shown{target, area, false, render_color_mask_preview, &context};
    const bool ok = run_effect_dialog(color_mask_effect, p, shown);
    // Only a cancelled dialog frees the tables here and repaints the window. After OK they stay
    // allocated, and color_mask_apply frees them when it ends.
    if (!ok) {
        free_membership_tables();
        invalidate_document_window(c);
    }
    return ok;
}

// A stopped or failed run: its step (and the mask made with it) goes.
void roll_back() {
    perform_undo(true);
    set_user_abort_latched(false);
}

// Any failure before the undo step is opened simply returns false; once the rows have been
// started, failure goes through roll_back. The selection is already cleared by then, as that
// happens before the step.
bool color_mask_apply(const void* p, effect_run) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const color_mask_params& values = params_of(p);
    if (!alloc_membership_tables()) {
        report_error(message_out_of_memory);
        free_membership_tables();
        return false;
    }
    // Declared right after the tables are allocated, so that each return below frees them,
    // including the early ones.
    struct tables_freed {
        ~tables_freed() { free_membership_tables(); }
    } freed;
    rebuild_color_mask_tables(values);
    Rect area{};
    picture* target = mask_target(c, &area);
    if (target != c && target->kind != picture_kind_pixel) return false;
    if (rect_is_empty(area)) return false;
    // The same area in canvas coordinates, needed for the selection's undo step and outline even
    // when the pixels come from a layer.
    const Rect on_canvas = rect_offset(area, target->origin_h, target->origin_v);
    // The selection goes with the run and is no token of its own: the token, played, clears it again.
    const bool was_suspended = suspend_recording();
    // Recording is suspended around this call, and the earlier state is put back instead of plain
    // false, so a caller that had already suspended it stays suspended.
    clear_selection(c);
    set_recording_suspended(was_suspended);
    // Taken after the selection is cleared, so that only a step opened from here on passes
    // step_opened.
    const undo_record* before = newest_undo_record();
    if (g_select) {
        begin_undo_with_selection(c, &on_canvas, kColorMaskOpcode);
        if (!step_opened(before, kColorMaskOpcode)) {
            report_error(message_no_memory_for_undo);
            return false;
        }
        // The old selection goes only after the step that can restore it has been confirmed.
        drop_selection_mask();
        set_selection_drawing_mode(2);
    } else {
        // The mask is made with the step that takes it away again, so a stop removes it with the step.
        channel_entry* made = add_canvas_mask(c, kNewMaskCommand);
        if (made == nullptr) return false;
        if (!step_opened(before, kNewMaskCommand)) {
            report_error(message_no_memory_for_undo);
            // The mask pointer is copied out first, so that made is not read again once its entry
            // has been removed.
            mask_channel* mask = made->mask;
            remove_channel_entry(c, made);
            free_mask_channel(c, mask);
            return false;
        }
        // This is what directs the pass: color_mask_rows writes into the current channel's mask,
        // so the new entry must be current before the rows start.
        set_current_channel(c, made);
        set_channel_visible(c, made, true);
    }
    // Making the step reads the keyboard: a stop asked meanwhile ends the run before its rows (the
    // progress the rows open starts afresh).
    if (user_abort_latched() || !color_mask_rows(target, area, g_select, false)) {
        // False from color_mask_rows means either a stop or a lack of memory for its rows, and
        // both take the step back.
        roll_back();
        return false;
    }
    // The selection is marked present and outlined only after the rows are complete, and before
    // the step is committed.
    if (g_select) {
        c->selection_mask_present = 1;
        rebuild_selection_outline(&on_canvas);
    }
    commit_undo_record();
    if (target == c)
        invalidate_document_window(c);
    else
        invalidate_layer_area(c, target);
    return true;
}

} // namespace

// The target is the document, so color_mask_apply itself decides between layer and canvas through
// mask_target. The event and run hooks supply the document pick and the way the dialog is skipped
// for colour select.
const effect_declaration color_mask_effect{
    .guid = kGuidMasksColorMask,
    .catalogue_position = kColorMaskCatalogueEntry,
    .named_command = kColorMaskNamedCommand,
    .opcode = kColorMaskOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "color_mask",
    .dialog = kColorMaskDialog,
    .preview_item = kPreviewItem,
    .target = effect_target::document,
    .progress_title = kProgressTitle,
    .fields = kColorMaskFields,
    .params_size = sizeof(color_mask_params),
    .form = effect_engine_form::apply,
    .apply = color_mask_apply,
    .hooks = {.event = color_mask_dialog_event, .run = run_color_mask_dialog},
    .gather = gather_color_mask,
    .keep = keep_color_mask,
    .ready = color_mask_ready,
    .record = record_color_mask_fields,
    .own_script_command = true,
    .hold_range = true,
    .failed_run_fails_token = true,
};

bool color_mask_rows(picture* target, const Rect& area, bool select, bool preview) {
    canvas* c = current_canvas;
    // Having nothing to do counts as success, so the caller goes on to commit its step; false is
    // kept for a stop or a lack of memory.
    if (c == nullptr || target == nullptr || rect_is_empty(area)) return true;
    if (preview) {
        render_color_mask_preview(color_mask_effect, &color_mask_settings, nullptr);
        return true;
    }
    const bool layer = target != c;
    channel_entry* entry = static_cast<channel_entry*>(c->current_channel);
    // Without a current mask channel the values go to the top bytes of the canvas, just as they do
    // for colour select.
    const bool to_mask =
        !select && entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr;
    IPictureDatabase* pixels = slot_database(target->image_plane);
    IPictureDatabase* canvas_pixels = slot_database(c->image_plane);
    IPictureDatabase* mask_db = to_mask ? slot_database(entry->mask->plane) : nullptr;
    if (pixels == nullptr || canvas_pixels == nullptr || (to_mask && mask_db == nullptr)) return true;
    const int16_t n = int16_t(area.right - area.left);
    std::vector<uint32_t> row, canvas_row;
    std::vector<uint8_t> bytes;
    try {
        row.resize(size_t(n));
        canvas_row.resize(size_t(n));
        bytes.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    // The invert flag comes from color_mask_settings, not from the parameters given to
    // color_mask_apply, so the run's values must have been stored there beforehand.
    const bool invert = color_mask_settings.invert != 0;
    scoped_progress progress(kProgressTitle);
    const int32_t rows = area.bottom - area.top;
    for (int16_t y = area.top; y < area.bottom; ++y) {
        pixels->pb_get(y, area.left, n, row.data());
        color_mask_row_bytes(row.data(), n, invert, layer, bytes.data());
        // Rows are read in the target's coordinates but stored by canvas position: origin_v 30 and
        // y 5 give canvas row 35. A mask with origin_v 10 then receives it in its own row 25.
        const auto cv = int16_t(target->origin_v + y), ch = int16_t(target->origin_h + area.left);
        if (to_mask) {
            for (int16_t i = 0; i < n; ++i)
                row[size_t(i)] = (row[size_t(i)] & 0xFFFFFF00u) | bytes[size_t(i)];
            mask_db->pb_put_mask(int16_t(cv - entry->mask->origin_v), int16_t(ch - entry->mask->origin_h), n,
                                 row.data(), 0, false);
        } else if (layer) {
            // A layer's colours select on the canvas, whose top bytes are the selection.
            canvas_pixels->pb_get(cv, ch, n, canvas_row.data());
            for (int16_t i = 0; i < n; ++i)
                canvas_row[size_t(i)] = (canvas_row[size_t(i)] & 0x00FFFFFFu) | uint32_t(bytes[size_t(i)])
                                                                                    << 24;
            canvas_pixels->pb_put(cv, ch, n, canvas_row.data());
        } else {
            // On the canvas itself the same row is read and written back: the colour stays and the
            // top byte becomes the result.
            for (int16_t i = 0; i < n; ++i)
                row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | uint32_t(bytes[size_t(i)]) << 24;
            pixels->pb_put(y, area.left, n, row.data());
        }
        // Counting the finished row makes the last one reach exactly 65536, which would wrap to 0
        // in uint16_t; the clamp turns it into 65535.
        const int32_t done = (int32_t(y - area.top + 1) * 65536) / rows;
        if (set_progress(uint16_t(std::min<int32_t>(done, 0xFFFF)), true)) break;
    }
    // Leaving the loop early shows up only through the latch, which roll_back clears afterwards.
    return !user_abort_latched();
}

void run_color_mask(bool from_script, bool select) {
    g_select = select;
    // A copy is passed on because keep_color_mask may overwrite color_mask_settings while the run
    // is still using its parameters.
    const color_mask_params kept = color_mask_settings;
    (void)run_effect(color_mask_effect, from_script ? effect_run::script : effect_run::menu,
                     from_script ? &kept : nullptr);
    g_select = false;
}

void set_color_mask_window_mapper(color_mask_window_mapper mapper) {
    g_window_mapper = mapper;
}

void record_color_mask(bool select, const color_mask_params& p) {
    // The length in the header promises the field bytes that follow, so the two writes belong
    // together and in this order.
    const script_token header{uint16_t(kColorMaskOpcode), uint16_t(select ? 0 : 1), kColorMaskTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(nullptr, kColorMaskFields, &p);
}

namespace {

// The line is parsed to its end before anything is written, so a faulty line leaves no partial
// token in the session.
bool compile_color_mask(const script_call& call) {
    char** cursor = call.cursor();
    color_mask_params values{};
    if (!parse_token_fields(cursor, kColorMaskFields, &values, true) || !expect_end_of_line(cursor))
        return false;
    const script_token header{uint16_t(kColorMaskOpcode), uint16_t(call.alias ? 1 : 0),
                              kColorMaskTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kColorMaskFields, &values);
    return true;
}

bool read_color_mask(const script_call& call, color_mask_params* values, bool describe) {
    return call.session != nullptr && read_token_fields(call.session, kColorMaskFields, values, describe);
}

bool print_color_mask(const script_call& call) {
    color_mask_params values{};
    if (!read_color_mask(call, &values, false)) return false;
    // Bit 0 of extra selects the name, matching what compile_color_mask and record_color_mask
    // write; without a token the line reads color_select.
    const bool mask = call.token != nullptr && (call.token->extra & 1) != 0;
    const std::string line = std::string(mask ? "color_mask" : "color_select") +
                             token_fields_text(kColorMaskFields, &values) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool execute_color_mask(const script_call& call) {
    color_mask_params values{};
    if (!read_color_mask(call, &values, false)) return false;
    // Scripts may give 0 to 255 for the flag, so 200 becomes 1 here, the value the dialog's check
    // box uses.
    values.invert = values.invert != 0 ? 1 : 0;
    // Stored before the run because color_mask_rows looks up the invert flag there.
    color_mask_settings = values;
    g_select = call.token == nullptr || (call.token->extra & 1) == 0;
    const bool ran = run_effect(color_mask_effect, effect_run::script, &values);
    g_select = false;
    // A run that fails for want of a document still counts as played; with a document open,
    // failure is reported.
    return ran || current_canvas == nullptr;
}

bool describe_color_mask(const script_call& call) {
    color_mask_params values{};
    return read_color_mask(call, &values, true);
}

// Both names share one opcode. Index 0, color_mask, is the alias name, and compile_color_mask
// stores that as extra 1.
constexpr script_command kColorMaskCommands[] = {
    {.number = kColorMaskOpcode,
     .flags = opcode_needs_document,
     .names = {"color_mask", "color_select"},
     .alias_name = 0,
     .unique_names = true,
     .layout = {token_exactly, kColorMaskTokenLength - kScriptTokenHeaderSize},
     .compile = compile_color_mask,
     .print = print_color_mask,
     .execute = execute_color_mask,
     .describe = describe_color_mask},
};

} // namespace

std::span<const script_command_handler> color_mask_script_handlers() {
    return script_command_handlers<kColorMaskCommands>::list();
}
