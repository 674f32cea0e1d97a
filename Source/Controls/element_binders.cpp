/*
 * Turns a widget's element name, or a command name, into a numeric id and searches the tables of
 * the registered owners for the procedure bound to that id. Owners are asked in the order they
 * registered, and the first binding found wins. Slider commands take a second path: the position
 * of a name in a fixed list picks a change and an attach procedure made for that position. Both
 * work on the same stored value, so attaching decides where the slider's value lives and changing
 * reads it from there before the command runs.
 */
#include "Controls/element_binders.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Controls/color_selectors.h"
#include "Controls/command_names.h"
#include "Controls/element_names.h"
#include "Controls/selection_list.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

// The registered owners, in the order they registered; this folder's own procedures come first.
std::vector<const element_procs*>& owners();

// The ID of a length-prefixed name (at most 63 characters) through the name table.
template <typename Find> int16_t id_of(ConstStringPtr name, Find find) {
    // A null name gives -1, which look_up answers with null without searching.
    if (!name) return -1;
    unsigned char buffer[64] = {};
    // The clamp keeps the length byte and the text within the 64-byte buffer: a length of 200 is
    // cut to 63, and 1 + 63 bytes just fill it.
    const uint8_t length = name[0] < 63 ? name[0] : 63;
    buffer[0] = length;
    std::memcpy(buffer + 1, name + 1, length);
    return find(pstring_to_cstring(buffer));
}

// A missing widget counts as a missing name, so the procedures below that look up by widget need
// no null check of their own.
int16_t element_of(const palette_obj* widget) {
    return widget ? id_of(widget->element_name, find_element_id) : -1;
}

int16_t command_of(ConstStringPtr command) {
    return id_of(command, find_command_id);
}

// The procedure an owner binds to id in the part of its record that part names.
template <typename Fn>
Fn look_up(std::span<const element_binding<Fn>> element_procs::*part, int16_t id) {
    // Negative ids mean that no name was given, so they must never match an entry.
    if (id < 0) return nullptr;
    // The first entry with the id ends the search, so an earlier owner hides a later one that
    // binds the same id in the same part. With this folder's record in front, its binding for
    // element 384 wins over one registered afterwards.
    for (const element_procs* procs : owners())
        for (const element_binding<Fn>& b : procs->*part)
            if (b.id == id) return b.fn;
    return nullptr;
}

// This folder's own: the value texts of its slider formatters, its list of stored selections and the
// colour selectors of the text, shape, bucket and grid widgets.
CPalettedBuddy* make_selection_buddy(palette_obj*) {
    // When memory is short the list is null, the loading is skipped and the null goes back to the
    // caller.
    auto* list = new (std::nothrow) CSelectionBuddy();
    if (list) {
        list->LoadViewMode();
        list->Reload();
    }
    return list;
}

// Needs a widget that is not null. create_element_buddy keeps to this, since a null widget has no
// id and so finds no factory.
CPalettedBuddy* make_color_selector(palette_obj* widget) {
    unsigned char name[64] = {};
    const uint8_t length = widget->element_name[0] < 63 ? widget->element_name[0] : 63;
    name[0] = length;
    std::memcpy(name + 1, widget->element_name + 1, length);
    return static_cast<CPalettedBuddy*>(new_color_selector_for_element(pstring_to_cstring(name)));
}

// The ids that share make_color_selector still get their own selector, because it passes the
// widget's element name on to the colour selectors' factory.
const element_binding<element_buddy_fn> kOwnBuddies[] = {
    {384, make_color_selector}, {385, make_color_selector}, {388, make_color_selector},
    {389, make_color_selector}, {390, make_selection_buddy}, {395, make_color_selector},
    {396, make_color_selector}, {399, make_color_selector}, {400, make_color_selector},
};
// The ids in this table are value types, not element ids: a slider of value type 4 gets the text
// with two decimals.
const element_binding<value_text_fn> kOwnValueTexts[] = {
    {3, format_slider_one_decimal},   {4, format_slider_two_decimals}, {5, format_slider_three_decimals},
    {7, format_slider_percent},       {11, format_slider_pixels},
};
const element_procs kOwnProcs{.buddies = kOwnBuddies, .value_texts = kOwnValueTexts};

// The list is made on the first call with this folder's record already in it, so an owner that
// registers during another file's static initialisation still comes after it.
std::vector<const element_procs*>& owners() {
    static std::vector<const element_procs*> registered{&kOwnProcs};
    return registered;
}

constexpr int16_t kMixerPalette = 225;

