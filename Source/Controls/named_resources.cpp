/*
 * Reads, lists and stores named resources in a file the caller picks by reference number. The
 * current-file calls run inside a preset_file_scope, so they see just that file and not the others
 * in the search chain. Handles got from a look-up are released or deleted here, so the bytes
 * handed to a reading callback must not be kept after it returns.
 */
#include "Controls/named_resources.h"

#include <cstring>

#include "Controls/alert_runs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// The file made current for a look-up or a change, the previous one put back on every way out.
struct preset_file_scope {
    int16_t saved;
    explicit preset_file_scope(int16_t file) : saved(get_current_resource_file()) {
        set_current_resource_file(file);
    }
    ~preset_file_scope() { set_current_resource_file(saved); }
};

constexpr int32_t kKeepAnswer = 2;

} // namespace

bool with_named_resource(ResType type, ConstStringPtr name, int16_t file,
                         const std::function<bool(const uint8_t* bytes, int32_t size)>& use) {
    if (file < 0 || name == nullptr || name[0] == 0) return false;
    Handle h = nullptr;
    {
        // The scope ends before use runs, so the callback works with the caller's own current
        // file.
        preset_file_scope scope(file);
        h = get_current_file_named_resource(type, name);
    }
    if (h == nullptr) return false;
    const int32_t size = get_handle_size(h);
    const bool answer = *h != nullptr && use(reinterpret_cast<const uint8_t*>(*h), size);
    release_resource(h);
    return answer;
}

void fill_menu_with_resource_names(dar_menu* menu, ResType type, int16_t file) {
    if (menu == nullptr) return;
    // Counts down because deleting an item renumbers those after it; counting up would skip items.
    for (int16_t n = count_menu_items(menu); n > 0; --n)
        delete_menu_item(menu, n);
    if (file < 0) return;
    preset_file_scope scope(file);
    // With loading off, the handles come back without their data being read, as only the names are
    // wanted. The setting outlives this function, so it is turned on again after the loop.
    set_resource_load(false);
    const int16_t count = count_current_file_resources(type);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(type, i);
        if (h == nullptr) break;
        int16_t id = 0;
        ResType found = 0;
        Str255 name{};
        if (get_resource_info(h, &id, &found, name) && name[0] > 0) {
            // The placeholder keeps the name's characters from being read as the menu's item syntax.
            static const unsigned char placeholder[] = "\x02XX";
            append_menu(menu, placeholder);
            set_menu_item_text(menu, count_menu_items(menu), name);
        }
        release_resource(h);
    }
    set_resource_load(true);
}

bool save_named_resource(ResType type, ConstStringPtr name, int16_t file, int32_t size,
                         const std::function<void(Handle block)>& fill, int16_t alert, int16_t (*new_id)()) {
    if (file < 0 || name == nullptr || name[0] == 0 || size <= 0) return false;
    unsigned char stored[kLongestPresetName + 1];
    // The name is cut before the look-up, so a 40-character name finds the resource stored earlier
    // under its first 31 characters. The 32 bytes hold the length and those characters.
    copy_pstring(stored, name, sizeof stored);
    preset_file_scope scope(file);
    Handle old = get_current_file_named_resource(type, stored);
    if (old != nullptr && run_alert_variant3(alert) == kKeepAnswer) {
        release_resource(old);
        return false;
    }
    Handle block = NewHandleClear(size);
    if (block == nullptr) {
        if (old != nullptr) release_resource(old);
        return false;
    }
    fill(block);
    if (old != nullptr) delete_resource(old);
    // The id is chosen after the old resource is deleted, so the old id may be given out again.
    AddResource(block, type, new_id != nullptr ? new_id() : get_unused_resource_id(type), stored);
    if (get_resource_error() != noErr) {
        free_handle(block);
        return false;
    }
    write_resource(block);
    if (get_resource_error() != noErr) return false;
    // Once added, the block belongs to the resource map; detaching makes it a plain handle that
    // can be freed here.
    detach_resource(block);
    free_handle(block);
    update_resource_file(file);
    return true;
}
