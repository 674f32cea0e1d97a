#pragma once
// The display slots of a frame stack: slot k shows frame current + k - s, where s is the slot of the
// current frame; slot s shows the canvas and the others the onion pictures, with a thumbnail each. Also
// what the frame-stack palette shows of them and what a click on a slot does.
#include <cstdint>

struct frame_stack;

// Onion skin by the number of layers L (2 to 5): the fill of a slot without a frame, and the dimming of
// onion frames while tracing paper is on.
uint32_t onion_fill_value(int16_t layers);
void dim_onion_row(int16_t layers, uint32_t* row, int32_t count);
// Slot current_slot shows the canvas, the others the onion pictures in order, each cleared.
void assign_frame_slots(frame_stack* stack);
// Makes index current and loads every slot around it.
void load_frame_slots(frame_stack* stack, int32_t index, bool fill);
// Nearest-neighbour thumbnail of the slot's picture into its thumbnail block.
void make_slot_thumbnail(frame_stack* stack, int16_t slot);

// The frame count the palette shows: one more while the current frame is the one past the end.
int32_t frame_count_shown(const frame_stack* stack);
// The number shown under a slot (from 1), or "---" for a slot without a frame; out holds 16 bytes.
void frame_slot_label(const frame_stack* stack, int16_t slot, unsigned char* out);
// A click on a slot's thumbnail: when the frame it shows exists, the slot becomes the current slot and
// the stack goes to that frame (the thumbnails keep their places, the marker moves).
bool choose_frame_slot(frame_stack* stack, int16_t slot);
