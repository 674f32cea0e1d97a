/*
 * Manages the brush looks kept in a resource file, where a look is a thumbnail picture and a
 * script block that share one name. Saving a look lets save_look write the block, then samples the
 * selected canvas area into a thumbnail stored under the block's name. Choosing one in the
 * drop-down list goes the other way, from the picture's id to its name, to the block of that name,
 * whose tokens are then executed one by one. look_library_state tells every step which file is in
 * use. Resource calls work on the current resource file, so the code switches to the library for
 * them and back afterwards.
 */
#include "Brushes/look_library.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Libraries/library_dialogs.h"
#include "Palettes/custom_palette_commands.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

// The -1 means that no file has been settled on yet; current_look_file replaces it with the
// support file on first use.
look_library_record look_library_state = {{}, 0, 0, -1, {}, 0};

namespace {

// Thumbnails have a layout of their own under this type: a 2-byte size, an 8-byte Rect, then
// 4-byte pixels row by row. make_look_thumbnail writes it and look_picture_to_handle reads it, so
// the two have to change together.
constexpr ResType kPictureType = four_cc("PICT");
constexpr ResType kBlockType = four_cc("BLKS");
constexpr int16_t kLookChainKind = 2;
constexpr int16_t kCannotOpenMessage = 117;
constexpr int16_t kNeedsSelectionMessage = 622;
constexpr int16_t kThumbRows = 64, kThumbColumns = 65, kItemSide = 30;
constexpr int32_t kThumbHeader = 2 + 8;
constexpr int16_t kListRows = 12;

// The tokens of a settings snapshot: the header tokens of a look's block, the variant and the library
// items, the tool, the options and the wind. Value tokens carry settings and may play as well.
constexpr uint16_t kSnapshotOpcodes[] = {
    132, // is_gessary_3
    263, // script_version_number
    4,   // variant
    8,   // texture
    102, // portfolio_change
    107, // gradation
    108, // weaving
    163, // pattern_change
    238, // path_library_change
    114, // load_nozzle
    162, // nozzle_change
    42,  // new_tool
    121, // gradation_options
    253, // pattern_options
    320, // wind_direction
};

// Built on first use by get_look_selector and owned here until free_look_selector deletes it.
CLookSelector* g_look_selector = nullptr;

// The file that serves as look library before another is opened: the user folder's writable copy of the
// support file (the program's own files beside it may be read-only). It is never closed here.
int16_t main_resource_file() {
    ContentsManager* contents = ContentsManager::Instance();
    // Without a contents manager the result is -1, which callers of current_look_file treat as
    // having no library.
    return contents ? contents->supportFile.GetRefNum() : -1;
}

// Settles the file lazily, and tries again on the next call while it is still negative. Code that
// reads look_library_state.refnum directly calls this first, so that the field is filled in.
int16_t current_look_file() {
    if (look_library_state.refnum < 0) look_library_state.refnum = main_resource_file();
    return look_library_state.refnum;
}

// Makes a file current for the length of a block and restores the former one on each way out,
// early returns included. Copying is deleted because a second destructor would switch the file
// back once more at the wrong time.
struct current_file_scope {
    // This initialiser runs before the constructor's body, so it catches the file that was current
    // before the switch.
    int16_t saved = get_current_resource_file();
    explicit current_file_scope(int16_t file) {
        if (file >= 0) set_current_resource_file(file);
    }
    ~current_file_scope() { set_current_resource_file(saved); }
    current_file_scope(const current_file_scope&) = delete;
    current_file_scope& operator=(const current_file_scope&) = delete;
};

// Empty or inverted bounds count as no selection: top 10 with bottom 10 gives false. area is
// written only when the result is true.
bool selected_area(Rect* area) {
    const canvas* c = current_canvas;
    if (!c || !c->selection_active) return false;
    const Rect& r = c->selection_bounds;
    if (r.bottom <= r.top || r.right <= r.left) return false;
    *area = r;
    return true;
}

} // namespace

int16_t look_library_refnum() {
    return look_library_state.refnum;
}
int16_t look_library_volume() {
    return look_library_state.volume;
}
int32_t look_library_folder() {
    return look_library_state.folder;
}
const uint8_t* look_library_name() {
    return look_library_state.name;
}

// Only these two numbers change: nothing is opened or closed, and the name, the folder and the
// selector's list stay as they were.
void set_look_library(int16_t refnum, int16_t volume) {
    look_library_state.refnum = refnum;
    look_library_state.volume = volume;
}

