/*
 * Three menu effects, soften, sharpen and highpass, share one settings record, one engine and one
 * script token. A menu command goes through image_processor_dialog into run_effect, which works
 * from the hooks in the effect's declaration: the dialog, the value check, the apply step and the
 * recording. A played token is read, checked and stored in the settings before it takes the same
 * route with the script flag set. g_processor_failed links the two ends: the apply step hands it
 * to the runner, and the token's execution reads it afterwards. The field table is the common base
 * for reading, writing, parsing, printing and range checks.
 */
#include "Effects/image_processor_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Controls/effect_preview.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "Effects/focus_effects.h"
#include "Effects/image_processor.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"

namespace {

constexpr int16_t kSoftenDialog = 534, kSharpenDialog = 535, kHighpassDialog = 536;
constexpr int16_t kProcessorPreviewItem = 3, kIpAmountItem = 4, kIpHighlightItem = 7, kIpShadowItem = 8;
// The undo step's command, by operation: its name in the Undo item.
constexpr int16_t kProcessorUndoCommands[] = {21, 20, 22};
constexpr int16_t kIpSliderTitleList = 2, kIpAmountTitle = 159, kIpHighlightTitle = 163, kIpShadowTitle = 164;
constexpr int16_t kIpAmountName = 459, kIpOperationName = 460, kIpHighlightName = 466, kIpShadowName = 467,
                  kIpApertureName = 472, kIpRedName = 473, kIpGreenName = 474, kIpBlueName = 475;
constexpr int16_t kSharpenEntry = 260, kSoftenEntry = 261, kHighpassEntry = 270;
constexpr int16_t kSharpenNamed = 498, kSoftenNamed = 508, kHighpassNamed = 158;
// Five 16-bit values and three 32-bit reals make 22 bytes, and the header adds 8.
constexpr int32_t kProcessorFieldsLength = 30; // the header and the fields, without the pad

void describe_processor_operation(int16_t name, int32_t at) {
    describe_int_range_param(name, at, image_processor_soften, image_processor_highpass, 1);
}
void describe_processor_aperture(int16_t name, int32_t at) {
    describe_int_range_param(name, at, 0, 1, 1);
}
// The reals are 32-bit floats in the token: announced as float ranges.
void describe_processor_amount(int16_t name, int32_t at) {
    // These limits repeat the ones in the amount's row of processor_fields. Nothing ties the two
    // together, so a new range has to be entered in both places.
    describe_float_range_param(name, at, 0.0, 100.0);
}
void describe_processor_gain(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.0, 1.0);
}
// The flags are announced as plain shorts without a range, although their rows limit them to 0..1.
void describe_processor_flag(int16_t name, int32_t at) {
    describe_short_param(name, at);
}

constexpr effect_field processor_short_field(const char* keyword, std::size_t offset, double high,
                                             int16_t name, field_describer describe, double initial) {
    // The low end is fixed at 0, so callers give the high end alone.
    effect_field f = token_field(keyword, field_kind::short_value, field_storage::i16, offset, 0, high, "%d",
                                 name, describe);
    f.initial = initial;
    return f;
}

constexpr effect_field processor_real_field(const char* keyword, std::size_t offset, double high,
                                            int16_t name, field_describer describe, double initial,
                                            int16_t title, int16_t item) {
    // The storage is a 32-bit float, so the member found at this offset has to be a float as well.
    effect_field f = token_field(keyword, field_kind::float_value, field_storage::f32, offset, 0, high,
                                 "%8.5f", name, describe);
    f.initial = initial;
    // An item of 0 leaves the row without label, dialog range or control: the value still travels
    // in the token but gets no slider. Soften and highpass use this for the two gains.
    if (item != 0) {
        f.label_list = kIpSliderTitleList;
        f.label = title;
        f.dialog_low = 0;
        f.dialog_high = high;
        f.dialog_item = item;
        // The amount shows as itself (radius 0.00 .. 100.00), the gains as percentages.
        f.control = high > 1 ? field_control::value_slider : field_control::percent_slider;
    }
    return f;
}