// The slider commands. Each has a value a slider is bound to, and a change procedure that runs the
// command with that value as a palette control would.
constexpr const char* kSliderCommands[] = {
    "Set Blue",
    "Set Boost",
    "Set Bristle Clumpiness",
    "Set Bristle Hair Scale",
    "Set Bristle Number",
    "Set Bristle Scale Size",
    "Set Bristle Thickness",
    "Set Brush Angle",
    "Set Brush Angle Range",
    "Set Brush Angle Squeeze",
    "Set Brush Angle Step",
    "Set Brush Bleed",
    "Set Brush Bristle Fraction",
    "Set Brush Bristle Random Size",
    "Set Brush Bristle Random Volume",
    "Set Brush Capillary Factor",
    "Set Brush Diffuse Direction Amount",
    "Set Brush Diffusion Amount",
    "Set Brush Dryout",
    "Set Brush Dry Rate",
    "Set Brush Evaporation Threshold",
    "Set Brush Grain",
    "Set Brush Grain Soak In",
    "Set Brush Min Feature Size",
    "Set Brush Min Volume",
    "Set Brush Opacity",
    "Set Brush Pickup",
    "Set Brush Random Size",
    "Set Brush Random Volume",
    "Set Brush Resaturation",
    "Set Brush Size",
    "Set Brush Size Plus Minus",
    "Set Brush Size Step",
    "Set Brush Smoothness",
    "Set Brush Volume",
    "Set Brush Wetness",
    "Set Bucket Color Feather",
    "Set Bucket Tolerance",
    "Set Clone Location Randomness",
    "Set Clone Time Randomness",
    "Set Color Variability Hue",
    "Set Color Variability Saturation",
    "Set Color Variability Value",
    "Set Dab Min Spacing",
    "Set Dab Placement Randomness",
    "Set Dab Spacing Size",
    "Set Damping",
    "Set Direction Angle",
    "Set Direction Bleed",
    "Set Direction Color",
    "Set Direction Depth",
    "Set Direction Feature",
    "Set Direction Flow",
    "Set Direction Grain",
    "Set Direction Jitter",
    "Set Direction Opacity",
    "Set Direction Rank",
    "Set Direction Resaturation",
    "Set Direction Size",
    "Set Direction Volume",
    "Set Feature Size",
    "Set Floater Feather",
    "Set Floater Opacity",
    "Set Flow",
    "Set Green",
    "Set Impasto Depth",
    "Set Impasto Smoothing",
    "Set Impasto Plow",
    "Set Min Flow",
    "Set Min Spread",
    "Set Mixer Brush Size",
    "Set Mouse Bearing",
    "Set Mouse Pressure",
    "Set Mouse Tilt",
    "Set Mouse Wheel",
    "Set N Cubic Intermediates",
    "Set Nozzle Scale",
    "Set Oil Load",
    "Set Oil Viscosity",
    "Set Oil Blend",
    "Set Oil Bristling",
    "Set Oil Clumpiness",
    "Set Oil Trail-off",
    "Set Oil Wetness",
    "Set Paper Scale",
    "Set Pattern Scale",
    "Set Rake Brush Scale",
    "Set Rake Contact Angle",
    "Set Rake Turn Amount",
    "Set Red",
    "Set Shape Stroke Width",
    "Set Spread",
    "Set Text Leading",
    "Set Text Point Size",
    "Set Text Tracking",
    "Set Wand Color Feather",
    "Set Wand Tolerance",
    "Set Weave H Scale",
    "Set Weave H Thickness",
    "Set Weave V Scale",
    "Set Weave V Thickness",
    "Set Wet Brush Diffusion",
    "Set Wet Brush Fringe",
    "Set Rotation Angle",
    "Perspective Grid Spacing",
    "Set Smart Blur",
    "AutoPaint Randomness",
    "AutoPaint Pressure",
    "AutoPaint Length",
    "AutoPaint Direction",
    "AutoPaint Size",
    "Set Edge Amount",
};
constexpr size_t kSliderCount = sizeof kSliderCommands / sizeof kSliderCommands[0];
// The position of a name in the list is also its index in the holders and in both procedure
// tables, which take their size from the list. A command added or removed has to change this
// number too.
static_assert(kSliderCount == 112);

// Stands for the slider's widget when its command runs: it holds the bound value.
class slider_value_holder : public palette_obj {
  public:
    // A command that reads its control through HasValue32 and GetValue32 gets the slider's setting
    // from the holder just as from a real control.
    slider_value_holder() : palette_obj(palette_kind_slider) {}
    bool HasValue32() const override { return true; }
    int32_t GetValue32() const override { return value; }
    int32_t value = 0;
};

