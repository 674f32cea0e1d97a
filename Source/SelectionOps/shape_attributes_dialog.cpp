/*
 * Runs the modal dialog that edits the attributes of the selected shapes or, in its other form,
 * the attributes new shapes start with. The working values live in the shared staged record, and
 * g_open holds which of them the shapes agree on, which were touched, and the sliders. A hit item
 * goes through press_item to take_value, which stages the value and, for selected shapes, applies
 * it at once, so the document changes while the dialog is open. OK therefore mainly records the
 * command, while Cancel takes the applied changes back, by undo or from saved copies. The undo
 * step or the copies must exist before the first change.
 */
#include "SelectionOps/shape_attributes_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/choose_color.h"
#include "Color/current_colors.h"
#include "Controls/alpha_blit.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "EditOps/shape_group_query.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/shape_attribute_commands.h"
#include "Selections/channel_list.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_colors.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "Shapes/shape_tool_settings.h"

namespace {

// Both dialogs are driven by the one set of item numbers below, so an item must keep its number
// and role in each of them.
constexpr int16_t kSelectionDialog = 305, kDefaultsDialog = 316;
constexpr int16_t kOkItem = 1, kCancelItem = 2;
constexpr int16_t kStrokeSwatchItem = 3, kStrokeCheckItem = 4, kFillSwatchItem = 14, kFillCheckItem = 15;
// First items of runs of neighbouring items: caps are 6 to 8, joins 9 to 11, fill rules 17 and 18.
// An item's distance from the first of its run is the attribute's value.
constexpr int16_t kFirstCapItem = 6, kFirstJoinItem = 9, kFirstRuleItem = 17;
constexpr int16_t kNameItem = 20, kStoreDefaultsItem = 21;
constexpr int16_t kMessages = 1, kSliderTitles = 2;
constexpr int16_t kUntitled = 6, kStrokePrompt = 535, kFillPrompt = 536;
constexpr int16_t kCannotMakeSlider = 11;
constexpr int16_t kTitleFont = 3, kValueFont = 4, kTextSize = 9;
constexpr uint32_t kPalettePicture = 0x50335043; // 'P3PC'
constexpr uint32_t kChosenFrame = 0xFF0000;

// The picture choices: their first item, how many, the attribute and the first picture.
struct choice_row {
    int16_t first;
    int16_t count;
    int16_t attr;
    int16_t picture;
};
// Item, value and picture advance together: item 10 is join value 1 and shows picture 6020.
// Reordering the items of a run or their pictures changes what a press stores.
const choice_row kChoices[] = {
    {kFirstCapItem, 3, shape_attr_cap, 6016},
    {kFirstJoinItem, 3, shape_attr_join, 6019},
    {kFirstRuleItem, 2, shape_attr_even_odd, 6010},
};

// Gives null for an item outside the three runs, which the callers use to go on to other kinds of
// item. Item 11 finds the join row; item 12, a slider, finds none.
const choice_row* choice_of(int16_t item) {
    for (const choice_row& row : kChoices)
        if (item >= row.first && item < row.first + row.count) return &row;
    return nullptr;
}

// The five sliders: their item, attribute, range, arrow step and title.
struct slider_row {
    int16_t item;
    int16_t attr;
    // The sliders work from 0 to this, in the same units as the staged value. For the width, miter
    // limit and flatness those are 16.16 fixed point.
    int32_t most;
    // Also in working units: 655 is about 0.01, 6554 about 0.1 and 1 << 16 is 1. An arrow step of
    // the width is thus finer than the one decimal shown.
    int32_t step;
    int16_t title;
    slider_value_formatter format;
};

// Adds half before the shift, so the nearest whole number is shown: 2.5 is 0x28000, which becomes
// 0x30000 and prints as 3.
void format_whole(int32_t value, unsigned char* out, int16_t) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>((value + 0x8000) >> 16));
    set_pstring(out, text);
}

// Pads to at least four characters: 0x18000 prints as " 1.5".
void format_one_decimal(int32_t value, unsigned char* out, int16_t) {
    char text[16];
    std::snprintf(text, sizeof text, "%4.1f", value / 65536.0);
    set_pstring(out, text);
}

