/*
 * Keeps the current port, its clip region and the shift between local and screen coordinates.
 * set_port chooses the port that the clip and coordinate functions then work on, and mirrors the
 * pointer into a variable the program may register. A port without a clip region counts as
 * unclipped, and a region is created only once a clip is set.
 */
#include "Platform/DAR32_14/dar_ports.h"

#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {
GrafPtr current_port = nullptr;
GrafPtr* program_port_variable = nullptr;
} // namespace

void set_current_port_variable(GrafPtr* variable) {
    program_port_variable = variable;
    // Filled at once, so the variable agrees with the current port before the next set_port.
    if (variable) *variable = current_port;
}

void set_port(GrafPtr port) {
    current_port = port;
    if (program_port_variable) *program_port_variable = port;
}

GrafPtr get_port() {
    return current_port;
}

void init_port(GrafPtr port, layer_window* window) {
    if (!port) return;
    port->window = window;
    port->port_rect = Rect{0, 0, 0, 0};
    // The old pointer is overwritten, not disposed, so a port that already owns a clip must go
    // through close_port first.
    port->clip_region = nullptr;
}

void close_port(GrafPtr port) {
    if (!port) return;
    dispose_region(port->clip_region);
    port->clip_region = nullptr;
}

namespace {

// Makes sure the port owns a clip region to write into; false when none can be had.
bool own_clip(GrafPtr port) {
    if (!port->clip_region) port->clip_region = new_region();
    return port->clip_region != nullptr;
}

} // namespace

void get_clip(RgnHandle out) {
    if (!out) return;
    if (current_port && current_port->clip_region) {
        copy_region(current_port->clip_region, out);
        return;
    }
    set_rect_region(out, INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX);
}

void set_clip(RgnHandle rgn) {
    if (!current_port) return;
    if (!rgn) {
        // Null removes the clip, which get_clip then reports as the widest rectangle.
        close_port(current_port);
        return;
    }
    if (!own_clip(current_port)) return;
    copy_region(rgn, current_port->clip_region);
}

void set_clip_rect(const Rect* r) {
    if (!current_port) return;
    if (!r) {
        close_port(current_port);
        return;
    }
    if (!own_clip(current_port)) return;
    rect_region(current_port->clip_region, r);
}

saved_clip::saved_clip() : port_(current_port) {
    if (!port_ || !port_->clip_region) return;
    clip_ = new_region();
    copy_region(port_->clip_region, clip_);
}

saved_clip::~saved_clip() {
    if (!port_) return;
    // A port that had no clip when saved goes back to having none, even if another port is current
    // by now.
    if (!clip_) {
        close_port(port_);
        return;
    }
    // The port takes over the saved region, so the one set in the meantime is released first.
    dispose_region(port_->clip_region);
    port_->clip_region = clip_;
}

GrafPtr get_screen_port() {
    static layer_port screen;
    screen.port_rect =
        Rect{0, 0, int16_t(GetSystemMetrics(SM_CYSCREEN)), int16_t(GetSystemMetrics(SM_CXSCREEN))};
    return &screen;
}

// With the content corner at screen h 100, v 50 and a port rectangle starting at left 10, top 20,
// the origin is h 90, v 30; local (10, 20) then maps back to (100, 50).
Point port_global_origin(GrafPtr port) {
    if (!port) return Point{0, 0};
    int32_t h = 0, v = 0;
    if (port->window && port->window->native) {
        POINT p{0, 0};
        ClientToScreen(port->window->native, &p);
        h = p.x;
        v = p.y;
    }
    // The port rectangle's top-left is the local name of the content's top-left corner.
    return Point{int16_t(v - port->port_rect.top), int16_t(h - port->port_rect.left)};
}

void global_to_local(Point* pt) {
    if (!pt) return;
    Point o = port_global_origin(current_port);
    pt->h = int16_t(pt->h - o.h);
    pt->v = int16_t(pt->v - o.v);
}

void local_to_global(Point* pt) {
    if (!pt) return;
    Point o = port_global_origin(current_port);
    pt->h = int16_t(pt->h + o.h);
    pt->v = int16_t(pt->v + o.v);
}
