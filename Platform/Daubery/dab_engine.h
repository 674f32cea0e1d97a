#pragma once
// Inside the engine: what the stroke path hands to the dab layer for one dab, and the clone mapping the
// dab layer reads for the clone methods.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class IPictureDatabase;

// One dab, all expressions and variability already applied.
struct DabInstance {
    float x, y;         // centre in target pixels
    float radius;       // pixels
    float angle;        // radians
    float thinness;     // squeeze, 1 is round
    float opacity;      // 0 .. 1
    float grain;        // 0 .. 1
    float feature_size; // pixels between bristles
    float graduation;   // 0 .. 1 along the gradient, for gradient sources
    float depth;        // impasto depth
    uint32_t colour;    // 0x00RRGGBB paint colour after the well, variability and source
    uint32_t seed;      // random state for speckle and bristle variation
    float tilt;         // pen tilt 0 .. 1
    float bearing;      // pen bearing in turns, 0 .. 1
    float direction;    // the stroke's direction, radians
    uint32_t index;     // place on the stroke, 1 for its first; 0 for a dab outside a stroke
    float flow;         // the flow expression's value, 0 .. 1
    // The volume expression's value, 0 .. 1; a dab made without one lays the full volume.
    float volume = 1.0f;
};

// Lays one dab into the stroke target and extends *changed (target coordinates) by the pixels it
// touched; *changed with top >= bottom counts as empty. Answers false when nothing was touched.
bool lay_dab(const DabInstance& dab, Rect* changed);

// Where a target position takes its clone colour from, in clone source pixels; false when no clone
// source is set.
bool clone_source_position(float tx, float ty, float* sx, float* sy);

// The tiles of db under the pixels [x0, x1) by [y0, y1) join the stroke's undo step before a dab first
// writes them; nothing for an empty area or without the program's callback.
void save_dab_tiles_for_undo(IPictureDatabase* db, int x0, int y0, int x1, int y1);
// The share of paint the soft paper grain lets through at a paper height (0..1): from a grain of 0.5
// down the paint keeps off more and more of the paper's valleys while its peaks still take it fully.
float soft_grain_share(float paper, float grain);
