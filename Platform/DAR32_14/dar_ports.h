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

// The whole screen as a port: its local coordinates are global ones and it belongs to no window. Frames
// drawn through it in exclusive or (pen mode 10) go on the screen over every window as feedback, and the
// same frame drawn again takes them away; nothing else draws through it.
GrafPtr get_screen_port();

// The address of the program's current-port variable, kept current by set_port (null: none).
void set_current_port_variable(GrafPtr* variable);
void init_port(GrafPtr port, layer_window* window);
// Frees what a port owns (its clip region); the port is wide open afterwards.
void close_port(GrafPtr port);

// The current port's clip region, in its local coordinates; every drawing call of the layer leaves the
// pixels outside it as they are. A port starts wide open (get_clip then gives the whole coordinate range).
void get_clip(RgnHandle out);
// The clip becomes a copy of rgn; a null region opens the clip wide. Nothing without a current port.
void set_clip(RgnHandle rgn);
// The clip becomes the rectangle (an empty rectangle lets nothing through); null opens it wide.
void set_clip_rect(const Rect* r);

// Keeps the clip of the port current at construction and gives it back to that port at the end of a scope;
// the port must outlive the scope.
class saved_clip {
  public:
    saved_clip();
    ~saved_clip();
    saved_clip(const saved_clip&) = delete;
    saved_clip& operator=(const saved_clip&) = delete;

  private:
    GrafPtr port_;
    RgnHandle clip_ = nullptr; // null: the port was wide open
};
