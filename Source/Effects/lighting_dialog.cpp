/*
 * Runs the lighting dialog, with its live preview, sliders, colour swatches and library list, on
 * one global state that is reset before the dialog opens and again after it closes. The opening
 * hook samples the target into a small grid, fills the slider values and then builds the sliders.
 * Presses and keys change the lights and lighting_setup directly, and refresh_lighting_preview
 * then relights the grid, while draw_lighting_preview merely copies the finished pixels and adds
 * the markers. On acceptance the setup is copied into the effect's parameters, before the lights
 * are cleared.
 */
#include "Effects/lighting_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/choose_color.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Effects/effect_dialog.h"
#include "Effects/lighting_effect.h"
#include "Effects/lighting_library.h"
#include "Effects/lighting_model.h"
#include "Pictures/layer_pixel_sample.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kLightingPreviewItem = 3, kBrightnessItem = 4, kDistanceItem = 5, kElevationItem = 6,
                  kSpreadItem = 7, kLightColourItem = 8, kExposureItem = 9, kAmbientItem = 10,
                  kAmbientColourItem = 11, kLightingListItem = 13;
// A handle stands 16 pixels from its light and reaches 2 further, so 18 pixels hold the handle of
// a light on the image's edge.
constexpr int16_t kPreviewFrame = 18;
constexpr int16_t kSliderTitles = 2, kFirstTitle = 41;
constexpr int16_t kMessages = 1, kAmbientPrompt = 383, kLightPrompt = 384, kDegreesFormat = 373;
constexpr int32_t kSliderOne = 0x10000;
constexpr float kDefaultSpread = 1.5707964f;

// The order is relied on in three places: the rows of kSliderRows, the titles counted from
// kFirstTitle, and show_sliders, which takes ranges and so needs the four light sliders next to
// each other.
enum slider_index { s_brightness, s_distance, s_elevation, s_spread, s_ambient, s_exposure, kSliders };

// Angles are held in radians as 16.16, and the degrees flag changes nothing but how they are
// shown. The elevation's maximum of 0x19220 is about 1.5708 and reads as 90, while its minimum,
// 0x32440 / 180, is one degree.
struct slider_row {
    int16_t item;
    int32_t minimum, maximum, step;
    bool degrees;
};
// Brightness, distance, elevation, spread, ambient amount, exposure: their items, 16.16 ranges and steps.
const slider_row kSliderRows[kSliders] = {
    {kBrightnessItem, 0, 0x20000, 0x200, false},
    {kDistanceItem, 0x1999, 0xa0000, kSliderOne / 10, false},
    {kElevationItem, int32_t(0x32440 / 180.0), 0x19220, kSliderOne / 100, true},
    {kSpreadItem, 0x28f, 0x32440, kSliderOne / 100, true},
    {kAmbientItem, 0, kSliderOne, kSliderOne / 100, false},
    {kExposureItem, 0, 0x20000, kSliderOne / 100, false},
};

struct dialog_state {
    WindowPtr dialog = nullptr;
    picture* target = nullptr;
    Rect target_rect{};
    Rect image{}; // the preview image, in the dialog's coordinates
    // Null when no light is selected. The light belongs to the light list, so this must be changed
    // whenever its record is removed.
    light_record* current = nullptr;
    // The ambient light is split into this colour and the amount on the slider; lighting_setup
    // holds their product.
    float ambient_colour[3] = {1, 1, 1};
    int16_t grid_columns = 0, grid_rows = 0;
    // The sampled pixels and their lit version. An empty output means there is no preview to draw.
    std::vector<uint32_t> source, output;
    // Each slider is given the address of its element, so the array has to stay in place until the
    // sliders are freed.
    std::array<int32_t, kSliders> values{};
    // The aim's direction within the image plane. It is kept apart from the light because a light
    // aimed straight along z has no horizontal part from which it could be recovered.
    float horizontal[2] = {1, 0};
    std::array<custom_slider*, kSliders> sliders{};
    bool failed = false; // the grids could not be made: the dialog ends as Cancel
};
dialog_state g;

int32_t to_fixed(double v) {
    // Adding a half before the cut rounds to the nearest step for values of zero and above: 1.5
    // becomes 98304.
    return static_cast<int32_t>(v * 65536 + 0.5);
}

Rect item_rect(int16_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    query_dialog_item(g.dialog, item, &kind, &handle, &box);
    return box;
}

