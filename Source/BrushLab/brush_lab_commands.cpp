/*
 * Connects menu commands to the brush lab and passes on word that the variant changed. The
 * background commands look up the lab's handler from a canvas and do nothing when there is none.
 * Choosing a document and marking its menu item both count windows through
 * brush_lab_background_candidate, so the two agree on which position means which document.
 */
#include "BrushLab/brush_lab_commands.h"

#include <algorithm>

#include "Base/app_globals.h"
#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_lab_window.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/window_record.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"

BLBrushController* BLBrushController::Instance() {
    static BLBrushController controller;
    return &controller;
}

void BLBrushController::BroadcastVariantChanged() {
    // A listener may take itself off while it is told: the list is walked over a copy.
    const std::vector<entry> now = listeners_;
    // A listener taken off during this round is still called from the copy, so its context must
    // last until the round ends; one added meanwhile is first told in the next round.
    for (const entry& e : now)
        e.call(e.context);
}

void BLBrushController::AddListener(listener call, void* context) {
    if (!call) return;
    // The same function may be listed with different contexts, but a repeated pair is dropped, so
    // one removal is enough.
    for (const entry& e : listeners_)
        if (e.call == call && e.context == context) return;
    listeners_.push_back({call, context});
}

void BLBrushController::RemoveListener(listener call, void* context) {
    std::erase_if(listeners_, [&](const entry& e) { return e.call == call && e.context == context; });
}

void set_brush_lab_canvas_background(int16_t kind, canvas* document) {
    if (BLEventHandler* lab = brush_lab_handler_of(document)) (void)lab->SetBackground(kind);
}

// Positions start at 1 and follow the window list, passing over lab canvases: with windows A, lab,
// B, position 2 is B. Beyond the last document the result is null.
canvas* brush_lab_background_candidate(int16_t position) {
    if (position < 1) return nullptr;
    int16_t counted = 0;
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        const window_record* record = get_window_record(w);
        if (!record || !(record->kind_flags & wr_kind_document) || !record->kind_data.document) continue;
        canvas* c = record->kind_data.document;
        if (c->is_brush_lab) continue;
        if (++counted == position) return c;
    }
    return nullptr;
}

void set_brush_lab_background_document(int16_t position, canvas* document) {
    BLEventHandler* lab = brush_lab_handler_of(document);
    canvas* source = lab ? brush_lab_background_candidate(position) : nullptr;
    if (source) (void)lab->SetBackgroundDocument(source);
}

void brush_lab_background_state_of(int16_t kind, menu_item_record* record) {
    apply_menu_item_state(record);
    // The active flag is read after apply_menu_item_state has run on the record.
    if (!record || !record->active || g_app.menus_modal) return;
    bool marked = false;
    if (canvas* c = open_brush_lab_canvas()) {
        const BLEventHandler* lab = brush_lab_handler_of(c);
        const int16_t in_use = lab->Background().kind;
        // Every open document shares this one kind, so the item's position must also lead to the
        // document in use.
        if (kind == lab_background_document)
            marked = in_use == lab_background_document &&
                     brush_lab_background_candidate(record->item) == lab->BackgroundDocument();
        else
            marked = in_use == kind;
    }
    check_menu_item(get_menu_by_id(record->menu_id), record->item, marked ? 1 : 0);
}