// The token's fields in order; the dialogs show the amount, and sharpen's also the two gains.
constexpr std::array<effect_field, 8> processor_fields(bool gains) {
    // The order of the rows is the byte order of the token, because writing and reading both walk
    // this table. Moving a row would make stored tokens read back with their values swapped.
    return {processor_short_field("operation", offsetof(image_processor_values, operation), 2,
                                  kIpOperationName, describe_processor_operation, 0),
            processor_short_field("aperture_type", offsetof(image_processor_values, aperture_type), 1,
                                  kIpApertureName, describe_processor_aperture, 0),
            processor_real_field("amount", offsetof(image_processor_values, amount), 100, kIpAmountName,
                                 describe_processor_amount, 3.0, kIpAmountTitle, kIpAmountItem),
            processor_real_field("highlight", offsetof(image_processor_values, highlight), 1,
                                 kIpHighlightName, describe_processor_gain, 1.0, kIpHighlightTitle,
                                 gains ? kIpHighlightItem : 0),
            processor_real_field("shadow", offsetof(image_processor_values, shadow), 1, kIpShadowName,
                                 describe_processor_gain, 1.0, kIpShadowTitle, gains ? kIpShadowItem : 0),
            processor_short_field("sharpen_red", offsetof(image_processor_values, sharpen_red), 1, kIpRedName,
                                  describe_processor_flag, 1),
            processor_short_field("sharpen_green", offsetof(image_processor_values, sharpen_green), 1,
                                  kIpGreenName, describe_processor_flag, 1),
            processor_short_field("sharpen_blue", offsetof(image_processor_values, sharpen_blue), 1,
                                  kIpBlueName, describe_processor_flag, 1)};
}
// Token reading, writing, parsing and the range check all use this table, as do the soften and
// highpass dialogs. The sharpen table differs from it in the gains' dialog items alone, so the
// token has the same layout for all three operations.
constexpr std::array<effect_field, 8> kProcessorFields = processor_fields(false);
constexpr std::array<effect_field, 8> kSharpenDialogFields = processor_fields(true);

constexpr token_form kProcessorForm{kImageProcessorOpcode, "image_processor", kProcessorFields, true};

image_processor_values& processor_values_of(void* p) {
    return *static_cast<image_processor_values*>(p);
}

// Values held to the line's ranges; a real that is no number cannot be, and refuses them.
bool check_processor(void* p) {
    image_processor_values& v = processor_values_of(p);
    // This test comes first because a NaN compares false with both ends of a range, and a clamp
    // made of comparisons would let it through.
    if (std::isnan(v.amount) || std::isnan(v.highlight) || std::isnan(v.shadow)) return false;
    hold_token_fields_in_range(kProcessorFields, p);
    // From here on the three channel flags are exactly 0 or 1.
    v.sharpen_red = v.sharpen_red != 0 ? 1 : 0;
    v.sharpen_green = v.sharpen_green != 0 ? 1 : 0;
    v.sharpen_blue = v.sharpen_blue != 0 ? 1 : 0;
    return true;
}

// Each menu item runs its own operation; the settings keep the one that ran last, so that Last Effect and
// the recorded token repeat it.
template <int16_t Operation> void gather_operation(void* p) {
    // The gather hook is a plain function pointer that receives nothing but the parameters, so the
    // operation has to be built in as a template argument, one instance for each declaration.
    processor_values_of(p).operation = Operation;
}

// The layer is committed before the dialog opens: asked from the menu, unasked from a script.
bool processor_ready(effect_run how) {
    return commit_focus_layer(how);
}

// Set by a run that failed rather than found nothing to do, so that its token fails.
bool g_processor_failed = false;