void format_degrees(int32_t value, unsigned char* out, int16_t) {
    Str255 format{};
    get_indexed_pstring(format, kMessages, kDegreesFormat);
    char pattern[64] = "%d";
    // A format that is empty or does not fit the buffer with its end mark leaves the plain "%d" in
    // use.
    if (format[0] > 0 && format[0] < sizeof pattern) {
        std::memcpy(pattern, format + 1, format[0]);
        pattern[format[0]] = 0;
    }
    char text[64];
    // The value goes from 16.16 radians to whole degrees: 0x19220 / 65536 is 1.5708, which rounds
    // to 90.
    const int n = std::snprintf(text, sizeof text, pattern, int(std::lround(value / 65536.0 * 180 / M_PI)));
    // snprintf returns the length the text would have had, which can exceed the buffer, so it is
    // cut to the 63 characters really there before it becomes the length byte.
    out[0] = static_cast<unsigned char>(std::clamp(n, 0, 63));
    std::memcpy(out + 1, text, out[0]);
}

// The current light's values into the four light sliders' values; the defaults without one.
void light_values_of(const light_record* l) {
    if (l != nullptr) {
        // direction_z is the sine of the elevation. Rounding can carry it slightly past 1, where
        // asin would give NaN, hence the clamp.
        const double elevation = std::asin(std::clamp(double(l->direction_z), -1.0, 1.0));
        g.values[s_brightness] = to_fixed(l->brightness);
        g.values[s_distance] = to_fixed(l->distance);
        g.values[s_elevation] = to_fixed(elevation);
        g.values[s_spread] = to_fixed(l->spread);
        // Straight along z the cosine below comes to almost nothing and the division would be
        // meaningless, so the aim falls back to the positive x direction.
        if (l->direction_z == 1.0f) {
            g.horizontal[0] = 1;
            g.horizontal[1] = 0;
        } else {
            // Dividing by the cosine brings the horizontal part back to length 1: with z at 0.6
            // the cosine is 0.8, and an x of 0.8 gives 1.
            g.horizontal[0] = float(l->direction_x / std::cos(elevation));
            g.horizontal[1] = float(l->direction_y / std::cos(elevation));
        }
    } else {
        // The defaults are brightness 1, distance 2, elevation 0.5 radians and a spread of a
        // quarter turn.
        g.values[s_brightness] = kSliderOne;
        g.values[s_distance] = 2 * kSliderOne;
        g.values[s_elevation] = 0x8000;
        g.values[s_spread] = 0x19220;
        g.horizontal[0] = 1;
        g.horizontal[1] = 0;
    }
}

void ambient_values_of_setup() {
    // The largest channel is the amount, and the channels divided by it are the colour. Red 0.2,
    // green 0.4 and blue 0.1 give amount 0.4 and the colour 0.5, 1, 0.25.
    const float amount =
        std::max({lighting_setup.ambient_red, lighting_setup.ambient_green, lighting_setup.ambient_blue});
    g.values[s_ambient] = to_fixed(amount);
    // Black has no colour to recover and would divide by zero. White is taken, so raising the
    // slider from 0 gives neutral light.
    if (amount == 0) {
        g.ambient_colour[0] = g.ambient_colour[1] = g.ambient_colour[2] = 1;
    } else {
        g.ambient_colour[0] = lighting_setup.ambient_red / amount;
        g.ambient_colour[1] = lighting_setup.ambient_green / amount;
        g.ambient_colour[2] = lighting_setup.ambient_blue / amount;
    }
    g.values[s_exposure] = to_fixed(lighting_setup.exposure);
}

void show_sliders(int first, int last) {
    // Both ends are included. A slider that has not been made is passed over, while its value is
    // still kept in g.values.
    for (int i = first; i <= last; ++i)
        if (g.sliders[size_t(i)] != nullptr) set_slider_value(g.sliders[size_t(i)], g.values[size_t(i)]);
}

void invalidate_item(int16_t item) {
    saved_port keep;
    set_port(g.dialog);
    // The item is drawn at once instead of being marked for a later update.
    lighting_dialog_item_proc(g.dialog, item);
}

// The marker points of a light placed on the image: its target and its handle 16 pixels along its aim.
struct markers {
    int16_t x, y, hx, hy;
};
markers markers_of(light_record* l) {
    // place_light has to come first, as it sets target_x and target_y within the image.
    place_light(l, g.image);
    prepare_light(l);
    // The handle's offset is the horizontal direction stretched to 16 pixels. A direction of (0.3,
    // 0.4) has length 0.5, so a light at (100, 100) gets its handle at (110, 113).
    double n = std::sqrt(double(l->direction_x) * l->direction_x + double(l->direction_y) * l->direction_y);
    // A light with no horizontal part would divide by zero; with 1 its handle lies on the light
    // itself.
    if (n == 0) n = 1;
    return {int16_t(l->target_x + 0.5), int16_t(l->target_y + 0.5),
            int16_t(l->target_x + 0.5 + 16 * l->direction_x / n),
            int16_t(l->target_y + 0.5 + 16 * l->direction_y / n)};
}

