/*
 * Runs a modal picker that shows a folder's image files as a grid of cells and gives back the
 * chosen name. browse_image_folder keeps the state in a local browser_state, fills its entries,
 * builds the list and then loops over dialog steps until a choice or a cancel. The list and frame
 * procedures reach that state through g_browser, which has to be set before the list is made and
 * cleared before the function returns. Thumbnails are not kept: drawing a cell asks the reader for
 * its picture again.
 */
#include "Libraries/image_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/monitor_manager.h"
#include "Libraries/image_browser_entries.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

// Item 20 is set by the event loop itself, when a click in the list picks an entry, and then ends
// the dialog as Open does.
constexpr int16_t kBrowserDialog = 61, kOpenItem = 1, kCancelItem = 2, kFrameItem = 3, kChosenItem = 20;
constexpr int16_t kBrowserListDefinition = 1004;
constexpr int16_t kMessages = 1, kNoPreviewText = 104, kSizeFormat = 154;
constexpr int16_t kThumbnailBox = 120, kMenuBarHeight = 20;

// While this is null, cells with a file show the "no preview" text.
browser_thumbnail_reader g_thumbnails = nullptr;

// The open browser, which the list's drawing procedure reads.
struct browser_state {
    int16_t volume = 0;
    int32_t folder = 0;
    WindowPtr dialog = nullptr;
    ListHandle list = nullptr;
    int16_t columns = 1;
    // view holds the cells alone; frame lies 1 pixel outside it, with 16 more at the right for the
    // scroll bar.
    Rect view{}, frame{};
    browser_entries entries;
    int16_t cell_height = 161;
    // Read once when the browser opens; it decides the cell height, the name's baseline and
    // whether thumbnail keys are case-folded.
    bool japanese = false;
};
// Points at a local of browse_image_folder, so it is valid only while that call runs; null means
// no browser is open.
browser_state* g_browser = nullptr;

// A 2-pixel frame just outside r, inverted.
void invert_frame_outside(const Rect& r) {
    // The top and bottom strips take the corners and the side strips keep to r's own height. No
    // pixel is inverted twice, which would cancel it, and a second call with the same r removes
    // the frame.
    const Rect strips[4] = {
        {int16_t(r.top - 2), int16_t(r.left - 2), r.top, int16_t(r.right + 2)},
        {r.bottom, int16_t(r.left - 2), int16_t(r.bottom + 2), int16_t(r.right + 2)},
        {r.top, int16_t(r.left - 2), r.bottom, r.left},
        {r.top, r.right, r.bottom, int16_t(r.right + 2)},
    };
    for (const Rect& s : strips)
        invert_rect(&s);
}

// The thumbnail scaled into the box, its longer side filling it; false when there is none.
bool draw_thumbnail_in(const browser_state& b, ConstStringPtr name, const Rect& box) {
    if (!g_thumbnails) return false;
    // The reader gets a copy of the name, case-folded unless the system is Japanese; the name
    // drawn in the cell keeps its case.
    Str255 key{};
    std::memcpy(key, name, size_t(name[0]) + 1);
    if (!b.japanese) fold_text_case(key);
    Handle picture = g_thumbnails(b.volume, b.folder, key);
    Rect frame{};
    // The frame must be positive and its 4-byte pixels must fit in the handle's size, so a damaged
    // frame cannot ask for a huge buffer. The product is taken in 64 bits, because two 16-bit
    // sides times 4 can exceed 32 bits.
    const bool framed = picture && picture_frame(picture, &frame) && frame.bottom > 0 && frame.right > 0 &&
                        int64_t(frame.bottom) * frame.right * 4 <= get_handle_size(picture);
    std::vector<uint32_t> pixels;
    bool drawn = false;
    if (framed) {
        pixels.resize(size_t(frame.bottom) * size_t(frame.right));
        drawn = picture_to_pixels(picture, pixels.data(), frame.bottom, frame.right);
    }
    // The reader hands over ownership of the picture, so it is freed here whether or not it could
    // be drawn; the pixels are already copied out.
    if (picture) free_handle(picture);
    if (!drawn) return false;
    // Leaving 1 pixel free on each side makes the 120-pixel box a 118-pixel square.
    Rect at{int16_t(box.top + 1), int16_t(box.left + 1), int16_t(box.bottom - 1), int16_t(box.right - 1)};
    const int16_t side = int16_t(at.right - at.left);
    // The longer side takes all 118 pixels and the shorter is scaled and centred. A picture 60
    // wide and 80 high gets w = 60 * 118 / 80 = 88 and starts 15 pixels in. A square one takes the
    // other branch and fills the box.
    if (frame.right < frame.bottom) {
        const auto w = int16_t(frame.right * side / frame.bottom);
        at.left = int16_t(at.left + (side - w) / 2);
        at.right = int16_t(at.left + w);
    } else {
        const auto h = int16_t(frame.bottom * side / frame.right);
        at.top = int16_t(at.top + (side - h) / 2);
        at.bottom = int16_t(at.top + h);
    }
    const int16_t rows = int16_t(at.bottom - at.top), columns = int16_t(at.right - at.left);
    // A very thin picture can scale to nothing, as 1 by 200 does with w = 0. It still counts as
    // drawn, so no text replaces it.
    if (rows <= 0 || columns <= 0) return true;
    std::vector<uint32_t> scaled(size_t(rows) * size_t(columns));
    // Each target pixel takes one source pixel, without blending. As y stays below rows, the
    // source row stays below frame.bottom: for 60 rows scaled to 88, the last is 87 * 60 / 88 =
    // 59.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            scaled[size_t(y) * columns + x] =
                pixels[size_t(y * frame.bottom / rows) * frame.right + size_t(x * frame.right / columns)];
    copy_pixels_to_port(scaled.data(), rows, columns, at.left, at.top);
    return true;
}

