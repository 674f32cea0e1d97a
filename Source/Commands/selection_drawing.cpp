#include "Commands/selection_drawing.h"

#include "Base/current_document.h"
#include "Controls/contents_manager.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"
#include "Selections/frisket.h"
#include "Selections/path_feather.h"

void record_clear_friskets() {
    record_command(kClearFrisketsToken);
}

void apply_path_feather() {
    set_element_value(find_element_id("Path Feather"), current_path_feather, false);
    if (current_canvas) apply_path_feather_to_canvas(current_canvas, feather_selected_path);
}

int16_t feather_selected_path(frisket* path, int16_t, int16_t) {
    if (path && !path->group && (path->flags & 2)) path->feather_radius = current_path_feather;
    return 1;
}

uint8_t compare_int32_greater(const void* a, const void* b) {
    return *static_cast<const int32_t*>(a) > *static_cast<const int32_t*>(b);
}

const unsigned char* get_path_library_name() {
    return path_library.name;
}

int16_t get_path_library_volume() {
    return path_library.volume;
}

int32_t get_path_library_dir_id() {
    return path_library.directory;
}

int16_t get_path_library_refnum() {
    return ContentsManager::Instance()->pathLibrary.GetRefNum();
}

ListView* selection_list_view() {
    return nullptr;
}
