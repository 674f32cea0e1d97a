/*
 * Turns an area of a picture into a grey sketch through a chain of passes on a scratch plane:
 * copy, luminance, blur, edges, optional grain, whitening and back to grey. The same render serves
 * the dialog's preview, which gets the rows in its own buffer, and the real run, which writes them
 * to the picture inside an undo step. The declaration near the end hands the effect runner the
 * field table, the checks, the dialog run and the apply step. Presets are named resources holding
 * the five settings, and their pop-up menu exists only while the dialog runs.
 */
#include "Effects/sketch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_step.h"
#include "Controls/effect_preview.h"
#include "Controls/named_resources.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "Effects/float_field_passes.h"
#include "Effects/focus_effects.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"

// The declaration's kept pointer refers to this record, and params_size there must stay the size
// of its type.
sketch_params sketch_settings;
// Rewritten whenever sketch_target_now finds a target, by the dialog as well as by the real run.
uint8_t sketch_masked = 0;

namespace {

constexpr uint16_t kSketchOpcode = 326;
constexpr int16_t kSketchDialog = 544, kSketchPreviewItem = 3, kPresetPopupItem = 10, kSavePresetItem = 11;
constexpr int16_t kSketchPresetMenu = 534, kPresetNameDialog = 539, kPresetNameItem = 3,
                  kReplacePresetAlert = 538;
constexpr int16_t kSketchSliderTitles = 2, kSketchMessageList = 1, kProposedPresetName = 6;
constexpr int16_t kSketchProgressTitle = 159;
constexpr int16_t kSketchCatalogueEntry = 255, kSketchNamedCommand = 644;
constexpr ResType kSketchPresetType = 0x534B5053; // 'SKPS'
constexpr uint32_t kSketchPlaneFill = 0xff000000u;
constexpr float kSketchPassShare = 0.125f; // eight passes, an eighth of the bar each
// The grain roughens the darker values only; the paper stays white.
constexpr float kSketchGrainCeiling = 0.9f;
constexpr int32_t kSketchGrainMiddle = 100;

// The same low and high serve the script and the slider, so a value typed in a script and one set
// in the dialog share their limits.
constexpr effect_field sketch_field(const char* keyword, std::size_t offset, double low, double high,
                                    int16_t name, int16_t title, double initial, int16_t item,
                                    field_control control) {
    return effect_field{.keyword = keyword,
                        .kind = field_kind::float_value,
                        .storage = field_storage::f32,
                        .offset = offset,
                        .script_low = low,
                        .script_high = high,
                        .format = "%8.5f",
                        .name_item = name,
                        .label_list = kSketchSliderTitles,
                        .label = title,
                        .dialog_low = low,
                        .dialog_high = high,
                        .initial = initial,
                        .dialog_item = item,
                        .control = control};
}

// The token's fields in order, each on its slider: the gain, blur and grain show their values, the two
// thresholds percentages.
constexpr effect_field kSketchFields[] = {
    sketch_field("sensitivity", offsetof(sketch_params, sensitivity), 1, 4, 476, 178, 1.0, 4,
                 field_control::value_slider),
    sketch_field("smoothing", offsetof(sketch_params, smoothing), 1, 6, 477, 179, 1.2, 5,
                 field_control::value_slider),
    sketch_field("grain", offsetof(sketch_params, grain), 0, 2, 461, 180, 0.0, 6,
                 field_control::value_slider),
    sketch_field("threshold_high", offsetof(sketch_params, threshold_high), 0, 1, 462, 181, 0.4, 7,
                 field_control::percent_slider),
    sketch_field("threshold_low", offsetof(sketch_params, threshold_low), 0, 1, 463, 182, 0.1, 8,
                 field_control::percent_slider),
};

sketch_params& sketch_params_of(void* p) {
    return *static_cast<sketch_params*>(p);
}

// A fixed block of the window layer, freed when the holder goes.
struct sketch_block_free {
    void operator()(void* p) const { free_ptr(static_cast<Ptr>(p)); }
};
template <typename T> using sketch_block = std::unique_ptr<T[], sketch_block_free>;
// A failed allocation gives an empty holder, which the caller must test; count is in elements, not
// bytes.
template <typename T> sketch_block<T> take_sketch_block(int32_t count) {
    return sketch_block<T>(reinterpret_cast<T*>(alloc_ptr(count * static_cast<int32_t>(sizeof(T)))));
}

// The run's two scratch planes, disposed on every way out.
struct sketch_planes {
    // Both start zeroed because the destructor disposes both, even when making the first failed
    // and the second was not tried.
    picture_database a{}, b{};
    ~sketch_planes() {
        dispose_database_ref(a);
        dispose_database_ref(b);
    }
};

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0. memcpy does this
// without breaking the aliasing rules, as a pointer cast would.
float sketch_float(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
uint32_t sketch_bits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The progress bar's share for the next pass.
struct sketch_pass_progress {
    // A preview has a null relay, which turns start, next and row into no-ops. In a real run
    // next() is called after a finished pass, so after copy, luminance and blur the offset stands
    // at 0.375 when the edge pass begins.
    const float_field_passes& passes;
    field_pass_progress relay;
    void start() const {
        if (relay == nullptr) return;
        *passes.progress_scale = kSketchPassShare;
        *passes.progress_offset = 0.0f;
    }
    void next() const {
        if (relay != nullptr) *passes.progress_offset += kSketchPassShare;
    }
    // Reports 0 at the first row and just under 1 at the last. The area must not be empty, or this
    // divides by zero; sketch_render returns early for such an area. The relay's answer is
    // dropped, so the row loops run to their end.
    void row(int32_t y, const Rect& r) const {
        if (relay != nullptr) (void)relay(float(y - r.top) / float(r.bottom - r.top));
    }
};

// Working values below the paper's white move by the grain byte's distance from its middle.
void add_grain(IPictureDatabase* field, const Rect& r, float strength, uint32_t* row, uint8_t* grain,
               const sketch_pass_progress& progress) {
    // Both buffers must hold at least this many elements; each row overwrites them.
    const int32_t width = r.right - r.left;
    const float g = strength / 255.0f;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        field->pb_get(int16_t(y), r.left, int16_t(width), row);
        get_canvas_grain_row(int16_t(y), r.left, int16_t(width), grain);
        for (int32_t i = 0; i < width; ++i) {
            const float v = sketch_float(row[i]);
            // With strength 1 a grain byte of 151 adds 51/255, so 0.5 becomes 0.7, while a byte of
            // 49 takes it to 0.3. A value of 0.95 is left alone, and the clamp keeps strong grain
            // within 0 to 1.
            if (v < kSketchGrainCeiling)
                row[i] = sketch_bits(
                    std::clamp(v + g * float(int32_t(grain[i]) - kSketchGrainMiddle), 0.0f, 1.0f));
        }
        field->pb_put(int16_t(y), r.left, int16_t(width), row);
        progress.row(y, r);
    }
}

} // namespace

