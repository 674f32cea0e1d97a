#pragma once
// Placing clone points: the reset of the source points to the corners of a new clone source, source and
// destination points placed by clicks and by script commands, and the tokens that record them. A picture
// point passed as one 32-bit value holds the row in its low 16 bits and the column in its high 16 bits.
#include <cstdint>

struct event_record;

inline uint32_t pack_clone_point(int16_t v, int16_t h) {
    return uint32_t(uint16_t(v)) | (uint32_t(uint16_t(h)) << 16);
}
inline int16_t clone_point_v(uint32_t point) {
    return int16_t(uint16_t(point & 0xFFFF));
}
inline int16_t clone_point_h(uint32_t point) {
    return int16_t(uint16_t(point >> 16));
}

// Puts the source points on the corners of the clone source (or, without one, waits for new points) and
// refigures the engine's mapping.
void refresh_clone_source();
// The next source point, in turn from pair 0; type 0 becomes type 1 first.
void add_clone_source_point(uint32_t point);
// The next pending destination point (the first pair again when none is pending).
void add_clone_destination_point(uint32_t point);
// A press that places a clone source point in the front document.
void set_clone_source_by_click(const event_record* event);

void record_clone_src_add(uint32_t point);
void record_clone_dest_add(uint32_t point);
void record_clone_move(int16_t is_source, int16_t index, double dx, double dy);

// What the played commands do (clone_click also resets a mapped type to 0 first).
void play_clone_source_point(int16_t x, int16_t y, bool reset_type);
void play_clone_destination_point(int16_t x, int16_t y);
// Moves pair index of the source (is_source) or destination points; false for an index outside 0..3.
bool play_clone_move(int16_t is_source, int16_t index, double dx, double dy);