// Centres by the width in the port's current font, so font and size must be set before the call.
void draw_centred(ConstStringPtr text, int16_t left, int16_t right, int16_t baseline) {
    move_to(int16_t((left + right - get_pstring_width(text) + 1) / 2), baseline);
    draw_string(text);
}

void draw_browser_cell(const browser_state& b, int32_t k, const Rect& cell, bool selected) {
    // The grid can have more cells than there are files; those past the last entry are painted
    // white and left without lines or text.
    const bool has = k >= 0 && k < b.entries.count();
    set_fore_color24(has ? 0xC0C0C0 : 0xFFFFFF);
    paint_rect(&cell);
    if (!has) return;
    set_fore_color24(0x000000);
    move_to(cell.left, int16_t(cell.bottom - 1));
    line_to(cell.left, cell.top);
    line_to(int16_t(cell.right - 1), cell.top);
    const uint8_t* entry = b.entries.entry(k);
    ConstStringPtr name = entry + kBrowserEntryHead;
    const Rect box{int16_t(cell.top + 3), int16_t(cell.left + 3), int16_t(cell.top + 3 + kThumbnailBox),
                   int16_t(cell.left + 3 + kThumbnailBox)};
    text_font(0);
    set_text_size(12);
    if (!draw_thumbnail_in(b, name, box)) {
        Str255 none{};
        get_indexed_pstring(none, kMessages, kNoPreviewText);
        draw_centred(none, box.left, box.right, int16_t((box.top + box.bottom + 12) / 2));
    }
    const Rect area{box.bottom, int16_t(cell.left + 3), int16_t(cell.bottom - 3), int16_t(cell.right - 3)};
    // The text lines are placed upward from the cell's bottom. The size line's baseline is the
    // descent and 1 pixel above area.bottom; the name's is 16 above that on a Japanese system and
    // 12 otherwise.
    const int16_t line = int16_t(get_font_descent() + 1);
    Str255 shown{};
    // Shortening works on this copy, because the entry's own name is what the caller gets when the
    // file is chosen.
    std::memcpy(shown, name, size_t(name[0]) + 1);
    (void)truncate_pstring_to_width(shown, int16_t(area.right - area.left - 3));
    draw_centred(shown, area.left, area.right, int16_t(area.bottom + (b.japanese ? 0 : 4) - line - 16));
    // The size line: height, width and the type's label in the format's "%d" places, then the label.
    OSType type = 0;
    int16_t width = 0, height = 0;
    // Entries are packed one after another with names of varying length, so a field can lie at an
    // odd address; copying avoids an unaligned read.
    std::memcpy(&type, entry, 4);
    std::memcpy(&width, entry + 4, 2);
    std::memcpy(&height, entry + 6, 2);
    Str255 label{}, size_line{};
    get_indexed_pstring(label, kMessages, browser_type_label(type));
    // The longest text fits: two numbers of 5 digits, 4 characters between them and a label of 255
    // come to 269.
    char text[300];
    // A size of 0 by 0 marks a file whose size could not be read; the line then holds the label
    // alone.
    if (width > 0 && height > 0)
        std::snprintf(text, sizeof text, "%d x %d %.*s", int(height), int(width), int(label[0]),
                      reinterpret_cast<const char*>(label + 1));
    else
        std::snprintf(text, sizeof text, "%.*s", int(label[0]), reinterpret_cast<const char*>(label + 1));
    set_pstring(size_line, text, 256);
    (void)truncate_pstring_to_width(size_line, int16_t(area.right - area.left - 3));
    draw_centred(size_line, area.left, area.right, int16_t(area.bottom - line));
    if (selected)
        invert_frame_outside(Rect{int16_t(cell.top + 3), int16_t(cell.left + 3), int16_t(cell.bottom - 3),
                                  int16_t(cell.right - 3)});
}