bool in_box(Point p, int16_t x, int16_t y, int16_t half) {
    return p.h >= x - half && p.h <= x + half && p.v >= y - half && p.v <= y + half;
}

void entry_loaded() {
    // Brings the controls in line with lights and a setup that have just changed as a whole. The
    // first light becomes the current one, or none if the list is empty, and its values must be in
    // place before the sliders are shown.
    ambient_values_of_setup();
    show_sliders(s_ambient, s_exposure);
    g.current = first_light();
    light_values_of(g.current);
    show_sliders(s_brightness, s_spread);
    refresh_lighting_preview();
    invalidate_item(kLightColourItem);
    invalidate_item(kAmbientColourItem);
}

// A slider's new value into the light or the setup it shows.
void take_slider(int i) {
    const double v = g.values[size_t(i)] / 65536.0;
    light_record* l = g.current;
    // With no light selected the four light sliders still move and keep their value, but change no
    // light. The ambient and exposure sliders always act on the setup.
    switch (i) {
    case s_brightness:
        if (l) l->brightness = float(v);
        break;
    case s_distance:
        if (l) l->distance = float(v);
        break;
    case s_elevation:
        if (l) {
            // The direction is put together again from the kept aim and the new angle, so it keeps
            // length 1: an aim of (1, 0) at 30 degrees gives (0.866, 0, 0.5).
            l->direction_x = float(g.horizontal[0] * std::cos(v));
            l->direction_y = float(g.horizontal[1] * std::cos(v));
            l->direction_z = float(std::sin(v));
        }
        break;
    case s_spread:
        if (l) l->spread = float(v);
        break;
    case s_ambient:
        lighting_setup.ambient_red = float(g.ambient_colour[0] * v);
        lighting_setup.ambient_green = float(g.ambient_colour[1] * v);
        lighting_setup.ambient_blue = float(g.ambient_colour[2] * v);
        invalidate_item(kAmbientColourItem);
        break;
    case s_exposure:
        lighting_setup.exposure = float(v);
        break;
    default:
        break;
    }
}

// Follows the press until the button is let go; at each new position `step` runs, the last at the
// release point.
template <typename Step> void follow_press(Point press, Step step) {
    saved_port keep;
    set_port(g.dialog);
    Point last = press;
    for (;;) {
        event_record up{};
        Point at{};
        // Either a queued button-up event or the button's present state ends the loop, so a
        // release that leaves no event is noticed too.
        const bool released = get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down();
        if (up.kind == mouse_up_event) {
            // The event's own position is used where there is one, because the mouse may have
            // moved on since the release.
            at = up.where;
            global_to_local(&at);
        } else {
            get_mouse(&at);
        }
        // Positions equal to the press are skipped, so a plain click never reaches the step: it
        // selects a light without shifting it.
        if ((at.h != last.h || at.v != last.v) && (at.h != press.h || at.v != press.v)) {
            step(at);
            last = at;
        }
        if (released) return;
        // Waiting a tick each round keeps the loop from taking all the processor time.
        wait_ticks(1);
    }
}

void move_light(light_record* l, Point press) {
    follow_press(press, [l](Point at) {
        // The right and bottom edges lie outside the image, so the last column and row are the
        // limits.
        const int16_t h = std::clamp<int16_t>(at.h, g.image.left, int16_t(g.image.right - 1));
        const int16_t v = std::clamp<int16_t>(at.v, g.image.top, int16_t(g.image.bottom - 1));
        // Positions are stored as fractions of the image, which makes them independent of the
        // preview's size: with the left edge at 20 and a width of 200, h = 70 gives 0.25.
        l->x = float(double(h - g.image.left) / (g.image.right - g.image.left));
        l->y = float(double(v - g.image.top) / (g.image.bottom - g.image.top));
        // During the drag the pixels already lit are shown with the moved marker. The lighting
        // itself is worked out again after the release, when click_preview calls select_light.
        draw_lighting_preview(g.dialog);
    });
}

