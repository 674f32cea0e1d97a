#include "Brushes/variant_apply.h"

#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Platform/Daubery/daubery.h"

int16_t apply_current_variant(bool full) {
    (void)full;
    if (current_variant.version_number == 0) return 0;
    set_pen_type();
    update_transform();
    mark_brush_for_rebuild();
    return 0;
}