void browser_list_proc(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                       void*) {
    if (!g_browser || !cell_rect) return;
    // Cells are numbered along the rows: with 5 columns, row 2 and column 3 give entry 13.
    const int32_t k = int32_t(cell.v) * g_browser->columns + cell.h;
    if (message == list_draw) draw_browser_cell(*g_browser, k, *cell_rect, selected);
    // Highlighting inverts, so the same message both shows and removes the frame; cells without a
    // file are left alone.
    if (message == list_highlight && k < g_browser->entries.count())
        invert_frame_outside(Rect{int16_t(cell_rect->top + 3), int16_t(cell_rect->left + 3),
                                  int16_t(cell_rect->bottom - 2), int16_t(cell_rect->right - 2)});
}

// The dialog's procedure for the frame item. It draws the border and then has the list draw its
// cells, and does nothing for a dialog other than the open browser's.
void draw_browser_list_frame(WindowPtr dialog, int16_t) {
    if (!g_browser || dialog != g_browser->dialog) return;
    saved_port keep;
    set_port(dialog);
    set_fore_color24(0x000000);
    frame_rect(&g_browser->frame);
    update_list(nullptr, g_browser->list);
}

// The entry of the selected cell, -1 when none.
int32_t selected_entry(const browser_state& b) {
    Point cell{0, 0};
    if (!get_list_selection(&cell, b.list)) return -1;
    const int32_t k = int32_t(cell.v) * b.columns + cell.h;
    // A click can select a blank cell after the last file; that counts as no selection, which
    // keeps Open disabled.
    return k < b.entries.count() ? k : -1;
}

} // namespace

void set_browser_thumbnail_reader(browser_thumbnail_reader reader) {
    g_thumbnails = reader;
}