// A row's index is also its index in the sliders and values of open_dialog, so the three stay in
// step.
const slider_row kSliders[] = {
    {5, shape_attr_stroke_opacity, kShapeOpacityFull, kShapeOpacityFull / 256, 130, format_slider_percent},
    {12, shape_attr_stroke_width, kShapeStrokeWidthMost, 655, 131, format_one_decimal},
    {13, shape_attr_miter_limit, kShapeMiterLimitMost, 6554, 132, format_one_decimal},
    {16, shape_attr_fill_opacity, kShapeOpacityFull, kShapeOpacityFull / 256, 133, format_slider_percent},
    {19, shape_attr_flatness, kShapeFlatnessMost, 1 << 16, 134, format_whole},
};
constexpr int kSliderCount = static_cast<int>(std::size(kSliders));

// State of the dialog while it is up. It is kept outside shape_attributes_dialog because the
// drawing procedure is handed only a window and an item number.
struct open_dialog {
    WindowPtr window = nullptr;
    bool defaults = false;
    // True where all gathered shapes share the staged value. Where false, the staged value is just
    // the first shape's and must not be shown as common to them all.
    bool uniform[kShapeAttrCount] = {};
    bool first_shape = true;
    // One byte for each attribute, handed on OK to record_set_shape_attr as its presence bytes. An
    // attribute can be marked here without its value having changed.
    uint8_t changed[kShapeAttrCount] = {};
    int16_t active_swatch = kFillSwatchItem;
    custom_slider* sliders[kSliderCount] = {};
    // Each slider is given the address of its entry, so the entries must stay in place until
    // free_sliders has run.
    int32_t values[kSliderCount] = {};
    uint32_t last_click = 0;
    Point last_where{};
    // The palette's colours as last seen: a change made in the palette goes to the swatch paired with it.
    uint32_t primary = 0;
    uint32_t secondary = 0;
};
// Reset to a fresh open_dialog both when the dialog opens and after it closes, so nothing carries
// over to the next one.
open_dialog g_open;

// A slider's working value: the opacities as their 16.16 fraction (0xFFFF shows as full).
int32_t slider_value_of(int16_t attr) {
    const int32_t v = staged_shape_attr(attr);
    if (attr == shape_attr_stroke_opacity || attr == shape_attr_fill_opacity)
        return v == 0xFFFF ? kShapeOpacityFull : v;
    return v;
}

// The first shape is the reference: it stages its attributes and marks them all uniform. Later
// shapes can only clear marks. With stroke widths 1, 1 and 3 the third shape clears the width's
// mark, and the staged width remains 1.
void gather_shape(shape_layer* shape, void*) {
    if (g_open.first_shape) {
        stage_shape_attrs_of(shape);
        std::fill(std::begin(g_open.uniform), std::end(g_open.uniform), true);
        g_open.first_shape = false;
        return;
    }
    for (int16_t i = 0; i < kShapeAttrCount; ++i)
        if (!shape_attr_matches(shape, i)) g_open.uniform[i] = false;
}

// Draws nested one-pixel rectangles, each a pixel further in, so a frame grows inward and stays
// within the box. The fore colour is left black for whatever draws next.
void draw_frame(const Rect& box, uint32_t colour, int width) {
    set_fore_color24(colour);
    for (int i = 0; i < width; ++i) {
        const Rect r{static_cast<int16_t>(box.top + i), static_cast<int16_t>(box.left + i),
                     static_cast<int16_t>(box.bottom - i), static_cast<int16_t>(box.right - i)};
        frame_rect(&r);
    }
    set_fore_color24(0);
}

void draw_swatch(WindowPtr dialog, int16_t item) {
    const int16_t attr = item == kStrokeSwatchItem ? shape_attr_stroke_color : shape_attr_fill_color;
    const Rect box = dialog_item_box(dialog, item);
    const Rect inside{static_cast<int16_t>(box.top + 2), static_cast<int16_t>(box.left + 2),
                      static_cast<int16_t>(box.bottom - 2), static_cast<int16_t>(box.right - 2)};
    set_fore_color24(0xFFFFFF);
    paint_rect(&box);
    // The staged colour is painted only when shared; otherwise it would pass off the first shape's
    // colour as that of all.
    if (g_open.uniform[attr]) {
        set_fore_color24(static_cast<uint32_t>(staged_shape_attr(attr)) & 0xFFFFFF);
        paint_rect(&inside);
    } else {
        // Shapes of different colours: a cross from corner to corner.
        set_fore_color24(0);
        move_to(inside.left, inside.top);
        // The right and bottom edges of a rectangle lie just outside its pixels, hence the 1 taken
        // off to end on the last pixel inside.
        line_to(inside.right - 1, inside.bottom - 1);
        move_to(inside.right - 1, inside.top);
        line_to(inside.left, inside.bottom - 1);
    }
    draw_frame(box, 0, 1);
    // Drawn last because its two pixels cover the black outline and the white gap inside it.
    if (item == g_open.active_swatch) draw_frame(box, 0xFFB400, 2);
}

