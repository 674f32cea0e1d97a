/*
 * Answers two events of the application target: a menu about to open, whose command items are
 * brought up to date, and a turn of the mouse wheel, whose modifiers choose between zoom, layer,
 * opacity and brush size. All but the brush size take effect at once. Brush size goes through a
 * preview held in one shared record: wheel events add up in it and draw a circle, and the brush
 * changes only when finish_brush_size_preview is called.
 */
#include "AppShell/menu_events.h"

#include <algorithm>
#include <cmath>

#include "AppShell/document_zoom.h"
#include "AppShell/menu_guids.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_swap.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_steps.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/script_token.h"
#include "Selections/selection_state.h"
#include "Shapes/brush_tool_kind.h"
#include "Strokes/stroke_input.h"

namespace {

constexpr OSType kPropertyCreator = four_cc("RUVI"), kPropertyTag = four_cc("GUID");
constexpr int32_t kMostZoom = 0x100000;       // 16.0
constexpr int32_t kLeastZoom = 0x10000 / 100; // 0.01
constexpr double kLargestBrush = 749.9;
constexpr int16_t kSizeSlot = 105;
constexpr int32_t kPreviewCursor = 2;

// State of the one preview, kept between wheel events. The mouse point is where it began, in
// window coordinates; the delta is the sum of all wheel steps since. The circle is the rectangle
// last drawn, which must be kept because drawing it again is what erases it.
struct size_preview {
    bool shown = false;
    Point mouse{};
    int32_t delta = 0;
    Rect circle{};
    bool circle_shown = false;
} g_preview;

struct palette_menu {
    int16_t palette;
    const char* guid;
};
constexpr palette_menu kPaletteMenus[] = {
    {17, kGuidMixerPaletteMenu},     {18, kGuidNozzlesPaletteMenu},       {19, kGuidWeavesPaletteMenu},
    {22, kGuidScriptsPaletteMenu},   {28, kGuidColorsPaletteMenu},        {31, kGuidSelectionsPaletteMenu},
    {35, kGuidColorSetsPaletteMenu}, {37, kGuidGradientsPaletteMenu},     {38, kGuidPapersPaletteMenu},
    {53, kGuidImagesPaletteMenu},    {176, kGuidPatternsPaletteMenu},     {181, kGuidLooksPaletteMenu},
    {226, kGuidInfoPaletteMenu},     {227, kGuidBrushTrackerPaletteMenu}, {228, kGuidLayersPaletteMenu},
};

// Whether the tool in hand has a variant of its own that the brush controls address.
bool target_variant_set() {
    VariantSwap* swap = get_preview_variant_swap();
    return swap && variant_swap_target(swap) != nullptr;
}

// Draws the preview circle in xor, so that drawing it twice takes it away.
void xor_circle(const Rect& r) {
    pen_mode(pen_mode_xor);
    pen_pattern_grey(true);
    frame_oval(&r);
    // The pen is left solid and in copy mode, whatever it was before.
    pen_pattern_grey(false);
    pen_mode(pen_mode_copy);
}

void preview_brush_size(WindowPtr window, EventRef event, int32_t delta) {
    canvas* c = current_canvas;
    if (!c || c->zoom <= 0) return;
    saved_port keep;
    set_port(window);
    // Only the first wheel event of a preview reads the mouse; later ones keep that centre and
    // just add to the delta.
    if (!g_preview.shown) {
        erase_brush_ghost();
        set_cursor_by_id(kPreviewCursor, false);
        Point where{0, 0};
        if (get_event_parameter(event, kEventParamMouseLocation, typePoint, nullptr, sizeof where, nullptr,
                                &where) != 0)
            where = Point{0, 0};
        global_to_local(&where);
        g_preview.mouse = where;
        g_preview.delta = 0;
        g_preview.circle_shown = false;
        g_preview.shown = true;
    }
    g_preview.delta += delta;
    const double zoom = c->zoom / 65536.0;
    // Worked out afresh from the unchanged variant radius and the summed delta, so rounding does
    // not build up. One wheel unit is one screen pixel: radius 20, zoom 2.0 and delta 4 give 22,
    // drawn with a radius of 44 pixels instead of 40.
    const double size = wheel_brush_size(current_variant.radius, g_preview.delta, zoom);
    const int16_t r = int16_t(std::lround(size * zoom));
    // The old circle has to go before its rectangle is overwritten.
    if (g_preview.circle_shown) xor_circle(g_preview.circle);
    const Point m = g_preview.mouse;
    // The extra 1 makes up for the exclusive right and bottom edges: radius 44 gives a box 89 wide
    // with the mouse pixel in its middle.
    g_preview.circle = Rect{int16_t(m.v - r), int16_t(m.h - r), int16_t(m.v + r + 1), int16_t(m.h + r + 1)};
    xor_circle(g_preview.circle);
    g_preview.circle_shown = true;
}

// Only the sign of the delta counts, so each wheel event moves by one layer at most.
void step_layers(int32_t delta) {
    canvas* c = current_canvas;
    if (!c || c->children.next == &c->children) return;
    Rect bounds{};
    int16_t count = 0;
    picture* selected = nullptr;
    get_selected_layers_bounds(&bounds, &count, &selected);
    picture* chosen = nullptr;
    if (selected && selected == c->current_layer) {
        chosen = delta > 0 ? layer_after_current(c) : layer_before_current(c);
        // Past the end in the positive direction the layer stays. In the other direction the null
        // goes on to set_current_layer, which leaves the document without a chosen layer; a later
        // positive step then picks the first child again.
        if (!chosen && delta > 0) return;
    } else if (!selected) {
        if (delta <= 0) return;
        chosen = static_cast<picture*>(reinterpret_cast<layer_header*>(c->children.next));
    } else {
        // Something other than the current layer is selected, so there is no clear place to step
        // from.
        return;
    }
    deselect_layers(c, 0);
    c->selected = 0;
    set_current_layer(c, chosen);
    update_layer_controls(true);
    update_last_effect_items();
}

} // namespace