bool open_look_library(const uint8_t* name, int16_t volume, int32_t folder) {
    // The limit also bounds the copy into look_library_state.name below: the length byte and at
    // most 63 characters make 64 bytes.
    if (!name || name[0] == 0 || name[0] > 63) return false;
    const int16_t previous_file = get_current_resource_file();
    const int16_t previous = look_library_state.refnum;
    FSSpec location{};
    std::string path;
    int16_t ref = -1;
    if (FSMakeFSSpec(volume, folder, name, &location) == noErr && fsspec_to_path(location, path)) {
        ref = open_resource_file_path(path, fsRdWrPerm);
        // A file that cannot be opened for writing is tried for reading, so its looks can still be
        // listed and played.
        if (ref == -1) ref = open_resource_file_path(path, fsRdPerm);
    }
    // The record has not been touched at this point, so the library used before stays open and in
    // use.
    if (ref == -1) {
        set_current_resource_file(previous_file);
        report_error(kCannotOpenMessage);
        return false;
    }
    // The old file is closed only once the new one is open. Comparing with ref keeps a library
    // that is chosen again, and comes back under the same number, from being closed right after
    // opening.
    if (previous != -1 && previous != ref && previous != main_resource_file()) close_resource_file(previous);
    set_current_resource_file(previous_file);
    look_library_state.refnum = ref;
    std::memcpy(look_library_state.name, name, size_t(name[0]) + 1);
    look_library_state.volume = volume;
    look_library_state.folder = folder;
    return true;
}

bool choose_look_library() {
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    if (!choose_library_file(library_kind_look, &volume, &folder, name)) return false;
    const look_library_record before = look_library_state;
    if (!open_look_library(name, volume, folder)) {
        if (before.refnum == main_resource_file()) {
            look_library_state.name[0] = 0;
            look_library_state.volume = 0;
            look_library_state.folder = 0;
        } else if (before.name[0] != 0 && look_library_state.refnum != before.refnum) {
            (void)open_look_library(before.name, before.volume, before.folder);
        }
    }
    reload_look_selector();
    return true;
}

// Samples the selection on a fixed grid of 64 rows by 65 columns, whatever its size or
// proportions. The caller owns the handle, which is null when there is no selection or no memory.
Handle make_look_thumbnail() {
    Rect area{};
    if (!selected_area(&area) || !current_canvas) return nullptr;
    Handle h = NewHandleClear(kThumbHeader + 4 * kThumbRows * kThumbColumns);
    if (!h) return nullptr;
    // The size field has 16 bits. The present block takes 10 + 4 x 64 x 65 = 16650 bytes and fits;
    // the cap matters only for a larger grid.
    const int16_t size = int16_t(std::min<int32_t>(kThumbHeader + 4 * kThumbRows * kThumbColumns, 32767));
    const Rect frame{0, 0, kThumbRows, kThumbColumns};
    std::memcpy(*h, &size, 2);
    std::memcpy(*h + 2, &frame, 8);
    auto* pixels = reinterpret_cast<uint32_t*>(*h + kThumbHeader);
    // Steps are in 16.16 fixed point, so the fractions add up instead of being lost in each row. A
    // selection 200 pixels high gives 204800, or 3.125 pixels a row, and a sampling radius of
    // 68266, about 1.04 pixels.
    const int32_t row_step = ((area.bottom - area.top) << 16) / kThumbRows;
    const int32_t column_step = ((area.right - area.left) << 16) / kThumbColumns;
    const int32_t radius = row_step / 3;
    int32_t y = area.top << 16;
    for (int16_t row = 0; row < kThumbRows; ++row, y += row_step) {
        int32_t x = area.left << 16;
        for (int16_t column = 0; column < kThumbColumns; ++column, x += column_step)
            pixels[row * kThumbColumns + column] = get_picture_pixel_averaged(
                current_canvas, int16_t((x + 0x8000) >> 16), int16_t((y + 0x8000) >> 16), radius);
    }
    return h;
}

// Turns a stored thumbnail into a pixel handle for the list and leaves the picture with the
// caller. The frame comes from the file, so the block's size is checked before the frame is read
// and again against the pixels it promises.
pixel_handle look_picture_to_handle(Handle picture) {
    if (!picture || !*picture || get_handle_size(picture) < kThumbHeader) return nullptr;
    Rect frame{};
    std::memcpy(&frame, *picture + 2, sizeof frame);
    const int32_t rows = frame.bottom - frame.top, columns = frame.right - frame.left;
    // The product is taken in 64 bits because a damaged frame can overflow 32: 30000 x 30000 x 4
    // is 3.6 billion.
    if (rows <= 0 || columns <= 0 ||
        int64_t{get_handle_size(picture)} < kThumbHeader + int64_t{4} * rows * columns)
        return nullptr;
    pixel_handle full = new_pixel_handle(int16_t(rows), int16_t(columns));
    if (!full) return nullptr;
    // A pixel handle starts with its Rect and has no size field, so the pixels move from offset 10
    // to offset 8.
    std::memcpy(*full + sizeof(Rect), *picture + kThumbHeader, size_t(4) * size_t(rows) * size_t(columns));
    pixel_handle small = scale_pixel_handle(full, kItemSide, kItemSide);
    // The full picture is freed only when scaling produced a different block. If scaling fails,
    // the unscaled picture is returned instead.
    if (small && small != full) free_handle(full);
    return small ? small : full;
}