void aim_light(light_record* l, Point press) {
    // A drag turns the aim but not the elevation, so the cosine is taken once from the slider.
    const double ce = std::cos(g.values[s_elevation] / 65536.0);
    follow_press(press, [l, ce](Point at) {
        // The aim is measured from the light's place on the image, which this call sets.
        place_light(l, g.image);
        const double dx = at.h - double(l->target_x), dy = at.v - double(l->target_y);
        double n = std::sqrt(dx * dx + dy * dy);
        if (n == 0) n = 1;
        // The new aim is kept here as well, so that a later move of the elevation slider builds on
        // it.
        g.horizontal[0] = float(dx / n);
        g.horizontal[1] = float(dy / n);
        l->direction_x = float(dx / n * ce);
        l->direction_y = float(dy / n * ce);
        draw_lighting_preview(g.dialog);
    });
}

void click_preview(Point p) {
    light_record* moved = nullptr;
    light_record* aimed = nullptr;
    // A light's own marker wins over any handle, even one found earlier, and ends the search.
    // Among handles the first one found counts.
    for (light_record* l = first_light(); l != nullptr && moved == nullptr; l = next_light(l)) {
        const markers m = markers_of(l);
        // The half sizes 3 and 2 match the circles that draw_lighting_preview paints, so a change
        // of size must be made in both.
        if (in_box(p, m.x, m.y, 3))
            moved = l;
        else if (aimed == nullptr && in_box(p, m.hx, m.hy, 2))
            aimed = l;
    }
    if (moved != nullptr) {
        move_light(moved, p);
        select_light(moved);
        return;
    }
    // A press on a free spot of the image adds a light there, and the same press goes on to aim
    // it. The frame around the image takes presses on handles but adds no lights.
    if (aimed == nullptr && p.h >= g.image.left && p.h < g.image.right && p.v >= g.image.top &&
        p.v < g.image.bottom) {
        const double e = g.values[s_elevation] / 65536.0;
        // The new light copies distance, spread, brightness and colour from the current one, or
        // takes defaults without one. Its elevation comes from the slider in both cases, and it
        // first points along positive x.
        const light_record* c = g.current;
        aimed =
            add_light(float(double(p.h - g.image.left) / (g.image.right - g.image.left)),
                      float(double(p.v - g.image.top) / (g.image.bottom - g.image.top)),
                      c ? c->distance : 2.0f, float(std::cos(e)), 0, float(std::sin(e)),
                      c ? c->spread : kDefaultSpread, c ? c->brightness : 1.0f, c ? c->colour : 0xFFFFFFFFu);
        // Memory short: the drag aims the first light, if any.
        if (aimed == nullptr) aimed = first_light();
        // Drawn now so that the new light's marker can be seen before the mouse moves.
        draw_lighting_preview(g.dialog);
    }
    if (aimed == nullptr) return;
    aim_light(aimed, p);
    select_light(aimed);
}

void click_list(Point p, uint16_t modifiers) {
    ListHandle list = lighting_library.list;
    if (list == nullptr) return;
    (void)::click_list(p, modifiers, list);
    Point cell{0, 0};
    // Entries are counted along the horizontal cell coordinate, and no selection counts as entry
    // 0.
    int16_t chosen = get_list_selection(&cell, list) ? cell.h : 0;
    chosen = std::min<int16_t>(chosen, int16_t(lighting_library.entry_count - 1));
    // Choosing the entry that is already current does nothing, so changes made to its lights since
    // it was loaded are kept.
    if (lighting_library.entry_count <= 0 || chosen == lighting_library.current_entry_index) return;
    lighting_library.current_entry_index = chosen;
    select_lighting_entry_cell();
    // The names are Pascal strings, so the length byte is copied along with the characters.
    std::memcpy(lighting_library.current_entry_name, lighting_library.entry_names[chosen],
                size_t(lighting_library.entry_names[chosen][0]) + 1);
    // When loading fails the controls are not refreshed, though the chosen entry's index and name
    // stay changed.
    if (load_lighting_entry()) entry_loaded();
    show_lighting_entry_name(g.dialog);
}

bool press_slider(Point p) {
    for (int i = 0; i < kSliders; ++i) {
        custom_slider* s = g.sliders[size_t(i)];
        // The point is packed with v in the high 16 bits and h in the low ones: v = 2 and h = 3
        // give 0x20003. Casting to 16 bits first stops a negative h from spreading into v's half.
        if (s == nullptr || !point_in_slider(uint32_t(uint16_t(p.v)) << 16 | uint16_t(p.h), s)) continue;
        track_slider(s, p);
        // Tracking leaves the new value in g.values, from which take_slider reads it, so the order
        // of these two calls matters. The preview is lit again once, after the release.
        take_slider(i);
        refresh_lighting_preview();
        return true;
    }
    return false;
}

