#include "Platform/DAR32_14/dar_ports.h"

#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {
GrafPtr current_port = nullptr;
GrafPtr* program_port_variable = nullptr;
} // namespace

void set_current_port_variable(GrafPtr* variable) {
    program_port_variable = variable;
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
    port->clip_region = nullptr;
}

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