void store_look_thumbnail(const uint8_t* name) {
    if (current_look_file() < 0 || !name || name[0] == 0) return;
    {
        current_file_scope scope(look_library_state.refnum);
        // An earlier thumbnail of this name goes first, so that the name leads to a single
        // picture.
        if (Handle old = get_current_file_named_resource(kPictureType, name)) delete_resource(old);
        if (Handle thumbnail = make_look_thumbnail()) {
            AddResource(thumbnail, kPictureType, get_unique_resource_id(kPictureType), name);
            // Once added, the handle belongs to the resource file; it is still ours to free only
            // if adding failed.
            if (get_resource_error() == noErr)
                write_resource(thumbnail);
            else
                free_handle(thumbnail);
        }
    }
    reload_look_selector();
}

void save_brush_look() {
    Rect area{};
    // Tested before save_look, so that without a selection no script block is written that would
    // lack a thumbnail.
    if (!selected_area(&area)) {
        report_error(kNeedsSelectionMessage);
        return;
    }
    if (current_look_file() < 0) return;
    int16_t id = 0;
    if (!save_look(&id)) return;
    Str255 name{};
    {
        // The name is read back from the saved block because play_look_script finds the block by
        // the picture's name. If the block is not found, the name stays empty and
        // store_look_thumbnail does nothing.
        current_file_scope scope(look_library_state.refnum);
        if (Handle block = get_current_file_resource(kBlockType, id)) {
            int16_t block_id = 0;
            ResType type = 0;
            get_resource_info(block, &block_id, &type, name);
            release_resource(block);
        }
    }
    store_look_thumbnail(name);
    update_resource_file(look_library_state.refnum);
    (void)flush_volume(look_library_state.volume);
}

bool look_token_allowed(uint16_t opcode) {
    // Value tokens pass whatever setting they carry; which one it is shows only in the token's
    // extra field, where play_look_script looks up the handler.
    if (opcode == opcode_short_value || opcode == opcode_long_value) return true;
    return std::find(std::begin(kSnapshotOpcodes), std::end(kSnapshotOpcodes), opcode) !=
           std::end(kSnapshotOpcodes);
}

void play_look_script(int16_t picture_id) {
    int16_t block_id = 0;
    bool found = false;
    if (current_look_file() >= 0) {
        current_file_scope scope(look_library_state.refnum);
        // With loading off, the lookup gives the resource's name without reading its pixels. It
        // has to be switched on again at once, since the setting applies to later resource calls
        // as well.
        set_resource_load(false);
        Handle picture = get_current_file_resource(kPictureType, picture_id);
        set_resource_load(true);
        Str255 name{};
        if (picture) {
            int16_t id = 0;
            ResType type = 0;
            get_resource_info(picture, &id, &type, name);
            copy_pstring(look_library_state.look_name, name, sizeof look_library_state.look_name);
            release_resource(picture);
        }
        // A missing or nameless picture leaves the name empty; then no block is looked up and no
        // script is played.
        if (Handle block = name[0] ? get_current_file_named_resource(kBlockType, name) : nullptr) {
            ResType type = 0;
            Str255 ignored{};
            get_resource_info(block, &block_id, &type, ignored);
            release_resource(block);
            found = true;
        }
    }
    if (found) {
        // The loop below leaves by break and not by return, so the flag is cleared again however
        // the script ends.
        look_library_state.look_playing = 1;
        script_session* s = open_session(session_kind_resource_chain, block_id, kLookChainKind, nullptr);
        script_token t{};
        while (s && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            // Anything but the settings a look is made of ends the look.
            if (!look_token_allowed(t.opcode)) break;
            script_command_handler h = nullptr;
            if (t.opcode == opcode_short_value || t.opcode == opcode_long_value) {
                const script_value_entry* e = script_value_entry_of(t.extra);
                h = e ? e->handler : nullptr;
            } else {
                const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
                h = e ? e->handler : nullptr;
            }
            // A missing handler or one that reports failure ends the look; settings already
            // applied by earlier tokens stay.
            if (!h || !h(script_mode_execute, s, &t, nullptr, 0)) break;
        }
        if (s) {
            release_session_data(s);
            (void)dispose_session(s);
        }
        look_library_state.look_playing = 0;
    }
    record_state_snapshot();
}