// The result tells the runner whether to keep the step. A latched stop counts as a failure for
// aperture type 0; with type 1 a run that the engine finished stands even then.
bool processor_engine(const focus_target& target, const void* data) {
    const auto& v = *static_cast<const image_processor_values*>(data);
    // The fourth argument is 1 when the area is not the whole target, which restricts the result
    // to the selection. The last one is 0 for the real run and 1 for the dialog's preview.
    if (!apply_image_processor(v, target.target, target.area, target.whole ? 0 : 1, 0)) return false;
    // The smoothing passes run to their end under a stop; the runner then takes the step back.
    return v.aperture_type == 1 || !user_abort_latched();
}

bool processor_apply(const void* p, effect_run) {
    const auto& v = *static_cast<const image_processor_values*>(p);
    const bool soften = v.operation == image_processor_soften;
    const image_processor_passes& passes = image_processor_pass_hooks();
    // The margin follows from the amount and applies to soften alone. The hook may be absent, and
    // then the margin is 0, as it is for sharpen and highpass.
    const int16_t margin = soften && passes.margin != nullptr ? passes.margin(v.amount) : 0;
    // The operation serves as an index: 0 gives command 21, 1 gives 20 and 2 gives 22. The clamp
    // keeps the index inside the three entries, so an operation of 5 would take the last one, 22.
    const int16_t command = kProcessorUndoCommands[std::clamp<int16_t>(v.operation, 0, 2)];
    // The engine gets &v back as its untyped data pointer and casts it to image_processor_values,
    // so the type passed here and the cast in processor_engine must agree.
    return run_on_focus_target(focus_target_run{command, soften, margin, processor_engine, &v},
                               &g_processor_failed);
}

// The dialog's preview: the run into the preview's window of the area, through the selection when the
// area is not the whole target.
struct processor_preview {
    bool restricted = false;
};
// processor_dialog_run writes this before it opens the dialog, and render_processor_preview reads
// it at each render.
processor_preview g_preview;

void render_processor_preview(const effect_declaration&, const void* params, void*) {
    const effect_preview_record& p = effect_preview();
    // Without a source picture there is nothing to process, and the preview stays as it is.
    if (p.source_picture == nullptr) return;
    (void)apply_image_processor(*static_cast<const image_processor_values*>(params), p.source_picture,
                                get_preview_rects(), g_preview.restricted ? 1 : 0, 1);
}

bool processor_dialog_run(void* p) {
    const image_processor_values& v = processor_values_of(p);
    const bool soften = v.operation == image_processor_soften;
    focus_target target;
    // When no target can be chosen the hook returns false before any dialog opens.
    if (!choose_focus_target(soften, &target)) return false;
    g_preview.restricted = !target.whole;
    // A soften without Preserve Transparency shows the layer composited over the canvas.
    const bool composited = soften && general_prefs.u8(prefs_offset::preserve_transparency) == 0;
    // The third member is the reverse of composited: it is false for a soften with the preference
    // at 0, and true for sharpen and highpass whatever the preference says.
    const effect_dialog_target shown{target.target, target.area, !composited, render_processor_preview,
                                     nullptr};
    // The operation in the parameters picks the dialog, so it must be set before this hook runs.
    return run_effect_dialog(image_processor_effect(v.operation), p, shown);
}

void write_processor_token(script_session* session, const void* record) {
    // The header announces the full 32 bytes, counting itself, so the fields and the pad below
    // have to add up to exactly 24.
    const script_token header{kImageProcessorOpcode, 0, kImageProcessorTokenLength};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(session, kProcessorFields, record);
    // The fields end at byte 30. These two zero bytes fill the token up to the length its header
    // gives, and without them a reader would take the first two bytes of the next token as this
    // one's end.
    const int16_t pad = 0;
    put_token_bytes(session, &pad, 2, script_data_short);
}

void record_processor(const void* p) {
    // A null session addresses the recording sessions, where compile_processor passes the one
    // session it is writing to.
    write_processor_token(nullptr, p);
}