// A picture choice: its picture inside a 2-pixel frame, red around the choice every shape shares.
void draw_choice(WindowPtr dialog, int16_t item, const choice_row& row) {
    const Rect box = dialog_item_box(dialog, item);
    const Rect inside{static_cast<int16_t>(box.top + 2), static_cast<int16_t>(box.left + 2),
                      static_cast<int16_t>(box.bottom - 2), static_cast<int16_t>(box.right - 2)};
    // The dialog's face, so that a choice no longer taken loses its frame.
    const uint32_t background = dar_widgets::face;
    set_fore_color24(background);
    paint_rect(&inside);
    draw_alpha_resource(kPalettePicture, static_cast<int16_t>(row.picture + item - row.first), &inside, &inside,
                        dialog);
    // A mixed attribute frames no choice, even though the staged value would match one of them.
    const bool chosen = g_open.uniform[row.attr] && staged_shape_attr(row.attr) == item - row.first;
    draw_frame(box, chosen ? kChosenFrame : background, 2);
}

// Serves as the drawing procedure of the swatches, picture choices and sliders, and is also called
// directly to redraw an item after a change.
void draw_user_item(WindowPtr dialog, int16_t item) {
    // g_open describes one window only; drawing another from it would show the wrong values.
    if (dialog != g_open.window) return;
    saved_port keep;
    set_port(dialog);
    if (item == kStrokeSwatchItem || item == kFillSwatchItem) {
        draw_swatch(dialog, item);
        return;
    }
    if (const choice_row* row = choice_of(item)) {
        draw_choice(dialog, item, *row);
        return;
    }
    for (int i = 0; i < kSliderCount; ++i)
        if (kSliders[i].item == item && g_open.sliders[i] != nullptr) sync_slider(g_open.sliders[i]);
}

// Fits each slider between its title and its value text. An item box from 10 to 210 with a title
// 50 wide and a value 30 wide leaves a slider from 61 to 180. On the first failure it returns
// false; the sliders already made stay in g_open for free_sliders.
bool make_sliders(WindowPtr dialog) {
    // The length byte stands in a literal of its own because a hex escape takes in every hex digit
    // after it, and the text begins with digits.
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    saved_port keep;
    set_port(dialog);
    for (int i = 0; i < kSliderCount; ++i) {
        const slider_row& row = kSliders[i];
        unsigned char title[256] = {};
        get_indexed_pstring(title, kSliderTitles, row.title);
        const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
        Rect box = dialog_item_box(dialog, row.item);
        box.left = static_cast<int16_t>(box.left + 1 + measure_text_in_font(title, kTitleFont, kTextSize));
        box.right = static_cast<int16_t>(box.right - measure_text_in_font(kWidestValue, kValueFont, kTextSize));
        box.top = static_cast<int16_t>(box.top + 1);
        box.bottom = static_cast<int16_t>(box.bottom - 1);
        // A value the shapes do not share starts the slider at 0.
        g_open.values[i] = g_open.uniform[row.attr] ? std::clamp(slider_value_of(row.attr), 0, row.most) : 0;
        // The slider works on g_open.values[i] itself, which is where press_slider reads the
        // result after tracking.
        g_open.sliders[i] = new_slider(&box, 0, row.most, &g_open.values[i], dialog, nullptr, text.c_str(),
                                       row.format, row.step, true);
        if (g_open.sliders[i] == nullptr) return false;
        set_dialog_item(dialog, row.item, user_item, draw_user_item, nullptr);
    }
    return true;
}

// Clears each pointer after freeing, so running it again, or after make_sliders stopped halfway,
// does nothing for the empty entries.
void free_sliders() {
    for (custom_slider*& s : g_open.sliders) {
        if (s != nullptr) list_remove_and_free(as_node(s));
        s = nullptr;
    }
}

