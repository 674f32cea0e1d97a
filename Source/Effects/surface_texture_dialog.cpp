/*
 * Runs the surface texture dialog on the caller's run, adding a light sphere, four light sliders
 * and a colour watch to the shared effect dialog. The run entry point fills one file-wide state,
 * and the callbacks then work on it until the dialog closes. Lights are edited in place in the
 * caller's run, with index 0 as the current light. Each edit installs the run into the program's
 * lighting, from which the sphere, the gain slider and the preview are drawn. The program's own
 * parameters are saved before the first install and put back at the end, whether the dialog was
 * accepted or cancelled.
 */
#include "Effects/surface_texture_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/effect_preview.h"
#include "Effects/effect_dialog.h"
#include "Effects/lighting_effect.h"
#include "Effects/surface_texture.h"
#include "Effects/surface_texture_command.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/channel_list.h"
#include "Strokes/surface_lighting.h"

namespace {

constexpr int16_t st_kExposureItem = 15, st_kGainItem = 16;
constexpr int16_t st_kDialogTitles = 2, st_kBrightnessTitle = 41, st_kConcTitle = 89, st_kExposureTitle = 46,
                  st_kGainTitle = 90;
// The widest of these titles sets one common left edge for the light sliders, except gain, whose
// own title is measured alone.
constexpr int16_t st_kWiderTitles[] = {118, 55, 103, 104, 41, 46, 89};
// 1.0 in 16.16 fixed point, the unit of the slider values, maxima and steps below.
constexpr int32_t st_kOne = 0x10000;
constexpr int32_t st_kShownExposure = 92682; // 1.4142 in 16.16
constexpr int16_t st_kSphereFrame = 6, st_kMarkerRadius = 4;
constexpr uint32_t st_kSphereGrey = 0x808080, st_kSphereBackground = 0x00FFFFFF;

// These index the row table, the slider pointers and the values alike, so the order here must
// match the rows of st_kLightSliderRows.
enum st_light_slider { st_s_brightness, st_s_conc, st_s_exposure, st_s_gain, st_kLightSliders };

// Maximum and step are 16.16: a step of 512 is 1/128, so a slider up to 2.0 has 256 steps.
struct st_light_slider_row {
    int16_t item, title;
    int32_t maximum, step;
};
const st_light_slider_row st_kLightSliderRows[st_kLightSliders] = {
    {kSurfaceTextureBrightnessItem, st_kBrightnessTitle, 2 * st_kOne, 512},
    {kSurfaceTextureConcItem, st_kConcTitle, 7 * st_kOne, st_kOne},
    {st_kExposureItem, st_kExposureTitle, 2 * st_kOne, 512},
    {st_kGainItem, st_kGainTitle, st_kOne, 256},
};

// State of the one open dialog. The sliders are given addresses inside values, so they must be
// freed before this is reset.
struct st_dialog_state {
    WindowPtr dialog = nullptr;
    // The caller's run, borrowed and edited in place; it has to outlive the dialog.
    surface_texture_run* work = nullptr;
    surface_texture_run saved{}; // the program's parameters and lights as the dialog found them
    picture* target = nullptr;
    Rect area{};
    bool masked = false;
    std::array<custom_slider*, st_kLightSliders> sliders{};
    std::array<int32_t, st_kLightSliders> values{};
    // The primary colour last seen, compared at each event so that only a change recolours the
    // current light.
    uint32_t seen_colour = 0;
    // Set when the sliders could not be made; the next event is then answered as Cancel.
    bool failed = false;
};
st_dialog_state st_g;

Rect st_sphere_box() {
    return dialog_item_box(st_g.dialog, kSurfaceTextureSphereItem);
}

struct st_sphere_geometry {
    int32_t cx, cy, radius;
};
// Centre and radius of the largest circle in the box, less a one-pixel margin. A box 101 wide and
// 81 high gives a centre 50 right and 40 down, and radius 39. The floor of 1 keeps the divisions
// by radius valid for a tiny box.
st_sphere_geometry st_sphere_of(const Rect& box) {
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    return {box.left + w / 2, box.top + h / 2, std::max<int32_t>(1, std::min(w, h) / 2 - 1)};
}

int32_t st_gain_shown() {
    const SurfaceLighting* l = surface_texture_lighting();
    const int32_t gain = l != nullptr ? lighting_preview_scale(l) : 0;
    // The scale counts 4096 as 1.0, so 16 times it is 16.16: 2048 becomes 32768, shown as 0.50.
    // Anything above 1.0 stays at the slider's end.
    return std::clamp<int32_t>(gain * 16, 0, st_kOne);
}

// Copies the current light into the slider values and moves the sliders to them. Gain is read from
// the installed lighting, so the run must be installed first. With no lights, brightness and conc
// keep their former values.
void st_show_light_values() {
    const surface_texture_run& run = *st_g.work;
    if (run.light_count > 0) {
        st_g.values[st_s_brightness] = int32_t(std::floor(double(run.lights[0].brightness) * st_kOne + 0.5));
        st_g.values[st_s_conc] = int32_t(run.lights[0].conc) * st_kOne;
    }
    st_g.values[st_s_exposure] = st_kShownExposure;
    st_g.values[st_s_gain] = st_gain_shown();
    for (int i = 0; i < st_kLightSliders; ++i)
        if (st_g.sliders[size_t(i)] != nullptr)
            set_slider_value(st_g.sliders[size_t(i)], st_g.values[size_t(i)]);
}

// The sphere lit by the working lights, with a marker for each light (the current one ringed).
void st_draw_sphere() {
    if (st_g.dialog == nullptr || st_g.work == nullptr) return;
    const Rect box = st_sphere_box();
    const int16_t w = int16_t(box.right - box.left), h = int16_t(box.bottom - box.top);
    if (w <= 0 || h <= 0) return;
    const SurfaceLighting* l = surface_texture_lighting();
    const st_sphere_geometry s = st_sphere_of(box);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), st_kSphereBackground);
    if (l != nullptr && lighting_ready(l)) {
        const surface_params surface = surface_settings_of(st_g.work->values);
        // The shader takes channels at 16 times their 8-bit value: 0x80 is passed as 2048.
        const int16_t grey[3] = {int16_t((st_kSphereGrey >> 16 & 0xff) * 16),
                                 int16_t((st_kSphereGrey >> 8 & 0xff) * 16),
                                 int16_t((st_kSphereGrey & 0xff) * 16)};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Offsets from the centre in radii, with y turned to point up. They are passed on
                // with 4096 as 1.0, so a pixel halfway to the right edge gives 2048.
                const double dx = double(box.left + x - s.cx) / s.radius,
                             dy = double(s.cy - (box.top + y)) / s.radius;
                if (dx * dx + dy * dy > 1) continue;
                pixels[size_t(y) * size_t(w) + size_t(x)] =
                    lighting_shade_pixel(l, int16_t(dx * 4096), int16_t(dy * 4096), &surface, grey);
            }
    }
    saved_port keep;
    set_port(st_g.dialog);
    copy_pixels_to_port(pixels.data(), h, w, box.left, box.top);
    // Drawn from last to first so that the current light's marker ends on top, matching the press
    // test, which looks at light 0 first.
    for (int16_t i = st_g.work->light_count - 1; i >= 0; --i) {
        const surface_light& light = st_g.work->lights[i];
        const Point p = surface_texture_sphere_point(light.dir_x, light.dir_y, light.dir_z);
        // Right and bottom are exclusive, so the extra 1 centres a 9 by 9 marker on the point.
        const Rect marker{int16_t(p.v - st_kMarkerRadius), int16_t(p.h - st_kMarkerRadius),
                          int16_t(p.v + st_kMarkerRadius + 1), int16_t(p.h + st_kMarkerRadius + 1)};
        const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        set_fore_color24(byte(light.red) << 16 | byte(light.green) << 8 | byte(light.blue));
        paint_oval(&marker);
        set_fore_color24(0);
        frame_oval(&marker);
        if (i == 0) {
            Rect ring = marker;
            inset_rect(&ring, -2, -2);
            frame_oval(&ring);
        }
    }
    set_fore_color24(0);
}

