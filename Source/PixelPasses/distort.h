#pragma once
// Distort: the current layer mapped onto a quadrilateral by the projective mapping from the unit square
// that takes the layer's top-left, top-right, bottom-right and bottom-left corners to four points. A pixel
// layer is resampled into a new layer that takes its place (one undo step gives the old one back); the
// points of a shape layer or a group of shapes move by the same mapping. Played from its "distort" token.
// Also the small angle, sine, cosine and handle-marker routines the rotate and scale handles share.
#include <cstdint>

#include <span>

#include "Base/effect_declaration.h"
#include "Scripts/script_registry.h"
#include "Base/fixed_point.h"

struct picture;
struct frisket;

struct distort_record {
    picture* layer = nullptr;
    double quad[8] = {};    // corners 0..3 (top-left, top-right, bottom-right, bottom-left), x then y
    double edges[8] = {};   // where the midpoints of the top, right, bottom and left edges go
    double forward[8] = {}; // a, d, g, b, e, h, c, f of the square-to-quad mapping
    double inverse[9] = {}; // the adjoint, first column times the bounds' width, second times their height
};

// The token's parameters in its order: a zero word, the 33 reals of the record (quad, edges, forward,
// inverse), the layer's bounds when recorded and the oversampled flag.
struct distort_params {
    int32_t zero = 0;
    double values[33] = {};
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    int16_t oversampled = 0;
};

extern const effect_declaration distort_effect;

// Fills forward and inverse from the quad and the record layer's bounds; false when the quadrilateral
// or the bounds are degenerate (three corners on one line, an empty layer, a value that is no number),
// which no distort takes.
bool compute_distort_coefficients(distort_record* record);
// The same for a bounds width and height given.
bool compute_distort_coefficients_for(distort_record* record, double width, double height);
// The images of the edges' midpoints by the forward mapping.
void distort_edge_midpoints(distort_record* record);
// A unit-square point through the forward mapping.
void distort_forward_point(const distort_record& record, double u, double v, double* x, double* y);
// Distorts the current layer of the current document by the record's quad (canvas coordinates; the record
// is changed in place); false when nothing changed.
bool apply_distort(distort_record* record, bool oversampled);
// Fills dest from the record's layer row by row into the row buffer given (4 x dest's bounds width bytes).
void distort_layer_pixels(distort_record* record, picture* dest, bool oversampled, uint32_t* row);
// Maps every point of a frisket tree through the forward mapping from its source's width and height.
void distort_frisket(frisket* f, const distort_record& record, double width, double height);
// The record's quad and edges as a token's parameters, with the layer's bounds and the flag.
void distort_params_of(const distort_record& record, bool oversampled, distort_params* out);
// The "distort" token of the params, to every recorder.
void record_distort_token(const distort_params& params);

// The angle of the vector (second, first) in radians, -pi to pi, through the 16.16 arctangent.
double vector_angle_radians(double first, double second);
// Inverts the 5 x 5 square around the rounded 16.16 point in the current port; twice removes it.
void invert_handle_marker(const FixedPoint* point);
double cos_radians(double angle);
double sin_radians(double angle);

// "distort" and its three lines.
std::span<const script_command_handler> distort_script_handlers();
