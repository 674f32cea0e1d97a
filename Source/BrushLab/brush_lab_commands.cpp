#include "BrushLab/brush_lab_commands.h"

#include "Base/app_globals.h"
#include "CommandRegistry/guid_commands.h"
#include "Platform/DAR32_14/dar_menus.h"

BLBrushController* BLBrushController::Instance() {
    static BLBrushController controller;
    return &controller;
}

// The brush lab has no listeners yet.
void BLBrushController::BroadcastVariantChanged() {}

void set_brush_lab_canvas_background(int16_t, canvas*) {}

void set_brush_lab_background_document(int16_t, canvas*) {}

void brush_lab_background_state(menu_item_record* record) {
    apply_menu_item_state(record);
    if (!record || !record->active || g_app.menus_modal) return;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, 0);
}