void pick_colour(bool ambient) {
    int16_t saved_keyboard = 0;
    const bool reset = reset_keyboard_mode(&saved_keyboard);
    Str255 prompt{};
    get_indexed_pstring(prompt, kMessages, ambient ? kAmbientPrompt : kLightPrompt);
    uint32_t colour = 0, picked = 0;
    if (ambient) {
        colour = uint32_t(g.ambient_colour[0] * 255) << 16 | uint32_t(g.ambient_colour[1] * 255) << 8 |
                 uint32_t(g.ambient_colour[2] * 255);
    } else {
        // The current light must exist here; lighting_dialog_item_hit checks it before calling.
        colour = g.current->colour & 0x00ffffffu;
    }
    const bool chosen = choose_color(colour, &picked, prompt);
    // The keyboard mode is restored before the result is looked at, so a cancelled choice restores
    // it as well.
    if (reset) restore_keyboard_mode(saved_keyboard);
    if (!chosen) return;
    if (ambient) {
        // The amount on the slider stays and scales the new colour: a channel picked at 255 with
        // the amount at 0.5 is stored as 0.5.
        const double amount = g.values[s_ambient] / 65536.0;
        g.ambient_colour[0] = float(((picked >> 16) & 0xff) / 255.0);
        g.ambient_colour[1] = float(((picked >> 8) & 0xff) / 255.0);
        g.ambient_colour[2] = float((picked & 0xff) / 255.0);
        lighting_setup.ambient_red = float(g.ambient_colour[0] * amount);
        lighting_setup.ambient_green = float(g.ambient_colour[1] * amount);
        lighting_setup.ambient_blue = float(g.ambient_colour[2] * amount);
        invalidate_item(kAmbientColourItem);
    } else {
        // The top byte is cleared, so the light keeps the three colour channels alone.
        g.current->colour = picked & 0x00ffffffu;
        invalidate_item(kLightColourItem);
    }
    refresh_lighting_preview();
}

// Where the preview grid lies in item 3's area, as wide or as tall as the area with the target's shape.
void place_grid() {
    Rect area = item_rect(kLightingPreviewItem);
    // The inset leaves room for the handles, and the item's box is widened again by the same
    // amount below.
    inset_rect(&area, kPreviewFrame, kPreviewFrame);
    // The lower limit of 1 for these sizes keeps the divisions below away from zero and the grid
    // from being empty.
    const int32_t pw = std::max(1, area.right - area.left), ph = std::max(1, area.bottom - area.top);
    const int32_t w = std::max(1, g.target_rect.right - g.target_rect.left),
                  h = std::max(1, g.target_rect.bottom - g.target_rect.top);
    int32_t gw = pw, gh = ph;
    // The longer side fills the area and the other is scaled with rounding. A target of 400 by 300
    // in an area 200 wide gets a height of (300 * 200 + 200) / 400 = 150.
    if (w > h)
        gh = std::max<int32_t>(1, (h * pw + w / 2) / w);
    else
        gw = std::max<int32_t>(1, (w * ph + h / 2) / h);
    g.grid_columns = int16_t(gw);
    g.grid_rows = int16_t(gh);
    g.image = Rect{int16_t(area.top + (ph - gh) / 2), int16_t(area.left + (pw - gw) / 2),
                   int16_t(area.top + (ph - gh) / 2 + gh), int16_t(area.left + (pw - gw) / 2 + gw)};
    // The item is made to cover the frame too, because lighting_dialog_event tests presses against
    // the item's box and a handle may lie outside the image.
    Rect grown = g.image;
    inset_rect(&grown, -kPreviewFrame, -kPreviewFrame);
    set_dialog_item(g.dialog, kLightingPreviewItem, user_item, lighting_dialog_item_proc, &grown);
}

void make_sliders() {
    saved_port keep;
    set_port(g.dialog);
    int16_t label_column = 0;
    // The widest title sets one label column for all the sliders, so that their tracks line up.
    for (int i = 0; i < kSliders; ++i)
        label_column =
            std::max(label_column, measure_list_string(kSliderTitles, int16_t(kFirstTitle + i), 3, 9));
    // A sample text sets the width of the value column, which is likewise the same for each
    // slider.
    static const unsigned char kWidest[] = "\x05"
                                           "99.00";
    const int16_t value_column = measure_text_in_font(kWidest, 4, 9);
    // The labels in the order of the string list: brightness, distance, elevation, spread, ambient, exposure.
    for (int i = 0; i < kSliders; ++i) {
        const slider_row& row = kSliderRows[i];
        Rect r = item_rect(row.item);
        r.top = int16_t(r.top + 1);
        r.bottom = int16_t(r.bottom - 1);
        r.left = int16_t(r.left + label_column);
        r.right = int16_t(r.right - value_column);
        Str255 label{};
        get_indexed_pstring(label, kSliderTitles, int16_t(kFirstTitle + i));
        // The title starts out all zeros, so the copied bytes end as a C string. A Pascal string
        // has at most 255 characters, which leaves the last zero in place.
        char title[256] = {};
        std::memcpy(title, label + 1, label[0]);
        g.sliders[size_t(i)] =
            new_slider(&r, row.minimum, row.maximum, &g.values[size_t(i)], g.dialog, nullptr, title,
                       row.degrees ? format_degrees : format_slider_two_decimals, row.step, true);
    }
}