// Sliders keep pointers to these values and is_slider_drag_control compares the holders'
// addresses, so the array must stay in place while the program runs.
slider_value_holder g_slider_values[kSliderCount];

// Each N has a static buffer of its own, filled on the first call, so the returned name stays
// valid and one command's name never overwrites another's. A first byte of 0 means not filled yet;
// afterwards it holds the length, 8 for "Set Blue".
template <size_t N> const unsigned char* slider_command_name() {
    static unsigned char name[64] = {};
    if (name[0] == 0) {
        set_pstring(name, kSliderCommands[N], sizeof name);
    }
    return name;
}

// The setting a slider shows, where its owner keeps one (a brush control's shown value, an Auto-Painting,
// colour or Layers palette setting, the view's rotation); null for the sliders that keep their value here.
int32_t* slider_setting_of(ConstStringPtr command) {
    // The first owner that returns a pointer decides; owners after it are not asked.
    for (const element_procs* procs : owners())
        if (procs->slider_setting)
            if (int32_t* shown = procs->slider_setting(command)) return shown;
    return nullptr;
}

// The command of a slider runs through the owner that registered the runner; none, nothing runs.
void run_slider_command(ConstStringPtr command, palette_obj* control) {
    // Only the first owner with a runner runs the command, so it is not carried out twice.
    for (const element_procs* procs : owners())
        if (procs->slider_command) return procs->slider_command(command, control);
}

// The order matters. A value kept by an owner is first copied into the holder, since the command
// reads the holder: with 40 in the owner's setting, GetValue32 answers 40. Without such a setting
// the slider has been writing to the holder itself and nothing needs copying.
template <size_t N> void change_slider_setting() {
    if (const int32_t* shown = slider_setting_of(slider_command_name<N>())) g_slider_values[N].value = *shown;
    run_slider_command(slider_command_name<N>(), &g_slider_values[N]);
    // Unlike the runner, every owner with this procedure is told, and only after the command has
    // run.
    for (const element_procs* procs : owners())
        if (procs->slider_changed) procs->slider_changed(slider_command_name<N>());
}

// Binds by pointer, not by copy, so the slider and the setting share one variable. The lookup is
// the one change_slider_setting makes, which keeps both on the same storage.
template <size_t N> custom_slider* attach_slider_setting(custom_slider* slider) {
    if (!slider) return slider;
    int32_t* shown = slider_setting_of(slider_command_name<N>());
    slider->value = shown ? shown : &g_slider_values[N].value;
    return slider;
}

// Expands to one function per index, so that an index known only at run time can select a function
// whose N is fixed at compile time. Entry i belongs to kSliderCommands[i].
template <size_t... I>
constexpr std::array<slider_change_fn, sizeof...(I)> change_table(std::index_sequence<I...>) {
    return {change_slider_setting<I>...};
}
template <size_t... I>
constexpr std::array<slider_attach_fn, sizeof...(I)> attach_table(std::index_sequence<I...>) {
    return {attach_slider_setting<I>...};
}
constexpr auto kSliderChanges = change_table(std::make_index_sequence<kSliderCount>());
constexpr auto kSliderAttaches = attach_table(std::make_index_sequence<kSliderCount>());

// The whole name must match, including case. Comparing lengths first keeps "Set Brush Size" (14
// characters) from matching "Set Brush Size Step" (19).
int slider_index(ConstStringPtr command) {
    if (!command) return -1;
    for (size_t i = 0; i < kSliderCount; ++i) {
        const size_t length = std::strlen(kSliderCommands[i]);
        if (command[0] == length && std::memcmp(command + 1, kSliderCommands[i], length) == 0) return int(i);
    }
    return -1;
}

} // namespace

