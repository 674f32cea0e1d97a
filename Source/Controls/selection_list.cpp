/*
 * Shows the paths of the path library as a grid of icons and places the chosen one in a document.
 * Reload builds the items from the library, and the other methods work on the item that current,
 * counted from 1, points to. For a drag, GetDragSize must run before DropOutside, because it
 * stores the size and the path's origin that the drop computes with. Dropping and double-clicking
 * share one sequence: check that the path exists, record its body, place it, refresh the display
 * and record the placement. The context menu changes the library and then reloads the list.
 */
#include "Controls/selection_list.h"

#include <new>

#include "Base/current_document.h"
#include "Base/fixed_point.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/path_library_places.h"
#include "Selections/selection_tool_settings.h"

namespace {

constexpr int16_t kSelectionListMenu = 1519;
constexpr int16_t kSavePathItem = 1, kDeletePathItem = 2;
constexpr int16_t kSelectionListElement = 390;

constexpr int16_t kSelectionListViewMode = 2;

// Whole pixels of a 16.16 value: adds a half and drops 16 bits.
int32_t round_fixed(int64_t v) {
    // The 64-bit sum cannot overflow for 16.16 input. Halves go up: 1.5 becomes 2 and -1.5 becomes
    // -1.
    return int32_t((v + 0x8000) >> 16);
}

// The path resource of the id with its name; null when the library or the path is missing.
Handle load_path(int32_t id, unsigned char* name) {
    path_library_scope scope;
    if (!scope.open) return nullptr;
    Handle h = get_current_file_resource(kPathType, int16_t(id));
    if (h && name) {
        int16_t found = 0;
        ResType type = 0;
        get_resource_info(h, &found, &type, name);
    }
    return h;
}

} // namespace

CSelectionListItem::~CSelectionListItem() {
    // The item owns its icon's handle, so deleting items is what releases the icons.
    if (data) release_resource(data);
}

CSelectionBuddy* g_shown_selection_list = nullptr;

CSelectionBuddy* shown_selection_list() {
    return g_shown_selection_list;
}

CSelectionBuddy::~CSelectionBuddy() {
    // Cleared only if it still points here: when a newer list has already taken over, destroying
    // the older one must not hide it.
    if (g_shown_selection_list == this) g_shown_selection_list = nullptr;
}

CSelectionBuddy::CSelectionBuddy() {
    g_shown_selection_list = this;
    first_row = 0;
    current = 1;
    visible_rows = 4;
    columns = 5;
    view_mode = kListViewGrid;
    cell_size = 35;
    view_mode_id = kSelectionListViewMode;
}

const CSelectionListItem* CSelectionBuddy::CurrentItem() const {
    return static_cast<const CSelectionListItem*>(Item(current));
}

void CSelectionBuddy::Reload() {
    // Stays in scope for the whole refill, because the counting and lookups below read the current
    // resource file.
    path_library_scope scope;
    for (CListItem* item : items)
        delete item;
    items.clear();
    const int16_t paths = scope.open ? count_current_file_resources(kPathType) : 0;
    for (int16_t i = 1; i <= paths; ++i) {
        // With loading off, the lookup yields the entry for its id without reading the path's
        // data. It is switched on again at once, since the icon below must really be loaded.
        set_resource_load(false);
        Handle path = get_current_file_indexed_resource(kPathType, i);
        set_resource_load(true);
        if (!path) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(path, &id, &type, name);
        release_resource(path);
        Handle icon = get_current_file_resource(kPathIconType, id);
        if (!icon) continue; // a path without an icon is not listed
        auto* item = new (std::nothrow) CSelectionListItem;
        if (!item) {
            // No item owns the icon yet, so it is released by hand. The items listed so far are
            // kept.
            release_resource(icon);
            break;
        }
        // Overwrites name and id from the icon, so the list shows the icon's name. The id is
        // unchanged, as the icon was found by it.
        get_resource_info(icon, &id, &type, item->name);
        item->data = icon;
        item->id = id;
        items.push_back(item);
    }
    // After a deletion the choice may point past the end: with current 3 and two paths left it
    // goes back to 1.
    if (!items.empty() && (current == 0 || current > Count())) current = 1;
    CListBuddy::Reload();
}

void CSelectionBuddy::SelectionChanged() {
    const CSelectionListItem* item = CurrentItem();
    if (!item) return;
    remember_chosen_path(item->id);
    const int16_t element = find_element_id("Current Selection");
    set_element_text(element, item->name, false);
    redraw_element(element, true);
}

bool CSelectionBuddy::GetDragSize(int16_t* height, int16_t* width) {
    const CSelectionListItem* item = CurrentItem();
    if (!current_canvas || !item) return false;
    Handle path = load_path(item->id, nullptr);
    if (!path) return false;
    Fixed bounds[4] = {};
    const bool read = path_bounds(path, bounds);
    release_resource(path);
    if (!read) return false;
    // DropOutside subtracts this origin to turn the drop position into an offset.
    origin_left = bounds[0];
    origin_top = bounds[1];
    const int64_t zoom = current_canvas->zoom;
    // The path's extent is first rounded to whole pixels, then scaled by the 16.16 zoom and
    // rounded again: 40 pixels at 0x8000 give 20. The 64-bit operands keep the difference and the
    // product from overflowing.
    const int32_t h = round_fixed(int64_t(round_fixed(int64_t(bounds[3]) - bounds[1])) * zoom);
    const int32_t w = round_fixed(int64_t(round_fixed(int64_t(bounds[2]) - bounds[0])) * zoom);
    drag_height = int16_t(h);
    drag_width = int16_t(w);
    if (height) *height = drag_height;
    if (width) *width = drag_width;
    return true;
}

