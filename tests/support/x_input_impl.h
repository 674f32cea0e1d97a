/*
 * Sends pointer and key events through XTest over one X connection that the methods share. Clicks
 * and drags are built from the single moves, presses and releases, and typed text from single
 * keys, with modifiers pressed and released around them by one helper. Short sleeps between the
 * steps let the driven program take the events in one at a time, so the composite calls block
 * their caller. Without an open connection no event is sent: the calls then merely pause, or
 * return false.
 */
#pragma once
// The X side of x_input.h: included by exactly one source file of each test folder that uses it (the
// support folder is no test folder of its own), so that the X headers stay out of every other file.
#include "support/x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace x_input {

namespace {

::Display* display_of(void* d) {
    return static_cast<::Display*>(d);
}

// A window that goes between a query and the next look at it (a program's window closing) raises an X
// error; the default handler would end the test's process for it.
int ignore_x_error(::Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void init_threads() {
    XInitThreads();
}

void pause_ms(int ms) {
    usleep(useconds_t(ms) * 1000u);
}

connection::connection() : display_(XOpenDisplay(nullptr)) {
    // Xlib keeps one error handler for the whole process, so this also covers other connections
    // and outlasts this one.
    XSetErrorHandler(ignore_x_error);
}

connection::~connection() {
    if (display_) XCloseDisplay(display_of(display_));
}

void connection::flush() {
    // XSync waits until the server has processed the requests, where XFlush would merely send
    // them; False leaves queued events in place.
    XSync(display_of(display_), False);
}

void connection::move(int x, int y) {
    if (!display_) return;
    // Screen -1 is the one the pointer is on; the final 0 asks for no delay.
    XTestFakeMotionEvent(display_of(display_), -1, x, y, 0);
    flush();
}

void connection::press(int button) {
    if (!display_) return;
    XTestFakeButtonEvent(display_of(display_), unsigned(button), True, 0);
    flush();
}

void connection::release(int button) {
    if (!display_) return;
    XTestFakeButtonEvent(display_of(display_), unsigned(button), False, 0);
    flush();
}

void connection::click(int x, int y, int button) {
    move(x, y);
    pause_ms(30);
    press(button);
    pause_ms(30);
    release(button);
}

void connection::drag(int x0, int y0, int x1, int y1, int steps, unsigned modifiers) {
    if (steps < 1) steps = 1;
    move(x0, y0);
    if (modifiers != none && hold(modifiers, true)) pause_ms(30);
    pause_ms(30);
    press(1);
    for (int i = 1; i <= steps; ++i) {
        pause_ms(15);
        // Multiplying before dividing keeps the steps even and ends exactly on the target: 0 to
        // 100 in 8 steps gives 12, 25, 37 and so on to 100.
        move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    pause_ms(30);
    release(1);
    if (modifiers != none) {
        pause_ms(30);
        (void)hold(modifiers, false);
    }
}

bool connection::hold(unsigned modifiers, bool down) {
    if (!display_) return false;
    ::Display* x = display_of(display_);
    // In the order of the modifier bits: index i belongs to 1 << i.
    const KeySym held[] = {XK_Control_L, XK_Shift_L, XK_Alt_L};
    KeyCode codes[3] = {};
    for (int i = 0; i < 3; ++i)
        if (modifiers & (1u << i)) {
            // All codes are looked up before any key goes down, so a false return leaves no
            // modifier held.
            codes[i] = XKeysymToKeycode(x, held[i]);
            if (!codes[i]) return false;
        }
    for (int k = 0; k < 3; ++k) {
        // control | alt presses Control then Alt, and releases Alt then Control.
        const int i = down ? k : 2 - k;
        if (codes[i]) XTestFakeKeyEvent(x, codes[i], down ? True : False, 0);
    }
    flush();
    return true;
}

bool connection::key(const std::string& keysym_name, unsigned modifiers) {
    if (!display_) return false;
    ::Display* x = display_of(display_);
    const KeySym sym = XStringToKeysym(keysym_name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
    if (!code) return false;
    if (!hold(modifiers, true)) return false;
    pause_ms(20);
    XTestFakeKeyEvent(x, code, True, 0);
    flush();
    pause_ms(20);
    XTestFakeKeyEvent(x, code, False, 0);
    flush();
    pause_ms(20);
    (void)hold(modifiers, false);
    return true;
}

bool connection::type(const std::string& text) {
    if (!display_) return false;
    ::Display* x = display_of(display_);
    for (char c : text) {
        // Printable ASCII characters are their own keysyms.
        const KeySym sym = KeySym(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(x, sym);
        if (!code) return false;
        // On a US layout 'A' shares its key with 'a', the unshifted symbol; the two differ, so
        // Shift is held.
        const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != sym;
        const char* name = XKeysymToString(sym);
        if (!name || !key(name, shifted ? shift : none)) return false;
    }
    return true;
}

bool connection::top_level_window_at(int width, int height, int* left, int* top) {
    if (!display_) return false;
    ::Display* x = display_of(display_);
    bool found = false;
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count)) {
        // The children come bottom to top in stacking order, so the lowest window that matches
        // wins.
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            Window ignored;
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.width == width &&
                a.height == height)
                found = XTranslateCoordinates(x, children[i], root, 0, 0, left, top, &ignored);
        }
        XFree(children);
    }
    return found;
}

} // namespace x_input