// Repeats the menu's zoom step once per wheel unit: 65536 with a delta of 2 goes to 72817 and then
// 80907. A delta of 0 returns the zoom untouched, even outside the limits.
int32_t wheel_zoom(int32_t zoom, int32_t delta) {
    int64_t value = zoom;
    if (delta > 0) {
        for (int32_t i = 0; i < delta; ++i)
            if (value < kMostZoom) value = value * 10 / 9;
        value = std::min<int64_t>(value, kMostZoom);
    } else if (delta < 0) {
        // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart.
        for (int32_t i = 0; i < -int64_t(delta); ++i)
            if (value > kLeastZoom) value = value * 9 / 10;
        value = std::max<int64_t>(value, kLeastZoom);
    }
    return int32_t(value);
}

// Each wheel unit is one percent of full opacity in 16.16: 32768 (0.5) with a delta of 3 becomes
// 34734 (0.53).
int32_t wheel_opacity(int32_t opacity, int32_t delta) {
    const double value = std::clamp(opacity / 65536.0 + delta * 0.01, 0.0, 1.0);
    return int32_t(std::lround(value * 65536.0));
}

// The result stays between 1.0 and 749.9; a zoom of 0 or less counts as 1.0.
double wheel_brush_size(double size, int32_t delta, double zoom) {
    double s = size + delta * (zoom > 0 ? 1.0 / zoom : 1.0);
    if (s >= 750.0) s = kLargestBrush;
    return std::max(s, 1.0);
}

OSStatus handle_menu_opening(EventRef event) {
    uint32_t reference = 0;
    const OSStatus err = get_event_parameter(event, kEventParamDirectObject, typeMenuRef, nullptr,
                                             sizeof reference, nullptr, &reference);
    if (err != 0) return err;
    if (get_event_kind(event) != kEventMenuOpening) return eventNotHandledErr;
    MenuHandle menu = menu_from_reference(reference);
    if (!menu) return eventNotHandledErr;
    const int16_t count = count_menu_items(menu);
    for (int16_t item = 1; item <= count; ++item) {
        uint32_t command = 0, size = 0;
        if (get_menu_item_property(menu, item, kPropertyCreator, kPropertyTag, sizeof command, &size,
                                   &command) != 0 ||
            size != sizeof command || command == 0)
            continue;
        // In this mode every item that names a command is enabled without asking the command, so
        // that it can be chosen whatever the program's state.
        if (g_app.menu_capture_mode) {
            enable_menu_item(menu, item);
            continue;
        }
        menu_item_record record;
        record.active = 1;
        record.menu_id = get_menu_id(menu);
        record.item = item;
        // Here the value is the command reference itself, while a menu choice passes a pointer to
        // an event in the same field.
        record.value = command;
        update_command_by_guid(&record);
    }
    // Reported as not handled even after the update, so that the menu goes on to open in the usual
    // way.
    return eventNotHandledErr;
}