// Pixels are 32-bit: top byte (a layer's coverage, the canvas's selection byte), then red, green, blue;
// the working plane holds one single-precision float a pixel, 0 black .. 1 white, until it is grey again.
sketch_result sketch_render(picture* pic, const Rect& area_in, bool masked, bool preview,
                            const sketch_params& p) {
    if (pic == nullptr) return sketch_result::done;
    IPictureDatabase* image = slot_database(pic->image_plane);
    // The area is cut to the picture: a top of -5 becomes 0, and a bottom of 900 in a picture 600
    // high becomes 600. An area left empty counts as done, with nothing drawn.
    const Rect r{std::max<int16_t>(area_in.top, 0), std::max<int16_t>(area_in.left, 0),
                 std::min(area_in.bottom, pic->height), std::min(area_in.right, pic->width)};
    if (image == nullptr || r.bottom <= r.top || r.right <= r.left) return sketch_result::done;
    const float_field_passes& passes = float_field_pass_hooks();
    // Without the pass hooks nothing can be drawn, so the caller gets a failure and commits no
    // undo step.
    if (!float_field_passes_present()) return sketch_result::memory;
    const int32_t width = r.right - r.left;

    // The planes are as large as the whole picture, so the same row and column numbers address the
    // picture and the working pixels without any shift.
    sketch_planes planes;
    const bool made =
        make_plane_slot(planes.a, pic, pic->height, pic->width, kSketchPlaneFill, tdt_pixels, 0, 0) &&
        make_plane_slot(planes.b, pic, pic->height, pic->width, kSketchPlaneFill, tdt_pixels, 0, 0);
    // The row blocks are tried only when both planes were made, and stay null otherwise, so the
    // single test below catches a failure of any of the five.
    sketch_block<uint8_t> grain = made ? take_sketch_block<uint8_t>(width) : nullptr;
    sketch_block<uint32_t> fresh = made ? take_sketch_block<uint32_t>(width) : nullptr;
    sketch_block<uint32_t> old = made ? take_sketch_block<uint32_t>(width) : nullptr;
    if (!grain || !fresh || !old) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }

    // Filled only for a real run; as a local it is torn down on every return below, including the
    // failed passes.
    std::optional<scoped_progress> bar;
    uint32_t* shown = nullptr;
    if (preview) {
        shown = update_effect_preview();
    } else {
        set_cursor_by_id(cursor_watch, false);
        // Clears a stop left from earlier, which the check at the end would otherwise take for a
        // stop of this run.
        set_user_abort_latched(false);
        bar.emplace(kSketchProgressTitle);
    }
    const sketch_pass_progress progress{passes, preview ? nullptr : passes.progress};
    field_pass_progress relay = progress.relay;
    progress.start();
    if (!passes.copy_rect(acquire_database_ref(pic->image_plane), acquire_database_ref(planes.a), &r,
                          relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();
    if (!passes.to_luminance(acquire_database_ref(planes.a), &r, relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();
    // The second plane is used by this pass alone; the later passes and the final read work on the
    // first.
    if (!passes.blur(acquire_database_ref(planes.a), acquire_database_ref(planes.b), &r, p.smoothing,
                     relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();
    if (!passes.edges(acquire_database_ref(planes.a), &r, p.sensitivity, relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();
    // From here to the grey conversion the plane's 32-bit pixels are really floats, so anything
    // reading rows must go through sketch_float and sketch_bits.
    IPictureDatabase* field = slot_database(planes.a);
    // At strength 0 the grain term is 0 for every byte, so the pass is skipped.
    if (p.grain != 0.0f) {
        add_grain(field, r, p.grain, fresh.get(), grain.get(), progress);
        progress.next();
    }
    // The settings measure darkness while the plane has 1 as white, so both are turned round: the
    // initial 0.4 and 0.1 go in as 0.6 and 0.9.
    if (!passes.whiten(acquire_database_ref(planes.a), &r, 1.0f - p.threshold_high, 1.0f - p.threshold_low,
                       relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();
    // Must come before the rows are read below, which treat the plane as ordinary pixels again.
    if (!passes.to_grey(acquire_database_ref(planes.a), &r, relay)) {
        report_error(message_out_of_memory);
        return sketch_result::memory;
    }
    progress.next();

    // A canvas is itself a picture, so comparing the pointers tells whether the target is the
    // canvas or one of its layers.
    const bool on_canvas = pic == static_cast<picture*>(current_canvas);
    int16_t shown_rows = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        field->pb_get(int16_t(y), r.left, int16_t(width), fresh.get());
        // The old row must be read before pb_put overwrites it: masking mixes it back in, and a
        // layer gets its old top byte back from it.
        if (masked || !on_canvas) image->pb_get(int16_t(y), r.left, int16_t(width), old.get());
        if (masked)
            (void)mask_row_by_selection(pic, int16_t(y), r.left, int16_t(width), fresh.get(), old.get(),
                                        false);
        if (preview) {
            // The preview has no buffer to draw in, so the row is dropped and the picture stays
            // untouched.
            if (shown == nullptr) continue;
            std::copy_n(fresh.get(), width, shown);
            // The pointer has to move by the row's width plus whatever finish_preview_row returns,
            // or the next row would start at the wrong place.
            shown += finish_preview_row(shown, int16_t(width));
            ++shown_rows;
            continue;
        }
        image->pb_put(int16_t(y), r.left, int16_t(width), fresh.get());
        // A layer keeps its coverage.
        if (!on_canvas) image->pb_put_alpha(int16_t(y), r.left, int16_t(width), old.get());
        progress.row(y, r);
    }
    if (preview) {
        // By now the pointer stands past the last row, and the call gets that end position
        // together with the number of rows written.
        if (shown != nullptr) composite_effect_preview(shown, shown_rows);
        return sketch_result::done;
    }
    // A stop is looked at only after the rows have been written, so on stopped the picture is
    // already changed and the caller must not commit the step.
    return user_abort_latched() ? sketch_result::stopped : sketch_result::done;
}

// Reads five 32-bit floats at bytes 0, 4, 8, 12 and 16. A longer block is accepted and its tail
// ignored. One infinite or NaN value refuses the whole preset, and out is written only after all
// five pass.
bool read_sketch_preset(const uint8_t* bytes, int32_t size, sketch_params* out) {
    if (bytes == nullptr || size < kSketchPresetSize) return false;
    float v[5];
    for (int i = 0; i < 5; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, bytes + 4 * i, 4);
        v[i] = sketch_float(bits);
        if (!std::isfinite(v[i])) return false;
    }
    *out = sketch_params{v[0], v[1], v[2], v[3], v[4]};
    return true;
}

// The order must match read_sketch_preset, or stored presets would load into the wrong settings.
// The caller provides room for 20 bytes.
void write_sketch_preset(const sketch_params& p, uint8_t* bytes) {
    const float v[5] = {p.sensitivity, p.smoothing, p.grain, p.threshold_high, p.threshold_low};
    for (int i = 0; i < 5; ++i) {
        const uint32_t bits = sketch_bits(v[i]);
        std::memcpy(bytes + 4 * i, &bits, 4);
    }
}

namespace {

// The target of a run, as the canvas's state makes it when the run starts.
struct sketch_target {
    canvas* doc = nullptr;
    picture* target = nullptr;
    Rect area{};
    bool masked = false;
};

// Called afresh by the dialog and by the real run, so the run works on the target and selection as
// they are when it starts. On false neither out nor sketch_masked is changed.
bool sketch_target_now(sketch_target* out) {
    focus_target t;
    if (!choose_focus_target(false, &t)) return false;
    *out = sketch_target{t.doc, t.target, t.area, !t.whole};
    sketch_masked = out->masked ? 1 : 0;
    return true;
}

// A real that is no number is refused; the others are held to the sliders' ranges.
bool check_sketch(void* p) {
    const sketch_params& v = sketch_params_of(p);
    // NaN has to be caught before the range step, since its comparisons are false and a clamp
    // would let it through. An infinity needs no refusal: an infinite sensitivity is held to 4.
    for (float f : {v.sensitivity, v.smoothing, v.grain, v.threshold_high, v.threshold_low})
        if (std::isnan(f)) return false;
    hold_token_fields_in_range(kSketchFields, p);
    return true;
}

// Gives -1 as the file number when there is no contents manager.
int16_t sketch_support_file() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents != nullptr ? contents->supportFile.GetRefNum() : int16_t(-1);
}

// ---- the dialog's presets ----

// The pop-up's choice, kept between runs; the menu lives while the dialog is up and is freed once.
int16_t g_preset_choice = 1;
// Null means there is no menu; building, showing and freeing go by that.
MenuHandle g_preset_menu = nullptr;

void build_preset_menu() {
    // A Pascal string: the first byte, 0x0e, is the length of the 14 characters after it and must
    // change with the text.
    static const unsigned char title[] = "\x0eSketch Presets";
    g_preset_menu = create_menu(kSketchPresetMenu, title);
    if (g_preset_menu == nullptr) return;
    fill_menu_with_resource_names(g_preset_menu, kSketchPresetType, sketch_support_file());
    insert_menu(g_preset_menu, kHierarchicalMenu);
}

// The menu leaves the menu list before its memory goes, so the list holds no dangling handle.
// Clearing the variable makes a second call harmless.
void free_preset_menu() {
    if (g_preset_menu == nullptr) return;
    remove_menu(g_preset_menu);
    free_menu(g_preset_menu);
    g_preset_menu = nullptr;
}

void show_preset_popup(WindowPtr dialog) {
    if (g_preset_menu == nullptr) return;
    const int16_t count = count_menu_items(g_preset_menu);
    // The remembered choice may exceed the present list: choice 5 with three presets becomes 3,
    // and with an empty list it becomes 1.
    if (g_preset_choice > count) g_preset_choice = count > 0 ? count : 1;
    set_dialog_popup(dialog, kPresetPopupItem, g_preset_menu, g_preset_choice);
}

// A preset's values held to the sliders' ranges, shown on them; false when there is none of that name or
// it is damaged (the values stay).
bool load_sketch_preset(ConstStringPtr name, sketch_params* p) {
    // Read into a local first, so a missing or damaged preset leaves the caller's values and the
    // sliders as they were.
    sketch_params read{};
    if (!with_named_resource(
            kSketchPresetType, name, sketch_support_file(),
            [&](const uint8_t* bytes, int32_t size) { return read_sketch_preset(bytes, size, &read); }))
        return false;
    *p = read;
    for (std::size_t i = 0; i < std::size(kSketchFields); ++i) {
        const effect_field& f = kSketchFields[i];
        // A stored smoothing of 9 is set to 6, the slider's top, so the value used and the value
        // shown agree.
        set_field_value(f, p, std::clamp(field_value(f, p), f.dialog_low, f.dialog_high));
        show_effect_field(sketch_effect, int(i));
    }
    return true;
}

// Asks for a name (at most 31 characters are kept) and stores the values under it.
bool save_sketch_preset(const sketch_params& p) {
    Str255 name{};
    get_indexed_pstring(name, kSketchMessageList, kProposedPresetName);
    // Cancelling the name dialog ends here, before the preset file is touched.
    if (!run_name_dialog(kPresetNameDialog, kPresetNameItem, name, 255)) return false;
    return save_named_resource(
        kSketchPresetType, name, sketch_support_file(), kSketchPresetSize,
        [&](Handle block) { write_sketch_preset(p, reinterpret_cast<uint8_t*>(*block)); },
        kReplacePresetAlert);
}

void sketch_dialog_opened(void* dialog, void*) {
    show_preset_popup(static_cast<WindowPtr>(dialog));
}

// Returns true only when a preset was loaded into params; saving one returns false because it
// leaves the values alone.
bool sketch_item_hit(void* dialog_ptr, int16_t item, void* params) {
    auto dialog = static_cast<WindowPtr>(dialog_ptr);
    if (item == kPresetPopupItem) {
        const int16_t chosen = get_dialog_popup_value(dialog, kPresetPopupItem);
        // Menu items count from 1, so 0 or a number past the end means no usable choice and the
        // remembered one is kept.
        if (g_preset_menu == nullptr || chosen < 1 || chosen > count_menu_items(g_preset_menu)) return false;
        g_preset_choice = chosen;
        Str255 name{};
        get_menu_item_text(g_preset_menu, chosen, name);
        return load_sketch_preset(name, &sketch_params_of(params));
    }
    if (item == kSavePresetItem) {
        (void)save_sketch_preset(sketch_params_of(params));
        // The menu is read again also when nothing was stored: it shows what the file holds.
        fill_menu_with_resource_names(g_preset_menu, kSketchPresetType, sketch_support_file());
        // Shown again because the refreshed list may be shorter or longer, and this call also
        // brings the remembered choice back into range.
        show_preset_popup(dialog);
    }
    return false;
}

void render_sketch_preview(const effect_declaration&, const void* params, void* context) {
    const auto* t = static_cast<const sketch_target*>(context);
    const effect_preview_record& shown = effect_preview();
    // Until the preview has a source picture there is nothing to draw from.
    if (shown.source_picture == nullptr) return;
    (void)sketch_render(shown.source_picture, get_preview_rects(), t->masked, true,
                        *static_cast<const sketch_params*>(params));
}

bool run_sketch_dialog(void* params) {
    sketch_target t;
    if (!sketch_target_now(&t)) return false;
    // Built before the dialog runs, because sketch_dialog_opened puts this menu in the pop-up.
    build_preset_menu();
    // The preview gets the address of the local t as its context, so t must live until
    // run_effect_dialog returns.
    const effect_dialog_target dialog{t.target, t.area, false, render_sketch_preview, &t};
    const bool accepted = run_effect_dialog(sketch_effect, params, dialog);
    // Freed whether the dialog was accepted or cancelled; only the answer differs.
    free_preset_menu();
    return accepted;
}

// The command's step: one undo step over the area; a refused buffer or a stop leaves it for the runner to
// take back, and records nothing.
bool sketch_apply(const void* params, effect_run) {
    sketch_target t;
    if (!sketch_target_now(&t)) return false;
    canvas* c = t.doc;
    // The undo step must begin before the render changes a pixel. If it cannot, an alert is shown
    // and the picture stays as it was.
    if (!begin_kept_undo_rect(c, t.target, &t.area, false, static_cast<int16_t>(kSketchOpcode))) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    const auto& p = *static_cast<const sketch_params*>(params);
    // Memory failures and stops both leave before the commit.
    if (sketch_render(t.target, t.area, t.masked, false, p) != sketch_result::done) return false;
    commit_undo_record();
    // A layer needs its own area marked as changed besides the canvas rectangle below; when the
    // target is the canvas, the rectangle alone is enough.
    if (t.target != static_cast<picture*>(c)) invalidate_layer_area(c, t.target);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

} // namespace

// The order of these initialisers must follow the struct's declaration, as C++ demands. The check
// refuses NaN before a run, and the run hook replaces the plain dialog so that the preset menu can
// be built and freed around it.
const effect_declaration sketch_effect{
    .guid = kGuidSurfaceControlSketch,
    .catalogue_position = kSketchCatalogueEntry,
    .named_command = kSketchNamedCommand,
    .opcode = kSketchOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "sketch",
    .dialog = kSketchDialog,
    .preview_item = kSketchPreviewItem,
    .target = effect_target::layer_pixels,
    .undo_command = static_cast<int16_t>(kSketchOpcode),
    .progress_title = kSketchProgressTitle,
    .last_effect = true,
    .fields = kSketchFields,
    .kept = &sketch_settings,
    .params_size = sizeof(sketch_params),
    .form = effect_engine_form::apply,
    .apply = sketch_apply,
    .hooks = {.opened = sketch_dialog_opened, .item_hit = sketch_item_hit, .run = run_sketch_dialog},
    .check = check_sketch,
    .ready = commit_focus_layer,
    .hold_range = true,
    .failed_run_fails_token = true,
};

// The flag only chooses between a script run and a menu run; the result of run_effect is dropped,
// so a caller learns nothing of a failure here.
void sketch_command(bool played_back) {
    (void)run_effect(sketch_effect, played_back ? effect_run::script : effect_run::menu, nullptr);
}