constexpr effect_declaration processor_declaration(const char* guid, int16_t entry, int16_t named,
                                                   int16_t dialog, std::span<const effect_field> fields,
                                                   void (*gather)(void*)) {
    // The parameters of this function are all that sets the three effects apart. They keep their
    // values in the same image_processor_settings record, so the amount, the gains and the flags
    // are common to them.
    return effect_declaration{.guid = guid,
                              .catalogue_position = entry,
                              .named_command = named,
                              .opcode = kImageProcessorOpcode,
                              .opcode_flags = opcode_needs_document,
                              .script_name = "image_processor",
                              .dialog = dialog,
                              .preview_item = kProcessorPreviewItem,
                              .target = effect_target::pixels_or_mask,
                              .last_effect = true,
                              .needs_document = true,
                              .fields = fields,
                              .kept = &image_processor_settings,
                              .params_size = sizeof(image_processor_values),
                              .form = effect_engine_form::apply,
                              .apply = processor_apply,
                              .hooks = {.run = processor_dialog_run},
                              .check = check_processor,
                              .gather = gather,
                              .ready = processor_ready,
                              .record = record_processor,
                              .own_script_command = true,
                              .hold_range = true};
}

} // namespace

const effect_declaration image_processor_soften_effect =
    processor_declaration(kGuidFocusSoften, kSoftenEntry, kSoftenNamed, kSoftenDialog, kProcessorFields,
                          gather_operation<image_processor_soften>);
// Sharpen is the one effect that takes the table with the gains' sliders.
const effect_declaration image_processor_sharpen_effect =
    processor_declaration(kGuidFocusSharpen, kSharpenEntry, kSharpenNamed, kSharpenDialog,
                          kSharpenDialogFields, gather_operation<image_processor_sharpen>);
const effect_declaration image_processor_highpass_effect =
    processor_declaration(kGuidEsotericaHighpass, kHighpassEntry, kHighpassNamed, kHighpassDialog,
                          kProcessorFields, gather_operation<image_processor_highpass>);

// An operation other than 1 or 2 falls to soften, so the result is a valid declaration for any
// input.
const effect_declaration& image_processor_effect(int16_t operation) {
    switch (operation) {
    case image_processor_sharpen:
        return image_processor_sharpen_effect;
    case image_processor_highpass:
        return image_processor_highpass_effect;
    default:
        return image_processor_soften_effect;
    }
}

bool image_processor_dialog(int16_t operation, bool from_script) {
    // Without an open canvas nothing runs and the result is false.
    if (current_canvas == nullptr) return false;
    // Cleared before the run so that a failure left by an earlier one is not taken for this one's.
    g_processor_failed = false;
    if (!from_script) return run_effect(image_processor_effect(operation), effect_run::menu, nullptr);
    // A played run keeps the played values, its operation among them.
    image_processor_values played = image_processor_settings;
    // The other values come from the settings, which execute_processor fills just before calling.
    // The copy lives on this stack frame and is there for the length of run_effect.
    played.operation = operation;
    return run_effect(image_processor_effect(operation), effect_run::script, &played);
}

void soften_menu_command() {
    (void)image_processor_dialog(image_processor_soften, false);
}

void sharpen_menu_command() {
    (void)image_processor_dialog(image_processor_sharpen, false);
}

void highpass_menu_command() {
    (void)image_processor_dialog(image_processor_highpass, false);
}

void record_image_processor() {
    // The kept settings are written, not the values of a dialog that is still open.
    record_processor(&image_processor_settings);
}