// After the lights changed: the lighting rebuilt from the working copy, the light sliders, the sphere
// with its frame, and the preview.
void st_refresh_lights() {
    (void)install_surface_texture_run(*st_g.work);
    // Must follow the install, since the gain shown comes from the rebuilt lighting.
    st_show_light_values();
    saved_port keep;
    set_port(st_g.dialog);
    const Rect lights_box = dialog_item_box(st_g.dialog, kSurfaceTextureLightsItem);
    invalidate_window_rect(st_g.dialog, &lights_box);
    const Rect box = st_sphere_box();
    Rect frame = box;
    inset_rect(&frame, -st_kSphereFrame, -st_kSphereFrame);
    invalidate_window_rect(st_g.dialog, &frame);
    // Only the band around the sphere is erased; the sphere's own box is overwritten whole by
    // st_draw_sphere.
    const Rect strips[4] = {{frame.top, frame.left, box.top, frame.right},
                            {box.bottom, frame.left, frame.bottom, frame.right},
                            {box.top, frame.left, box.bottom, box.left},
                            {box.top, box.right, box.bottom, frame.right}};
    for (const Rect& strip : strips)
        erase_rect(&strip);
    st_draw_sphere();
    refresh_effect_preview();
}

void st_item_proc(WindowPtr dialog, int16_t item) {
    // Ignores a draw request for any window but the current dialog, including one that comes after
    // the state was cleared.
    if (dialog == nullptr || dialog != st_g.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kSurfaceTextureSphereItem) {
        st_draw_sphere();
        return;
    }
    for (int i = 0; i < st_kLightSliders; ++i)
        if (st_kLightSliderRows[i].item == item && st_g.sliders[size_t(i)] != nullptr)
            sync_slider(st_g.sliders[size_t(i)]);
}

