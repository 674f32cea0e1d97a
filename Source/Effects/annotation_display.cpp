#include "Effects/annotation_display.h"

#include "AppShell/menu_item_texts.h"
#include "Controls/alerts.h"

// Shown from start-up on.
uint8_t annotations_shown = 1;

void annotations_item_text(StringPtr out) {
    get_indexed_pstring63(out, kMessageList, annotations_shown ? 499 : 498);
}
