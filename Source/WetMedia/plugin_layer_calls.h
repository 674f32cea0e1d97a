#pragma once
// What a brush stroke tells plug-in layers and plug-in brushes.
#include <cstdint>

struct picture;
struct event_record;

// The layer's plug-in is told that a brush goes down; true when it accepts. locked says whether the stroke
// may paint the layer, own_picture whether it paints the layer's own picture.
bool plugin_floater_brush_down(event_record* event, uint8_t* locked, uint8_t* own_picture, picture* layer);
void lock_plugin(picture* layer);
void unlock_plugin(picture* layer);
// True when the variant's method or stroke type is a plug-in's and a brush plug-in is selected.
bool plugin_brush_active();
// The selected brush plug-in is told that the stroke goes ahead; true when it accepts.
bool send_plugin_brush_go(void* record);
