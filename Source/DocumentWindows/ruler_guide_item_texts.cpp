/*
 * Each text follows the current canvas: a record whose shown flag is set picks the higher index of
 * its pair (482 or 484), and a hidden or missing record, or no canvas, the lower one.
 */
#include "DocumentWindows/ruler_guide_item_texts.h"

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "DocumentWindows/rulers_guides.h"
#include "Pictures/picture.h"

void rulers_item_text(StringPtr out) {
    const auto* rulers = current_canvas ? static_cast<const ruler_record*>(current_canvas->rulers) : nullptr;
    get_indexed_pstring63(out, kMessageList, rulers && rulers->shown ? 482 : 481);
}

void guides_item_text(StringPtr out) {
    const auto* guides = current_canvas ? static_cast<const guide_set*>(current_canvas->guides) : nullptr;
    get_indexed_pstring63(out, kMessageList, guides && guides->shown ? 484 : 483);
}
