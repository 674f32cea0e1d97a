#include "Commands/selection_drawing.h"

#include "Controls/contents_manager.h"
#include "Scripts/script_token.h"
#include "Selections/path_feather.h"

void record_clear_friskets() {
    record_command(kClearFrisketsToken);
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
