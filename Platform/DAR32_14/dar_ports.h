#pragma once
// Drawing ports of the window layer. A port draws into a window's surface (or, later, an offscreen
// picture); it knows its window, its rectangle in local coordinates (whose top-left is the local origin)
// and its clip region. A window is a port, so a window pointer may be handed wherever a port is taken.
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct layer_window;

struct layer_port {
    layer_window* window = nullptr;  // the window drawn into; null for a port of its own
    Rect port_rect{};                // local coordinates of the content; top-left is where (0, 0) of the
                                     // content lies unless the origin was moved
    RgnHandle clip_region = nullptr; // local coordinates; null = unclipped
};
using GrafPtr = layer_port*;

// The current port; the layer also writes it into the program's current-port variable once one is
// known (layer_init_drawing or the drawing-globals record).
void set_port(GrafPtr port);
GrafPtr get_port();
// Keeps the current port for the length of a scope.
struct saved_port {
    GrafPtr port = get_port();
    saved_port() = default;
    saved_port(const saved_port&) = delete;
    saved_port& operator=(const saved_port&) = delete;
    ~saved_port() { set_port(port); }
};

// Conversions between global (screen) coordinates and the current port's local ones; a port without a
// window takes its port rectangle's top-left as the global origin of its content.
void global_to_local(Point* pt);
void local_to_global(Point* pt);
// The global position of the port's local (0, 0).
Point port_global_origin(GrafPtr port);

// The address of the program's current-port variable, kept current by set_port (null: none).
void set_current_port_variable(GrafPtr* variable);
void init_port(GrafPtr port, layer_window* window);
