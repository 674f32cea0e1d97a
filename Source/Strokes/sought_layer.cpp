/*
 * Compares layer addresses during a canvas walk, without reading through the sought pointer, which
 * may be stale.
 */
#include "Strokes/sought_layer.h"

#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"

picture* sought_layer = nullptr;
uint8_t sought_layer_found = 0;

picture* probe_for_sought_layer(picture* layer) {
    // The null test keeps a walk with nothing sought from matching.
    if (sought_layer && layer == sought_layer) sought_layer_found = 1;
    return sought_layer;
}

bool canvas_holds_layer(canvas* c, picture* layer) {
    if (!c || !layer) return false;
    sought_layer_found = 0;
    sought_layer = layer;
    for_each_layer_in(
        c, [](picture* l) { (void)probe_for_sought_layer(l); }, false);
    return sought_layer_found != 0;
}
