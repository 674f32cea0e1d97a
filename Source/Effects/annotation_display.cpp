/*
 * Keeps the flag for showing annotations, redraws the canvas window at each flip, and picks the
 * menu item's text from it.
 */
#include "Effects/annotation_display.h"

#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "DocumentWindows/view_setting_commands.h"

// Shown from start-up on.
uint8_t annotations_shown = 1;

void toggle_annotations() {
    annotations_shown = annotations_shown ? 0 : 1;
    invalidate_canvas_window();
}

void annotations_menu_text(StringPtr out) {
    get_indexed_pstring63(out, kMessageList, annotations_shown ? 499 : 498);
}
