/*
 * Edits and scripts the two settings of a liquid ink layer, threshold and amount. The dialog path
 * works on 16.16 copies bound to the sliders and hands back floats only when the form is accepted;
 * the settings are then stored, recorded and rendered. The script path packs the same two floats
 * behind a token header, and the compile, print and execute steps rely on that layout. While a
 * dialog is open g_open points to its sliders, because the user item callback receives only a
 * window and an item number.
 */
#include "Pictures/liquid_ink_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Base/current_document.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/liquid_ink_layer.h"

namespace {

constexpr int16_t kThresholdItem = 7;
constexpr int16_t kAmountItem = 8;
constexpr int16_t kSliderTitles = 2;
constexpr int16_t kThresholdTitle = 171, kAmountTitle = 172;
constexpr int16_t kTitleFont = 3, kValueFont = 4, kTextSize = 9;
// The payload is two floats of 4 bytes each; put_options, read_liquid_ink_values and the layout in
// kLiquidInkOptions have to agree on it.
constexpr int32_t kTokenLength = kScriptTokenHeaderSize + 8;

struct slider_row {
    int16_t item;
    int16_t title;
    int32_t minimum, maximum, step;
};
constexpr slider_row kRows[2] = {
    {kThresholdItem, kThresholdTitle, -0x8000, 0x20000, 655}, // -0.5 .. 2.0, by 0.01
    {kAmountItem, kAmountTitle, 0, 0xA0000, 6554},            // 0 .. 10.0, by 0.1
};

// Rounds to the nearest 1/65536, below zero too: -0.3 is -19660.8 units and becomes -19661, where
// a plain cast would give -19660. The value has to lie within the 16.16 range.
int32_t to_fixed(float value) {
    return static_cast<int32_t>(std::floor(static_cast<double>(value) * 65536.0 + 0.5));
}

// The two sliders of the dialog while it is open, bound to 16.16 values.
class ink_sliders : public layer_dialog_extras {
  public:
    ink_sliders(float threshold, float amount) : values{to_fixed(threshold), to_fixed(amount)} {}
    void opened(WindowPtr dialog) override;
    void pressed(WindowPtr dialog, int16_t item, const event_record& event) override;
    void closing(WindowPtr) override;
    float value(int i) const { return static_cast<float>(values[i] / 65536.0); }
    custom_slider* slider_of(WindowPtr dialog, int16_t item) const {
        if (dialog != window) return nullptr;
        return item == kThresholdItem ? sliders[0] : item == kAmountItem ? sliders[1] : nullptr;
    }

  private:
    // Each slider is given the address of its entry here, so this object has to outlive the
    // sliders.
    int32_t values[2];
    custom_slider* sliders[2] = {nullptr, nullptr};
    WindowPtr window = nullptr;
};

ink_sliders* g_open = nullptr;

void ink_sliders::opened(WindowPtr dialog) {
    window = dialog;
    g_open = this;
    // Titles share a column as wide as the wider one; the values keep room for "99.00".
    Str255 titles[2]{};
    int16_t title_width = 0;
    for (int i = 0; i < 2; ++i) {
        get_indexed_pstring(titles[i], kSliderTitles, kRows[i].title);
        title_width = std::max(title_width, measure_text_in_font(titles[i], kTitleFont, kTextSize));
    }
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    const int16_t value_width = measure_text_in_font(kWidestValue, kValueFont, kTextSize);
    saved_port keep;
    set_port(dialog);
    for (int i = 0; i < 2; ++i) {
        set_dialog_item(dialog, kRows[i].item, user_item, liquid_ink_slider_user_item, nullptr);
        Rect r = dialog_item_box(dialog, kRows[i].item);
        // With a box from 10 to 210, a title width of 50 and a value width of 30, the slider runs
        // from 61 to 180.
        r.left = static_cast<int16_t>(r.left + 1 + title_width);
        r.right = static_cast<int16_t>(r.right - value_width);
        r.top = static_cast<int16_t>(r.top + 1);
        r.bottom = static_cast<int16_t>(r.bottom - 1);
        const std::string title(reinterpret_cast<const char*>(titles[i] + 1), titles[i][0]);
        // Clamped before the slider is made, so accepting the form without moving anything can
        // still return a value brought into the row's range.
        values[i] = std::clamp(values[i], kRows[i].minimum, kRows[i].maximum);
        sliders[i] = new_slider(&r, kRows[i].minimum, kRows[i].maximum, &values[i], dialog, nullptr,
                                title.c_str(), format_slider_two_decimals, kRows[i].step, true);
    }
}

void ink_sliders::pressed(WindowPtr dialog, int16_t item, const event_record& event) {
    custom_slider* s = slider_of(dialog, item);
    if (s == nullptr || event.kind != mouse_down_event) return;
    saved_port keep;
    // global_to_local converts for the current port, so the dialog has to be made current first.
    set_port(dialog);
    Point local = event.where;
    global_to_local(&local);
    // Packs v into the high word and h into the low one: v 20 and h 100 give 0x00140064. The cast
    // to uint16_t keeps a negative h from spreading its sign bits over v.
    if (point_in_slider(
            static_cast<uint32_t>(static_cast<uint16_t>(local.v)) << 16 | static_cast<uint16_t>(local.h), s))
        track_slider(s, local);
}

// Each pointer is nulled once its slider is freed, so a second call frees nothing twice, and the
// user item callback finds no sliders afterwards.
void ink_sliders::closing(WindowPtr) {
    for (custom_slider*& s : sliders)
        if (s != nullptr) {
            list_remove_and_free(as_node(s));
            s = nullptr;
        }
    if (g_open == this) g_open = nullptr;
    window = nullptr;
}

void put(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session != nullptr)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

// Header and values are put separately because each carries its own data type.
void put_options(script_session* session, float threshold, float amount) {
    const script_token header{static_cast<uint16_t>(kLiquidInkOptionsCommand), 0, kTokenLength};
    const float values[2] = {threshold, amount};
    put(session, &header, kScriptTokenHeaderSize, script_data_token);
    put(session, values, 8, script_data_float);
}

} // namespace

