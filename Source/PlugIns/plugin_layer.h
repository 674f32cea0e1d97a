#pragma once
// The plug-in layer (layer kind 3): a pixel layer whose pixels a suite plug-in produces, and produces
// again on demand. The layer may keep the picture it was made from, its original picture, which is also
// the picture that brushes paint and that the plug-in renders from (its own rendering picture).
#include <cstdint>

#include "Pictures/picture.h"

struct suite_plugin;

// plugin_flags bits.
constexpr uint32_t plugin_flag_rendering = 0x1;      // the original picture is the layer's rendering
constexpr uint32_t plugin_flag_keeps_original = 0x3; // either bit: an original picture is kept and stored
constexpr uint32_t plugin_flag_update_rects = 0x4;   // the plug-in wants update rectangles
constexpr uint32_t plugin_flag_holds_lock = 0x84;    // any bit: the layer holds a lock on its plug-in

struct plugin_layer : picture {
    suite_plugin* plugin;
    Handle plugin_data;       // the plug-in's parameter block, its state: stored with the document
    Handle plugin_extra_data; // a second block of the plug-in, not stored
    uint32_t plugin_flags;
    picture* original_picture; // owned by the layer
    canvas* plugin_document;   // the document the layer was made in
    Rect plugin_area;          // layer coordinates: what the plug-in's output covers
    Rect pending_update;       // layer coordinates: announced, not yet rendered; all zero for none
};

// Existing plug-in layers whose plug-ins want update rectangles; while 0 no redraw asks them.
extern int16_t update_rect_layer_count;

// The layer as a plug-in layer; null for a null layer or one of another kind.
plugin_layer* as_plugin_layer(picture* layer);
// A zero-filled record, or null without memory. The maker gives it its pictures and kind.
plugin_layer* alloc_plugin_layer();
// Gives up the layer's lock and update-rectangle count, releases its original picture and its blocks,
// and releases the layer as a picture.
void dispose_plugin_layer(picture* layer);

// The layer's rendering picture (its original picture), or null; for any picture.
picture* plugin_layer_rendering(picture* layer);
// The rendering picture of a plug-in layer whose rendering flag is set, else null.
picture* plugin_layer_flagged_rendering(picture* layer);
// Where the layer's plug-in state block lives (the parameter block), or null for another kind.
Handle* plugin_layer_state(picture* layer);
// The picture a brush paints when the stroke goes to this layer: its own picture when the plug-in asked for
// that at brush-down and the layer keeps one, else the layer.
picture* plugin_layer_paint_target(picture* layer, bool own_picture);

// The plug-in layer plug-in of that length-prefixed name, or null.
suite_plugin* find_layer_plugin(const unsigned char* name);

// The name of the current plug-in layer plug-in (length-prefixed); empty until something names one.
extern unsigned char current_layer_plugin_name[64];
// The position (0 first) in the plug-in layer list of the first plug-in whose menu text is that name, -1
// when none; the plug-in layer menu sends its message to the entry after it.
int16_t layer_plugin_index_of_current();
// Flag bit 0 of the first plug-in with a kind whose menu text is that name; 0 when none.
uint32_t layer_plugin_current_flag();
