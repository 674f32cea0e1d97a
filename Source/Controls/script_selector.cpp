#include "Controls/script_selector.h"

#include <new>

#include "Controls/current_script_library.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/custom_palette_commands.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/palette_script_choice.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_recording.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"

namespace {

constexpr ResType kScriptType = 0x52454353;  // 'RECS'
constexpr ResType kPreviewType = 0x53455350; // 'SESP'
constexpr int16_t kThumbnailSide = 30;
constexpr int16_t kLibraryPreviewSide = 64;

// Thumbnails of scripts without a (whole) preview show white.
void fill_white(pixel_handle h) {
    Rect r{};
    if (!pixel_block_bounds(h, &r)) return;
    auto* p = reinterpret_cast<uint32_t*>(*h + 8);
    const int32_t n = int32_t(r.bottom - r.top) * (r.right - r.left);
    for (int32_t i = 0; i < n; ++i)
        p[i] = 0xFFFFFF;
}

// A 30 by 30 thumbnail of a preview: the block itself when it is that size, else a scaled copy (the
// preview freed). Null when memory is short.
pixel_handle to_thumbnail(pixel_handle preview) {
    pixel_handle scaled = scale_pixel_handle(preview, kThumbnailSide, kThumbnailSide);
    if (scaled != preview) free_handle(preview);
    return scaled;
}

pixel_handle blank_thumbnail() {
    pixel_handle h = new_pixel_handle(kThumbnailSide, kThumbnailSide);
    fill_white(h);
    return h;
}

// Restores the current resource file when it goes out of scope, if it was changed.
struct resource_file_scope {
    int16_t saved = get_current_resource_file();
    bool changed = false;
    void use(int16_t file) {
        set_current_resource_file(file);
        changed = true;
    }
    ~resource_file_scope() {
        if (changed && saved != -1) set_current_resource_file(saved);
    }
};

} // namespace

CScriptSelector::CScriptSelector() : CDropDownListControl(int16_t(0)) {
    layout_id = kScriptSelectorLayout;
    kind_menu = kScriptMenu;
}

void CScriptSelector::LoadItems() {
    ++rebuilds;
    const bool library_mode = script_storage_kind != session_kind_resource_chain;
    script_library* library = get_current_script_library();
    resource_file_scope files;
    int16_t scripts = 0;
    if (library_mode) {
        scripts = library ? count_library_scripts(library) : 0;
    } else {
        const int16_t file = script_library_refnum();
        if (file != -1) {
            files.use(file);
            scripts = count_current_file_resources(kScriptType);
        }
    }
    DeleteItems();
    count = 0;
    if (scripts < 1) return;
    prepare_desired_memory();
    for (int16_t i = 1; i <= scripts; ++i) {
        unsigned char name[256] = {};
        pixel_handle thumbnail = nullptr;
        if (library_mode) {
            const int16_t index = library_script_index(library, int16_t(i - 1));
            bool has_preview = false;
            get_library_script_name(library, index, name, &has_preview);
            thumbnail = new_pixel_handle(kLibraryPreviewSide, kLibraryPreviewSide);
            if (!thumbnail) return;
            Rect bounds{};
            // A preview that cannot be read whole, or whose Rect its bytes do not hold, is not used.
            if (has_preview && read_library_script_preview(library, index, thumbnail) &&
                pixel_block_bounds(thumbnail, &bounds)) {
                thumbnail = to_thumbnail(thumbnail);
            } else {
                free_handle(thumbnail);
                thumbnail = blank_thumbnail();
            }
            if (!thumbnail) return;
        } else {
            set_resource_load(false);
            Handle script = get_current_file_indexed_resource(kScriptType, i);
            set_resource_load(true);
            int16_t id = 0;
            ResType type = 0;
            if (script) {
                get_resource_info(script, &id, &type, name);
                release_resource(script);
            }
            Handle preview = script ? get_current_file_resource(kPreviewType, id) : nullptr;
            if (preview) {
                get_resource_info(preview, &id, &type, name);
                detach_resource(preview);
                thumbnail = convert_preview_to_32bit(preview);
                thumbnail = thumbnail ? to_thumbnail(thumbnail) : blank_thumbnail();
            } else {
                thumbnail = blank_thumbnail();
            }
            if (!thumbnail) return;
        }
        auto* cell = new (std::nothrow) CellInfo(thumbnail, name);
        if (!cell) {
            free_handle(thumbnail);
            continue;
        }
        AppendItem(cell);
    }
    count = int16_t(items.size());
    if (current < 0 || current >= count) current = 0;
    refilling = true;
    ItemChosen();
    refilling = false;
}

void CScriptSelector::ItemChosen() {
    const unsigned char* name = GetItemName(current);
    if (!name) return;
    // A refill after the scripts changed (another one deleted or imported) leaves a running recording or
    // playback, and the palette's script with it, alone; only a choice stops them.
    if (refilling && (script_recording || playing || playback_paused)) return;
    select_script_for_palette(name);
    redraw_element(find_element_id("Current Script"), true);
}

CCustomPalCommand* CScriptSelector::NewCommand(int16_t n) {
    const unsigned char* name = GetItemName(n);
    if (!name) return nullptr;
    script_library* library = get_current_script_library();
    static const unsigned char none[1] = {0};
    return new (std::nothrow) CCmdDoScript(library ? library->name : none, name, name);
}

CScriptSelector* get_script_selector() {
    // Lives to the end of the program, like the other selectors. It is kept before it is filled: filling
    // chooses the first script, which redraws the widgets that show it, and they ask for it again.
    static CScriptSelector* selector = nullptr;
    if (selector == nullptr) {
        selector = new CScriptSelector;
        selector->LoadItems();
    }
    return selector;
}