OSStatus handle_wheel_event(EventRef event) {
    if (get_event_kind(event) != kEventMouseWheelMoved) return eventNotHandledErr;
    WindowPtr window = front_document_window();
    if (!window || !current_canvas) return eventNotHandledErr;
    uint32_t modifiers = 0;
    uint16_t axis = 0;
    int32_t delta = 0;
    OSStatus err = get_event_parameter(event, kEventParamKeyModifiers, typeModifiers, nullptr,
                                       sizeof modifiers, nullptr, &modifiers);
    if (err == 0)
        err = get_event_parameter(event, kEventParamMouseWheelAxis, typeWheelAxis, nullptr, sizeof axis,
                                  nullptr, &axis);
    if (err == 0)
        err = get_event_parameter(event, kEventParamMouseWheelDelta, typeLongInteger, nullptr, sizeof delta,
                                  nullptr, &delta);
    if (err != 0) return err;
    // Counted as handled, so turning the wheel during a stroke changes nothing.
    if (stroke_input.stroke_active) return 0;
    canvas* c = current_canvas;
    // The whole modifier value is compared, so a combination must match exactly; any other, such
    // as option alone, falls to the default and zooms.
    switch (modifiers) {
    case kWheelCommand | kWheelOption:
        if (is_brush_tool_current()) preview_brush_size(window, event, delta);
        break;
    case kWheelShift:
        step_layers(delta);
        break;
    case kWheelCommand:
        if (c->current_layer) {
            // Must come before the two calls below, which work with the layer opacity as the field
            // now holds it.
            set_opacity_field(wheel_opacity(layer_opacity_value, delta));
            set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
            apply_wheel_opacity_to_selected_layers();
        }
        break;
    case kWheelCommand | kWheelShift | kWheelOption:
        if (is_brush_tool_current()) {
            // The variant keeps its opacity as a fraction, so it is turned into 16.16 for the
            // step.
            const int32_t opacity =
                wheel_opacity(int32_t(std::lround(current_variant.opacity * 65536.0)), delta);
            set_brush_opacity(opacity, target_variant_set() ? 1 : 0);
            apply_brush_opacity();
        }
        break;
    default:
        set_document_zoom(wheel_zoom(c->zoom, delta), nullptr);
        break;
    }
    return 0;
}

OSStatus handle_high_level_event(EventHandlerCallRef, EventRef event, void*) {
    switch (get_event_class(event)) {
    case kEventClassMenu:
        return handle_menu_opening(event);
    case kEventClassMouse:
        return handle_wheel_event(event);
    default:
        return eventNotHandledErr;
    }
}

void install_menu_and_wheel_handler() {
    static const EventTypeSpec kTypes[] = {{kEventClassMenu, kEventMenuOpening},
                                           {kEventClassMouse, kEventMouseWheelMoved}};
    // The count of 2 must match the number of entries in the array.
    install_event_handler(get_application_event_target(), handle_high_level_event, 2, kTypes, nullptr,
                          nullptr);
}

bool brush_size_preview_shown() {
    return g_preview.shown;
}

// The point must be in the document window's coordinates, like the one stored when the preview
// began. A difference of one pixel counts as a move.
bool brush_size_preview_moved(Point local) {
    return g_preview.shown && (local.h != g_preview.mouse.h || local.v != g_preview.mouse.v);
}

void finish_brush_size_preview() {
    if (!g_preview.shown) return;
    // Cleared before the checks, so the preview ends even when the document is gone; the new size
    // is then dropped.
    g_preview.shown = false;
    WindowPtr window = front_document_window();
    canvas* c = current_canvas;
    if (!window || !c || c->zoom <= 0) return;
    saved_port keep;
    set_port(window);
    // The second xor drawing takes the circle off the window.
    if (g_preview.circle_shown) xor_circle(g_preview.circle);
    g_preview.circle_shown = false;
    // The same calculation as in the preview, so the brush gets the size the circle showed. It is
    // passed on in 16.16: 22.0 becomes 1441792.
    const double size = wheel_brush_size(current_variant.radius, g_preview.delta, c->zoom / 65536.0);
    set_brush_size(int32_t(std::lround(size * 65536.0)), target_variant_set() ? 1 : 0);
    record_long_value(kSizeSlot, int32_t(std::lround(size * 65536.0)));
    build_brush_if_needed();
}

// Null for a palette number that is not in the table.
MenuHandle menu_for_palette(int16_t palette_number) {
    for (const palette_menu& p : kPaletteMenus)
        if (p.palette == palette_number) return find_menu_by_guid(p.guid).menu;
    return nullptr;
}