void CSelectionBuddy::DropOutside(Point screen) {
    const CSelectionListItem* item = CurrentItem();
    if (!current_canvas || !item) return;
    Str255 name{};
    // Loaded only to learn the name and to make sure the path still exists; the placing below goes
    // by id.
    Handle path = load_path(item->id, name);
    if (!path) return;
    release_resource(path);
    if (!record_path_body(name)) return;
    WindowPtr window = nullptr;
    if (find_window(screen, &window) != in_content || !window || !is_document_window(window)) return;
    window_record* record = get_window_record(window);
    // A drop on another document's window makes that document active first. The front window and
    // current_canvas are therefore looked up again below.
    if (record && record->kind_data.document && record->kind_data.document != current_canvas)
        activate_document(record->kind_data.document);
    WindowPtr front = front_document_window();
    if (!front || !current_canvas) return;
    GrafPtr saved = get_port();
    // The port is switched just for the coordinate conversion and put back right after it.
    set_port(front);
    Point local = screen;
    global_to_local(&local);
    set_port(saved);
    // The pointer is taken as the middle of the dragged outline: a drop at h 200, v 100 with a
    // width of 40 and a height of 20 gives the corner h 180, v 90.
    const Point top_left{int16_t(local.v - drag_height / 2), int16_t(local.h - drag_width / 2)};
    const FixedPoint at = map_window_to_picture(current_canvas, top_left);
    // Offsets are 16.16 distances from the path's own place: a left edge at 10.0 landing on 60.0
    // gives 50.0, that is 3276800.
    const Fixed dx = at.h - origin_left, dy = at.v - origin_top;
    place_library_path(dx, dy, item->id);
    show_placed_selection();
    update_selection_fields(0);
    record_place_path(dx, dy, name);
}

void CSelectionBuddy::DoubleClick() {
    const CSelectionListItem* item = CurrentItem();
    if (!current_canvas || !item) return;
    Str255 name{};
    Handle path = load_path(item->id, name);
    if (!path) return;
    release_resource(path);
    if (!record_path_body(name)) return;
    // Placed at its own position first, so that selection_bounds below describes this path and its
    // distance from the window's centre can be measured.
    place_library_path(0, 0, item->id);
    Fixed dx = 0, dy = 0;
    if (WindowPtr front = front_document_window()) {
        Rect port{};
        get_window_port_rect(front, &port);
        const Point centre{int16_t((port.top + port.bottom) / 2), int16_t((port.left + port.right) / 2)};
        const Point at = map_window_to_picture_short(current_canvas, centre);
        const Rect& b = current_canvas->selection_bounds;
        const int32_t dh = at.h - (b.left + b.right) / 2, dv = at.v - (b.top + b.bottom) / 2;
        if (dh != 0 || dv != 0) {
            // The offset counts from the path's own place, not from the last placement. Bounds
            // from 10 to 50 have their centre at 30; with the window's centre at 100, dh is 70 and
            // dx 4587520.
            dx = Fixed(dh * 65536);
            dy = Fixed(dv * 65536);
            place_library_path(dx, dy, item->id);
        }
    }
    show_placed_selection();
    update_selection_fields(0);
    // Recorded once, with the final offset; without a front window that is 0, 0.
    record_place_path(dx, dy, name);
}

int16_t CSelectionBuddy::ContextClick(event_record* event, int16_t) {
    MenuHandle menu = load_menu(kSelectionListMenu);
    if (!menu) return 0;
    // -1 puts the menu in the list for pop-up menus instead of the menu bar; it is taken out again
    // after tracking.
    insert_menu(menu, -1);
    if (!CurrentItem()) disable_menu_item(menu, kDeletePathItem);
    if (!current_canvas) disable_menu_item(menu, kSavePathItem);
    Point at = event ? event->where : Point{};
    local_to_global(&at);
    // The low 16 bits carry the item number, 0 when nothing was chosen; that case returns below
    // without reloading.
    const int16_t item = int16_t(track_popup_menu(menu, at.v, at.h, 0) & 0xFFFF);
    remove_menu(menu);
    free_menu(menu);
    if (item == kSavePathItem) {
        save_selection_path();
    } else if (item == kDeletePathItem) {
        if (const CSelectionListItem* chosen = CurrentItem()) (void)delete_library_path(int16_t(chosen->id));
    } else {
        return 1;
    }
    // Deletes every item, so an item pointer obtained before this call must not be used after it.
    Reload();
    redraw_element(kSelectionListElement, true);
    if (Count() == 0) {
        // No path is chosen any more.
        const int16_t element = find_element_id("Current Selection");
        const unsigned char none[1] = {0};
        set_element_text(element, none, false);
        redraw_element(element, true);
    }
    return 1;
}