namespace {

// The fields of a token of 30 or 32 bytes (the pad read past); false for any other length or a stream
// that ends first.
bool read_processor_token(const script_call& call, image_processor_values* v, bool describe) {
    // The pointers are tested before the length, since the length is read through the token. A
    // refused token leaves *v untouched.
    const script_token* token = call.token;
    if (call.session == nullptr || token == nullptr ||
        (token->length != kProcessorFieldsLength && token->length != kImageProcessorTokenLength))
        return false;
    *v = image_processor_values{};
    if (!read_token_fields(call.session, kProcessorFields, v, describe)) return false;
    // The difference is 0 for a token of 30 bytes and 2 for one of 32. Reading the two bytes into
    // a null buffer moves the stream on to the next token.
    const int32_t pad = token->length - kProcessorFieldsLength;
    return pad == 0 ||
           session_get_bytes(call.session, nullptr, uint16_t(pad), script_data_raw) == session_read_ok;
}

bool compile_processor(const script_call& call) {
    char** cursor = call.cursor();
    image_processor_values scratch;
    // The line is parsed into a scratch record and must end after its last value. Nothing is
    // written until both hold, so a faulty line leaves no partial token in the session.
    if (!parse_token_fields(cursor, kProcessorFields, &scratch, true) || !expect_end_of_line(cursor))
        return false;
    write_processor_token(call.session, &scratch);
    return true;
}

bool print_processor(const script_call& call) {
    image_processor_values v;
    if (!read_processor_token(call, &v, false)) return false;
    print_token_fields(kProcessorForm, &v);
    return true;
}

// The values become the settings (values that are no number refuse the token, changing nothing); the
// operation then runs, and a run that failed fails the token.
bool execute_processor(const script_call& call) {
    image_processor_values v;
    // Reading and checking work on a local copy, so a token that is too short or holds a NaN is
    // refused while the settings still have their earlier values.
    if (!read_processor_token(call, &v, false) || !check_processor(&v)) return false;
    // The settings must be stored before the run, because image_processor_dialog takes the values
    // to play from them.
    image_processor_settings = v;
    (void)image_processor_dialog(v.operation, true);
    // The result of the call above is false also when there was nothing to change, which is no
    // failure. The flag separates the two cases.
    return !g_processor_failed;
}

// Describing reads the operation, the aperture type, the amount and the gains into the settings; the
// channel flags go nowhere.
bool describe_processor(const script_call& call) {
    image_processor_values v;
    if (!read_processor_token(call, &v, true)) return false;
    image_processor_values& s = image_processor_settings;
    // check_processor is not called on this path, so the limits are applied here: an operation of
    // 9 becomes 2, and an amount of 250 becomes 100.
    s.operation = std::clamp<int16_t>(v.operation, image_processor_soften, image_processor_highpass);
    s.aperture_type = std::clamp<int16_t>(v.aperture_type, 0, 1);
    // A value that is no number leaves its setting as it was, and the rest are still taken over.
    // Execution differs: there a single NaN refuses the whole token.
    if (!std::isnan(v.amount)) s.amount = std::clamp(v.amount, 0.0f, 100.0f);
    if (!std::isnan(v.highlight)) s.highlight = std::clamp(v.highlight, 0.0f, 1.0f);
    if (!std::isnan(v.shadow)) s.shadow = std::clamp(v.shadow, 0.0f, 1.0f);
    return true;
}

// Print, execute and describe all go through read_processor_token, which is where the two allowed
// lengths are enforced.
constexpr script_command kProcessorCommand{.number = int16_t(kImageProcessorOpcode),
                                           .flags = opcode_needs_document,
                                           .names = {"image_processor"},
                                           .layout = {token_any, 0},
                                           .compile = compile_processor,
                                           .print = print_processor,
                                           .execute = execute_processor,
                                           .describe = describe_processor};

} // namespace

bool image_processor_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kProcessorCommand, mode, session, token, context, alias,
                              &image_processor_command);
}

std::span<const script_command_handler> image_processor_script_handlers() {
    // Static storage keeps the array alive after the return, as the span merely points to it.
    static constexpr script_command_handler kHandlers[] = {image_processor_command};
    return kHandlers;
}
