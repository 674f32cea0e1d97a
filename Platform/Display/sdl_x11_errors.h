#pragma once
// X errors of requests that may be refused (a device or a window of another program that went away) are
// caught while a trap is set, rather than left to Xlib's default handler, which ends the process.
#include <X11/Xlib.h>

namespace display {

inline int& x_error_code() {
    static int code = 0;
    return code;
}

inline int catch_x_error(Display*, XErrorEvent* e) {
    x_error_code() = e->error_code;
    return 0;
}

struct x_error_trap {
    explicit x_error_trap(Display* d) : display(d) {
        XSync(display, False);
        x_error_code() = 0;
        previous = XSetErrorHandler(catch_x_error);
    }
    ~x_error_trap() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    x_error_trap(const x_error_trap&) = delete;
    x_error_trap& operator=(const x_error_trap&) = delete;
    bool failed() {
        XSync(display, False);
        return x_error_code() != 0;
    }
    Display* display;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
};

} // namespace display