int16_t st_title_width(std::initializer_list<int16_t> titles) {
    constexpr int16_t kTitleFont = 3, kTextSize = 9;
    int16_t widest = 0;
    for (int16_t t : titles) {
        // Room for the longest Pascal string: a length byte and 255 characters.
        unsigned char text[256] = {};
        get_indexed_pstring(text, st_kDialogTitles, t);
        widest = std::max(widest, measure_text_in_font(text, kTitleFont, kTextSize));
    }
    return widest;
}

// The light sliders over their items: after the widest title, before room for "99.00".
bool st_make_light_sliders() {
    constexpr int16_t kValueFont = 4, kTextSize = 9;
    // The literal is split because a hex escape takes every hex digit after it; joined, the first
    // digits of the number would be read as part of the length byte.
    static const unsigned char kWidestValue[] = "\x05"
                                                "99.00";
    const int16_t wide =
        st_title_width({st_kWiderTitles[0], st_kWiderTitles[1], st_kWiderTitles[2], st_kWiderTitles[3],
                        st_kWiderTitles[4], st_kWiderTitles[5], st_kWiderTitles[6]});
    const int16_t value_width = measure_text_in_font(kWidestValue, kValueFont, kTextSize);
    saved_port keep;
    set_port(st_g.dialog);
    for (int i = 0; i < st_kLightSliders; ++i) {
        const st_light_slider_row& row = st_kLightSliderRows[i];
        Rect box = dialog_item_box(st_g.dialog, row.item);
        box.left = int16_t(box.left + (row.item == st_kGainItem ? st_title_width({st_kGainTitle}) : wide));
        box.right = int16_t(box.right - value_width);
        box.top = int16_t(box.top + 1);
        box.bottom = int16_t(box.bottom - 1);
        unsigned char title[256] = {};
        get_indexed_pstring(title, st_kDialogTitles, row.title);
        const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
        // The slider works on the address in st_g.values, which is how a tracked value gets back
        // to the event code.
        st_g.sliders[size_t(i)] =
            new_slider(&box, 0, row.maximum, &st_g.values[size_t(i)], st_g.dialog, nullptr, text.c_str(),
                       format_slider_two_decimals, row.step, true);
        // Sliders already made stay in st_g and are freed by surface_texture_dialog_run once the
        // dialog has closed.
        if (st_g.sliders[size_t(i)] == nullptr) return false;
        set_dialog_item(st_g.dialog, row.item, user_item, st_item_proc, nullptr);
    }
    return true;
}

