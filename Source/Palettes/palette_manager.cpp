#include "Palettes/palette_manager.h"

#include <algorithm>
#include <cstring>

#include "AppShell/contents_manager.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_events.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_theme.h"

unsigned char function_key_commands[kFunctionKeys][4][64] = {};

namespace {

constexpr ResType kFunctionKeyType = 0x50464B59; // 'PFKY'
constexpr int32_t kFunctionTextField = 64;

int16_t preferences_file_ref() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents ? contents->prefsFile.GetRefNum() : int16_t(-1);
}

struct restore_resource_file {
    int16_t ref = get_current_resource_file();
    ~restore_resource_file() { set_current_resource_file(ref); }
};

// Shows the palette in its first state: the size of that state (or of the record), the state's objects
// told they are current.
void open_in_state(palette_record* p, int16_t state_id) {
    p->current_state_id = state_id;
    p->current_state = state_id ? find_palette_state(p, state_id) : nullptr;
    if (state_id && !p->current_state) p->current_state_id = 0;
    if (p->current_state) {
        for (palette_obj* o : p->current_state->objects)
            o->show(true);
    }
    resize_palette_content(p, false);
}

} // namespace

std::vector<palette_record*>& palette_list() {
    static std::vector<palette_record*> list;
    return list;
}

std::vector<palette_record*>& palette_table() {
    static std::vector<palette_record*> table;
    return table;
}

palette_record* palette_by_id(int16_t id) {
    auto& t = palette_table();
    return id >= 0 && size_t(id) < t.size() ? t[size_t(id)] : nullptr;
}

void add_palette_to_list(palette_record* palette) {
    if (!palette || palette->palette_id < 0) return;
    palette_list().push_back(palette);
    auto& t = palette_table();
    if (t.size() <= size_t(palette->palette_id)) t.resize(size_t(palette->palette_id) + 1, nullptr);
    t[size_t(palette->palette_id)] = palette;
}

void remove_palette_from_list(palette_record* palette) {
    auto& l = palette_list();
    l.erase(std::remove(l.begin(), l.end(), palette), l.end());
    for (palette_record*& slot : palette_table())
        if (slot == palette) slot = nullptr;
}

void dispose_all_palettes() {
    std::vector<palette_record*> all = palette_list();
    for (palette_record* p : all) {
        remove_palette_from_list(p);
        free_palette_record(p);
    }
    palette_table().clear();
}

bool load_all_palettes(int16_t file) {
    restore_resource_file restore;
    set_current_resource_file(file);
    const int16_t count = count_current_file_resources(kPaletteDefinitionType);
    if (count <= 0) return false;
    for (int16_t n = 1; n <= count; ++n) {
        prepare_desired_memory();
        palette_record* p = load_palette_definition(file, n);
        if (!p) continue;
        invalidate_palette(p);
        bool visible = true;
        int16_t first_state = p->current_state_id;
        if (file == startup_resource_file) {
            switch (p->palette_id) {
            case 1:
                first_state = is_theme_active() ? 2 : 1;
                break;
            case 2:
            case 3:
                first_state = 0;
                break;
            case 4:
                first_state = 0;
                p->compact = 1;
                visible = false;
                break;
            default:
                break;
            }
        }
        open_in_state(p, first_state);
        set_palette_window_shown(p, visible);
        invalidate_palette(p);
    }
    return true;
}

void clear_function_keys() {
    std::memset(function_key_commands, 0, sizeof function_key_commands);
}

void load_function_keys() {
    load_function_keys_from(preferences_file_ref());
}

void load_function_keys_from(int16_t file) {
    if (file < 0) return;
    restore_resource_file restore;
    set_current_resource_file(file);
    for (int16_t key = 1; key <= kFunctionKeys; ++key) {
        Handle h = get_current_file_resource(kFunctionKeyType, key);
        // Only a whole block is used: its four texts stand at fixed places in 256 bytes.
        if (!h || !*h || get_resource_size(h) != kFunctionKeyBytes) continue;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
        for (int text = 0; text < 4; ++text) {
            const uint8_t* field = bytes + text * kFunctionTextField;
            unsigned char* out = function_key_commands[key - 1][text];
            const uint8_t n = uint8_t(field[0] > kFunctionTextField - 1 ? kFunctionTextField - 1 : field[0]);
            out[0] = n;
            std::memcpy(out + 1, field + 1, n);
        }
    }
}

void save_function_keys() {
    save_function_keys_to(preferences_file_ref());
}

void save_function_keys_to(int16_t file) {
    if (file < 0) return;
    restore_resource_file restore;
    set_current_resource_file(file);
    for (int16_t key = 1; key <= kFunctionKeys; ++key) {
        Handle h = get_current_file_resource(kFunctionKeyType, key);
        if (h && get_resource_size(h) != kFunctionKeyBytes) {
            delete_resource(h);
            h = nullptr;
        }
        if (!h) {
            h = NewHandleClear(kFunctionKeyBytes);
            if (!h) return;
            AddResource(h, kFunctionKeyType, key, reinterpret_cast<ConstStringPtr>("\0"));
            if (get_resource_error() != 0) {
                free_handle(h);
                return;
            }
        }
        uint8_t* bytes = reinterpret_cast<uint8_t*>(*h);
        std::memset(bytes, 0, kFunctionKeyBytes);
        for (int text = 0; text < 4; ++text) {
            const unsigned char* in = function_key_commands[key - 1][text];
            const uint8_t n = uint8_t(in[0] > kFunctionTextField - 1 ? kFunctionTextField - 1 : in[0]);
            bytes[text * kFunctionTextField] = n;
            std::memcpy(bytes + text * kFunctionTextField + 1, in + 1, n);
        }
        mark_resource_changed(h);
        write_resource(h);
        release_resource(h);
    }
    update_resource_file(file);
}

void copy_function_keys_out(uint8_t* buffer) {
    std::memcpy(buffer, function_key_commands, sizeof function_key_commands);
    buffer[sizeof function_key_commands] = 1;
}

void copy_function_keys_in(const uint8_t* buffer) {
    std::memcpy(function_key_commands, buffer, sizeof function_key_commands);
    for (auto& key : function_key_commands)
        for (auto& text : key)
            if (text[0] > kFunctionTextField - 1) text[0] = kFunctionTextField - 1;
    save_function_keys();
}
