/*
 * Lists the entries of a lighting resource file, draws their cells and loads a chosen one into
 * lighting_setup. Opening a file fills lighting_library_location, from which the later lookups
 * take their file; filling the list then copies ids and names into lighting_library. A cell finds
 * its picture, and loading finds its settings, by entry name rather than by id. Code that looks
 * something up makes the library the current resource file for just that stretch and then puts the
 * former one back, so callers see no change.
 */
#include "Effects/lighting_library.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Effects/effect_startup.h"
#include "Effects/lighting_model.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_picture_player.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Tollix/tollix_string.h"

lighting_library_state lighting_library;

namespace {

constexpr int16_t kLibraryNotOpened = 312;
constexpr int16_t kLightingListDefinition = 1005;
constexpr int16_t kLibraryListItem = 13, kLibraryNameItem = 14;
constexpr ResType kLightSettings = 0x4C495445; // 'LITE'
constexpr ResType kLightPicture = 0x4C495450;  // 'LITP'

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. Nothing is
// checked here: load_lighting_settings must have held the offset to the data's size.
float float_at(const uint8_t* data, int32_t offset) {
    float v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}
uint32_t u32_at(const uint8_t* data, int32_t offset) {
    uint32_t v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}
int16_t i16_at(const uint8_t* data, int32_t offset) {
    int16_t v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}

// Gives -1 when there is no contents manager, which matches no open file.
int16_t core_resource_file() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents != nullptr ? contents->supportFile.GetRefNum() : -1;
}

Rect library_item_box(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    query_dialog_item(dialog, item, &kind, &handle, &box);
    return box;
}

} // namespace

// Nothing is stored until one of the two opens has succeeded, which is why a failure leaves the
// former library in use.
bool open_lighting_library(ConstStringPtr name, int16_t volume, int32_t directory) {
    const int16_t current = get_current_resource_file();
    const int16_t previous = lighting_library_location.file;
    int16_t ref = open_resource_file_at(volume, directory, name, fsRdWrPerm);
    set_current_resource_file(current);
    if (ref < 0) {
        ref = open_resource_file_at(volume, directory, name, fsRdPerm);
        set_current_resource_file(current);
    }
    if (ref < 0) {
        report_error(kLibraryNotOpened);
        return false;
    }
    lighting_library_location.file = ref;
    // A Pascal string: the length byte comes first, so a name of 7 characters copies 8 bytes.
    std::memcpy(lighting_library_location.name, name, size_t(name[0]) + 1);
    lighting_library_location.volume = volume;
    lighting_library_location.directory = directory;
    // The old file goes last, once its replacement is recorded. Opening the same file again may
    // give the same reference number, and closing that would close the library just opened.
    if (previous != -1 && previous != ref && previous != core_resource_file()) close_resource_file(previous);
    return true;
}

bool load_lighting_settings(const uint8_t* data, int32_t size) {
    if (data == nullptr || size < kLightingHeaderBytes) return false;
    // Whole records after the header: 300 bytes give (300 - 60) / 80 = 3, so a stored count of 5
    // is cut to 3 and a negative one becomes 0. The size check above keeps this from going below
    // 0, as the clamp needs.
    const int32_t present = (size - kLightingHeaderBytes) / kLightingRecordBytes;
    const int32_t count = std::clamp<int32_t>(i16_at(data, 2), 0, present);
    // The lights go only after the size check, so a refused block leaves the setup as it was.
    clear_lights();
    lighting_setup.exposure = float_at(data, 4);
    lighting_setup.ambient_red = float_at(data, 8);
    lighting_setup.ambient_green = float_at(data, 12);
    lighting_setup.ambient_blue = float_at(data, 16);
    for (int32_t i = 0; i < count; ++i) {
        // The second record starts at 60 + 80 = 140 and its x is read at 144, as the first 4 bytes
        // of a record are passed over. The result of add_light is not looked at, so true means
        // that the block was read.
        const int32_t at = kLightingHeaderBytes + i * kLightingRecordBytes;
        (void)add_light(float_at(data, at + 4), float_at(data, at + 8), float_at(data, at + 12),
                        float_at(data, at + 16), float_at(data, at + 20), float_at(data, at + 24),
                        float_at(data, at + 28), float_at(data, at + 32), u32_at(data, at + 36));
    }
    return true;
}