CLookSelector::CLookSelector() : CDropDownListControl(kListRows) {}

void CLookSelector::ItemChosen() {
    apply_look_at(current);
    redraw_element(kElementCurrentBrushLook, false);
}

// The new command belongs to the caller. It is null for an index outside the list or when memory
// runs out.
CCustomPalCommand* CLookSelector::NewCommand(int16_t n) {
    const uint8_t* name = n >= 0 && n < count ? GetItemName(n) : nullptr;
    if (!name) return nullptr;
    return new (std::nothrow) CCmdSetBrushLook(look_library_state.name, name, name);
}

void CLookSelector::LoadItems() {
    DeleteItems();
    count = 0;
    if (current_look_file() < 0) return;
    current_file_scope scope(look_library_state.refnum);
    const int16_t pictures = count_current_file_resources(kPictureType);
    if (pictures <= 0) return;
    (void)prepare_desired_memory();
    for (int16_t i = 1; i <= pictures; ++i) {
        Handle h = get_current_file_indexed_resource(kPictureType, i);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        // Detaching makes the handle ours, so it can be freed below. It has to follow
        // get_resource_info, which needs the handle to be a resource still.
        detach_resource(h);
        auto* item = new (std::nothrow) CLookCellInfo;
        if (item) {
            item->thumbnail = look_picture_to_handle(h);
            std::memcpy(item->name, name, size_t(name[0]) + 1);
            item->resource_id = id;
            if (AppendItem(item)) ++count;
        }
        free_handle(h);
    }
    // An index beyond the new list falls back to the first item. With an empty list it is 0 too,
    // and ItemResourceId then answers 0.
    if (current < 0 || current >= count) current = 0;
}

// Returns 0 for an index out of range or an item of another class; the callers take 0 to mean that
// there is no look.
int16_t CLookSelector::ItemResourceId(int16_t n) const {
    if (n < 0 || n >= count || size_t(n) >= items.size()) return 0;
    const auto* item = dynamic_cast<const CLookCellInfo*>(items[size_t(n)]);
    return item ? item->resource_id : 0;
}

// May return null when memory is short, so each caller tests the result.
CLookSelector* get_look_selector() {
    if (!g_look_selector) {
        g_look_selector = new (std::nothrow) CLookSelector;
        if (g_look_selector) g_look_selector->LoadItems();
    }
    return g_look_selector;
}

void free_look_selector() {
    delete g_look_selector;
    g_look_selector = nullptr;
}

void reload_look_selector() {
    CLookSelector* selector = get_look_selector();
    if (!selector) return;
    // The id is noted before LoadItems discards the items, because positions can shift: a look at
    // index 2 may come back at index 3. If its id is gone, the selection stays where LoadItems
    // left it.
    const int16_t id = selector->ItemResourceId(selector->Current());
    selector->LoadItems();
    for (int16_t i = 0; id != 0 && i < selector->Count(); ++i)
        if (selector->ItemResourceId(i) == id) {
            (void)selector->SetCurrentItem(i);
            break;
        }
    redraw_element(kElementCurrentBrushLook, false);
}

void apply_look_at(int16_t index) {
    CLookSelector* selector = get_look_selector();
    const int16_t id = selector ? selector->ItemResourceId(index) : 0;
    if (id != 0) play_look_script(id);
}

void select_look_by_name(const uint8_t* name) {
    if (!name || name[0] == 0) return;
    CLookSelector* selector = get_look_selector();
    if (selector && selector->SelectItemByName(name)) selector->CommitChoice();
}

bool apply_look_by_names(const uint8_t* library, const uint8_t* look) {
    if (!library || !look || look[0] == 0) return false;
    // An empty library name is the look library in use, whichever it is.
    if (library[0] != 0 && !equal_pstrings(library, look_library_state.name)) {
        int16_t volume = 0;
        int32_t folder = 0;
        if (!find_library_file(kLookLibraryFileType, library, &volume, &folder) ||
            !open_look_library(library, volume, folder))
            return false;
        // The list still shows the former library's looks, so it is reloaded before the look is
        // searched by name.
        reload_look_selector();
    }
    if (equal_pstrings(look, look_library_state.look_name)) return true;
    CLookSelector* selector = get_look_selector();
    if (!selector || !selector->SelectItemByName(look)) return false;
    selector->CommitChoice();
    // play_look_script stores the name of the look it plays, so the comparison tells whether the
    // committed choice got that far.
    return equal_pstrings(look, look_library_state.look_name);
}
