// Make Fractal Pattern: its declaration (an apply engine that makes a new document), dialog 64 bound from
// the field table with hooks for the size buttons and the output kind, its own preview, the new document,
// and the "make_fractal_texture" script command, whose older 46-byte token lacks the angle and thinness.
#include "Effects/fractal_texture_dialog.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_values.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "Effects/fractal_texture.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"

fractal_texture_settings fractal_texture_kept;
int16_t fractal_document_counter = 1;

namespace {

constexpr uint16_t kFractalOpcode = 146;
constexpr uint16_t kFractalOpcodeFlags = 0x1, kFractalPlayFlags = 0x9;
constexpr int16_t kFractalDialog = 64, kFractalPreviewItem = 3, kFractalFirstSizeItem = 9,
                  kFractalSizeButtons = 5;
constexpr int16_t kFractalOutputItem = 15, kFractalOutputMenu = 64, kFractalOutputKinds = 3;
constexpr int16_t kFractalPowerItem = 4, kFractalFeatureItem = 5, kFractalSoftnessItem = 6,
                  kFractalAngleItem = 7, kFractalThinnessItem = 8;
constexpr int16_t kFractalSliderTitles = 2, kFractalPowerTitle = 113, kFractalFeatureTitle = 114,
                  kFractalSoftnessTitle = 115, kFractalAngleTitle = 8, kFractalThinnessTitle = 9;
constexpr int16_t kFractalEdgeName = 125, kFractalPowerName = 126, kFractalFeatureName = 127,
                  kFractalSoftnessName = 128, kFractalAngleName = 186, kFractalThinnessName = 187;
constexpr int16_t kFractalCatalogueEntry = 311, kFractalNamedCommand = 186;
constexpr int16_t kFractalUntitledItem = 6, kFractalNewDocumentFolder = 2;
constexpr int16_t kFractalPreviewEdge = 128;
// The largest angle the slider offers, a little over 2 pi; a token may carry it, so its text reads it.
constexpr double kFractalMostAngle = 0x64880 / 65536.0;
// The preview keeps away from bands beyond its 128 frequencies.
constexpr float kFractalLeastPreviewScale = 1.0f / 64.0f;
// Fewer bytes than these for the program and the size buttons from 2048 down are dimmed.
constexpr int64_t kFractalMemoryFor2048 = 38600000, kFractalMemoryFor1024 = 9650000,
                  kFractalMemoryFor512 = 2420000;
constexpr int64_t kFractalMemoryKeptBack = 150000;

// The reals are announced as real ranges with their steps, the angle as a 32-bit range shown in degrees.
template <int Low1000, int High1000, int Step16> void describe_fractal_real(int16_t name, int32_t at) {
    describe_real_range_param(name, at, Low1000 / 1000.0, High1000 / 1000.0, Step16, 0, 0);
}
constexpr int16_t kFractalDegreesDisplay = 5;
void describe_fractal_angle(int16_t name, int32_t at) {
    describe_long_range_param(name, at, 0, 0x64880, 0x477, kFractalDegreesDisplay);
}

constexpr effect_field fractal_real_field(const char* keyword, std::size_t offset, double low, double high,
                                          int16_t name, int16_t title, double initial, int16_t item,
                                          double step, field_describer describe,
                                          field_value_format format = nullptr) {
    return effect_field{.keyword = keyword,
                        .kind = field_kind::extended_value,
                        .storage = field_storage::f64,
                        .offset = offset,
                        .script_low = low,
                        .script_high = high,
                        .format = "%8.5f",
                        .name_item = name,
                        .describe = describe,
                        .label_list = kFractalSliderTitles,
                        .label = title,
                        .dialog_low = low,
                        .dialog_high = high,
                        .initial = initial,
                        .dialog_item = item,
                        .control = field_control::real_slider,
                        .slider_step = step,
                        .slider_format = format};
}

// The token's fields in its order. The ranges a line is read with are those the dialog offers, so that
// every recorded token reads back; the feature size and thinness may go to 0 in a line, the generator
// taking the least it works with.
constexpr effect_field kFractalFields[] = {
    {.keyword = "edge",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(fractal_texture_settings, edge),
     .script_low = kFractalLeastEdge,
     .script_high = kFractalMostEdge,
     .format = "%d",
     .name_item = kFractalEdgeName,
     .initial = 512},
    fractal_real_field("power", offsetof(fractal_texture_settings, power), -3.0, 1.0, kFractalPowerName,
                       kFractalPowerTitle, -1.5, kFractalPowerItem, 1.0 / 256,
                       describe_fractal_real<-3000, 1000, 0x100>),
    [] {
        effect_field f = fractal_real_field(
            "feature_size", offsetof(fractal_texture_settings, feature_size), 0.0, 1.0, kFractalFeatureName,
            kFractalFeatureTitle, 1.0, kFractalFeatureItem, 1.0 / 256, describe_fractal_real<1, 1000, 66>);
        f.dialog_low = 0.001;
        return f;
    }(),
    fractal_real_field("softness", offsetof(fractal_texture_settings, softness), 0.0, 1.0,
                       kFractalSoftnessName, kFractalSoftnessTitle, 0.0, kFractalSoftnessItem, 1.0 / 256,
                       describe_fractal_real<0, 1000, 0x100>),
    [] {
        effect_field f =
            fractal_real_field("angle", offsetof(fractal_texture_settings, angle), 0.0, kFractalMostAngle,
                               kFractalAngleName, kFractalAngleTitle, 0.0, kFractalAngleItem, 0x477 / 65536.0,
                               describe_fractal_angle, format_slider_degrees);
        f.kind = field_kind::fixed_value;
        f.storage = field_storage::i32;
        return f;
    }(),
    [] {
        effect_field f = fractal_real_field(
            "thinness", offsetof(fractal_texture_settings, thinness), 0.0, 1.0, kFractalThinnessName,
            kFractalThinnessTitle, 1.0, kFractalThinnessItem, 1.0 / 100, describe_fractal_real<0, 1000, 655>);
        f.dialog_low = double(kFractalLeastThinness);
        return f;
    }(),
};
// The older token ends after the softness.
constexpr std::size_t kFractalOlderFields = 4;
constexpr int32_t kFractalTokenLength = kScriptTokenHeaderSize + 2 + 4 * kExtendedRealSize + 4;
constexpr int32_t kFractalOlderTokenLength = kScriptTokenHeaderSize + 2 + 3 * kExtendedRealSize;
static_assert(kFractalTokenLength == 62 && kFractalOlderTokenLength == 46);

// A line's value outside its range is held to the nearer end, as the command always read its lines.
const token_form kFractalForm{kFractalOpcode, "make_fractal_texture", kFractalFields, true};

fractal_window_proc g_fractal_window_opener = nullptr;
fractal_base_colour_proc g_fractal_base_colour = nullptr;

fractal_texture_settings& fractal_settings_of(void* p) {
    return *static_cast<fractal_texture_settings*>(p);
}

// What the open dialog works with: the preview's pixels, the output kinds' menu and the working copy.
struct fractal_dialog_state {
    WindowPtr dialog = nullptr;
    fractal_texture_settings* work = nullptr;
    std::unique_ptr<uint32_t[]> preview;
    MenuHandle outputs = nullptr;
};
fractal_dialog_state g_fractal_dialog;

fractal_texture_params fractal_params_of(const fractal_texture_settings& s) {
    return fractal_texture_params{.power = float(s.power),
                                  .feature_size = float(s.feature_size),
                                  .angle = float(s.angle / 65536.0),
                                  .thinness = float(s.thinness),
                                  .softness = float(s.softness),
                                  .edge = s.edge,
                                  .output = s.output};
}

bool fractal_finite_settings(const fractal_texture_settings& s) {
    for (double v : {s.power, s.feature_size, s.softness, s.thinness})
        if (!std::isfinite(v)) return false;
    return true;
}

// A value that is no number, or one outside what a line may give, refuses the parameters; an output kind
// of no kind is the height.
bool check_fractal(void* p) {
    fractal_texture_settings& s = fractal_settings_of(p);
    if (!fractal_finite_settings(s) || !token_fields_in_range(kFractalFields, p)) return false;
    if (s.output < fractal_height || s.output > fractal_slopes) s.output = fractal_height;
    return true;
}

bool fractal_apply(const void* p, effect_run) {
    const auto& s = *static_cast<const fractal_texture_settings*>(p);
    return make_fractal_document(s.edge, float(s.power), float(s.softness), float(s.feature_size),
                                 float(s.angle / 65536.0), float(s.thinness), s.output);
}

void record_fractal(const void* p) {
    record_make_fractal_texture_token(*static_cast<const fractal_texture_settings*>(p));
}

void render_fractal_preview(const effect_declaration&, const void*, void*) {
    if (g_fractal_dialog.dialog != nullptr)
        fractal_dialog_item_proc(g_fractal_dialog.dialog, kFractalPreviewItem);
}

int64_t fractal_memory_for_program() {
    return int64_t(RIP_instance().GetTotalMemForApp()) - kFractalMemoryKeptBack;
}

// The size buttons memory allows; a remembered size the memory does not allow becomes 256. The button of
// the size is on, none when a script set a size no button has.
void fractal_show_size_buttons(WindowPtr dialog, fractal_texture_settings& s) {
    const int64_t memory = fractal_memory_for_program();
    const struct {
        int64_t needs;
        int16_t edge;
    } limits[] = {{kFractalMemoryFor2048, 2048}, {kFractalMemoryFor1024, 1024}, {kFractalMemoryFor512, 512}};
    for (const auto& limit : limits) {
        if (memory >= limit.needs) break;
        set_dialog_item_enabled(
            dialog, int16_t(kFractalFirstSizeItem + std::countr_zero(uint32_t(limit.edge)) - 7), false);
        if (s.edge == limit.edge) s.edge = 256;
    }
    int16_t chosen = -1;
    for (int16_t i = 0; i < kFractalSizeButtons; ++i)
        if (s.edge == int16_t(1 << (i + 7))) chosen = i;
    choose_dialog_radio(dialog, kFractalFirstSizeItem, kFractalSizeButtons, chosen);
}

void fractal_dialog_opened(void* dialog, void* params) {
    auto* d = static_cast<WindowPtr>(dialog);
    fractal_texture_settings& s = fractal_settings_of(params);
    fractal_show_size_buttons(d, s);
    if (s.output < fractal_height || s.output > fractal_slopes) s.output = fractal_height;
    if (g_fractal_dialog.outputs != nullptr)
        set_dialog_popup(d, kFractalOutputItem, g_fractal_dialog.outputs, s.output);
}

// The size buttons set the size (the preview stays 128 x 128, so it is not made again); the output kind
// changes the preview.
bool fractal_item_hit(void* dialog, int16_t item, void* params) {
    auto* d = static_cast<WindowPtr>(dialog);
    fractal_texture_settings& s = fractal_settings_of(params);
    if (item >= kFractalFirstSizeItem && item < kFractalFirstSizeItem + kFractalSizeButtons) {
        s.edge = int16_t(1 << (item - 2));
        choose_dialog_radio(d, kFractalFirstSizeItem, kFractalSizeButtons,
                            int16_t(item - kFractalFirstSizeItem));
        return false;
    }
    if (item == kFractalOutputItem) {
        const int16_t chosen = get_dialog_popup_value(d, kFractalOutputItem);
        if (chosen < fractal_height || chosen > kFractalOutputKinds || chosen == s.output) return false;
        s.output = chosen;
        return true;
    }
    return false;
}

// The bound dialog with the preview of its own: nothing happens when the preview's memory, the menu or the
// dialog cannot be had.
bool run_fractal_dialog(void* params) {
    set_cursor_by_id(cursor_arrow, false);
    constexpr uint64_t kPreviewBytes = uint64_t(kFractalPreviewEdge) * kFractalPreviewEdge * 4;
    if (!RIP_instance().GetTileManager().memory_prep(kPreviewBytes)) return false;
    g_fractal_dialog.preview.reset(new (std::nothrow)
                                       uint32_t[size_t(kFractalPreviewEdge) * kFractalPreviewEdge]);
    g_fractal_dialog.outputs = load_menu(kFractalOutputMenu);
    g_fractal_dialog.work = &fractal_settings_of(params);
    struct ended {
        ~ended() {
            if (g_fractal_dialog.outputs != nullptr) free_menu(g_fractal_dialog.outputs);
            g_fractal_dialog = fractal_dialog_state{};
        }
    } end;
    if (!g_fractal_dialog.preview || g_fractal_dialog.outputs == nullptr) return false;
    // The dialog's window is known once it opens; its first drawing comes after the opened hook.
    const effect_dialog_target own{nullptr, {}, false, render_fractal_preview, nullptr};
    return run_effect_dialog(fractal_texture_effect, params, own);
}

void fractal_opened_hook(void* dialog, void* params) {
    g_fractal_dialog.dialog = static_cast<WindowPtr>(dialog);
    fractal_dialog_opened(dialog, params);
}

bool read_fractal_token(const script_call& call, fractal_texture_settings* out, bool describe) {
    if (call.session == nullptr || call.token == nullptr) return false;
    const int32_t length = call.token->length;
    if (length != kFractalTokenLength && length != kFractalOlderTokenLength) return false;
    const std::span<const effect_field> all(kFractalFields);
    if (!read_token_fields(call.session, all.first(kFractalOlderFields), out, describe)) return false;
    return length == kFractalOlderTokenLength ||
           read_token_fields(call.session, all.subspan(kFractalOlderFields), out, describe);
}

bool compile_fractal(const script_call& call) {
    fractal_texture_settings scratch;
    set_initial_fields(kFractalFields, &scratch);
    return compile_token_fields(call.cursor(), call.session, kFractalForm, &scratch);
}

// The older token prints with angle 0 and thinness 0, as it always did.
bool print_fractal(const script_call& call) {
    fractal_texture_settings s;
    set_initial_fields(kFractalFields, &s);
    s.angle = 0;
    s.thinness = 0;
    if (!read_fractal_token(call, &s, false)) return false;
    print_token_fields(kFractalForm, &s);
    return true;
}

// The token's values over the kept settings (an older token keeps their angle and thinness, and every
// token their output kind); a value out of range refuses the token. A run that fails (a size that is
// no power of two, memory) has said why: the token itself was sound.
bool execute_fractal(const script_call& call) {
    fractal_texture_settings s = fractal_texture_kept;
    if (!read_fractal_token(call, &s, false) || !check_fractal(&s)) return false;
    (void)run_effect(fractal_texture_effect, effect_run::script, &s);
    return true;
}

bool describe_fractal(const script_call& call) {
    fractal_texture_settings s;
    set_initial_fields(kFractalFields, &s);
    return read_fractal_token(call, &s, true);
}

const script_command kFractalCommand{
    .number = int16_t(kFractalOpcode),
    .flags = kFractalOpcodeFlags,
    .extra = kFractalPlayFlags,
    .names = {"make_fractal_texture"},
    .layout = {token_at_least, kFractalOlderTokenLength - kScriptTokenHeaderSize},
    .compile = compile_fractal,
    .print = print_fractal,
    .execute = execute_fractal,
    .describe = describe_fractal};

} // namespace

