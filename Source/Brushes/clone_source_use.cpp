#include "Brushes/clone_source_use.h"

#include "AppShell/current_document.h"
#include "Brushes/clone_state.h"
#include "Pictures/picture.h"

bool clone_source_usable(picture* target) {
    if (!target) target = current_canvas;
    if (!target || !clone_source || clone_source == target) return false;
    if (target->is_canvas && static_cast<canvas*>(target)->full_size_only)
        return clone_source->width == target->width && clone_source->height == target->height;
    return true;
}
