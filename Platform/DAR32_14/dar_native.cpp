/*
 * Turns native window messages into the layer's events, window activation and callbacks to the
 * program. Mouse presses take the capture and bring the window forward before an event with a
 * global point is queued. A key press goes through key_table and is either posted at once or left
 * for the WM_CHAR that follows; three file-level variables carry what the first message knows to
 * the second, so the two must arrive in that order. Paints feed the layer's update region, and
 * clipboard changes update the scrap globals or call the program back.
 */
#include "Platform/DAR32_14/dar_native.h"

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

#include <cstring>

namespace {

// Native virtual key, the layer's key code, and the character the layer delivers itself (0: the one the
// native character message brings; unshifted is the character used while Ctrl or Alt is held).
struct key_row {
    int vk;
    uint8_t key_code;
    uint8_t fixed_char;
    uint8_t unshifted;
};

// Both lookups walk this table from the top, so a virtual key or key code entered twice would
// answer with its first row. The four modifier rows at the end carry no character: they translate
// between codes, but pressing such a key posts no event.
constexpr key_row key_table[] = {
    {'A', 0x00, 0, 'a'},
    {'B', 0x0B, 0, 'b'},
    {'C', 0x08, 0, 'c'},
    {'D', 0x02, 0, 'd'},
    {'E', 0x0E, 0, 'e'},
    {'F', 0x03, 0, 'f'},
    {'G', 0x05, 0, 'g'},
    {'H', 0x04, 0, 'h'},
    {'I', 0x22, 0, 'i'},
    {'J', 0x26, 0, 'j'},
    {'K', 0x28, 0, 'k'},
    {'L', 0x25, 0, 'l'},
    {'M', 0x2E, 0, 'm'},
    {'N', 0x2D, 0, 'n'},
    {'O', 0x1F, 0, 'o'},
    {'P', 0x23, 0, 'p'},
    {'Q', 0x0C, 0, 'q'},
    {'R', 0x0F, 0, 'r'},
    {'S', 0x01, 0, 's'},
    {'T', 0x11, 0, 't'},
    {'U', 0x20, 0, 'u'},
    {'V', 0x09, 0, 'v'},
    {'W', 0x0D, 0, 'w'},
    {'X', 0x07, 0, 'x'},
    {'Y', 0x10, 0, 'y'},
    {'Z', 0x06, 0, 'z'},
    {'0', 0x1D, 0, '0'},
    {'1', 0x12, 0, '1'},
    {'2', 0x13, 0, '2'},
    {'3', 0x14, 0, '3'},
    {'4', 0x15, 0, '4'},
    {'5', 0x17, 0, '5'},
    {'6', 0x16, 0, '6'},
    {'7', 0x1A, 0, '7'},
    {'8', 0x1C, 0, '8'},
    {'9', 0x19, 0, '9'},
    {VK_OEM_1, 0x29, 0, ';'},
    {VK_OEM_PLUS, 0x18, 0, '='},
    {VK_OEM_COMMA, 0x2B, 0, ','},
    {VK_OEM_MINUS, 0x1B, 0, '-'},
    {VK_OEM_PERIOD, 0x2F, 0, '.'},
    {VK_OEM_2, 0x2C, 0, '/'},
    {VK_OEM_3, 0x32, 0, '`'},
    {VK_OEM_4, 0x21, 0, '['},
    {VK_OEM_5, 0x2A, 0, '\\'},
    {VK_OEM_6, 0x1E, 0, ']'},
    {VK_OEM_7, 0x27, 0, '\''},
    {VK_RETURN, 0x24, 0x0D, 0x0D},
    {VK_TAB, 0x30, 0x09, 0x09},
    {VK_SPACE, 0x31, 0x20, 0x20},
    {VK_BACK, 0x33, 0x08, 0x08},
    {VK_ESCAPE, 0x35, 0x1B, 0x1B},
    {VK_DELETE, 0x75, 0x7F, 0x7F},
    {VK_INSERT, 0x72, 0x05, 0x05},
    {VK_HOME, 0x73, 0x01, 0x01},
    {VK_END, 0x77, 0x04, 0x04},
    {VK_PRIOR, 0x74, 0x0B, 0x0B},
    {VK_NEXT, 0x79, 0x0C, 0x0C},
    {VK_LEFT, 0x7B, 0x1C, 0x1C},
    {VK_UP, 0x7E, 0x1E, 0x1E},
    {VK_RIGHT, 0x7C, 0x1D, 0x1D},
    {VK_DOWN, 0x7D, 0x1F, 0x1F},
    {VK_F1, 0x7A, 0x10, 0x10},
    {VK_F2, 0x78, 0x10, 0x10},
    {VK_F3, 0x63, 0x10, 0x10},
    {VK_F4, 0x76, 0x10, 0x10},
    {VK_F5, 0x60, 0x10, 0x10},
    {VK_F6, 0x61, 0x10, 0x10},
    {VK_F7, 0x62, 0x10, 0x10},
    {VK_F8, 0x64, 0x10, 0x10},
    {VK_F9, 0x65, 0x10, 0x10},
    {VK_F10, 0x6D, 0x10, 0x10},
    {VK_F11, 0x67, 0x10, 0x10},
    {VK_F12, 0x6F, 0x10, 0x10},
    {0x7C /* F13 */, 0x69, 0x10, 0x10},
    {VK_NUMLOCK, 0x47, 0x1B, 0x1B},
    {VK_NUMPAD0 + 0, 0x52, 0, '0'},
    {VK_NUMPAD0 + 1, 0x53, 0, '1'},
    {VK_NUMPAD0 + 2, 0x54, 0, '2'},
    {VK_NUMPAD0 + 3, 0x55, 0, '3'},
    {VK_NUMPAD0 + 4, 0x56, 0, '4'},
    {VK_NUMPAD0 + 5, 0x57, 0, '5'},
    {VK_NUMPAD0 + 6, 0x58, 0, '6'},
    {VK_NUMPAD0 + 7, 0x59, 0, '7'},
    {VK_NUMPAD0 + 8, 0x5B, 0, '8'},
    {VK_NUMPAD0 + 9, 0x5C, 0, '9'},
    {VK_MULTIPLY, 0x43, 0, '*'},
    {VK_ADD, 0x45, 0, '+'},
    {VK_SUBTRACT, 0x4E, 0, '-'},
    {VK_DECIMAL, 0x41, 0, '.'},
    {VK_DIVIDE, 0x4B, 0, '/'},
    {VK_SHIFT, 0x38, 0, 0},
    {VK_CAPITAL, 0x39, 0, 0},
    {VK_MENU, 0x3A, 0, 0},
    {VK_CONTROL, 0x3B, 0, 0},
};

// Windows sends VK_RETURN for both Enter keys and marks the keypad one only by the extended bit,
// so it cannot have a row of its own in key_table.
constexpr uint8_t keypad_enter_code = 0x4C;
constexpr uint8_t keypad_enter_char = 0x03;

const key_row* row_of_vk(int vk) {
    for (const key_row& r : key_table)
        if (r.vk == vk) return &r;
    return nullptr;
}

// The key code of the last key press whose character is still to come from the character message; the
// character message that follows a press the layer delivered itself is dropped.
uint8_t pending_key_code = 0;
bool pending_key_repeat = false;
bool drop_next_char = false;

bool session_ending = false;

// The coordinates are signed: under capture a point left of or above the client area is negative.
// Point takes the vertical value first, so client (-5, 10) in a window whose client area starts at
// screen (100, 200) becomes {210, 95}.
Point global_of_client(HWND window, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return Point{int16_t(p.y), int16_t(p.x)};
}

Point global_of_screen(LPARAM lParam) {
    return Point{int16_t(GET_Y_LPARAM(lParam)), int16_t(GET_X_LPARAM(lParam))};
}

void post_mouse(uint16_t kind, Point where, uint16_t extra_modifiers) {
    event_queue_entry* e = nullptr;
    post_event(int16_t(kind), 0, &e);
    if (!e) return;
    // When the person pressed, not when the busy program got round to the message: a stroke's packets
    // are told from an earlier press's by this time.
    e->when = ticks_at(GetMessageTime());
    e->where = where;
    e->modifiers = int16_t(uint16_t(e->modifiers) | extra_modifiers);
    // The button bit follows the message being handled and replaces whatever the entry held, since
    // the physical button may have changed by now.
    if (kind == mouse_down_event)
        e->modifiers = int16_t(uint16_t(e->modifiers) & ~button_up_flag);
    else
        e->modifiers = int16_t(uint16_t(e->modifiers) | button_up_flag);
}

// A press on one of the layer's windows brings it forward: documents become the active window, palettes
// come to the front of the palettes. The native system sends no activation for children of the active
// frame, so the layer does this itself.
void select_on_press(HWND window) {
    layer_window* w = get_window_from_native(window);
    if (!w || !press_may_activate(w)) return;
    if (is_floating_definition(w->definition))
        bring_window_to_front(w);
    else
        activate_window(w);
}

// Packs the character into bits 0 to 7 and the key code into bits 8 to 15: Return, character 0x0D
// with code 0x24, gives 0x240D.
void post_key(uint8_t character, uint8_t key_code, bool repeat) {
    post_event(int16_t(repeat ? auto_key_event : key_down_event),
               uintptr_t(character) | (uintptr_t(key_code) << 8));
}

} // namespace