void liquid_ink_slider_user_item(WindowPtr dialog, int16_t item) {
    if (g_open == nullptr) return;
    if (custom_slider* s = g_open->slider_of(dialog, item)) {
        saved_port keep;
        set_port(dialog);
        sync_slider(s);
    }
}

// threshold and amount are written only when the form returns true; otherwise they stay as given.
bool run_liquid_ink_dialog(picture* layer, layer_attributes_entry* out, float* threshold, float* amount) {
    if (layer == nullptr || out == nullptr || threshold == nullptr || amount == nullptr) return false;
    ink_sliders sliders(*threshold, *amount);
    if (!run_liquid_ink_layer_form(layer, out, &sliders)) return false;
    *threshold = sliders.value(0);
    *amount = sliders.value(1);
    return true;
}

bool liquid_ink_attributes_dialog(picture* layer) {
    liquid_ink_layer* ink = as_liquid_ink_layer(layer);
    if (ink == nullptr) return false;
    layer_attributes_entry entry;
    float threshold = ink->threshold, amount = ink->amount;
    if (!run_liquid_ink_dialog(layer, &entry, &threshold, &amount)) return false;
    // The dialog has no method of its own: the layer's composite method becomes the default.
    apply_layer_attributes(layer, entry, 0);
    set_liquid_ink_settings(layer, threshold, amount);
    // The values are read back from the layer after set_liquid_ink_settings, so the recording
    // holds what the layer kept rather than what the dialog returned.
    record_liquid_ink_options(ink->threshold, ink->amount);
    render_liquid_ink_rect(layer, nullptr);
    return true;
}

void record_liquid_ink_options(float threshold, float amount) {
    put_options(nullptr, threshold, amount);
}

namespace {

// Takes threshold, then amount, then the end of the line. Nothing is put before the whole line has
// parsed, so a bad line leaves no partial token.
bool compile_liquid_ink_options_line(const script_call& call) {
    char** cursor = call.cursor();
    float threshold = 0, amount = 0;
    if (!parse_float_arg(cursor, "threshold", &threshold, kLiquidInkLeastThreshold,
                         kLiquidInkMostThreshold) ||
        !parse_float_arg(cursor, "amount", &amount, kLiquidInkLeastAmount, kLiquidInkMostAmount) ||
        !expect_end_of_line(cursor))
        return false;
    put_options(call.session, threshold, amount);
    return true;
}

bool read_liquid_ink_values(const script_call& call, float values[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values, 8, script_data_float) == session_read_ok;
}

bool print_liquid_ink_options_token(const script_call& call) {
    float values[2] = {0, 0};
    if (!read_liquid_ink_values(call, values)) return false;
    char line[96];
    // Uses the words and order that the compile step reads: 0.25 and 3 print as threshold 0.25000
    // amount 3.00000.
    std::snprintf(line, sizeof line, "liquid_ink_options threshold %2.5f amount %2.5f\n",
                  static_cast<double>(values[0]), static_cast<double>(values[1]));
    print_script_line(line);
    return true;
}

// Succeeds without doing anything when no liquid ink layer is current, and fails only when the
// values cannot be read. Unlike the dialog path, it does not call the recorder.
bool execute_liquid_ink_options_token(const script_call& call) {
    float values[2] = {0, 0};
    if (!read_liquid_ink_values(call, values)) return false;
    // Only a current liquid ink layer takes them; a value out of range from a damaged token is kept within
    // the settings' ranges.
    canvas* c = current_canvas;
    picture* layer = c != nullptr ? c->current_layer : nullptr;
    if (as_liquid_ink_layer(layer) != nullptr) {
        set_liquid_ink_settings(layer, values[0], values[1]);
        render_liquid_ink_rect(layer, nullptr);
    }
    return true;
}

// Only a document is demanded here, since the execute step makes its own test of the layer.
constexpr script_command kLiquidInkOptions{.number = kLiquidInkOptionsCommand,
                                           .flags = opcode_needs_document,
                                           .names = {"liquid_ink_options"},
                                           .layout = {token_exactly, kTokenLength - kScriptTokenHeaderSize},
                                           .compile = compile_liquid_ink_options_line,
                                           .print = print_liquid_ink_options_token,
                                           .execute = execute_liquid_ink_options_token};

} // namespace

bool liquid_ink_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kLiquidInkOptions, mode, session, token, context, alias,
                              liquid_ink_options_command);
}
