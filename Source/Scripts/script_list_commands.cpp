#include "Scripts/script_list_commands.h"

#include "Pictures/picture.h"
#include "Scripts/script_list_clipboard.h"
#include "Scripts/script_list_view.h"
#include "WetMedia/layer_invalidation.h"

void new_script_command() {
    new_script_in_list();
}
void open_script_command() {
    open_script_in_list();
}
void cut_script_items() {
    cut_script_list_rows();
}
void copy_script_items() {
    copy_script_list_rows();
}
void paste_script_items() {
    paste_script_list_rows();
}
void clear_script_items() {
    clear_script_list_rows();
}
void select_all_script_items() {
    if (listed_script >= 0) select_all_script_list_rows();
}
void deselect_script_items() {
    if (listed_script < 0) return;
    deselect_all_script_list_rows();
    refresh_script_list(false);
}
void invalidate_layer_area(picture* document, picture* layer) {
    if (!document || !layer) return;
    canvas* doc = static_cast<canvas*>(document);
    // The picture itself stands for the whole canvas; a layer for its own area and what plug-in layers
    // make of it.
    if (layer == document)
        invalidate_canvas_rect_for_layer(doc, nullptr, &document->bounds, true, false);
    else
        invalidate_canvas_rect_for_layer(doc, layer, nullptr, true, true);
}
