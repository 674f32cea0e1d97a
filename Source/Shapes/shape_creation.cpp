#include "Shapes/shape_creation.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"

void update_shape_bounds(shape_layer* shape) {
    if (shape == nullptr || shape->points == nullptr) return;
    compute_shape_bounds(shape);
    // The renditions follow the old path; the thumbnails made of them go with them.
    drop_shape_renditions(shape);
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &shape->bounds);
}
