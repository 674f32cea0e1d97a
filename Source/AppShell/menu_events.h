#pragma once
// Two events of the window layer that reach the program here: a menu opening, which brings the state of
// every command item of it up to date, and the mouse wheel over a document, which zooms, changes the
// layer or brush opacity, steps through layers or previews a new brush size by the modifiers held.
#include <cstdint>

#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_types.h"

// Modifier bits of the wheel event (the window layer's).
constexpr uint32_t kWheelCommand = 0x0100, kWheelShift = 0x0200, kWheelOption = 0x0800;

OSStatus handle_high_level_event(EventHandlerCallRef call, EventRef event, void* user_data);
OSStatus handle_menu_opening(EventRef event);
OSStatus handle_wheel_event(EventRef event);

// The zoom after delta wheel steps from zoom (16.16): x10/9 per step in, x9/10 per step out, held to
// 0.01 to 16.0.
int32_t wheel_zoom(int32_t zoom, int32_t delta);
// The layer opacity (16.16) after delta steps of 1 %, held to 0 to 100 %.
int32_t wheel_opacity(int32_t opacity, int32_t delta);
// The brush size a preview shows: size + delta / zoom, held to 1 to 749.9.
double wheel_brush_size(double size, int32_t delta, double zoom);

// True while a brush size preview shows; the document window's click and hover end it.
bool brush_size_preview_shown();
// True while a preview shows and the mouse (local to the document window) has left its point.
bool brush_size_preview_moved(Point local);
void finish_brush_size_preview();

// The menu of a palette's menu bar by palette number; null for numbers without one.
MenuHandle menu_for_palette(int16_t palette_number);
