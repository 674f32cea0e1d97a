#pragma once
// What the stroke in progress paints into, recorded when the stroke starts; read by the colour
// pick-up of brushes that carry paint.
#include <cstdint>

struct picture;
struct canvas;
struct channel_entry;

extern picture* stroke_target;           // the picture the brush paints into
extern canvas* stroke_document;          // the canvas of the stroke
extern channel_entry* stroke_channel;    // the canvas's current channel; kinds 2 to 4 edit its mask
extern uint8_t pickup_underlying_active; // the target is a layer and Pick Up Underlying Color is on
extern uint8_t pickup_whiten_active;     // the target is a layer and Preserve Transparency is off