bool load_lighting_entry() {
    if (lighting_library_location.file < 0 || lighting_library.current_entry_name[0] == 0) return false;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(lighting_library_location.file);
    Handle h = get_current_file_named_resource(kLightSettings, lighting_library.current_entry_name);
    set_current_resource_file(current);
    if (h == nullptr || *h == nullptr) return false;
    // Detaching takes the handle away from the resource file, so that free_handle below can
    // release it without the file still referring to it.
    detach_resource(h);
    const bool loaded = load_lighting_settings(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h));
    free_handle(h);
    return loaded;
}

// Shortens a copy of the name: current_entry_name must stay whole, since load_lighting_entry looks
// the resource up by it.
void show_lighting_entry_name(WindowPtr dialog) {
    if (dialog == nullptr) return;
    Str255 shown{};
    std::memcpy(shown, lighting_library.current_entry_name,
                size_t(lighting_library.current_entry_name[0]) + 1);
    const Rect box = library_item_box(dialog, kLibraryNameItem);
    saved_port keep;
    // Text is measured in the current port, so the dialog's port has to be set before the name is
    // cut to the box width less 10 pixels.
    set_port(dialog);
    (void)truncate_pstring_to_width(shown, int16_t(box.right - box.left - 10));
    set_dialog_item_text(dialog, kLibraryNameItem, shown);
}

void select_lighting_entry_cell() {
    ListHandle list = lighting_library.list;
    if (list == nullptr) return;
    Point cell{0, 0};
    // Clearing the first selected cell is enough, as the list is set to allow one selection.
    if (get_list_selection(&cell, list)) set_list_selection(false, cell, list);
    set_list_selection(true, Point{0, lighting_library.current_entry_index}, list);
    const Rect visible = get_list_visible(list);
    const int16_t at = lighting_library.current_entry_index;
    // The right edge of the visible range is exclusive. With columns 0 and 1 visible, left is 0
    // and right is 2, so entry 2 scrolls by 2; an entry to the left gives a negative step.
    if (at < visible.left || at >= visible.right) scroll_list(int16_t(at - visible.left), 0, list);
}

// The current entry's name and index are kept, so load_lighting_entry still works once the list is
// gone. An entry_count of 0 makes the cell procedure treat all columns as empty.
void free_lighting_library_list() {
    if (lighting_library.list != nullptr) dispose_list(lighting_library.list);
    lighting_library.list = nullptr;
    lighting_library.list_definition = nullptr;
    lighting_library.entry_count = 0;
    lighting_library.turn_drawing_on = false;
}

