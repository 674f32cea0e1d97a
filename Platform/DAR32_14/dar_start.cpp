/*
 * Keeps one process-wide record of what the program hands over at start-up and answers the layer's
 * questions from it. start_window_layer has to succeed first, because init_drawing_globals refuses
 * to run before it; finish_layer_start then confirms both steps and the frame window. The small
 * accessors read the record without checking for a start, so before one they return defaults or
 * whatever a setter stored. stop_window_layer withdraws what was registered with the other
 * managers and then puts the record back to its defaults.
 */
#include "Platform/DAR32_14/dar_start.h"

#include "Platform/DAR32_14/dar_cursors.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The class names and the resource file name are copied in. Window handles, hooks and pointers are
// kept as given, so what they refer to has to outlive the layer's use of them.
struct layer_state {
    bool started = false;
    bool globals_known = false;
    HINSTANCE instance = nullptr;
    HMODULE intl_module = nullptr;
    HWND frame = nullptr;
    HWND client = nullptr;
    uint32_t options = 0;
    uint32_t flags[2] = {0, 0};
    HACCEL accelerators = nullptr;
    layer_identity_hook_proc identity_hook = nullptr;
    layer_idle_hook_proc idle_hook = nullptr;
    print_dialog_setup_proc print_setup = nullptr;
    print_dialog_setup_proc page_setup = nullptr;
    platform_callback_proc platform_callback = nullptr;
    std::string child_class;
    std::string mdi_child_class;
    std::string resource_file;
    // A copy of the record, whose pointers still lead to the program's own variables; all null
    // until init_drawing_globals has run.
    drawing_globals_record globals{};
    int32_t option_call[3] = {0, 0, 0};
    uint32_t option_bits = 0;
    uint8_t empty_text[256] = {0};
    int16_t empty_text_flags = 0;
};

// The static is built on the first call, so the state is ready whichever file's initialisers ask
// for it first.
layer_state& state() {
    static layer_state s;
    return s;
}