bool browse_image_folder(int16_t volume, int32_t folder, unsigned char* name, bool native_only) {
    // The state is shared through one pointer, so a second browser is refused while one is open.
    if (!name || g_browser) return false;
    name[0] = 0;
    browser_state b;
    b.volume = volume;
    b.folder = folder;
    b.japanese = QXIsJapanSystem();
    b.cell_height = browser_cell_height(b.japanese);
    const Rect* current_monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    // Without a monitor rectangle the layout assumes a screen of 1024 by 768.
    const Rect monitor = current_monitor ? *current_monitor : Rect{0, 0, 768, 1024};
    const browser_grid grid = layout_browser_grid(monitor, kMenuBarHeight, b.cell_height);
    b.columns = grid.columns;
    b.dialog = open_centered_dialog(kBrowserDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!b.dialog) return false;
    size_window(b.dialog, grid.content_width, grid.content_height);
    move_window(b.dialog, grid.position.h, grid.position.v, true);
    // The count becomes the limit for collecting, so files added between the two walks cannot push
    // the entries past it.
    const int32_t count = count_browser_files(volume, folder, native_only);
    if (!collect_browser_entries(volume, folder, native_only, count, &b.entries)) {
        close_dialog(b.dialog);
        return false;
    }
    // Rounds up to whole rows, but never below what the window shows: 23 files in 5 columns need
    // (23 + 4) / 5 = 5 rows.
    const int16_t rows =
        int16_t(std::max<int32_t>((b.entries.count() + b.columns - 1) / b.columns, grid.rows));
    // Takes off the 1-pixel border, the 30-pixel button strip below and the 16-pixel scroll bar at
    // the right, which leaves exactly grid.rows by grid.columns cells.
    b.view = Rect{1, 1, int16_t(grid.content_height - 1 - 30), int16_t(grid.content_width - 1 - 16)};
    b.frame = Rect{int16_t(b.view.top - 1), int16_t(b.view.left - 1), int16_t(b.view.bottom + 1),
                   int16_t(b.view.right + 17)};
    Handle definition = make_list_definition(kBrowserListDefinition, browser_list_proc);
    const Rect data{0, 0, rows, b.columns};
    // Set before new_list, so that a message sent while the list is being made finds the state.
    // The failure path below has to clear it again, since b is about to disappear.
    g_browser = &b;
    b.list = definition
                 ? new_list(&b.view, &data, Point{b.cell_height, kBrowserCellWidth}, kBrowserListDefinition,
                            reinterpret_cast<layer_window*>(b.dialog), false, false, false, true)
                 : nullptr;
    if (!b.list) {
        g_browser = nullptr;
        close_dialog(b.dialog);
        return false;
    }
    // selected_entry reads a single cell, so the list must not allow several.
    set_list_selection_flags(b.list, list_only_one);
    // The buttons keep to the bottom right corner: Open 10 from the right edge and 4 from the bottom.
    const Rect open_box = dialog_item_box(b.dialog, kOpenItem),
               cancel_box = dialog_item_box(b.dialog, kCancelItem);
    // Both buttons move by the same distance, taken from Open's box, so the gap between them
    // stays. With a content width of 600 and Open ending at 400, dh is 190 and Open ends at 590.
    const int16_t dh = int16_t(grid.content_width - 10 - open_box.right),
                  dv = int16_t(grid.content_height - 4 - open_box.bottom);
    for (const auto& [item, box] : {std::pair{kOpenItem, open_box}, std::pair{kCancelItem, cancel_box}}) {
        int16_t kind = 0;
        Handle handle = nullptr;
        Rect was{};
        // Setting an item writes its kind and handle along with its box, so the present ones are
        // fetched first to be passed back unchanged.
        if (!get_dialog_item(b.dialog, item, &kind, &handle, &was)) continue;
        const Rect moved{int16_t(box.top + dv), int16_t(box.left + dh), int16_t(box.bottom + dv),
                         int16_t(box.right + dh)};
        set_dialog_item(b.dialog, item, kind, handle, &moved);
    }
    // Giving the item the list's frame as its box makes clicks in the list arrive as kFrameItem in
    // the loop below.
    set_dialog_item(b.dialog, kFrameItem, user_item, draw_browser_list_frame, &b.frame);
    set_dialog_item_enabled(b.dialog, kOpenItem, false);
    // Drawing is turned on only now, with the buttons and the frame in their final places.
    set_list_drawing(b.list, true);
    show_modal_dialog(b.dialog);
    // Remembered so that the menus are put back on leaving only if this call changed them.
    const bool menus_were_modal = g_app.menus_modal != 0;
    if (!menus_were_modal) set_modal_menu_state(true);
    bool chosen = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(b.dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step == dialog_step::item && item == kFrameItem && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(b.dialog);
            Point local = event.where;
            global_to_local(&local);
            // The list handles the click and its selection first. Its true result ends the dialog
            // only when the selected cell holds a file.
            if (click_list(local, event.modifiers, b.list) && selected_entry(b) >= 0) item = kChosenItem;
        }
        // Worked out after the click and before steps that are not items are skipped, so Open
        // follows the selection on every step that does not end the dialog.
        const bool any = selected_entry(b) >= 0;
        set_dialog_item_enabled(b.dialog, kOpenItem, any);
        if (step != dialog_step::item) continue;
        if (item == kCancelItem) break;
        if ((item == kOpenItem && any) || item == kChosenItem) {
            chosen = true;
            break;
        }
    }
    // The name must be fetched before the list is disposed of, because the selection is read from
    // the list.
    if (chosen) {
        // The cell's data, as the list hands at most 255 bytes of it.
        const int32_t k = selected_entry(b);
        const int32_t read = k >= 0 ? std::min<int32_t>(255, b.entries.entry_size(k)) : 0;
        browser_cell_name(k >= 0 ? b.entries.entry(k) : nullptr, read, name);
    }
    if (!menus_were_modal) set_modal_menu_state(false);
    dispose_list(b.list);
    // Cleared before the dialog closes, so a late call of the drawing procedures returns at once
    // instead of using the disposed list.
    g_browser = nullptr;
    close_dialog(b.dialog);
    return chosen;
}
