// Choice of the presenter and the headless injection functions tests call.
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace display {

namespace {
// Null until current() makes one, and null again after reset() with no argument. A reference taken
// from current() lasts only until the next reset(), which destroys the object behind it.
std::unique_ptr<presenter> g_presenter;
pointer_sink g_pointer_sink = nullptr;
constexpr int32_t kInjectedPressureLevels = 1024;

// The comparison is negated so that NaN, for which every comparison is false, gives 0 along with
// the negative values.
float unit_clamped(float v) {
    return !(v >= 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void screen_size(int& w, int& h) {
    w = 1280;
    h = 800;
    if (const char* s = std::getenv("GESSARY_SCREEN_SIZE")) {
        // Read into locals first, so a text that gives only one number, such as "1920", leaves the
        // defaults in w and h whole.
        int a = 0, b = 0;
        // Sizes outside a sane range are ignored rather than trusted.
        if (std::sscanf(s, "%dx%d", &a, &b) == 2 && a >= 320 && b >= 200 && a <= 8192 && b <= 8192) {
            w = a;
            h = b;
        }
    }
}

// Null when another kind of presenter is in use, which is what turns the injection functions into
// no-ops. Asking goes through current(), so the first call to nearly any function below also
// creates the presenter.
headless_presenter* headless() {
    return dynamic_cast<headless_presenter*>(&current());
}

// Stamps its own copy, so a time_ms set by the caller is overwritten.
void push(input_event e) {
    if (auto* h = headless()) {
        e.time_ms = clock_ms();
        h->inject(e);
    }
}
} // namespace

input_event make_pen_event(const pen_reading& reading, uint32_t buttons) {
    input_event e;
    e.kind = input_kind::pen;
    pen_reading r = reading;
    // Non-finite positions go first: std::clamp lets NaN through, and converting NaN to int below
    // would be undefined. Infinity therefore lands on 0, not on the edge of the range.
    if (!std::isfinite(r.x)) r.x = 0;
    if (!std::isfinite(r.y)) r.y = 0;
    r.x = std::clamp(r.x, -32768.0, 32767.0);
    r.y = std::clamp(r.y, -32768.0, 32767.0);
    if (r.pressure_levels < 0) r.pressure_levels = 0;
    // Levels run from 0 to the count minus one; a reading without levels is held to level 0.
    r.pressure_level = std::clamp(r.pressure_level, 0, r.pressure_levels > 0 ? r.pressure_levels - 1 : 0);
    r.tilt = unit_clamped(r.tilt);
    r.bearing = unit_clamped(r.bearing);
    // The range is half open: 1.0, and anything larger already clamped to it, becomes 0.
    if (r.bearing >= 1.0f) r.bearing = 0.0f;
    e.pen = r;
    // Floor, not a plain cast, which would round towards zero: -0.5 belongs to pixel -1, not 0.
    e.x = int(std::floor(r.x));
    e.y = int(std::floor(r.y));
    // Dividing by the count minus one lets the top level reach exactly 1.0 (1023 / 1023). With one
    // level or none the pressure is 0, which also avoids dividing by zero.
    e.pressure = r.pressure_levels > 1 ? float(r.pressure_level) / float(r.pressure_levels - 1) : 0.0f;
    e.pen_in_contact = r.contact;
    e.buttons = buttons | (r.contact ? button_left : 0); // the tip holds the left button
    return e;
}

std::unique_ptr<presenter> make_headless(int width, int height) {
    return std::make_unique<headless_presenter>(width, height);
}

presenter& current() {
    if (!g_presenter) {
        int w, h;
        screen_size(w, h);
        const char* choice = std::getenv("GESSARY_DISPLAY");
        bool has_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        // Once GESSARY_DISPLAY is set it decides alone: any value other than "sdl" means headless,
        // even with a display present.
        bool want_sdl = choice ? std::strcmp(choice, "sdl") == 0 : has_display;
        if (want_sdl) g_presenter = make_sdl(w, h);
        // Also the fallback when make_sdl returned null, so g_presenter is set before it is
        // dereferenced.
        if (!g_presenter) g_presenter = make_headless(w, h);
    }
    return *g_presenter;
}

void reset(std::unique_ptr<presenter> p) {
    g_presenter = std::move(p);
}

bool is_headless() {
    return headless() != nullptr;
}

void inject_mouse_move(int x, int y, uint32_t buttons, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::mouse_move;
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    e.modifiers = modifiers;
    push(e);
}

void inject_mouse_down(int x, int y, uint32_t button, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::mouse_down;
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = modifiers;
    // The held buttons are those from before this event, so the new one is added: left (1) held
    // and right (2) pressed gives 3.
    if (auto* h = headless()) e.buttons = h->buttons() | button;
    push(e);
}

void inject_mouse_up(int x, int y, uint32_t button, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::mouse_up;
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = modifiers;
    // The reverse of a press: with 3 held, releasing left (1) leaves 2.
    if (auto* h = headless()) e.buttons = h->buttons() & ~button;
    push(e);
}

void inject_wheel(int x, int y, int delta, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::wheel;
    e.x = x;
    e.y = y;
    e.wheel_delta = delta;
    e.modifiers = modifiers;
    push(e);
}

void inject_key_down(int vk, uint32_t character, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::key_down;
    e.key = vk;
    e.character = character;
    e.modifiers = modifiers;
    push(e);
}

void inject_key_up(int vk, uint32_t modifiers) {
    input_event e;
    e.kind = input_kind::key_up;
    e.key = vk;
    e.modifiers = modifiers;
    push(e);
}

void inject_pen(int x, int y, float pressure, bool in_contact, uint32_t buttons) {
    pen_reading r;
    r.x = x;
    r.y = y;
    r.contact = in_contact;
    r.pressure_levels = kInjectedPressureLevels;
    // Pen input from outside is clamped to its range, never trusted.
    r.pressure_level = int32_t(std::lround(unit_clamped(pressure) * float(kInjectedPressureLevels - 1)));
    input_event e = make_pen_event(r, buttons);
    // Puts back the caller's pressure in place of the one derived from the rounded level: 0.5
    // becomes level 512, which would read as about 0.5005.
    e.pressure = unit_clamped(pressure);
    push(e);
}

void inject_pen(const pen_reading& reading, uint32_t buttons) {
    push(make_pen_event(reading, buttons));
}

uint32_t clock_ms() {
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days; unsigned subtraction of two stamps still
    // gives the right interval across one wrap.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void set_pointer_sink(pointer_sink sink) {
    g_pointer_sink = sink;
}

void deliver_to_pointer_sink(const input_event& e) {
    if (g_pointer_sink) g_pointer_sink(e);
}

void inject_drop_files(int x, int y, const std::vector<std::string>& paths) {
    input_event e;
    e.kind = input_kind::drop_files;
    e.x = x;
    e.y = y;
    e.paths = paths;
    push(e);
}

void inject_focus_change(bool ours) {
    input_event e;
    e.kind = ours ? input_kind::focus_came_back : input_kind::focus_left;
    push(e);
}

// Either pointer may be null, and neither is written when the result is null.
const uint32_t* frame(int* width, int* height) {
    auto* h = headless();
    if (!h || h->presents() == 0) return nullptr;
    if (width) *width = h->width();
    if (height) *height = h->height();
    return h->frame().data();
}

bool write_frame_png(const std::string& path) {
    auto* h = headless();
    if (!h || h->presents() == 0) return false;
    return write_png_file(path, h->frame().data(), h->width(), h->height(), h->width());
}

int presents() {
    auto* h = headless();
    return h ? h->presents() : 0;
}

// Null also when the presenter is not headless.
const cursor_image* shown_cursor() {
    auto* h = headless();
    return h ? h->cursor() : nullptr;
}

int cursor_changes() {
    auto* h = headless();
    return h ? h->cursor_changes() : 0;
}

// Goes through the presenter's own interface and not headless(), so it reads the clipboard of
// whichever presenter is in use.
clipboard_contents clipboard_now() {
    clipboard_contents out;
    current().read_clipboard(out);
    return out;
}

void write_clipboard_from_outside(const clipboard_contents& contents) {
    if (headless_presenter* h = headless()) h->write_clipboard_from_outside(contents);
}

void answer_next_message_box(int button_id) {
    if (headless_presenter* h = headless()) h->answer_next_message_box(button_id);
}

int clipboard_writes() {
    headless_presenter* h = headless();
    return h ? h->clipboard_writes() : 0;
}

} // namespace display