void free_surface_texture_sliders() {
    for (custom_slider*& s : st_g.sliders)
        if (s != nullptr) {
            list_remove_and_free(as_node(s));
            // Cleared so that a second call, or a late draw, finds no freed slider.
            s = nullptr;
        }
}

void st_render_preview(const effect_declaration&, const void*, void*) {
    // The render uses the installed lighting, so the working run goes in first; a run that is
    // refused leaves the preview undrawn.
    if (st_g.work == nullptr || !install_surface_texture_run(*st_g.work)) return;
    picture* source = effect_preview().source_picture;
    if (source == nullptr) return;
    const Rect rect = get_preview_rects();
    const surface_texture_params& p = st_g.work->values;
    // Any softening above 0 takes the soft renderer; both return the mean that is kept below.
    const float mean = p.soften > 0
                           ? soft_surface_texture_render(source, rect, p.amount, p.using_source, st_g.masked,
                                                         true, nullptr, p.soften, p.inv != 0)
                           : surface_texture_render(source, rect, p.amount, p.using_source, st_g.masked, true,
                                                    nullptr, p.inv != 0);
    // The live run that follows normalises the relief as the preview the user saw.
    if (mean != 0) st_g.work->values.zscale = mean;
}

// A direction from a point of the sphere: its x and y on the unit disc (held inside it), z up to it.
void st_aim_current_light(Point at) {
    const st_sphere_geometry s = st_sphere_of(st_sphere_box());
    double dx = double(at.h - s.cx) / s.radius, dy = double(s.cy - at.v) / s.radius;
    const double most = 0.98;
    const double d2 = dx * dx + dy * dy;
    // The limit applies to the squared distance, so lights stop at about 0.99 of the radius. A
    // point two radii to the right has d2 = 4 and k = 0.495, giving x = 0.99 and z = 0.14, so a
    // light never lies flat on the rim.
    if (d2 > most) {
        const double k = std::sqrt(most / d2);
        dx *= k;
        dy *= k;
    }
    surface_light& l = st_g.work->lights[0];
    l.dir_x = float(dx);
    l.dir_y = float(dy);
    // The direction comes out at unit length; max guards the root against a rounding error below
    // zero.
    l.dir_z = float(std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy)));
}