void free_dialog_state() {
    // The sliders go before the state is reset: the reset clears the pointers to them, and they
    // refer to g.values.
    for (custom_slider*& s : g.sliders)
        if (s != nullptr) list_remove_and_free(as_node(s));
    free_lighting_library_list();
    g = dialog_state{};
}

} // namespace

void sample_lighting_preview_source(picture* target, const Rect& rect, uint32_t* grid, int16_t grid_rows,
                                    int16_t grid_columns) {
    if (target == nullptr || grid == nullptr || grid_rows <= 0 || grid_columns <= 0) return;
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    canvas* c = current_canvas;
    // A layer is sampled composited over the canvas colour. The canvas itself, or any target when
    // there is no current layer, is read directly.
    picture* layer =
        c != nullptr && c->current_layer != nullptr && target != static_cast<picture*>(c) ? target : nullptr;
    // The first and last rows of the grid fall on the first and last rows of the rectangle, with
    // the others spread evenly and rounded. Five rows over a height of 100 sample rows 0, 25, 50,
    // 74 and 99; the columns work the same way.
    for (int32_t gr = 0; gr < grid_rows; ++gr) {
        // A grid of one row (or column) samples the rectangle's middle row (or column).
        const int32_t y =
            rect.top +
            (grid_rows == 1 ? (h - 1) / 2 : (gr * (h - 1) + (grid_rows - 1) / 2) / (grid_rows - 1));
        for (int32_t gc = 0; gc < grid_columns; ++gc) {
            const int32_t x = rect.left + (grid_columns == 1 ? (w - 1) / 2
                                                             : (gc * (w - 1) + (grid_columns - 1) / 2) /
                                                                   (grid_columns - 1));
            grid[size_t(gr) * size_t(grid_columns) + size_t(gc)] =
                layer != nullptr ? layer_pixel_over_canvas_colour(layer, int16_t(x), int16_t(y))
                                 : get_picture_pixel_wrapped(target, int16_t(x), int16_t(y));
        }
    }
}

void render_lighting_preview(const uint32_t* source, uint32_t* output, int16_t rows, int16_t columns) {
    light_pixel_block(source, output, rows, columns);
}

void refresh_lighting_preview() {
    // Without a dialog or a sampled grid this does nothing, so select_light can be called while no
    // dialog is open.
    if (g.dialog == nullptr || g.source.empty()) return;
    set_cursor_by_id(cursor_watch, false);
    // The grid is lit afresh from the untouched source each time, so repeated changes do not build
    // up in the output.
    render_lighting_preview(g.source.data(), g.output.data(), g.grid_rows, g.grid_columns);
    set_cursor_by_id(cursor_arrow, false);
    saved_port keep;
    set_port(g.dialog);
    draw_lighting_preview(g.dialog);
}

void draw_lighting_preview(WindowPtr dialog) {
    // The drawing applies to this dialog alone, and just when there are lit pixels to copy.
    if (dialog == nullptr || dialog != g.dialog || g.output.empty()) return;
    saved_port keep;
    set_port(dialog);
    Rect frame = g.image;
    inset_rect(&frame, -kPreviewFrame, -kPreviewFrame);
    // Four strips clear the frame around the image, where old handles may remain. The image is
    // left out, as the pixel copy covers it anyway and erasing it first would flicker.
    const Rect strips[4] = {{frame.top, frame.left, g.image.top, frame.right},
                            {g.image.bottom, frame.left, frame.bottom, frame.right},
                            {g.image.top, frame.left, g.image.bottom, g.image.left},
                            {g.image.top, g.image.right, g.image.bottom, frame.right}};
    for (const Rect& s : strips)
        erase_rect(&s);
    copy_pixels_to_port(g.output.data(), g.grid_rows, g.grid_columns, g.image.left, g.image.top);
    for (light_record* l = first_light(); l != nullptr; l = next_light(l)) {
        const markers m = markers_of(l);
        const uint32_t colour = l->colour & 0x00ffffffu;
        // A black line three pixels wide lies under the coloured one-pixel line, so the aim stands
        // out on both light and dark pictures.
        set_fore_color24(0);
        pen_size(3, 3);
        move_to(int16_t(m.x - 1), int16_t(m.y - 1));
        line_to(m.hx, m.hy);
        pen_size(1, 1);
        set_fore_color24(colour);
        move_to(m.x, m.y);
        line_to(m.hx, m.hy);
        // Seven pixels across for the light and five for its handle; Rect leaves out its right and
        // bottom edges, hence the + 4 and + 3.
        const Rect target{int16_t(m.y - 3), int16_t(m.x - 3), int16_t(m.y + 4), int16_t(m.x + 4)};
        const Rect handle{int16_t(m.hy - 2), int16_t(m.hx - 2), int16_t(m.hy + 3), int16_t(m.hx + 3)};
        for (const Rect* box : {&target, &handle}) {
            set_fore_color24(colour);
            paint_oval(box);
            set_fore_color24(0);
            frame_oval(box);
        }
    }
    pen_normal();
    set_fore_color24(0);
}