// The working value of the item changed: it is uniform, touched, and given to the shapes at once.
void take_value(int16_t attr, int32_t value) {
    // Staging comes first because apply_shape_attr_to_selected takes the staged value, not an
    // argument.
    stage_shape_attr(attr, value, nullptr);
    g_open.uniform[attr] = true;
    g_open.changed[attr] = 1;
    // For the defaults the value is only staged here; OK makes it a default through
    // apply_shape_defaults.
    if (!g_open.defaults) apply_shape_attr_to_selected(attr);
}

// An attribute the shapes do not share shows as unchecked. With one of two shapes stroked the box
// is clear, and pressing it strokes both.
void show_choices(WindowPtr dialog) {
    const shape_attr_record& v = shape_attr_values;
    set_dialog_item_checked(dialog, kStrokeCheckItem, g_open.uniform[shape_attr_stroke] && v.stroke_on != 0);
    set_dialog_item_checked(dialog, kFillCheckItem, g_open.uniform[shape_attr_fill] && v.fill_on != 0);
}

// A picture choice pressed: a choice other than the shared one is taken (the old and the new redrawn);
// the attribute counts as touched either way.
void press_choice(WindowPtr dialog, int16_t item, const choice_row& row) {
    const int16_t choice = static_cast<int16_t>(item - row.first);
    // Being uniform is part of the test: with mixed shapes, pressing the first shape's own choice
    // must still give it to the others.
    const bool same = g_open.uniform[row.attr] && staged_shape_attr(row.attr) == choice;
    g_open.changed[row.attr] = 1;
    if (same) return;
    take_value(row.attr, choice);
    for (int16_t i = row.first; i < row.first + row.count; ++i)
        draw_user_item(dialog, i);
}

// The colour palette's colours pair with the swatches: the current colour with the stroke, the background
// colour with the fill. A swatch made active hands its colour to its palette colour.
void link_palette_to_swatch(int16_t item) {
    const int16_t attr = item == kStrokeSwatchItem ? shape_attr_stroke_color : shape_attr_fill_color;
    // Mixed shapes have no single colour to hand over, so the palette keeps its own.
    if (!g_open.uniform[attr]) return;
    const uint32_t colour = static_cast<uint32_t>(staged_shape_attr(attr)) & 0xFFFFFF;
    if (item == kStrokeSwatchItem)
        set_primary_and_secondary_colors(colour, secondary_color());
    else
        set_primary_and_secondary_colors(primary_color(), colour);
    // Noting the new colours here keeps follow_palette from mistaking this change for one made by
    // the user and giving it back to the shapes.
    g_open.primary = primary_color();
    g_open.secondary = secondary_color();
}

// After an event the palettes handled: a palette colour that changed goes to the active swatch it pairs with.
void follow_palette(WindowPtr dialog) {
    const uint32_t primary = primary_color(), secondary = secondary_color();
    const bool stroke = g_open.active_swatch == kStrokeSwatchItem;
    if (stroke && primary != g_open.primary) {
        take_value(shape_attr_stroke_color, static_cast<int32_t>(primary));
        draw_user_item(dialog, kStrokeSwatchItem);
    } else if (!stroke && secondary != g_open.secondary) {
        take_value(shape_attr_fill_color, static_cast<int32_t>(secondary));
        draw_user_item(dialog, kFillSwatchItem);
    }
    // Both colours are noted, even the one not paired with the active swatch. A change to that one
    // is passed over, and does not reach the shapes later when its swatch becomes active.
    g_open.primary = primary;
    g_open.secondary = secondary;
}