// A press on a light's marker makes it the current light; elsewhere a new light (a copy of the current
// one) comes first, while there is room. The drag then aims the current light.
void st_press_sphere(Point press) {
    surface_texture_run& run = *st_g.work;
    int16_t held = -1;
    for (int16_t i = 0; i < run.light_count && held < 0; ++i) {
        const surface_light& l = run.lights[i];
        const Point p = surface_texture_sphere_point(l.dir_x, l.dir_y, l.dir_z);
        // A square test of 4 pixels each way, covering the marker's 9 by 9 box. The first match
        // wins, so the lower index is taken where markers overlap.
        if (std::abs(p.h - press.h) <= st_kMarkerRadius && std::abs(p.v - press.v) <= st_kMarkerRadius)
            held = i;
    }
    if (held > 0) {
        // Brings the held light to the front and moves those before it down one, keeping their
        // order: A B C D with C held becomes C A B D.
        std::rotate(run.lights, run.lights + held, run.lights + held + 1);
    } else if (held < 0 && run.light_count < kMaxLights) {
        // Taken by value before the shift below, which reuses slot 0. The new light inherits the
        // current one's colour and settings; its direction is replaced at once by the aim.
        const surface_light copy =
            run.light_count > 0 ? run.lights[0] : surface_light{0, 5, 1.0f, 0, 0, 1, 1, 1, 1};
        // The ranges overlap and move up, so the copy has to run from the end.
        std::copy_backward(run.lights, run.lights + run.light_count, run.lights + run.light_count + 1);
        run.lights[0] = copy;
        ++run.light_count;
        st_aim_current_light(press);
    }
    // With the table full no light is added, and the current one jumps to the press instead. If
    // the last slot was filled just above, this only repeats the same aim.
    if (held < 0 && run.light_count == kMaxLights) st_aim_current_light(press);
    saved_port keep;
    set_port(st_g.dialog);
    for (;;) {
        event_record up{};
        Point at{};
        // Either the mouse-up event or the button's state ends the drag, so it also ends if the
        // event was taken elsewhere.
        const bool released = get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down();
        // The event's own position is used for the release, since the mouse may have moved on by
        // now; it is global and needs converting.
        if (up.kind == mouse_up_event) {
            at = up.where;
            global_to_local(&at);
        } else {
            get_mouse(&at);
        }
        // A click that doesn't move leaves a held light's direction alone, though it may have
        // landed beside the marker's centre.
        if (at.h != press.h || at.v != press.v) {
            st_aim_current_light(at);
            (void)install_surface_texture_run(run);
            st_draw_sphere();
        }
        if (released) break;
        wait_ticks(1);
    }
    // The sliders and the preview are brought up to date once, after the release; during the drag
    // only the sphere is redrawn.
    st_refresh_lights();
}

bool st_in_rect(Point p, const Rect& r) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

// The inverse of st_aim_current_light, usable only while the dialog is open because it reads the
// sphere's box. The direction is first scaled to unit length, and a zero vector lands at the
// centre. With cx 50 and radius 40, a unit direction with x 0.5 gives h = 70.
Point surface_texture_sphere_point(float dir_x, float dir_y, float dir_z) {
    const st_sphere_geometry s = st_sphere_of(st_sphere_box());
    double x = dir_x, y = dir_y;
    const double n = std::sqrt(double(dir_x) * dir_x + double(dir_y) * dir_y + double(dir_z) * dir_z);
    if (n > 0) {
        x /= n;
        y /= n;
    }
    // Point holds the vertical coordinate first.
    return Point{int16_t(std::lround(s.cy - y * s.radius)), int16_t(std::lround(s.cx + x * s.radius))};
}

// params must point to a surface_texture_run. Returns false without opening anything when there is
// no area to work on.
bool surface_texture_dialog_run(void* params) {
    auto* run = static_cast<surface_texture_run*>(params);
    picture* target = nullptr;
    Rect area{};
    bool masked = false;
    if (!lighting_area_now(&target, &area, &masked)) return false;
    st_g = st_dialog_state{};
    st_g.work = run;
    st_g.target = target;
    st_g.area = area;
    // A selection on the canvas also masks the work when the target is another picture, such as a
    // layer.
    st_g.masked =
        masked || (target != static_cast<picture*>(current_canvas) && current_canvas->selection_active);
    // Taken before the dialog can install anything, so it still holds the program's own values.
    surface_texture_run_now(&st_g.saved);
    // A channel that is not there is the paper grain.
    if (run->values.using_source >= kSurfaceFromChannel &&
        get_channel_entry(int16_t(run->values.using_source - kSurfaceFromChannel), false) == nullptr)
        run->values.using_source = kSurfaceFromGrain;
    // A run without lights borrows the program's, so there is a current light to edit.
    if (run->light_count < 1) {
        run->light_count = st_g.saved.light_count;
        std::copy_n(st_g.saved.lights, run->light_count, run->lights);
    }
    const effect_dialog_target shown{target, area, false, st_render_preview, nullptr};
    const bool accepted = run_effect_dialog(surface_texture_effect, params, shown);
    // Has to come before st_g is reset, which would lose the only pointers kept here to the
    // sliders.
    free_surface_texture_sliders();
    // The program's parameters as they were; OK's run installs the dialog's.
    (void)install_surface_texture_run(st_g.saved);
    st_g = st_dialog_state{};
    return accepted;
}