void lighting_dialog_item_proc(WindowPtr dialog, int16_t item) {
    // Reached both as the items' drawing procedure and directly from invalidate_item. A call for
    // another window is ignored.
    if (dialog == nullptr || dialog != g.dialog) return;
    saved_port keep;
    set_port(dialog);
    switch (item) {
    case kLightingPreviewItem:
        draw_lighting_preview(dialog);
        break;
    case kBrightnessItem:
    case kDistanceItem:
    case kElevationItem:
    case kSpreadItem:
    case kAmbientItem:
    case kExposureItem:
        for (int i = 0; i < kSliders; ++i)
            if (kSliderRows[i].item == item && g.sliders[size_t(i)] != nullptr)
                sync_slider(g.sliders[size_t(i)]);
        break;
    case kLightColourItem:
    case kAmbientColourItem: {
        const bool ambient = item == kAmbientColourItem;
        // White is shown for the light's swatch while no light is selected.
        uint32_t colour = 0x00ffffffu;
        if (ambient)
            colour = uint32_t(g.ambient_colour[0] * 255 + 0.5f) << 16 |
                     uint32_t(g.ambient_colour[1] * 255 + 0.5f) << 8 |
                     uint32_t(g.ambient_colour[2] * 255 + 0.5f);
        else if (g.current != nullptr)
            colour = g.current->colour & 0x00ffffffu;
        Rect box = item_rect(item);
        set_fore_color24(0);
        frame_rect(&box);
        inset_rect(&box, 1, 1);
        set_fore_color24(colour);
        paint_rect(&box);
        set_fore_color24(0);
        break;
    }
    case kLightingListItem:
        // The list is absent until the library has filled it, and then nothing is drawn here.
        if (lighting_library.list != nullptr) {
            Rect box = get_list_view(lighting_library.list);
            box.right = int16_t(box.right + 1);
            box.bottom = int16_t(box.bottom + 1);
            inset_rect(&box, -1, -1);
            set_fore_color24(0);
            frame_rect(&box);
            update_list(nullptr, lighting_library.list);
        }
        break;
    default:
        break;
    }
}

void select_light(light_record* light) {
    // With no light the sliders keep their last values, and the elevation among them is used for
    // the next light added.
    if (light != nullptr) {
        light_values_of(light);
        show_sliders(s_brightness, s_spread);
    }
    g.current = light;
    if (g.dialog != nullptr) invalidate_item(kLightColourItem);
    refresh_lighting_preview();
}

bool lighting_dialog_run(void* params) {
    picture* target = nullptr;
    Rect area{};
    bool through_mask = false;
    if (!lighting_area_now(&target, &area, &through_mask)) return false;
    // The lights are built from the parameters here, before the dialog exists, so the opening hook
    // finds them in the list.
    if (!lighting_setup_from_params(*static_cast<const lighting_params*>(params))) {
        report_error(message_out_of_memory);
        return false;
    }
    // A fresh state drops whatever an earlier dialog left. The window is filled in later by
    // lighting_dialog_opened, and until then the drawing functions do nothing.
    g = dialog_state{};
    g.target = target;
    g.target_rect = area;
    const effect_dialog_target shown{target, area, false, nullptr, nullptr};
    const bool accepted = run_effect_dialog(lighting_effect, params, shown);
    // Both cleanups run whether the dialog was accepted or cancelled. By now an accepted setup is
    // already in params.
    free_dialog_state();
    clear_lights();
    return accepted;
}