bool layer_key_of_native(int vk, bool extended, uint8_t* key_code, uint8_t* character) {
    // This test must come before the table search, which would answer with the main Return key's
    // code 0x24. Either output pointer may be null.
    if (vk == VK_RETURN && extended) {
        if (key_code) *key_code = keypad_enter_code;
        if (character) *character = keypad_enter_char;
        return true;
    }
    const key_row* r = row_of_vk(vk);
    if (!r) return false;
    if (key_code) *key_code = r->key_code;
    if (character) *character = r->fixed_char;
    return true;
}

int native_key_of_key_code(uint8_t key_code) {
    for (const key_row& r : key_table)
        if (r.key_code == key_code) return r.vk;
    // Keypad Enter has no row, so its code is matched here; both it and 0x24 answer VK_RETURN, and
    // the extended bit is lost in this direction.
    return key_code == keypad_enter_code ? VK_RETURN : 0;
}

LRESULT layer_activation_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    layer_window* w = get_window_from_native(window);
    switch (message) {
    // The answer decides only activation: after MA_NOACTIVATE the press still arrives as a button
    // message, where select_on_press applies the same tests again.
    case WM_MOUSEACTIVATE:
        if (!w) return MA_ACTIVATE;
        // Behind a modal dialog the press is the dialog's loop's to refuse.
        if (!press_may_activate(w)) return MA_NOACTIVATE;
        // Floating windows come to the front of their group but never take activation from documents.
        if (is_floating_definition(w->definition)) {
            bring_window_to_front(w);
            return MA_NOACTIVATE;
        }
        activate_window(w);
        return MA_ACTIVATE;
    case WM_CHILDACTIVATE:
        note_native_activation(window, true);
        return 0;
    case WM_MDIACTIVATE:
        // lParam names the child gaining activation, wParam the one losing it.
        if (HWND losing = reinterpret_cast<HWND>(wParam)) note_native_activation(losing, false);
        if (HWND gaining = reinterpret_cast<HWND>(lParam)) note_native_activation(gaining, true);
        return 0;
    case WM_ACTIVATE:
        // The high word tells whether the window is minimized, so only the low word is compared;
        // activation by click and by other means both count.
        if (w) note_native_activation(window, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void layer_activate_application(bool active) {
    if (active)
        call_platform_callback(4, 1, nullptr, nullptr, 0, nullptr, nullptr);
    else
        call_platform_callback(3, 0, nullptr, nullptr, 0, nullptr, nullptr);
}

LRESULT layer_mouse_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETCURSOR:
        // The program sets the cursor over the content of the layer's windows itself.
        if (LOWORD(lParam) == HTCLIENT && get_window_from_native(window)) return TRUE;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // With the capture the matching release reaches this window even when the mouse has left
        // it.
        SetCapture(window);
        select_on_press(window);
        post_mouse(mouse_down_event, global_of_client(window, lParam),
                   message == WM_RBUTTONDOWN ? control_key : uint16_t(0));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        ReleaseCapture();
        post_mouse(mouse_up_event, global_of_client(window, lParam),
                   message == WM_RBUTTONUP ? control_key : uint16_t(0));
        return 0;
    case WM_NCLBUTTONDOWN:
        // The layer follows presses on window parts itself (drag_window, track_go_away, menu_select).
        SetCapture(window);
        select_on_press(window);
        post_mouse(mouse_down_event, global_of_screen(lParam), 0);
        // Answering 0 without DefWindowProcA keeps Windows from starting its own move, size or
        // close tracking for the press.
        return 0;
    // While the capture is held Windows sends the release as WM_LBUTTONUP with client coordinates,
    // so this case serves releases that come without capture.
    case WM_NCLBUTTONUP:
        ReleaseCapture();
        post_mouse(mouse_up_event, global_of_screen(lParam), 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT layer_key_message(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN: {
        // Keys such as the arrows set drop_next_char but bring no WM_CHAR. Without this reset the
        // flag could survive and swallow the character of the next letter typed.
        drop_next_char = false;
        pending_key_code = 0;
        // Bit 30 is set when the key was already down, which marks auto-repeat; bit 24 is the
        // extended bit that tells keypad Enter from Return.
        const bool repeat = (lParam & (LPARAM(1) << 30)) != 0;
        const bool extended = (lParam & (LPARAM(1) << 24)) != 0;
        uint8_t code = 0, fixed = 0;
        // A key outside the table posts nothing here, but a character it brings is still posted by
        // WM_CHAR, with key code 0.
        if (!layer_key_of_native(int(wParam), extended, &code, &fixed)) return 0;
        const key_row* r = row_of_vk(int(wParam));
        const bool chord = (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
        if (fixed) {
            post_key(fixed, code, repeat);
            // Return has just posted 0x0D, so the WM_CHAR that Windows makes from the same press
            // must be dropped or the key would count twice.
            drop_next_char = true;
        } else if (chord && r && r->unshifted) {
            // With Ctrl or Alt the native character is a control code; the layer reports the key's own.
            uint8_t c = r->unshifted;
            // Only letters follow Shift: Ctrl+Shift+C gives 'C', while Ctrl+Shift+1 still gives
            // '1'. Caps Lock is not consulted.
            if (c >= 'a' && c <= 'z' && (GetKeyState(VK_SHIFT) & 0x8000)) c = uint8_t(c - 'a' + 'A');
            post_key(c, code, repeat);
            drop_next_char = true;
        } else if (r && r->unshifted) {
            // The character depends on Shift, Caps Lock and the keyboard layout, so it is left to
            // WM_CHAR: Shift+A stores code 0x00 here and the event is posted when 'A' arrives.
            pending_key_code = code;
            pending_key_repeat = repeat;
        }
        return 0;
    }
    case WM_CHAR:
        if (drop_next_char) {
            drop_next_char = false;
            return 0;
        }
        post_key(uint8_t(wParam & 0xFF), pending_key_code, pending_key_repeat);
        pending_key_code = 0;
        pending_key_repeat = false;
        return 0;
    case WM_KEYUP:
        drop_next_char = false;
        return 0;
    default:
        return 0;
    }
}

LRESULT layer_nonclient_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The layer's own windows show the highlight the program gave them, whatever the system thinks.
    if (message == WM_NCACTIVATE)
        if (layer_window* w = get_window_from_native(window)) wParam = w->highlighted ? TRUE : FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT layer_owner_draw_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT layer_child_owner_draw_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT layer_geometry_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    layer_window* w = get_window_from_native(window);
    switch (message) {
    case WM_SIZE:
        if (w) {
            // The origin is kept and only the far edges move: with left at 10, a client width of
            // 300 gives right 310.
            w->port_rect.right = int16_t(w->port_rect.left + LOWORD(lParam));
            w->port_rect.bottom = int16_t(w->port_rect.top + HIWORD(lParam));
        }
        return 0;
    case WM_MOVE:
        return 0;
    case WM_ERASEBKGND:
        // A layer window's background is drawn with its update.
        return w ? 1 : DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool layer_paint(HWND window) {
    layer_window* w = get_window_from_native(window);
    if (!w) return false;
    PAINTSTRUCT ps;
    std::memset(&ps, 0, sizeof ps);
    // BeginPaint and EndPaint enclose no drawing here, but they mark the native area as painted;
    // without them Windows would keep sending WM_PAINT.
    BeginPaint(window, &ps);
    // rcPaint counts from the client corner, while the layer's coordinates start at the port's
    // origin: with port_rect.top at 50, rows 10 to 30 become 60 to 80.
    Rect area{int16_t(ps.rcPaint.top + w->port_rect.top), int16_t(ps.rcPaint.left + w->port_rect.left),
              int16_t(ps.rcPaint.bottom + w->port_rect.top), int16_t(ps.rcPaint.right + w->port_rect.left)};
    EndPaint(window, &ps);
    invalidate_window_rect(w, &area);
    return true;
}

bool layer_window_is_white(HWND window) {
    layer_window* w = get_window_from_native(window);
    return w && w->kind == 2;
}

constexpr int kWheelStep = 120; // native wheel units per step

// Wheel turns reach the program as the layer's high-level wheel event ('mous', 10); when no handler
// takes it, the native default goes on.
LRESULT layer_wheel_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEWHEEL) {
        // HIWORD is unsigned, so the cast restores the sign: 0xFF88 becomes -120, a turn toward
        // the user.
        const int delta = int16_t(HIWORD(wParam));
        int32_t steps = delta / kWheelStep;
        // The division drops the remainder, so a fine wheel's turn of 30 would be lost; it counts
        // as one step instead. 240 gives 2 and 150 gives 1.
        if (steps == 0 && delta != 0) steps = delta > 0 ? 1 : -1;
        uint32_t modifiers = 0;
        if (LOWORD(wParam) & MK_CONTROL) modifiers |= command_key;
        if (LOWORD(wParam) & MK_SHIFT) modifiers |= shift_key;
        if (GetKeyState(VK_MENU) & 0x8000) modifiers |= option_key;
        const uint16_t axis = kWheelAxisVertical;
        const Point where = global_of_screen(lParam);
        const layer_event_parameter params[] = {
            {kEventParamKeyModifiers, typeModifiers, sizeof modifiers, &modifiers},
            {kEventParamMouseWheelAxis, typeWheelAxis, sizeof axis, &axis},
            {kEventParamMouseWheelDelta, typeLongInteger, sizeof steps, &steps},
            {kEventParamMouseLocation, typePoint, sizeof where, &where},
        };
        // Any answer but eventNotHandledErr, other errors included, counts as taken and ends the
        // message here.
        if (send_layer_event(kEventClassMouse, kEventMouseWheelMoved, params, 4) != eventNotHandledErr)
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT layer_command_message(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT layer_color_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void layer_prepare_popup(HWND, HMENU menu) {
    layer_menu_opening(menu);
}

LRESULT layer_menu_select(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void layer_enter_idle(HWND) {}

bool layer_min_max_info(HWND, MINMAXINFO*) {
    return false;
}

void layer_clipboard_changed() {
    // Pictures come before text: when the clipboard holds both, the program gets the callback and
    // the scrap globals are not updated here.
    int16_t kind = 0;
    if (IsClipboardFormatAvailable(CF_DIB))
        kind = 8;
    else if (IsClipboardFormatAvailable(CF_BITMAP))
        kind = 2;
    if (kind) {
        call_platform_callback(2, kind, nullptr, nullptr, 0, nullptr, nullptr);
        return;
    }
    // Text is measured by the layer: the program's scrap follows the clipboard's text.
    scrap_globals* scrap = layer_scrap_globals();
    if (!scrap || !IsClipboardFormatAvailable(CF_TEXT)) return;
    int32_t size = 0;
    // When the clipboard cannot be opened or its block cannot be locked, size stays 0 and the
    // change is still recorded below.
    if (OpenClipboard(nullptr)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            if (const char* text = static_cast<const char*>(GlobalLock(h))) {
                // GlobalSize keeps the scan inside the block if no terminating zero is found; that
                // zero is not counted, so "abc" gives 3.
                size = int32_t(strnlen(text, GlobalSize(h)));
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
    }
    scrap->size = size;
    scrap->handle_word = 1;
    // The count wraps after 32767, so a reader can test it only for having changed, not for being
    // larger.
    scrap->change_count = int16_t(scrap->change_count + 1);
    scrap->state = 1;
}

LRESULT layer_realize_palette(HWND) {
    return 0;
}
void layer_palette_changed(HWND, WPARAM) {}
void layer_theme_changed() {}
void layer_settings_changed(LPARAM) {}
void layer_set_session_ending(bool ending) {
    // Only records the state for layer_session_ending to report; nothing here acts on it.
    session_ending = ending;
}
bool layer_session_ending() {
    return session_ending;
}

bool layer_system_command(int, HWND, UINT) {
    return false;
}
