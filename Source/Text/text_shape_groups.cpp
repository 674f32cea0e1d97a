#include "Text/text_shape_groups.h"

#include "Text/text_layer.h"

// The glyphs keep no outline contours yet (their outlines are not built from the fonts), so there is
// nothing a shape could be made of: the conversion is refused and nothing is placed.
bool text_layer_to_shape_groups(text_layer* layer, picture* target, bool) {
    if (layer == nullptr || target == nullptr) return false;
    return false;
}
