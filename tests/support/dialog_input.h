#pragma once
// Drives the window layer's dialogs the way a user does, by input injected into the headless presenter:
// clicks on items, typed text and keys. Also compiles a test's resource source with the build's resource
// compiler and writes a dialog window as a PNG under the build folder for a person to look at.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/window_png.h"

extern char** environ;

namespace dialog_input {

// Compiles the resource source file into out; true when the compiler succeeded.
inline bool compile_resources(const std::string& source, const std::string& out) {
    const std::string compiler = std::string(GESSARY_BUILD_DIR) + "/gessary_rescomp";
    std::vector<char*> argv = {const_cast<char*>(compiler.c_str()), const_cast<char*>(source.c_str()),
                               const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, compiler.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A local point of the dialog in screen coordinates.
inline POINT screen_point(WindowPtr dialog, Point local) {
    const Point origin = port_global_origin(dialog);
    return POINT{origin.h + local.h, origin.v + local.v};
}

// A global point turned into the window's own coordinates, as the shell hands presses to windows.
inline void make_local(WindowPtr window, Point* global) {
    const Point origin = port_global_origin(window);
    global->v = int16_t(global->v - origin.v);
    global->h = int16_t(global->h - origin.h);
}

inline Point item_centre(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, item, &kind, &handle, &box);
    return Point{int16_t((box.top + box.bottom) / 2), int16_t((box.left + box.right) / 2)};
}

// A press and release at a local point of the dialog; modifiers are display::modifier_* bits.
// The modifier keys are held down around the click, as a user does.
inline void click_at(WindowPtr dialog, Point local, uint32_t modifiers = 0) {
    const POINT p = screen_point(dialog, local);
    if (modifiers & display::modifier_shift) display::inject_key_down(VK_SHIFT, 0, modifiers);
    if (modifiers & display::modifier_control) display::inject_key_down(VK_CONTROL, 0, modifiers);
    display::inject_mouse_move(p.x, p.y, 0, modifiers);
    display::inject_mouse_down(p.x, p.y, display::button_left, modifiers);
    display::inject_mouse_up(p.x, p.y, display::button_left, modifiers);
    if (modifiers & display::modifier_control) display::inject_key_up(VK_CONTROL);
    if (modifiers & display::modifier_shift) display::inject_key_up(VK_SHIFT);
}

inline void click_item(WindowPtr dialog, int16_t item, uint32_t modifiers = 0) {
    click_at(dialog, item_centre(dialog, item), modifiers);
}

// Picks row n (from 1) of a pop-up item's list, which opens below the item. hidden_now: the item is hidden
// while the input is injected and shown by an earlier click before this one is taken.
inline void pick_popup_row(WindowPtr dialog, int16_t item, int16_t row, bool hidden_now = false) {
    Rect box{};
    get_dialog_item(dialog, item, nullptr, nullptr, &box);
    if (hidden_now) {
        box.left = int16_t(box.left - hidden_item_shift);
        box.right = int16_t(box.right - hidden_item_shift);
    }
    click_at(dialog, Point{int16_t((box.top + box.bottom) / 2), int16_t((box.left + box.right) / 2)});
    click_at(dialog,
             Point{int16_t(box.bottom + 1 + (row - 1) * popup_list_row_height + popup_list_row_height / 2),
                   int16_t((box.left + box.right) / 2)});
}

// A key typed: pressed and released, with the character it gives.
inline void press_key(int vk, uint32_t character = 0, uint32_t modifiers = 0) {
    display::inject_key_down(vk, character, modifiers);
    display::inject_key_up(vk, modifiers);
}

// Letters, digits, space and a few signs, each as its own key.
inline void type_text(const std::string& text) {
    for (char c : text) {
        int vk = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
        if (c == '.') vk = 0xBE;
        if (c == ',') vk = 0xBC;
        if (c == '-') vk = 0xBD;
        press_key(vk, static_cast<unsigned char>(c));
    }
}

inline void press_tab(uint32_t modifiers = 0) {
    press_key(VK_TAB, '\t', modifiers);
}
inline void press_return() {
    press_key(VK_RETURN, '\r');
}
inline void press_escape() {
    press_key(VK_ESCAPE, 0x1B);
}

// Draws what waits for drawing: dialogs through the layer, other windows are only validated.
inline void draw_pending_updates() {
    event_record e;
    while (get_next_event(event_mask(update_event), &e)) {
        WindowPtr d = nullptr;
        int16_t item = 0;
        if (is_dialog_window(event_window(e))) {
            handle_dialog_event(&e, &d, &item);
        } else {
            begin_window_update(event_window(e));
            end_window_update(event_window(e));
        }
    }
}

// Writes a screen rectangle of the frame the presenter last showed (nothing is composed anew, so a
// list that has closed since still shows) to ui-elements/<name>; the path written, empty on failure.
inline std::string write_screen_png(const Rect& r, const std::string& name) {
    return window_png::write_screen_rect(r, "ui-elements", name);
}

// Writes the window with its frame, composed now, to ui-elements/<name> under the build folder; the path
// written, empty on failure.
inline std::string write_window_png(WindowPtr w, const std::string& name) {
    return window_png::write_window(w, "ui-elements", name);
}

} // namespace dialog_input