// One-bit patterns of the drawing globals, eight rows each.
constexpr Pattern white_pattern{{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Pattern black_pattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
// 0xAA is 10101010 and 0x55 is 01010101, so alternate rows are shifted by one pixel and form a
// checkerboard with half the pixels set.
constexpr Pattern grey_pattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
// Two of eight bits are set in each row, a quarter of the pixels; the dark pattern below is its
// exact inverse (0x77 is ~0x88, 0xDD is ~0x22).
constexpr Pattern light_grey_pattern{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern dark_grey_pattern{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

// The arrow: a filled wedge with a short tail, tip at (1, 1); the mask is the image grown by one pixel
// on every side so the arrow shows on any background.
layer_cursor make_arrow() {
    // One word per row, leftmost pixel in the top bit: 0x4000 in row 1 sets only column 1, which
    // is the tip.
    static const uint16_t rows[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                      0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
    layer_cursor c{};
    for (int r = 0; r < 16; ++r) {
        uint32_t grown = 0;
        for (int d = -1; d <= 1; ++d) {
            int rr = r + d;
            if (rr < 0 || rr > 15) continue;
            uint32_t row = rows[rr];
            // Each neighbouring row adds itself and its copies shifted one pixel left and right.
            // Row 0 of the image is empty, yet row 1 gives it 0x4000 | 0x8000 | 0x2000 = 0xE000 in
            // the mask.
            grown |= row | (row << 1) | (row >> 1);
        }
        // A left shift can carry a pixel into bit 16, beyond the 16 columns.
        grown &= 0xFFFF;
        // The high byte is stored first, so the left eight pixels come first whatever the
        // machine's byte order.
        c.image[r * 2] = uint8_t(rows[r] >> 8);
        c.image[r * 2 + 1] = uint8_t(rows[r]);
        c.mask[r * 2] = uint8_t(grown >> 8);
        c.mask[r * 2 + 1] = uint8_t(grown);
    }
    c.hot_v = 1;
    c.hot_h = 1;
    return c;
}

// Built during this file's static initialisation, so initialisers in other files cannot count on
// it.
const layer_cursor arrow_cursor = make_arrow();

// The monitors the layer knows at start: the native screen.
void take_screen_as_desktop() {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // GetSystemMetrics gives 0 when it fails; the monitor list then stays as it was.
    if (w <= 0 || h <= 0) return;
    // Rect holds 16-bit values: a width of 40000 is cut to 32767, where a plain cast would make it
    // negative.
    Rect screen{0, 0, int16_t(h > 32767 ? 32767 : h), int16_t(w > 32767 ? 32767 : w)};
    set_monitor_rects(&screen, 1);
}

} // namespace

int16_t start_window_layer(const layer_start_record* record) {
    // Size and version must match exactly. All checks come before the first store, so a refused
    // record leaves an earlier start untouched.
    if (!record || record->size != layer_start_record_size || record->version != layer_interface_version)
        return layer_start_bad_record;
    if (!record->frame || !record->client) return layer_start_no_windows;
    layer_state& s = state();
    s.instance = record->instance;
    s.intl_module = record->intl_module;
    s.frame = record->frame;
    s.client = record->client;
    s.options = record->options;
    s.accelerators = record->accelerators;
    s.identity_hook = record->identity_hook;
    s.idle_hook = record->idle_hook;
    s.print_setup = record->print_dialog_hook;
    s.page_setup = record->page_setup_hook;
    s.platform_callback = record->platform_callback;
    // A null name becomes an empty string, since a std::string cannot be assigned from a null
    // pointer.
    s.child_class = record->child_class ? record->child_class : "";
    s.mdi_child_class = record->mdi_child_class ? record->mdi_child_class : "";
    s.resource_file = record->resource_file ? record->resource_file : "";
    set_resource_converter(record->swap_resource, record->resource_types);
    take_screen_as_desktop();
    s.started = true;
    return layer_start_ok;
}

int16_t init_drawing_globals(const drawing_globals_record* record) {
    // The record is checked before the start state, so a bad record is reported as such even when
    // the layer has not started.
    if (!record || record->size != drawing_globals_size || record->version != drawing_globals_version)
        return layer_start_bad_record;
    layer_state& s = state();
    if (!s.started) return layer_start_not_started;
    s.globals = *record;
    // Each address is optional, and a null one is skipped.
    if (record->white) *record->white = white_pattern;
    if (record->black) *record->black = black_pattern;
    if (record->grey) *record->grey = grey_pattern;
    if (record->light_grey) *record->light_grey = light_grey_pattern;
    if (record->dark_grey) *record->dark_grey = dark_grey_pattern;
    if (record->arrow) *record->arrow = arrow_cursor;
    if (record->scrap) *record->scrap = scrap_globals{0, 0, 0, 0};
    // A null here leaves in place a variable registered earlier through layer_init_drawing.
    if (record->current_port) set_current_port_variable(record->current_port);
    s.globals_known = true;
    return layer_start_ok;
}

int16_t finish_layer_start() {
    const layer_state& s = state();
    // Here 1 means success, unlike the start-up codes, where 0 does. IsWindow also catches a frame
    // destroyed since the start.
    return (s.started && s.globals_known && IsWindow(s.frame)) ? 1 : 0;
}

void stop_window_layer() {
    dispose_all_windows();
    forget_native_menus();
    remove_all_event_handlers();
    dar_input::clear_queue();
    layer_set_masks(every_event, every_event);
    set_current_port_variable(nullptr);
    set_resource_converter(nullptr, nullptr);
    // Reset last, so the frame, client and hooks stay readable through the accessors while the
    // calls above clean up. This also clears the platform flags, option bits and empty text.
    state() = layer_state{};
}

bool is_window_layer_started() {
    return state().started;
}

// Value bits outside the mask are ignored. A first word of 0x0F with mask1 0x03 and value1 0x01
// keeps 0x0C and becomes 0x0D; a zero mask leaves its word unchanged.
uint32_t set_platform_flags(uint32_t mask1, uint32_t value1, uint32_t mask2, uint32_t value2) {
    layer_state& s = state();
    uint32_t old = s.flags[1];
    s.flags[0] = (s.flags[0] & ~mask1) | (value1 & mask1);
    s.flags[1] = (s.flags[1] & ~mask2) | (value2 & mask2);
    return old;
}

uint32_t get_platform_flags(int which) {
    // Any other index gives 0 and never reaches the two-element array.
    return (which == 0 || which == 1) ? state().flags[which] : 0;
}

void layer_copy_text(const char* source, char* dest, size_t dest_size) {
    if (!dest || dest_size == 0) return;
    if (!source) {
        dest[0] = 0;
        return;
    }
    // Looks at no more than dest_size - 1 bytes, leaving room for the terminator: "hello" into 4
    // bytes becomes "hel". memmove lets the two buffers overlap.
    size_t n = strnlen(source, dest_size - 1);
    std::memmove(dest, source, n);
    dest[n] = 0;
}

void layer_set_main_window(HWND frame) {
    // Null is ignored. A later start_window_layer replaces the handle with the record's frame.
    if (frame) state().frame = frame;
}

void layer_init_drawing(GrafPtr* current_port_variable) {
    set_current_port_variable(current_port_variable);
}

// Fonts, text editing and dialogs are drawn by the window system's own text for now; their managers
// need no state before their first use.
void layer_init_fonts() {}
void layer_init_windows() {
    // A desktop already set, by the start or otherwise, is kept; the screen is taken only when
    // there is none.
    if (is_empty_region(get_desktop_region())) take_screen_as_desktop();
}
void layer_init_text_edit() {}
void layer_init_menus() {}
void layer_init_dialogs(void*) {}
void layer_init_extra() {}

void set_arrow_cursor() {
    // The drawing globals get their copy, and the presenter shows the arrow until the program sets another.
    const layer_state& s = state();
    if (s.globals.arrow) *s.globals.arrow = arrow_cursor;
    set_cursor(&arrow_cursor);
}

// Blocks are allocated one by one, so there is no table of master pointers to grow.
void more_master_pointers() {}

void layer_set_option(uint32_t bits) {
    // Bits only accumulate; nothing but stop_window_layer clears them.
    state().option_bits |= bits;
}

uint32_t get_layer_option_bits() {
    return state().option_bits;
}

int32_t layer_option_call(int16_t a, int16_t b, int32_t c) {
    layer_state& s = state();
    s.option_call[0] = a;
    s.option_call[1] = b;
    s.option_call[2] = c;
    return 0;
}

void layer_set_empty_text(ConstStringPtr text, int16_t flags) {
    layer_state& s = state();
    s.empty_text[0] = 0;
    // Copies the length byte and its characters, at most 256 bytes, which just fills the buffer. A
    // null text leaves the length at 0.
    if (text) std::memcpy(s.empty_text, text, size_t(text[0]) + 1);
    s.empty_text_flags = flags;
}

OSErr gestalt(OSType selector, int32_t* response) {
    if (selector == four_cc("fpu ")) {
        if (response) *response = 1;
        return noErr;
    }
    // An unknown selector also zeroes the response, so a caller that ignores the error code still
    // reads a defined value.
    if (response) *response = 0;
    return gestalt_undefined_selector;
}

void exit_program() {
    // Done before std::exit, which runs the static destructors but does not unwind the callers'
    // local objects.
    stop_window_layer();
    std::exit(0);
}

HWND layer_frame_window() {
    return state().frame;
}
HWND layer_client_window() {
    return state().client;
}
uint32_t layer_options() {
    return state().options;
}
HACCEL layer_accelerators() {
    return state().accelerators;
}

const char* layer_child_class() {
    const layer_state& s = state();
    // The MDI class needs both option bit 0 and a name; otherwise the plain class serves. The
    // pointer leads into the state's string and lasts until the next start or stop.
    if ((s.options & 1) && !s.mdi_child_class.empty()) return s.mdi_child_class.c_str();
    return s.child_class.c_str();
}

const layer_cursor& layer_arrow_cursor() {
    return arrow_cursor;
}

uint8_t call_platform_callback(int16_t kind, intptr_t a, void* device, Handle destination, uint32_t type,
                               void* data, int32_t* out_size) {
    platform_callback_proc cb = state().platform_callback;
    // Without a callback out_size is left untouched, and the 0 looks the same as a 0 answered by
    // the program.
    return cb ? cb(kind, a, device, destination, type, data, out_size) : 0;
}

scrap_globals* layer_scrap_globals() {
    // This is the program's own variable, so writes through it are seen there at once; null before
    // the drawing globals are known.
    return state().globals.scrap;
}

int32_t* layer_dialog_default_folder() {
    return state().globals.dialog_default_folder;
}
int16_t* layer_dialog_default_volume() {
    return state().globals.dialog_default_volume;
}

HMODULE layer_intl_module() {
    return state().intl_module;
}

void set_print_dialog_setups(print_dialog_setup_proc print, print_dialog_setup_proc page_setup) {
    // Both are replaced together, so a null removes that procedure; a later start overwrites them
    // again.
    state().print_setup = print;
    state().page_setup = page_setup;
}

print_dialog_setup_proc layer_print_dialog_setup() {
    return state().print_setup;
}

print_dialog_setup_proc layer_page_setup_dialog_setup() {
    return state().page_setup;
}