// A single press makes the swatch active; a second press close in time and place also opens the
// colour chooser. Presses at 100 and 104 across count as close, 100 and 105 do not.
void press_swatch(WindowPtr dialog, int16_t item, const event_record& event) {
    const bool twice = event.when - g_open.last_click <= get_double_click_time() &&
                       std::abs(event.where.h - g_open.last_where.h) <= 4 &&
                       std::abs(event.where.v - g_open.last_where.v) <= 4;
    const int16_t attr = item == kStrokeSwatchItem ? shape_attr_stroke_color : shape_attr_fill_color;
    if (g_open.active_swatch != item) {
        g_open.active_swatch = item;
        draw_user_item(dialog, kStrokeSwatchItem);
        draw_user_item(dialog, kFillSwatchItem);
        link_palette_to_swatch(item);
    }
    // A single press already counts as touching the colour, so OK records it even if it stays the
    // same.
    g_open.changed[attr] = 1;
    if (!twice) return;
    unsigned char prompt[256] = {};
    get_indexed_pstring(prompt, kMessages, item == kStrokeSwatchItem ? kStrokePrompt : kFillPrompt);
    uint32_t picked = 0;
    // The chooser starts from the staged colour, which for mixed shapes is the first shape's
    // unless changed since. When it returns false, nothing is staged or redrawn.
    if (choose_color(static_cast<uint32_t>(staged_shape_attr(attr)) & 0xFFFFFF, &picked, prompt)) {
        take_value(attr, static_cast<int32_t>(picked & 0xFFFFFF));
        draw_user_item(dialog, item);
    }
}

void press_slider(WindowPtr dialog, int index, const event_record& event) {
    const slider_row& row = kSliders[index];
    custom_slider* slider = g_open.sliders[index];
    // Set ahead of the tests below, so a hit that is not a mouse press still marks the attribute
    // as touched.
    g_open.changed[row.attr] = 1;
    if (slider == nullptr || event.kind != mouse_down_event) return;
    saved_port keep;
    set_port(dialog);
    // The event's point is in screen coordinates; a copy is converted, because press_item still
    // needs the original for last_where.
    Point local = event.where;
    global_to_local(&local);
    // The point is packed with the vertical part in the high half: v 20 and h 100 give 0x00140064.
    // The 16-bit casts keep a negative h from spreading its sign into the v half.
    if (!point_in_slider(static_cast<uint32_t>(static_cast<uint16_t>(local.v)) << 16 | static_cast<uint16_t>(local.h),
                         slider))
        return;
    track_slider(slider, local);
    // The shapes get the value once, after track_slider returns.
    take_value(row.attr, g_open.values[index]);
}

// Handles a hit item other than OK and Cancel.
void press_item(WindowPtr dialog, int16_t item, const event_record& event) {
    shape_attr_record& v = shape_attr_values;
    if (item == kStrokeCheckItem || item == kFillCheckItem) {
        const int16_t attr = item == kStrokeCheckItem ? shape_attr_stroke : shape_attr_fill;
        // A mixed attribute counts as off, so the first press turns it on for all the shapes and
        // the next turns it off.
        const bool was = g_open.uniform[attr] && (attr == shape_attr_stroke ? v.stroke_on : v.fill_on) != 0;
        take_value(attr, was ? 0 : 1);
        show_choices(dialog);
    } else if (const choice_row* row = choice_of(item)) {
        press_choice(dialog, item, *row);
    } else if (item == kStrokeSwatchItem || item == kFillSwatchItem) {
        press_swatch(dialog, item, event);
    } else if (item == kNameItem) {
        // Only a mark: the text is read when OK is pressed, and the name's mark is settled there.
        g_open.changed[shape_attr_name] = 1;
    } else if (item == kStoreDefaultsItem) {
        // Takes effect at once and leaves the dialog open. Where the shapes differ, the default
        // becomes the staged value, that is the first shape's.
        apply_shape_defaults();
    } else {
        for (int i = 0; i < kSliderCount; ++i)
            if (kSliders[i].item == item) press_slider(dialog, i, event);
    }
    // Noted after the item was handled, so that press_swatch compares the press with the one
    // before it and not with itself.
    if (event.kind == mouse_down_event) {
        g_open.last_click = event.when;
        g_open.last_where = event.where;
    }
}

// What the dialog changes of a shape, kept to be put back when no undo step holds it.
struct shape_look {
    shape_layer* shape;
    shape_layer was;
    explicit shape_look(shape_layer* s) : shape(s), was(*s) {}
    // Copies back only the listed fields, so an attribute newly made editable here needs a line of
    // its own. The renditions and bounds are redone last, since they must follow the restored
    // values.
    void put_back() const {
        shape->flags = was.flags;
        std::copy(std::begin(was.name), std::end(was.name), std::begin(shape->name));
        shape->fill_opacity = was.fill_opacity;
        shape->stroke_opacity = was.stroke_opacity;
        shape->stroke_width = was.stroke_width;
        shape->fill_color = was.fill_color;
        shape->stroke_color = was.stroke_color;
        shape->cap_join = was.cap_join;
        shape->miter_limit = was.miter_limit;
        shape->flatness = was.flatness;
        drop_shape_renditions(shape);
        compute_shape_bounds(shape);
    }
};