void surface_texture_dialog_opened(void* dialog, void*) {
    st_g.dialog = static_cast<WindowPtr>(dialog);
    // The channel menu is filled first, so that the field shown next can find its entry in it.
    if (dar_menu* menu = effect_dialog_popup_menu(kSurfaceTextureUsingField)) {
        (void)fill_channel_menu(menu);
        show_effect_field(surface_texture_effect, kSurfaceTextureUsingField);
    }
    set_dialog_item(st_g.dialog, kSurfaceTextureSphereItem, user_item, st_item_proc, nullptr);
    if (!st_make_light_sliders()) {
        report_error(message_out_of_memory);
        st_g.failed = true;
        return;
    }
    // Starting from the present colour keeps the first event from recolouring the light.
    st_g.seen_colour = primary_color();
    (void)install_surface_texture_run(*st_g.work);
    // Comes after the install, which supplies the gain it shows.
    st_show_light_values();
}

// Returns true for an event dealt with here, with item 0 when no item was hit, and false to leave
// it to the shared dialog.
bool surface_texture_dialog_event(void* dialog, event_record* event, int16_t* item, void*) {
    if (st_g.failed) {
        *item = surface_texture_effect.cancel_item;
        return true;
    }
    surface_texture_run& run = *st_g.work;
    // The primary colour changed (in the Colors palette, behind the dialog): the current light takes it.
    const uint32_t colour = primary_color();
    if (colour != st_g.seen_colour) {
        st_g.seen_colour = colour;
        if (run.light_count >= 1) {
            // Bytes become fractions of 1: 0xFF8000 gives red 1.0, green 0.502 and blue 0.
            run.lights[0].red = float(((colour >> 16) & 0xff) / 255.0);
            run.lights[0].green = float(((colour >> 8) & 0xff) / 255.0);
            run.lights[0].blue = float((colour & 0xff) / 255.0);
            st_refresh_lights();
        }
    }
    if (event->kind == key_down_event) {
        const auto c = static_cast<unsigned char>(event->message & 0xff);
        // Backspace and Delete remove the current light; other keys are passed on.
        if (c != 8 && c != 127) return false;
        // The last light is kept, as a run needs at least one; the key is still consumed.
        if (run.light_count >= 2) {
            // Dropping slot 0 makes the next light current.
            std::copy(run.lights + 1, run.lights + run.light_count, run.lights);
            --run.light_count;
            st_refresh_lights();
        }
        *item = 0;
        return true;
    }
    if (event->kind == mouse_down_event) {
        Point local{};
        if (!event_in_window_content(*event, static_cast<WindowPtr>(dialog), &local)) return false;
        custom_slider* brightness = st_g.sliders[st_s_brightness];
        if (brightness != nullptr && run.light_count >= 1 &&
            point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), brightness)) {
            saved_port keep;
            set_port(st_g.dialog);
            track_slider(brightness, local);
            // Tracking has left the new 16.16 value in st_g.values: 98304 becomes 1.5.
            run.lights[0].brightness = float(st_g.values[st_s_brightness] / 65536.0);
            st_refresh_lights();
            *item = 0;
            return true;
        }
        if (st_in_rect(local, st_sphere_box())) {
            st_press_sphere(local);
            *item = 0;
            return true;
        }
        return false;
    }
    return false;
}

bool surface_texture_dialog_item_hit(void*, int16_t, void*) {
    return false;
}

// Nothing to gather or check on OK, because light edits went straight into the caller's run.
bool surface_texture_dialog_accepted(void*, void*) {
    return true;
}