const effect_declaration fractal_texture_effect{
    .guid = kGuidPatternsMakeFractalPattern,
    .catalogue_position = kFractalCatalogueEntry,
    .named_command = kFractalNamedCommand,
    .opcode = kFractalOpcode,
    .opcode_flags = kFractalOpcodeFlags,
    .script_name = "make_fractal_texture",
    .dialog = kFractalDialog,
    .preview_item = kFractalPreviewItem,
    .target = effect_target::document,
    .fields = kFractalFields,
    .kept = &fractal_texture_kept,
    .params_size = sizeof(fractal_texture_settings),
    .form = effect_engine_form::apply,
    .apply = fractal_apply,
    .hooks = {.opened = fractal_opened_hook, .item_hit = fractal_item_hit, .run = run_fractal_dialog},
    .check = check_fractal,
    .record = record_fractal,
    .own_script_command = true,
};

void fractal_texture_dialog(bool from_script) {
    (void)run_effect(fractal_texture_effect, from_script ? effect_run::script : effect_run::menu, nullptr);
}

void fractal_dialog_item_proc(WindowPtr dialog, int16_t item) {
    if (item != kFractalPreviewItem || dialog != g_fractal_dialog.dialog || !g_fractal_dialog.preview ||
        g_fractal_dialog.work == nullptr)
        return;
    fractal_texture_params p = fractal_params_of(*g_fractal_dialog.work);
    p.feature_size = std::max(p.feature_size, kFractalLeastPreviewScale);
    p.thinness = std::max(p.thinness, kFractalLeastPreviewScale);
    p.edge = kFractalPreviewEdge;
    set_cursor_by_id(cursor_watch, false);
    const bool made = generate_fractal_texture(p, nullptr, true, g_fractal_dialog.preview.get());
    set_cursor_by_id(cursor_arrow, false);
    if (!made) return;
    const Rect box = dialog_item_box(dialog, kFractalPreviewItem);
    const int32_t rows = box.bottom - box.top, columns = box.right - box.left;
    if (rows <= 0 || columns <= 0) return;
    // The 128 x 128 texture scaled to the item, nearest pixel.
    std::vector<uint32_t> shown(size_t(rows) * size_t(columns));
    for (int32_t y = 0; y < rows; ++y) {
        const uint32_t* from =
            g_fractal_dialog.preview.get() + size_t(y * kFractalPreviewEdge / rows) * kFractalPreviewEdge;
        for (int32_t x = 0; x < columns; ++x)
            shown[size_t(y) * size_t(columns) + size_t(x)] = from[x * kFractalPreviewEdge / columns];
    }
    saved_port keep;
    set_port(dialog);
    copy_pixels_to_port(shown.data(), int16_t(rows), int16_t(columns), box.left, box.top);
}