void load_defaults() {
    const shape_layer& d = default_shape_attributes;
    // Stages everything first; the fill and stroke staged below then replace two of these values.
    stage_shape_attrs_of(&d);
    // The tools that make quick curves show the look of new curves.
    if (current_tool_kind == tool_kind_shape_maker || current_tool_kind == tool_kind_shape_maker_second) {
        stage_shape_attr(shape_attr_fill, default_fill_on() ? 1 : 0, nullptr);
        stage_shape_attr(shape_attr_stroke, default_stroke_on() ? 1 : 0, nullptr);
    }
    // There is a single set of defaults, so no attribute can be mixed.
    std::fill(std::begin(g_open.uniform), std::end(g_open.uniform), true);
}

} // namespace

// Returns true only when OK was taken. No document for the selection form, a window that does not
// open, a slider that cannot be made and Cancel all give false. The defaults form needs no
// document.
bool shape_attributes_dialog(uint8_t defaults) {
    canvas* c = current_canvas;
    if (defaults == 0 && c == nullptr) return false;
    WindowPtr dialog =
        open_centered_dialog(defaults != 0 ? kDefaultsDialog : kSelectionDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    g_open = open_dialog{};
    g_open.window = dialog;
    g_open.defaults = defaults != 0;
    // Taken before anything is staged, so that Cancel can bring back the values from before the
    // dialog opened.
    const shape_attr_record kept = shape_attr_values;
    bool step_opened = false;
    std::vector<shape_look> looks;
    if (g_open.defaults) {
        load_defaults();
    } else {
        // Must precede any change, since the step saves the shapes' attributes as they are now. If
        // it cannot be opened, copies of the shapes are taken instead.
        step_opened = open_shape_attributes_undo(c, kSetShapeAttrCommand);
        if (!step_opened)
            for_each_selected_shape([](shape_layer* shape, void* data) { static_cast<std::vector<shape_look>*>(data)->emplace_back(shape); },
                                    &looks);
        for_each_selected_shape(gather_shape, nullptr);
        // No shape selected: the dialog shows the values last applied.
        if (g_open.first_shape) std::fill(std::begin(g_open.uniform), std::end(g_open.uniform), true);
    }
    set_dialog_item(dialog, kStrokeSwatchItem, user_item, draw_user_item, nullptr);
    set_dialog_item(dialog, kFillSwatchItem, user_item, draw_user_item, nullptr);
    for (const choice_row& row : kChoices)
        for (int16_t i = row.first; i < row.first + row.count; ++i)
            set_dialog_item(dialog, i, user_item, draw_user_item, nullptr);
    bool accepted = false;
    // True until OK is accepted, so the other ways out, a slider failure or the end step among
    // them, also go through the restoring code below.
    bool cancelled = true;
    std::string shown_name;
    if (!make_sliders(dialog)) {
        report_error(kCannotMakeSlider);
    } else {
        // Shapes with different names show the untitled text instead. It is only a placeholder and
        // reaches the shapes only if edited.
        if (g_open.uniform[shape_attr_name]) {
            shown_name.assign(reinterpret_cast<const char*>(shape_attr_values.name + 1), shape_attr_values.name[0]);
        } else {
            unsigned char untitled[256] = {};
            get_indexed_pstring(untitled, kMessages, kUntitled);
            shown_name.assign(reinterpret_cast<const char*>(untitled + 1), untitled[0]);
        }
        set_dialog_item_string(dialog, kNameItem, shown_name);
        if (g_open.defaults) {
            set_dialog_item_enabled(dialog, kNameItem, false);
            hide_dialog_item(dialog, kStoreDefaultsItem);
        }
        const shape_attr_record& v = shape_attr_values;
        const bool fill_shown = g_open.uniform[shape_attr_fill] && v.fill_on != 0;
        const bool stroke_shown = g_open.uniform[shape_attr_stroke] && v.stroke_on != 0 &&
                                  g_open.uniform[shape_attr_stroke_width] && v.stroke_width > 0;
        // Starts on the fill unless only the stroke is visible: fill off and a shared stroke of
        // width 2 starts on the stroke, while both or neither start on the fill.
        g_open.active_swatch = fill_shown || !stroke_shown ? kFillSwatchItem : kStrokeSwatchItem;
        // The starting point for follow_palette; without it the colours already in the palette
        // would look like a change and be given to the shapes.
        g_open.primary = primary_color();
        g_open.secondary = secondary_color();
        // Released after the loop, as is the modal menu state. Leave the loop by break and not by
        // return, or both stay set.
        set_shape_colors_held_by_dialog(true);
        show_choices(dialog);
        show_modal_dialog(dialog);
        if (!g_open.defaults) select_dialog_field(dialog, kNameItem);
        set_modal_menu_state(true);
        for (;;) {
            int16_t item = 0;
            event_record event{};
            const dialog_step step = next_dialog_step(dialog, &item, &event);
            if (step == dialog_step::end) break;
            // Read again at each step, so the OK button follows the name as it is typed.
            const std::string typed = dialog_item_string(dialog, kNameItem);
            // OK stays dimmed while the name is empty.
            set_dialog_item_enabled(dialog, kOkItem, g_open.defaults || !typed.empty());
            if (step != dialog_step::item) {
                follow_palette(dialog);
                continue;
            }
            if (item == kCancelItem) break;
            if (item != kOkItem) {
                press_item(dialog, item, event);
                continue;
            }
            // A second check besides the dimmed button: OK with an empty name keeps the dialog
            // open.
            if (!g_open.defaults && typed.empty()) continue;
            cancelled = false;
            if (g_open.defaults) {
                apply_shape_defaults();
                record_set_def_shape_attr();
            } else {
                // A name the user typed becomes the selected shapes' own.
                if (typed != shown_name) {
                    // The cut leaves room for the length byte in front: the buffer holds
                    // kShapeNameLongest characters and one more.
                    const std::string cut = typed.substr(0, kShapeNameLongest);
                    unsigned char text[kShapeNameLongest + 1] = {};
                    text[0] = static_cast<unsigned char>(cut.size());
                    std::copy(cut.begin(), cut.end(), text + 1);
                    stage_shape_attr(shape_attr_name, 0, text);
                    g_open.uniform[shape_attr_name] = true;
                    g_open.changed[shape_attr_name] = 1;
                    apply_shape_attr_to_selected(shape_attr_name);
                } else {
                    // Clears the mark a press in the name field may have left, so an unedited
                    // name, or the untitled placeholder, is not recorded and each shape keeps its
                    // own.
                    g_open.changed[shape_attr_name] = 0;
                }
                mark_thumbnails_dirty(c, true);
                // Comes after the name's mark is settled. The shapes already have their values, so
                // only the touched attributes remain to be written to the token.
                record_set_shape_attr(g_open.changed);
                update_layer_controls(true);
                update_last_effect_items();
            }
            accepted = true;
            break;
        }
    }
    // Before g_open is reset, which would lose the pointers to the sliders.
    free_sliders();
    close_dialog(dialog);
    set_modal_menu_state(false);
    set_shape_colors_held_by_dialog(false);
    g_open = open_dialog{};
    if (cancelled) {
        if (defaults == 0) {
            // The dialog's own step takes the changes back; without one (undo off), the look each shape
            // had when the dialog opened is put back.
            if (step_opened) {
                (void)perform_undo(true);
            } else {
                for (const shape_look& look : looks)
                    look.put_back();
            }
            // The whole canvas is redrawn, since the shapes taken back may lie anywhere on it.
            const Rect whole{0, 0, c->height, c->width};
            invalidate_canvas_rect(c, &whole);
            invalidate_document_window(c);
        }
        // Only when cancelled: after OK the staged values stay, and the dialog shows them the next
        // time it opens with no shape selected.
        shape_attr_values = kept;
    }
    return accepted;
}

// Opens the selection form only when the current layer is a shape or a shape group; for other
// layers, or with no document or layer, it does nothing.
void edit_current_shape_attributes() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    picture* layer = c->current_layer;
    if (layer->kind == picture_kind_shape || is_shape_group(layer)) (void)shape_attributes_dialog(0);
}
