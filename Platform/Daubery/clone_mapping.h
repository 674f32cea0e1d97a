#pragma once
// Clone mapping: from a destination (document) position to the clone source position, built from the
// clone point pairs for each clone type. The engine keeps one current mapping, rebuilt by
// refigure_clone_mapping from the clone state the program shares through the engine context.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct StrokeRandom;

// A mapping of one clone type. For the four-point types the destination quadrilateral is first taken
// to the unit square (u, v) and the square then to the source quadrilateral.
struct CloneMapping {
    int type = 0;                     // CloneType the mapping was built for
    double a[6] = {1, 0, 0, 0, 1, 0}; // affine: sx = a0 x + a1 y + a2, sy = a3 x + a4 y + a5
    double to_unit[9] = {};           // perspective: destination to unit square (3 x 3)
    double from_unit[9] = {};         // perspective: unit square to source
    double dst[4][2] = {};            // bilinear: destination corners
    double src[4][2] = {};            // bilinear: source corners
    bool tiling = false;              // four-point types repeat the quadrilateral beyond its edges
};

struct BrushVariant;

// True when the variant paints from the clone source: clone colour, or a clone method.
bool variant_clones(const BrushVariant& v);
// Pairs the clone type uses: 0 none, 1 one, 2..5 two, 6 three, 7 and 8 four; any other type none.
int clone_pairs_for_type(int type);
// Builds the mapping of a clone type from its point pairs (source[i] and dest[i] as x, y). Pairs that
// cannot define the type's transform (coincident or collinear points) fall back to the offset of the
// first pair, so a mapping is always usable.
CloneMapping build_clone_mapping(int type, const double source[4][2], const double dest[4][2], bool tiling);
// Maps a destination position to the source.
void apply_clone_mapping(const CloneMapping& m, double x, double y, double* sx, double* sy);

// The current mapping as last refigured.
const CloneMapping& current_clone_mapping();
// A stroke's first point (target coordinates): refigures the mapping for the stroke's target; for a
// variant that clones with the normal clone type and a destination point still to be placed, the
// point becomes destination pair 0 and the clone offset (source minus destination) is kept in the
// program's offset globals.
void clone_stroke_start(double tx, double ty);
// The clone location variability of the current stroke, for a dab centred at (tx, ty) in target
// coordinates at tick: a source offset of up to the variant's amount in pixels, redrawn once the
// variant's interval (ticks) has passed since the last draw (every dab for an interval of 0 or less).
// With the random clone lookup the dab's source position is drawn anywhere in the clone source
// instead. Without either the offset stays 0. clone_jitter_reset forgets it (a new stroke).
void clone_jitter_update(StrokeRandom& rng, int32_t tick, float tx, float ty);
void clone_jitter_reset();

// The clone source's colour for a target position (averaged over radius), false without a source.
bool clone_sample_colour(float tx, float ty, int32_t radius, uint32_t* colour);

// map_clone_point and map_clone_short_short (daubery.h) map whole document pixels through the current
// mapping alone, without the stroke's clone location variability.

// A row of the clone source as mapped to the destination: count pixels from column h of row v
// (document coordinates); every pixel is written (0 where the source gives nothing).
void clone_get(int16_t v, int16_t h, int16_t count, uint32_t* pixels);
// The clone source pixel for a document position.
uint32_t clone_get_lum(Point p);