// Works without a dialog too: no list is made then, but the names and the current entry are still
// set and loaded. When neither the name nor the index matches an entry, the former current entry
// stays and is the one loaded.
void fill_lighting_library_list(WindowPtr dialog, ConstStringPtr name, int16_t index, bool load) {
    free_lighting_library_list();
    lighting_library.list_definition = make_list_definition(kLightingListDefinition, lighting_list_cell_proc);
    if (lighting_library_location.file < 0) return;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(lighting_library_location.file);
    const int16_t count =
        std::min<int16_t>(count_current_file_resources(kLightPicture), kLightingEntriesShown);
    std::vector<int16_t> ids;
    // With loading off, the lookups give handles for reading ids and names without bringing in the
    // picture data. It has to be on again before anything needs the contents.
    set_resource_load(false);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(kLightPicture, i);
        int16_t id = 0;
        ResType type = 0;
        Str255 ignored{};
        if (h != nullptr && get_resource_info(h, &id, &type, ignored)) ids.push_back(id);
    }
    set_resource_load(true);
    // Columns follow the resource ids, not the order in the file: ids 130, 128, 129 are shown as
    // 128, 129, 130. The cut to kLightingEntriesShown came earlier and went by file order.
    std::sort(ids.begin(), ids.end());
    lighting_library.entry_count = int16_t(ids.size());
    const Rect box = dialog != nullptr ? library_item_box(dialog, kLibraryListItem) : Rect{};
    int16_t width = 0, height = 0;
    lighting_list_cell_size(&width, &height);
    // Rect takes top, left, bottom, right: one row with a column for each entry.
    const Rect bounds{0, 0, 1, lighting_library.entry_count};
    lighting_library.list = dialog != nullptr
                                ? new_list(&box, &bounds, Point{height, width}, kLightingListDefinition,
                                           reinterpret_cast<layer_window*>(dialog), true, false, true, false)
                                : nullptr;
    if (lighting_library.list != nullptr) set_list_selection_flags(lighting_library.list, list_only_one);
    for (int16_t i = 0; i < lighting_library.entry_count; ++i) {
        set_resource_load(false);
        Handle h = get_current_file_resource(kLightPicture, ids[size_t(i)]);
        set_resource_load(true);
        unsigned char* entry = lighting_library.entry_names[i];
        entry[0] = 0;
        int16_t id = 0;
        ResType type = 0;
        if (h != nullptr) (void)get_resource_info(h, &id, &type, entry);
        // The length byte is part of the comparison, so a name that merely begins like the entry
        // does not match, and case counts.
        const bool chosen =
            name != nullptr ? std::memcmp(name, entry, size_t(entry[0]) + 1) == 0 : i == index;
        if (chosen) {
            std::memcpy(lighting_library.current_entry_name, entry, size_t(entry[0]) + 1);
            lighting_library.current_entry_index = i;
        }
    }
    set_current_resource_file(current);
    if (dialog != nullptr && lighting_library.current_entry_name[0] != 0) show_lighting_entry_name(dialog);
    select_lighting_entry_cell();
    // The list draws as it is filled: the window layer draws a dialog off screen, so nothing flickers.
    lighting_library.turn_drawing_on = false;
    if (load) (void)load_lighting_entry();
}

// Tied to the fixed offsets in draw_lighting_list_cell, where the name strip runs from 67 below
// the top to 2 above the bottom: 15 pixels high in a cell of 84, 18 in one of 87. Change both
// together.
void lighting_list_cell_size(int16_t* width, int16_t* height) {
    *width = 70;
    *height = QXIsJapanSystem() ? 70 + 17 : 70 + 14;
}

void lighting_list_cell_proc(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t,
                             int16_t, void*) {
    if (cell_rect == nullptr) return;
    if (message == list_draw) {
        const int16_t column = cell.h;
        static const unsigned char kNone[1] = {0};
        const unsigned char* name = column >= 0 && column < lighting_library.entry_count
                                        ? lighting_library.entry_names[column]
                                        : kNone;
        draw_lighting_list_cell(name, *cell_rect, selected);
    } else if (message == list_highlight) {
        Rect inner{int16_t(cell_rect->top + 3), int16_t(cell_rect->left + 3), int16_t(cell_rect->bottom - 2),
                   int16_t(cell_rect->right - 2)};
        pen_size(2, 2);
        // Exclusive-or drawing undoes itself when repeated, so the same frame both marks and
        // unmarks a cell and the selected argument is not needed.
        pen_mode(pen_mode_xor);
        frame_rect(&inner);
        pen_normal();
    }
}