program_rect_draw_fn program_rect_draw_proc(const palette_obj* widget) {
    return look_up(&element_procs::program_rect_draws, element_of(widget));
}
quickdraw_rect_draw_fn quickdraw_rect_draw_proc(const palette_obj* widget) {
    return look_up(&element_procs::quickdraw_draws, element_of(widget));
}
quickdraw_rect_click_fn quickdraw_rect_click_proc(const palette_obj* widget) {
    return look_up(&element_procs::quickdraw_clicks, element_of(widget));
}
quickdraw_rect_resize_fn quickdraw_rect_resize_proc(const palette_obj* widget) {
    return look_up(&element_procs::quickdraw_resizes, element_of(widget));
}
masked_picture_click_fn masked_picture_click_proc(const palette_obj* widget) {
    return look_up(&element_procs::masked_clicks, element_of(widget));
}
masked_picture_marker_fn masked_picture_marker_proc(const palette_obj* widget) {
    return look_up(&element_procs::masked_markers, element_of(widget));
}
masked_picture_paint_fn masked_picture_paint_proc(const palette_obj* widget) {
    return look_up(&element_procs::masked_paints, element_of(widget));
}
scroll_bar_click_fn scroll_bar_click_proc(const palette_obj* widget) {
    return look_up(&element_procs::scroll_clicks, element_of(widget));
}
scroll_state_fn scroll_state_proc(const palette_obj* widget) {
    return look_up(&element_procs::scroll_states, element_of(widget));
}
// Takes the id directly; the pop-up and picture-menu versions below both come here and so share
// one table.
menu_setup_fn element_menu_setup_proc(int16_t id) {
    return look_up(&element_procs::menu_setups, id);
}
menu_setup_fn popup_menu_setup_proc(const palette_obj* widget) {
    return element_menu_setup_proc(element_of(widget));
}
menu_setup_fn picture_menu_setup_proc(const palette_obj* widget) {
    return element_menu_setup_proc(element_of(widget));
}
popup_setup_fn popup_item_setup_proc(const palette_obj* widget) {
    return look_up(&element_procs::popup_setups, element_of(widget));
}
menu_choice_fn popup_menu_choice_proc(const palette_obj* widget) {
    return look_up(&element_procs::menu_choices, element_of(widget));
}
// A null widget has the id -1 and is therefore not the mixer pad.
bool is_mixer_pad_element(const palette_obj* widget) {
    return element_of(widget) == kMixerPalette;
}

// This table and the one for double clicks are keyed by command id, while the rectangle's drawing
// table is keyed by element id; the two kinds of number must not be mixed when binding.
program_rect_click_fn program_rect_click_proc(ConstStringPtr command) {
    return look_up(&element_procs::program_rect_clicks, command_of(command));
}
program_rect_double_click_fn program_rect_double_click_proc(ConstStringPtr command) {
    return look_up(&element_procs::program_rect_double_clicks, command_of(command));
}

slider_change_fn slider_change_proc_for(ConstStringPtr command) {
    const int i = slider_index(command);
    return i < 0 ? nullptr : kSliderChanges[size_t(i)];
}
slider_attach_fn slider_attach_proc(ConstStringPtr command) {
    // An owner's binding comes before the built-in one and also works for a command that is not in
    // the slider list. The change procedure has no such override.
    if (slider_attach_fn own = look_up(&element_procs::slider_binds, command_of(command))) return own;
    const int i = slider_index(command);
    return i < 0 ? nullptr : kSliderAttaches[size_t(i)];
}
int count_slider_commands() {
    return int(kSliderCount);
}
// Compares addresses, not values: a real slider showing the same number is not a holder, and null
// gives false.
bool is_slider_drag_control(const palette_obj* control) {
    for (const slider_value_holder& holder : g_slider_values)
        if (control == &holder) return true;
    return false;
}

// The value type serves as the id, so types not in this folder's table can still be supplied by
// another owner.
value_text_fn slider_value_text_proc(int16_t value_type) {
    return look_up(&element_procs::value_texts, value_type);
}

tool_double_click_fn tool_double_click_proc(ConstStringPtr tool_name) {
    if (!tool_name) return nullptr;
    unsigned char buffer[64] = {};
    const uint8_t length = tool_name[0] < 63 ? tool_name[0] : 63;
    buffer[0] = length;
    std::memcpy(buffer + 1, tool_name + 1, length);
    // Tool names have a lookup of their own, so these ids are separate from element and command
    // ids.
    return look_up(&element_procs::tool_double_clicks, find_tool_name_id(pstring_to_cstring(buffer)));
}

CPalettedBuddy* create_element_buddy(palette_obj* widget) {
    const element_buddy_fn make = look_up(&element_procs::buddies, element_of(widget));
    return make ? make(widget) : nullptr;
}

// The kind is tested before any lookup, so other kinds of widget get -1 even when their element
// has a cursor bound. The cursor procedure runs on each call and may answer differently each time.
int16_t element_cursor_id(const palette_obj* widget) {
    if (!widget || widget->kind != palette_kind_masked_24_bit) return -1;
    const element_cursor_fn cursor = look_up(&element_procs::cursors, element_of(widget));
    return cursor ? cursor() : -1;
}

void register_element_procs(const element_procs& procs) {
    std::vector<const element_procs*>& list = owners();
    // Records are told apart by address, so registering the same one again changes nothing. Only
    // the pointer is kept: the record must live as long as lookups are made, and its place in the
    // list sets its precedence.
    for (const element_procs* known : list)
        if (known == &procs) return;
    list.push_back(&procs);
}
