#pragma once
// The Resize dialog: the document's width, height and resolution in units of choice, with the memory the
// picture takes; OK gives the document a new resolution and, when its pixel size changes, resizes it by one
// factor. While "constrain file size" is set the pixels stay as they are.
#include <cstdint>

#include "Base/effect_declaration.h"

// Kept from one use of the dialog to the next; set when the program starts.
extern uint8_t constrain_file_size;

// What one run of the dialog shows and how each change of a field moves the others.
struct resize_fields {
    double W = 0, H = 0; // the document's pixel size, the references
    double w = 0, h = 0; // in their units
    int16_t width_unit = 1, height_unit = 1;
    int16_t resolution_unit = 1;     // 1 pixels per inch, 2 per centimetre
    double res = 0, res_in = 0;      // in its unit, and in pixels per inch
    double ow = 0, oh = 0, ores = 0; // as first shown
    double ores_in = 0;
    bool constrain = true;
    bool redraw = true; // the new size's memory wants showing again

    void start(double width, double height, double resolution, int16_t wu, int16_t hu, int16_t ru, bool keep);
    void typed_width(double value);
    void typed_height(double value);
    void changed_width_unit(int16_t unit);
    void changed_height_unit(int16_t unit);
    void typed_resolution(double value);
    void changed_resolution_unit(int16_t unit);
    void flipped_constrain();
    // OK: false when a side would pass 32767 pixels; otherwise the factor (1.0 while the pixels stay).
    bool scale(double* out) const;
};

// The memory a picture of that size takes, as the dialog shows it after its title: "938 KB".
int32_t picture_memory_amount(double w, double h, double res_in, int16_t width_unit, int16_t height_unit,
                              double width_reference, double height_reference, bool* megabytes);

// Applies an accepted dialog to the current document: the resolution in pixels per inch, then the factor.
// A factor within a thousandth of 1 but not 1 is refused (reported) and, like a resize that does not
// happen, leaves the resolution as it was.
void apply_resize_answer(double resolution, double scale);

// Resize as an effect: the dialog on the current document (not a frame stack), the token "resize_image"
// with the factor alone; a new resolution alone is a step with no token.
struct resize_params {
    double scale = 1.0;
    double resolution = 0.0; // pixels per inch from the dialog; 0 in a played token: the document's stays
};
extern resize_params resize_kept;
extern const effect_declaration resize_effect;