void lighting_dialog_opened(void* dialog, void*) {
    g.dialog = static_cast<WindowPtr>(dialog);
    for (int16_t item : {kLightColourItem, kAmbientColourItem, kLightingListItem})
        set_dialog_item(g.dialog, item, user_item, lighting_dialog_item_proc, nullptr);
    for (const slider_row& row : kSliderRows)
        set_dialog_item(g.dialog, row.item, user_item, lighting_dialog_item_proc, nullptr);
    g.current = first_light();
    // The grid's size comes from this call, so it must precede the allocation below.
    place_grid();
    try {
        const size_t n = size_t(g.grid_rows) * size_t(g.grid_columns);
        g.source.assign(n, 0);
        g.output.assign(n, 0);
    } catch (const std::bad_alloc&) {
        // Both vectors are emptied, even if one of them was allocated, because an empty one is the
        // sign for no preview.
        g.source.clear();
        g.output.clear();
        report_error(message_out_of_memory);
        // The dialog is already opening, so the failure is noted here, and lighting_dialog_event
        // ends the dialog at its next event.
        g.failed = true;
        return;
    }
    sample_lighting_preview_source(g.target, g.target_rect, g.source.data(), g.grid_rows, g.grid_columns);
    // The values are set before the sliders are made, as each slider is handed the address of its
    // own.
    ambient_values_of_setup();
    light_values_of(g.current);
    make_sliders();
    // The lights of the last run open again (Last Effect repeats them); without any the remembered entry's
    // lights are loaded.
    fill_lighting_library_list(g.dialog, nullptr, lighting_library.current_entry_index,
                               first_light() == nullptr);
    // Runs after the list is filled, since that may have loaded lights, and draws the first
    // preview.
    entry_loaded();
}

bool lighting_dialog_event(void* dialog, event_record* event, int16_t* item, void*) {
    WindowPtr d = static_cast<WindowPtr>(dialog);
    if (g.failed) {
        *item = 2;
        return true;
    }
    // The list's drawing is switched on again at an idle event, once for each request, and the
    // list is then drawn whole.
    if (event->kind == null_event && lighting_library.turn_drawing_on) {
        lighting_library.turn_drawing_on = false;
        if (lighting_library.list != nullptr) {
            set_list_drawing(lighting_library.list, true);
            invalidate_item(kLightingListItem);
        }
        return false;
    }
    if (event->kind == key_down_event) {
        // The low byte of the message is the character; 8 is Backspace and 127 is Delete.
        const auto c = static_cast<unsigned char>(event->message & 0xff);
        if ((c == 8 || c == 127) && g.current != nullptr) {
            remove_light(g.current);
            // The removed record must not be reached again, so the pointer is cleared before
            // select_light moves on to the first light left, or to none.
            g.current = nullptr;
            select_light(first_light());
            *item = 0;
            return true;
        }
        return false;
    }
    if (event->kind != mouse_down_event) return false;
    Point local{};
    // A press outside the window's content is left to the dialog's usual handling.
    if (!event_in_window_content(*event, d, &local)) return false;
    const Rect list_box = item_rect(kLightingListItem);
    // The whole preview item takes the press: a handle may stand in the frame around the image.
    const Rect preview = item_rect(kLightingPreviewItem);
    if (local.h >= preview.left && local.h < preview.right && local.v >= preview.top &&
        local.v < preview.bottom) {
        click_preview(local);
    } else if (lighting_library.list != nullptr && local.h >= list_box.left && local.h < list_box.right &&
               local.v >= list_box.top && local.v < list_box.bottom + 15) {
        click_list(local, event->modifiers);
    } else if (!press_slider(local)) {
        // A press on none of the three areas is passed on, which is how the colour swatches come
        // to lighting_dialog_item_hit.
        return false;
    }
    *item = 0;
    return true;
}

bool lighting_dialog_item_hit(void*, int16_t item, void*) {
    // The light's swatch is ignored without a selected light, because pick_colour reads the
    // current light's colour. The ambient swatch works either way.
    if (item == kLightColourItem && g.current != nullptr) pick_colour(false);
    if (item == kAmbientColourItem) pick_colour(true);
    return false;
}

bool lighting_dialog_accepted(void*, void* params) {
    // This must happen while the lights still exist, as lighting_dialog_run clears them once the
    // dialog has returned.
    lighting_params_from_setup(static_cast<lighting_params*>(params));
    return true;
}

lighting_dialog_view lighting_dialog_shown() {
    // The view borrows the output pixels and the current light, so it is good only until the next
    // change of either. A null output tells the caller there is no preview.
    return {g.image, g.output.empty() ? nullptr : g.output.data(), g.grid_rows, g.grid_columns, g.current};
}
