#pragma once
// The numeric rectangle dialog (dialog 150): a rectangle of the current document typed as its top and
// left with its height and width (size mode) or its bottom and right (corner mode).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The four numbers of the dialog as the user last typed them, whichever mode shows them.
struct rectangle_fields {
    int32_t top = 0, left = 0, height = 0, width = 0;
    bool size_mode = true;
    int32_t bottom() const { return top + height; }
    int32_t right() const { return left + width; }
};

// What OK does with the fields and the picture they are for.
enum class rectangle_answer {
    accepted,
    stays,   // a number outside 0 to 10000, or in corner mode no height or width: the dialog stays
    outside, // the rectangle reaches past the picture: alert 140, the dialog stays
};
// The picture less one unit of the screen scale at its bottom and right bounds the rectangle; the unit
// is the number of picture pixels per screen pixel (round(1 / zoom) below 100 %, else 1).
rectangle_answer check_rectangle(const rectangle_fields& f, int32_t picture_height, int32_t picture_width,
                                 Fixed zoom);

// Runs the dialog on rect (in and out, top, left, bottom, right) and size_mode (in and out); true on OK.
bool edit_rectangle_dialog(Rect* rect, uint8_t* size_mode);