namespace {

// The 'LITP' of that name drawn into area; false when there is none or it does not play.
bool draw_entry_picture(ConstStringPtr name, const Rect& area) {
    if (lighting_library_location.file < 0) return false;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(lighting_library_location.file);
    Handle h = get_current_file_named_resource(kLightPicture, name);
    set_current_resource_file(current);
    if (h == nullptr || *h == nullptr || get_handle_size(h) < kPictureBlockBytes) return false;
    // The first five 16-bit values were put in memory order when the resource was read: the player
    // takes them as stored.
    std::vector<uint8_t> block(reinterpret_cast<const uint8_t*>(*h),
                               reinterpret_cast<const uint8_t*>(*h) + get_handle_size(h));
    // Writes the high byte first whatever the machine's order: 0x0102 becomes the bytes 01 02.
    // This is done in the copy, so the loaded resource keeps its memory order and the next draw
    // converts it correctly again.
    for (int i = 0; i < 5; ++i) {
        uint16_t v;
        std::memcpy(&v, block.data() + 2 * i, 2);
        block[size_t(2 * i)] = uint8_t(v >> 8);
        block[size_t(2 * i + 1)] = uint8_t(v);
    }
    const int16_t rows = int16_t(area.bottom - area.top), columns = int16_t(area.right - area.left);
    // Starts white, so parts the picture leaves undrawn come out white. The picture plays at
    // origin 0, 0 and is then copied to the area's place in the port.
    std::vector<uint32_t> pixels(size_t(rows) * size_t(columns), 0x00ffffffu);
    picture_port port{pixels.data(), Rect{0, 0, rows, columns}};
    draw_picture(block.data(), int32_t(block.size()), Rect{0, 0, rows, columns}, port);
    copy_pixels_to_port(pixels.data(), rows, columns, area.left, area.top);
    return true;
}

} // namespace

void draw_lighting_list_cell(ConstStringPtr name, const Rect& cell, bool selected) {
    const Rect picture_area{int16_t(cell.top + 3), int16_t(cell.left + 3), int16_t(cell.top + 67),
                            int16_t(cell.left + 68)};
    const Rect inner{int16_t(cell.top + 3), int16_t(cell.left + 3), int16_t(cell.bottom - 2),
                     int16_t(cell.right - 2)};
    const Rect name_area{int16_t(cell.top + 67), int16_t(cell.left + 3), int16_t(cell.bottom - 2),
                         int16_t(cell.right - 2)};
    erase_rect(&cell);
    move_to(cell.left, cell.bottom);
    line_to(cell.left, cell.top);
    line_to(int16_t(cell.right - 1), cell.top);
    // An entry without a picture gets a grey cell, name strip included, and its name is written
    // over the grey.
    if (name[0] == 0 || !draw_entry_picture(name, picture_area)) {
        pen_pattern_grey(true);
        paint_rect(&inner);
        pen_normal();
    }
    set_dialog_font();
    static int16_t baseline_offset = 0;
    // Measured at the first draw, after the dialog font is set, and kept from then on; 0 means not
    // yet measured.
    if (baseline_offset == 0) baseline_offset = int16_t(get_font_descent() + 1);
    Str255 shown{};
    std::memcpy(shown, name, size_t(name[0]) + 1);
    (void)truncate_pstring_to_width(shown, int16_t(name_area.right - name_area.left - 3));
    RgnHandle saved = new_region();
    if (saved != nullptr) get_clip(saved);
    set_clip_rect(&name_area);
    const int16_t width = get_pstring_width(shown);
    // Centres the name, an odd spare pixel going to the left: in a strip from 3 to 68, a text 30
    // wide starts at (3 + 68 - 30 + 1) / 2 = 21.
    move_to(int16_t((name_area.left + name_area.right - width + 1) / 2),
            int16_t(name_area.bottom - baseline_offset));
    draw_string(shown);
    if (saved != nullptr) {
        set_clip(saved);
        dispose_region(saved);
    }
    text_font(0);
    set_text_size(12);
    // Erasing the cell removed any frame, so a selected cell gets it again; otherwise the next
    // highlight message would add a frame where it should take one away.
    if (selected) lighting_list_cell_proc(list_highlight, true, &cell, Point{0, 0}, 0, 0, nullptr);
}
