#include "Controls/cursor_manager.h"

#include <cstdint>

#include "Platform/DAR32_14/dar_cursors.h"
#include "Platform/DAR32_14/dar_memory.h"

cursor_manager* get_cursor_manager() {
    // Lives until the program ends: cursors handed to the layer stay valid to the last event.
    static cursor_manager* manager = new cursor_manager;
    return manager;
}

layer_cursor* get_cursor_record(int32_t id) {
    cursor_manager* m = get_cursor_manager();
    if (id == cursor_arrow) return &m->default_cursor;
    if (auto found = m->cursor_records.find(id); found != m->cursor_records.end()) return found->second;
    // The ids of the resource files are 16-bit; a wider id has no resource.
    layer_cursor* record = &m->default_cursor;
    if (id >= INT16_MIN && id <= INT16_MAX)
        if (Handle h = get_cursor(int16_t(id))) {
            // Kept in a record of the manager's own, which the map reaches until the program ends.
            record = new layer_cursor(*reinterpret_cast<const layer_cursor*>(*h));
            free_handle(h);
        }
    m->cursor_records.emplace(id, record);
    return record;
}

Handle get_color_cursor(int32_t id) {
    cursor_manager* m = get_cursor_manager();
    if (auto found = m->color_cursors.find(id); found != m->color_cursors.end()) return found->second;
    if (id < INT16_MIN || id > INT16_MAX) return nullptr;
    Handle h = get_color_cursor_resource(int16_t(id));
    if (h) m->color_cursors.emplace(id, h);
    return h;
}

void set_cursor_by_id(int32_t id, bool prefer_colour) {
    if (get_cursor_manager()->frozen) return;
    if (prefer_colour && id != cursor_arrow)
        if (Handle colour = get_color_cursor(id)) {
            set_color_cursor(colour);
            return;
        }
    set_cursor(get_cursor_record(id));
}

void set_cursor_frozen(bool frozen) {
    get_cursor_manager()->frozen = frozen ? 1 : 0;
}
