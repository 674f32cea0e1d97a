#include "BrushLab/brush_lab_startup.h"

#include "BrushLab/brush_lab_commands.h"
#include "BrushLab/brush_lab_selectors.h"
#include "Brushes/engine_handoff.h"

void init_brush_lab_palette() {
    // The brush code tells the lab when the variant or the library changes.
    set_brush_lab_link({.variant_changed = [] { BLBrushController::Instance()->BroadcastVariantChanged(); },
                        .refresh_tab = refresh_brush_lab_tab});
}

void init_brush_lab_previews() {
    // The lab draws its stroke previews when it opens and whenever the variant changes: none is kept from
    // one opening to the next, so nothing is made here.
}
