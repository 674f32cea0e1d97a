#pragma once
// The document window's handler set (window records of kind 8) and the document-window state the shell
// asks about: tool tracking, the brush ghost, the key handler and the frame drawing.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "DocumentWindows/brush_ghost.h"
#include "DocumentWindows/document_frame.h"
#include "Platform/DAR32_14/dar_windows.h"

struct window_record;

int16_t document_window_idle(window_record* self, event_record* event);
void document_window_update(window_record* self, event_record* event);
void document_window_activate(window_record* self, event_record* event);
void document_window_click(window_record* self, event_record* event);
void document_window_mouse_up(window_record* self, event_record* event);
void document_window_hover(window_record* self, event_record* event);
int16_t document_window_cursor_region(window_record* self, Point local, bool under_mouse, RgnHandle out);
void document_window_close(window_record* self);
void document_window_drag(window_record* self, event_record* event);
void document_window_grow(window_record* self, event_record* event);
void document_window_zoom(window_record* self, event_record* event);
// Installs the handlers above into a document window's record (the document kind's hook of
// Controls/window_record.h).
void install_document_window_handlers(window_record* record);

// Draws the whole document window at once, between the layer's begin and end of an update.
void redraw_document_window_now(layer_window* window);
// Lays the window out again after its size changed: scroll bars, view placement, bar values, frame.
void document_window_resized(window_record* self);

// What a brush press does, chosen from the modifier keys (masked with 0x1B00), the modifier scheme (1: Alt
// samples colours and Ctrl gives the layer adjuster; 0: Ctrl samples colours), the tool kind (10 rubber
// stamp, 11 eraser) and whether the brush samples a clone source: 0 paints a stroke, 1 temporary layer
// adjuster, 2 colour sampling, 3 brush size drag, 4 clone source points, 5 clone destination, 7 the
// eraser's alternate mode.
int16_t brush_press_mode(uint8_t scheme, int16_t tool_kind, uint16_t modifiers, bool clone_sampling,
                         bool in_brush_lab);

// True while a tool tracks a mouse drag in a document window.
bool is_tool_tracking();
// The document window's key handler: gets every key that no open selector pop-up takes.
void handle_document_key(event_record* event);
// A byte of the document display state that the redraw code tests.
extern uint8_t display_mode_flag;
