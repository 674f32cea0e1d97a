#pragma once
// The selectors the program sends to the plug-in of a plug-in layer, with their message blocks. Every
// block starts with the suite_message header that send_plugin_selector fills. The layer calls keep the
// host's current plug-in as it was, so a layer message sent from inside another plug-in's call leaves
// that plug-in current.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

struct picture;
struct event_record;

inline constexpr char kSelectorFloaterRender[] = "Plugin Floater Render";
inline constexpr char kSelectorFloaterUpdateRect[] = "Plugin Floater Update Rect";
inline constexpr char kSelectorFloaterOptions[] = "Plugin Floater Options";
inline constexpr char kSelectorFloaterBrushDown[] = "Plugin Floater Brush Down";
inline constexpr char kSelectorFloaterResize[] = "Plugin Floater Resize";
inline constexpr char kSelectorFloaterUndo[] = "Plugin Floater Undo";
inline constexpr char kSelectorFloaterRedo[] = "Plugin Floater Redo";

struct floater_render_message {
    suite_message header;
    picture* layer;
    Rect* rect; // layer coordinates
};

struct floater_update_rect_message {
    suite_message header;
    picture* layer;
    Rect* changed; // layer coordinates
    Rect* update;  // filled by the plug-in: the part of its layer that will change, empty for none
};

struct floater_options_message {
    suite_message header;
    picture* layer;
    int32_t unused;
};

struct floater_brush_down_message {
    suite_message header;
    picture* layer;
    event_record* start;  // the stroke's start record
    uint8_t* locked;      // set to 1 by the plug-in to be locked for the stroke
    uint8_t* own_picture; // set to 1 by the plug-in when the brush is to paint its original picture
};

struct floater_resize_message {
    suite_message header;
    picture* layer;
    int16_t rows_top, rows_bottom, columns_right, columns_left; // added (negative: removed)
};

struct floater_undo_message {
    suite_message header;
    picture* layer;
    Handle* data;            // the undo sub-step's data word
    Rect rect;               // the sub-step's rectangle
    uint8_t state_exchanged; // 1 when the sub-step holds a state block
};

struct plugin_lock_message {
    suite_message header;
    picture* layer;
    int32_t unused;
};

// The layer whose message its plug-in is answering; null outside such a call.
extern picture* plugin_layer_in_message;

// "Plugin Floater Render" for a plug-in layer (nothing for a null layer or another kind); result ignored.
void plugin_floater_render(picture* layer, Rect rect);
// "Plugin Floater Update Rect" for a plug-in layer: the area of the layer that will change because changed
// changed (both in layer coordinates); empty when none, and for a null layer or another kind.
Rect plugin_floater_update_rect(picture* layer, Rect changed);
// "Plugin Floater Options": the plug-in's result; a layer of another kind gets nothing and its kind back,
// a null layer 0.
int32_t plugin_floater_options(picture* layer);
// "Plugin Floater Brush Down": true when the plug-in accepts the stroke (result 0). locked and
// own_picture (either may be null) are cleared first and set by the plug-in.
bool plugin_floater_brush_down(event_record* start, uint8_t* locked, uint8_t* own_picture, picture* layer);
// "Plugin Floater Resize" after the layer's own planes were resized; always reports success (0).
int32_t plugin_floater_resize(picture* layer, int16_t rows_top, int16_t rows_bottom, int16_t columns_right,
                              int16_t columns_left);
// "Plugin Floater Undo" (redo false) or "Plugin Floater Redo" for an undo sub-step of the layer.
void plugin_floater_undo_redo(picture* layer, bool redo, Handle* data, Rect rect, bool state_exchanged);
// "AI Lock Plug-in" / "AI Unlock Plug-in" to the layer's plug-in; the result handed back.
int32_t lock_plugin(picture* layer);
int32_t unlock_plugin(picture* layer);
