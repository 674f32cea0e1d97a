#pragma once
// The state and the five callbacks through which a core library font hands one character's outline to
// text: every point arrives in font units (y up), is mapped by the build's outline matrix into layout
// space and appended to the contour being built as cubic segments; a closed contour is nested under the
// contour that holds it when their directions differ, and every tree is turned so that outer contours
// run one way and holes the other. build_glyph_outline (text_glyph.h) runs a whole build; the pieces
// are open so that a build can be driven without a font.
#include <cstdint>

#include "DrawKit/growable_array.h"
#include "Shapes/float_geometry.h"

class CFont;
struct float_shape;
struct TQXFloatPoint;

struct outline_builder {
    growable_array<float_shape*>* contours; // receives every finished top-level contour
    CFont* font;
    float_shape* current;  // being built; null between contours
    float_shape* boundary; // the list's last contour when the build began, or null
    uint8_t begun;
    uint8_t element_failure; // the current contour's points could not be had
    int16_t capacity;        // points the current contour's array holds
    uint8_t take_failure;    // the current contour could not be made or finished
    float_point current_point; // the last end point received, in font units
};

// Sets the builder up for a build into contours, with the matrix every point of the build is mapped by
// (layout units, y down: the caller folds the em size and the flip of y into it).
void start_outline_build(outline_builder& b, growable_array<float_shape*>* contours, CFont* font,
                         const float_affine& outline_matrix);
// Deletes a contour the build began and never finished, so that nothing of it stays behind.
void end_outline_build(outline_builder& b);

// Each answers 0, or the core font's outline-aborted code (kQXFontErrOutlineAborted) when the contour cannot be made or finished.
int32_t outline_move_to(const TQXFloatPoint& point, bool new_contour, void* context);
int32_t outline_line_to(const TQXFloatPoint& point, void* context);
int32_t outline_quad_to(const TQXFloatPoint& control, const TQXFloatPoint& end, void* context);
int32_t outline_cubic_to(const TQXFloatPoint& control1, const TQXFloatPoint& control2, const TQXFloatPoint& end,
                         void* context);
int32_t outline_close(void* context);
