#include "Pictures/layer_command_services.h"

#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "DocumentWindows/view_command_services.h"
#include "Pictures/layer_attributes.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/liquid_ink_options.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Selections/channel_entry.h"

void clear_current_layer_content(int16_t mask_only) {
    canvas* c = current_canvas;
    if (!c || !c->current_layer || (c->current_layer->flags & layer_flag_locked)) return;
    // A current layer mask would be deleted in place of the layer, which cannot be undone yet: the
    // command leaves it.
    if (!mask_only && layer_mask_is_current_channel(c, c->current_layer)) return;
    delete_selection_contents(c, 1, 0);
    record_delete_command(1);
}
void convert_to_default_layer() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr || !tree_needs_pixel_conversion(c->current_layer)) return;
    commit_undo_opened = false;
    convert_layer_to_pixels(c->current_layer);
    mark_thumbnails_dirty(c, true);
    update_layer_controls(true);
}

void toggle_current_layer_lock() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    toggle_layer_lock(c->current_layer);
    update_layer_controls(true);
}

void edit_current_layer_attributes() {
    canvas* c = current_canvas;
    if (c != nullptr) edit_layer_attributes(c->current_layer);
}
void liquid_ink_layer_options(picture* layer) {
    (void)liquid_ink_attributes_dialog(layer);
}

namespace {

void thumbnail_size_state(menu_item_record* record, bool masks, int32_t size) {
    apply_menu_item_state(record);
    if (!record || !record->active) return;
    const CThumbListSettings& settings = get_thumb_list_settings();
    const int32_t shown = masks ? settings.mask_size : settings.layer_size;
    check_menu_item(get_menu_by_id(record->menu_id), record->item, shown == size ? 1 : 0);
}

} // namespace

void layer_thumbnails_none_state(menu_item_record* record) {
    thumbnail_size_state(record, false, 0);
}
void layer_thumbnails_small_state(menu_item_record* record) {
    thumbnail_size_state(record, false, 1);
}
void layer_thumbnails_medium_state(menu_item_record* record) {
    thumbnail_size_state(record, false, 2);
}
void layer_thumbnails_large_state(menu_item_record* record) {
    thumbnail_size_state(record, false, 3);
}
void mask_thumbnails_none_state(menu_item_record* record) {
    thumbnail_size_state(record, true, 0);
}
void mask_thumbnails_small_state(menu_item_record* record) {
    thumbnail_size_state(record, true, 1);
}
void mask_thumbnails_medium_state(menu_item_record* record) {
    thumbnail_size_state(record, true, 2);
}
void mask_thumbnails_large_state(menu_item_record* record) {
    thumbnail_size_state(record, true, 3);
}
