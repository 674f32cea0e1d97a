/*
 * Fetches string 12 of list 400, or 13 while the current canvas hides its marquee.
 */
#include "Selections/selection_marquee_text.h"

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "Pictures/picture.h"

void selection_marquee_item_text(StringPtr out) {
    get_indexed_pstring63(out, 400, !current_canvas || current_canvas->marquee_visible ? 12 : 13);
}