bool make_fractal_document(int16_t edge, float power, float softness, float feature_size, float angle,
                           float thinness, int16_t output) {
    set_cursor_by_id(cursor_watch, false);
    if (!fractal_edge_valid(edge)) {
        report_error(message_out_of_memory);
        return false;
    }
    file_reference file{};
    Str255 untitled{};
    get_indexed_pstring(untitled, kMessageList, kFractalUntitledItem);
    char name[300];
    std::snprintf(name, sizeof name, "%.*s-%d", int(untitled[0]), reinterpret_cast<const char*>(untitled + 1),
                  int{fractal_document_counter});
    ++fractal_document_counter;
    const size_t length = std::min<size_t>(std::strlen(name), sizeof file.name - 1);
    file.name[0] = static_cast<unsigned char>(length);
    std::memcpy(file.name + 1, name, length);
    ContentsManager* contents = ContentsManager::Instance();
    if (contents->IsInitialised()) {
        file.volume = contents->GetFolderVolume(kFractalNewDocumentFolder);
        file.directory = contents->GetFolderDirID(kFractalNewDocumentFolder);
    }
    canvas* c = new_canvas(edge, edge, &file, 0xFFFFFFFFu, false);
    if (c == nullptr) return false;
    const fractal_texture_params p{.power = power,
                                   .feature_size = feature_size,
                                   .angle = angle,
                                   .thinness = thinness,
                                   .softness = softness,
                                   .edge = edge,
                                   .output = output};
    if (!generate_fractal_texture(p, c, false, nullptr) || g_fractal_window_opener == nullptr ||
        !g_fractal_window_opener(c)) {
        dispose_picture(c);
        return false;
    }
    c->selection_mask_present = 1;
    c->selection_from_friskets = 0;
    c->drawing_limited = 0;
    c->selection_bounds = Rect{0, 0, edge, edge};
    c->selection_active = 0;
    c->paper_color = g_fractal_base_colour != nullptr ? g_fractal_base_colour() : 0x00FFFFFFu;
    // Painting across an edge goes on at the opposite one: the texture tiles.
    c->wrap_on = 1;
    c->wrap_kind = 1;
    return true;
}

void record_make_fractal_texture_token(const fractal_texture_settings& settings) {
    write_token_fields(nullptr, kFractalForm, &settings);
}

bool make_fractal_texture_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias) {
    return run_script_command(kFractalCommand, mode, session, token, context, alias,
                              &make_fractal_texture_command);
}

std::span<const script_command_handler> fractal_script_handlers() {
    static constexpr script_command_handler kHandlers[] = {make_fractal_texture_command};
    return kHandlers;
}

void set_fractal_window_opener(fractal_window_proc proc) {
    g_fractal_window_opener = proc;
}

void set_fractal_base_colour_proc(fractal_base_colour_proc proc) {
    g_fractal_base_colour = proc;
}
