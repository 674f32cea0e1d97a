/*
 * Runs a modal dialog that shows two libraries of one kind side by side and lets items be copied
 * between them, renamed and deleted. The state lives on the stack of run_library_mover and is
 * reached by the drawing callbacks through g_mover. Opening, closing and changing a library branch
 * on its storage (block file, script library or resource file), and a side's list is then rebuilt
 * from the library's own contents. A cell's row and column are turned into an index of the side's
 * names, so the names, the column count and the list must be renewed together. The two sides share
 * a single selection.
 */
#include "Libraries/library_mover.h"

#include <algorithm>
#include <cstring>

#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/current_script_library.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/resource_files.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_files.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_kinds.h"
#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_session.h"

namespace {

constexpr int16_t kMoverDialog = 45, kRenameDialog = 46, kRenameField = 3;
enum : int16_t {
    kDone = 1,
    kLeftOpen = 2,
    kLeftList = 3,
    kLeftName = 4,
    kRightOpen = 5,
    kNew = 6,
    kRightList = 7,
    kRightName = 8,
    kRename = 9,
    kDelete = 13,
    kHeading = 14,
    kSelectedName = 15,
};
// One button per side serves for both: it opens while the side is closed and closes while it is
// open.
constexpr int16_t kOpenTitle = 121, kCloseTitle = 122;
constexpr int16_t kOutOfMemory = 11, kAlreadyOpen = 148, kNameTooLong = 335, kNameTaken = 604;
constexpr int16_t kLeftDefinition = 1005, kRightDefinition = 1006;
// A thumbnail of 30 in a cell of 40 leaves a margin of 5 on each side, which draw_cell adds to the
// cell's corner.
constexpr int16_t kCell = 40, kThumb = 30, kScrollBar = 15;
constexpr uint32_t kCellGrey = 0xC0C0C0, kSelectedFrame = 0xFF0000, kEmptyThumb = 0x808080;

// Whether a side is open is told by ref alone, for every storage. For a block file or script
// library the value 1 is just a mark and must not reach a resource call; the library itself is
// then in file or script.
struct mover_side {
    ListHandle list = nullptr;
    int16_t ref = -1; // resource file, or 1 while a block file or script library is open; -1 closed
    library_file* file = nullptr;
    script_library* script = nullptr; // its use count raised while the side holds it
    int16_t volume = 0;
    int32_t folder = 0;
    Rect view{};
    std::vector<std::vector<uint8_t>> names; // length-prefixed, in the library's order
    int16_t columns = 1;
};

// At most one of block and script is true, and with both false the sides are resource files. The
// caller's library and current_ref were open before the mover started, so close_side leaves them
// open. The selected cell means something only while selected_side is 0 or 1.
struct mover_state {
    const library_kind_record* kind = nullptr;
    OSType file_type = 0;
    int16_t current_ref = -1;
    library_file* caller = nullptr;
    script_library* caller_script = nullptr;
    bool block = false;
    bool script = false; // scripts in script library files
    WindowPtr dialog = nullptr;
    mover_side sides[2];
    int selected_side = -1; // the side whose list holds the selection
    Point selected_cell{};
};

// Set while the dialog is up, which also keeps a second mover from starting.
mover_state* g_mover = nullptr;

bool is_block_kind(const mover_state& m) {
    return m.block;
}

// Copies the length byte and the characters, up to 256 bytes, so the target must have room for the
// longest name it can be given.
void copy_pstring(StringPtr to, ConstStringPtr from) {
    std::memcpy(to, from, size_t(from[0]) + 1);
}

// The names of the side's library in its own order.
void read_names(mover_state& m, mover_side& side) {
    // Clearing comes before the test, so a closed side ends up with no names and an empty list.
    side.names.clear();
    if (side.ref == -1) return;
    if (is_block_kind(m)) {
        side.names = library_item_names(side.file);
        return;
    }
    if (m.script) {
        // In directory order, leaving out a script that a recording is writing now.
        for (int16_t n = 0, count = library_script_count(side.script); n < count; ++n) {
            // The directory position is turned into the library's own index here, and the entry
            // and name calls below take that index.
            const int16_t index = nth_library_script(side.script, n);
            script_library_entry entry{};
            unsigned char name[32] = {};
            bool has_preview = false;
            if (!get_library_entry(side.script, index, &entry) || (entry.flags & entry_being_written) ||
                !get_library_script_name(side.script, index, name, &has_preview))
                continue;
            // The length byte stays in front, so that data() can be passed on wherever a Pascal
            // string is wanted: "Oil" is stored as 3, O, i, l, with no closing zero.
            side.names.emplace_back(name, name + 1 + name[0]);
        }
        return;
    }
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(side.ref);
    // Only names are wanted, so the resources are looked up without reading their data. The switch
    // is global and must be turned on again below, or later lookups would yield handles without
    // data.
    set_resource_load(false);
    for (int16_t i = 1, n = count_current_file_resources(m.kind->item_type); i <= n; ++i) {
        Handle h = get_current_file_indexed_resource(m.kind->item_type, i);
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        if (h && get_resource_info(h, &id, &type, name)) side.names.emplace_back(name, name + 1 + name[0]);
        if (h) release_resource(h);
    }
    set_resource_load(true);
    // The current resource file is global as well, so the one found on entry is put back.
    if (saved >= 0) set_current_resource_file(saved);
}

// Makes the list of a side anew from its library. The old list goes with its highlight, so a
// caller that wants a selection afterwards has to set it again. Names and columns are renewed
// before the new list draws, because the cell callbacks read them from the side.
void rebuild_list(mover_state& m, int index) {
    mover_side& side = m.sides[index];
    if (side.list) dispose_list(side.list);
    side.list = nullptr;
    read_names(m, side);
    const Rect box = dialog_item_box(m.dialog, index == 0 ? kLeftList : kRightList);
    // The view is cut to whole cells, the scroll bar's room taken off the right.
    side.columns = int16_t(std::max(1, (box.right - box.left - kScrollBar + 1) / kCell));
    // A box 175 wide and 130 high gives (175 - 15 + 1) / 40 = 4 columns and 131 / 40 = 3 rows, so
    // the view is 160 by 120. At least one row and one column remain however small the box.
    const int16_t visible_rows = int16_t(std::max(1, (box.bottom - box.top + 1) / kCell));
    side.view = Rect{box.top, box.left, int16_t(box.top + visible_rows * kCell),
                     int16_t(box.left + side.columns * kCell)};
    // Rounded up, so that a last, partly filled row counts: 9 names in 4 columns need 3 rows. A
    // short library still gets enough rows to fill the view, and the cells past its last name are
    // drawn white.
    const int16_t rows =
        int16_t(std::max<int>(visible_rows, (int(side.names.size()) + side.columns - 1) / side.columns));
    const Rect bounds{0, 0, rows, side.columns};
    // The definition number is what tells the callbacks which side they draw, as left_cell and
    // right_cell each pass a fixed index.
    side.list =
        new_list(&side.view, &bounds, Point{kCell, kCell}, index == 0 ? kLeftDefinition : kRightDefinition,
                 reinterpret_cast<layer_window*>(m.dialog), true, false, false, true);
    if (side.list) set_list_selection_flags(side.list, list_only_one);
    Rect frame = side.view;
    inset_rect(&frame, -1, -1);
    saved_port keep;
    set_port(m.dialog);
    // The area is wiped first, frame included, so nothing of the former list shows through; the
    // frame is drawn last, one pixel outside the cells.
    erase_rect(&frame);
    if (side.list) update_list(nullptr, side.list);
    frame_rect(&frame);
}

// Row 1, column 2 of a side with 4 columns is name 6. Cells past the last name give null, as do
// negative positions. The result points into the side's names and is stale once they are read
// again.
const std::vector<uint8_t>* cell_name(const mover_side& side, Point cell) {
    const size_t at = size_t(cell.v) * size_t(side.columns) + size_t(cell.h);
    return cell.v >= 0 && cell.h >= 0 && cell.h < side.columns && at < side.names.size() ? &side.names[at]
                                                                                         : nullptr;
}

// A block of a Rect and 32-bit pixels scaled to the 30 x 30 box; empty when it holds fewer pixels than its
// Rect says.
std::vector<uint32_t> scaled_thumbnail(Handle h) {
    std::vector<uint32_t> out;
    const int32_t size = get_handle_size(h);
    // The Rect alone takes 8 bytes, and nothing is read from a smaller block.
    if (size < 8) return out;
    int16_t r[4];
    std::memcpy(r, *h, 8);
    const int32_t rows = r[2] - r[0], columns = r[3] - r[1];
    // Top and left are subtracted from bottom and right, so an inverted or empty Rect shows up as
    // zero or less. The product is taken in 64 bits because two 16-bit extents times 4 can exceed
    // 32 bits and would then pass the size test wrongly.
    if (rows <= 0 || columns <= 0 || int64_t(rows) * columns * 4 + 8 > size) return out;
    const auto* px = reinterpret_cast<const uint32_t*>(*h + 8);
    out.resize(size_t(kThumb) * kThumb);
    // Each target pixel takes one source pixel, without averaging: with 60 rows, target row 10
    // reads source row 20. The mask clears the top byte, leaving 24 bits of colour.
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x)
            out[size_t(y) * kThumb + x] =
                px[size_t(y * rows / kThumb) * columns + size_t(x * columns / kThumb)] & 0xFFFFFF;
    return out;
}

// In the current resource file, the resource that pictures the item: its companion (found by the item's
// name or id), else the item itself.
Handle picture_resource(const library_kind_record& kind, ConstStringPtr name) {
    const library_kind_companions& c = kind.companions;
    if (c.companion == 0) return get_current_file_named_resource(kind.item_type, name);
    if (!c.by_id) return get_current_file_named_resource(c.companion, name);
    // Only the item's id is needed here, so its data is not loaded. Loading is on again before the
    // companion is fetched, since its pixels are read.
    set_resource_load(false);
    Handle item = get_current_file_named_resource(kind.item_type, name);
    int16_t id = 0;
    ResType type = 0;
    Str255 item_name{};
    const bool known = item && get_resource_info(item, &id, &type, item_name);
    if (item) release_resource(item);
    set_resource_load(true);
    return known ? get_current_file_resource(c.companion, id) : nullptr;
}

// The thumbnail of an item: 30 x 30 pixels, empty when the kind's picture is missing.
std::vector<uint32_t> thumbnail_of(const mover_state& m, const mover_side& side, ConstStringPtr name) {
    std::vector<uint32_t> out;
    // These thumbnails are plain squares of kLibraryThumbnailSide pixels without a Rect in front,
    // so they are sampled here and not by scaled_thumbnail. The handle is freed here after use.
    if (is_block_kind(m)) {
        Handle h = get_library_item_thumbnail(side.file, name);
        if (!h) return out;
        const auto* px = reinterpret_cast<const uint32_t*>(*h);
        out.resize(size_t(kThumb) * kThumb);
        for (int y = 0; y < kThumb; ++y)
            for (int x = 0; x < kThumb; ++x)
                out[size_t(y) * kThumb + x] =
                    px[size_t(y * kLibraryThumbnailSide / kThumb) * kLibraryThumbnailSide +
                       size_t(x * kLibraryThumbnailSide / kThumb)] &
                    0xFFFFFF;
        free_handle(h);
        return out;
    }
    if (m.script) {
        // A script that is not found, a failed allocation and a failed read all leave the
        // thumbnail empty. The buffer belongs to this function and is freed in each case.
        const int16_t index = find_library_script(side.script, name);
        Handle preview = index >= 0 ? NewHandle(kLibraryPreviewBytes) : nullptr;
        if (preview && read_library_script_preview(side.script, index, preview))
            out = scaled_thumbnail(preview);
        if (preview) free_handle(preview);
        return out;
    }
    // A paper is pictured by its own grain tiled over the box from its corner, so that a copy, which takes
    // no icon along, shows as well as the original.
    if (m.kind->kind == library_kind_paper) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(side.ref);
        Handle h = get_current_file_named_resource(kPaperType, name);
        if (saved >= 0) set_current_resource_file(saved);
        int16_t w = 0, ht = 0;
        int32_t offset = 0;
        // Both dimensions serve as divisors below, so they must be at least 1 whenever this call
        // succeeds.
        if (h && paper_record_dimensions(h, &w, &ht, &offset)) {
            const auto* cells = reinterpret_cast<const uint8_t*>(*h) + offset;
            out.resize(size_t(kThumb) * kThumb);
            for (int y = 0; y < kThumb; ++y)
                for (int x = 0; x < kThumb; ++x) {
                    // The remainder repeats a grain smaller than the box: at width 20, x = 25
                    // reads column 5. The one grain byte goes into all three colour channels, so
                    // 0x80 becomes 0x808080.
                    const uint32_t g = cells[size_t(y % ht) * size_t(w) + size_t(x % w)];
                    out[size_t(y) * kThumb + x] = g << 16 | g << 8 | g;
                }
        }
        if (h) release_resource(h);
        return out;
    }
    // The resource that pictures the item; papers', gradients' and weaves' icons are pixel blocks already,
    // the other kinds' pictures are turned into one by their material.
    const library_kind_services& services = library_kind_services_of(m.kind->kind);
    const ResType icon = m.kind->companions.companion;
    const bool is_block = icon == four_cc("FSPI") || icon == four_cc("FSRI") || icon == four_cc("FSWI");
    // Without a converter the picture cannot be read as pixels; the empty result makes draw_cell
    // paint a grey box.
    if (!is_block && !services.picture_pixels) return out;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(side.ref);
    Handle h = picture_resource(*m.kind, name);
    // For a kind whose icon is a block already, pixels and h are the same handle. The side's file
    // stays current until the converter has run.
    Handle pixels = h && !is_block ? services.picture_pixels(h) : h;
    if (saved >= 0) set_current_resource_file(saved);
    if (pixels) out = scaled_thumbnail(pixels);
    // A converted block is separate memory and is freed, while h is a resource and is released.
    // When the two are the same handle, only the release may happen.
    if (pixels && pixels != h) free_handle(pixels);
    if (h) release_resource(h);
    return out;
}

// Paints one cell completely, from background to selection frame, so a redraw also removes an old
// frame. The thumbnail is fetched from the library on each call and not kept, which means the
// side's library must still be open when its list draws.
void draw_cell(int index, bool selected, const Rect* r, Point cell) {
    if (!g_mover || !r) return;
    const mover_side& side = g_mover->sides[index];
    const std::vector<uint8_t>* name = cell_name(side, cell);
    set_fore_color24(name ? kCellGrey : 0xFFFFFF);
    paint_rect(r);
    if (name) {
        const std::vector<uint32_t> thumb = thumbnail_of(*g_mover, side, name->data());
        Rect box{int16_t(r->top + 5), int16_t(r->left + 5), int16_t(r->top + 5 + kThumb),
                 int16_t(r->left + 5 + kThumb)};
        if (thumb.empty()) {
            set_fore_color24(kEmptyThumb);
            pen_pattern_grey(true);
            paint_rect(&box);
            pen_pattern_grey(false);
        } else {
            copy_pixels_to_port(thumb.data(), kThumb, kThumb, box.left, box.top);
        }
        if (selected) {
            set_fore_color24(kSelectedFrame);
            frame_rect(r);
        }
    }
    // The colour belongs to the port, so black is set again for whatever is drawn next.
    set_fore_color24(0);
}

void left_cell(int16_t message, bool selected, const Rect* r, Point cell, int16_t, int16_t, void*) {
    // A highlight change repaints the whole cell, just as drawing does, because the selection is
    // shown by the red frame and not by inverting.
    if (message == list_draw || message == list_highlight) draw_cell(0, selected, r, cell);
}
void right_cell(int16_t message, bool selected, const Rect* r, Point cell, int16_t, int16_t, void*) {
    if (message == list_draw || message == list_highlight) draw_cell(1, selected, r, cell);
}

// Redraws either list when the dialog asks for its item. The frame follows the view cut to whole
// cells, which can be smaller than the item's box.
void draw_list_frame(WindowPtr, int16_t item) {
    if (!g_mover) return;
    mover_side& side = g_mover->sides[item == kLeftList ? 0 : 1];
    Rect frame = side.view;
    inset_rect(&frame, -1, -1);
    frame_rect(&frame);
    if (side.list) update_list(nullptr, side.list);
}

// The selected item's name on its side, or none.
const std::vector<uint8_t>* selected_name(const mover_state& m) {
    // Null also when the remembered cell no longer holds a name, which update_buttons uses to drop
    // a selection that has gone stale.
    return m.selected_side < 0 ? nullptr : cell_name(m.sides[m.selected_side], m.selected_cell);
}

// Brings the buttons and the shown name in line with the state, so it is called after each change
// of selection or of an open library.
void update_buttons(mover_state& m) {
    const std::vector<uint8_t>* name = selected_name(m);
    if (!name) m.selected_side = -1;
    set_dialog_item_enabled(m.dialog, kRename, name != nullptr);
    set_dialog_item_enabled(m.dialog, kDelete, name != nullptr);
    set_dialog_item_enabled(m.dialog, kNew, m.sides[1].ref == -1);
    Str255 shown{};
    if (name) {
        // The text shown is cut to 63 characters; the stored name is not touched.
        shown[0] = uint8_t(std::min<size_t>(63, (*name)[0]));
        std::memcpy(shown + 1, name->data() + 1, shown[0]);
    }
    set_dialog_item_text(m.dialog, kSelectedName, shown);
}

// Moves the one selection to a cell of the given side, or clears it with index -1. The list's own
// single-selection flag works within one list only, so both lists are cleared before the new cell
// is set. A cell without a name leaves nothing selected.
void select_cell(mover_state& m, int index, Point cell) {
    for (mover_side& side : m.sides) {
        Point at{0, 0};
        if (side.list && get_list_selection(&at, side.list)) set_list_selection(false, at, side.list);
    }
    m.selected_side = -1;
    if (index >= 0 && cell_name(m.sides[index], cell)) {
        set_list_selection(true, cell, m.sides[index].list);
        m.selected_side = index;
        m.selected_cell = cell;
    }
    for (mover_side& side : m.sides)
        if (side.list) update_list(nullptr, side.list);
    update_buttons(m);
}

// The button's title is chosen by ref, so the side must be marked open or closed before this is
// called.
void show_side_name(mover_state& m, int index, ConstStringPtr name) {
    set_dialog_item_text(m.dialog, index == 0 ? kLeftName : kRightName, name);
    Str255 title{};
    get_indexed_pstring(title, kMessageList, m.sides[index].ref == -1 ? kOpenTitle : kCloseTitle);
    if (ControlHandle button = dialog_item_control(m.dialog, index == 0 ? kLeftOpen : kRightOpen);
        button && title[0] != 0)
        set_control_title(button, title);
}

void close_side(mover_state& m, int index, bool by_button) {
    mover_side& side = m.sides[index];
    if (m.selected_side == index) m.selected_side = -1;
    if (side.ref != -1) {
        if (is_block_kind(m)) {
            // A library that came from the caller, or that is the current one of a block kind, is
            // in use outside the mover and stays open.
            if (side.file != m.caller && !is_open_portfolio(side.file)) close_library_file(side.file);
        } else if (m.script) {
            // The script engine shares the library through its use count; its current one stays open.
            if (side.script->reference_count > 0) --side.script->reference_count;
            // With the side's use given back, the library is closed only if nobody else counts on
            // it and it is not the engine's current one. Otherwise it stays open and its header is
            // written out.
            if (side.script->reference_count == 0 && side.script != get_current_script_library())
                close_script_library(side.script);
            else
                (void)flush_library_header(side.script);
        } else if (side.ref == m.current_ref || is_program_resource_file(side.ref)) {
            // The program goes on using this file, so its changes are written to disk without
            // closing it.
            update_resource_file(side.ref);
        } else {
            close_resource_file(side.ref);
        }
    }
    side.ref = -1;
    side.file = nullptr;
    side.script = nullptr;
    // At the end of the mover the lists are already disposed and the dialog is about to close, so
    // only the button's path redraws.
    if (!by_button) return;
    show_side_name(m, index, reinterpret_cast<ConstStringPtr>("\0"));
    rebuild_list(m, index);
    update_buttons(m);
}

// The library of that file for a side; false (the side stays closed) when it cannot be had.
bool take_library(mover_state& m, int index, const FSSpec& spec) {
    mover_side& side = m.sides[index];
    const mover_side& other = m.sides[1 - index];
    if (is_block_kind(m)) {
        // Two block files are the same when volume, folder and name agree.
        auto same = [&](const library_file* f) {
            return f && f->vRefNum == spec.vRefNum && f->dirID == spec.parID &&
                   equal_pstrings(f->name, spec.name);
        };
        // The caller's library is taken over as it is, not opened a second time, unless the other
        // side has it. If the left side shows the caller's file and the same file is picked for
        // the right, this test fails, the next one matches and the request is refused.
        if (same(m.caller) && other.file != m.caller) {
            side.file = m.caller;
        } else if (other.ref != -1 && same(other.file)) {
            report_error(kAlreadyOpen);
            return false;
        } else {
            side.file = open_library_file(spec.name, spec.vRefNum, spec.parID);
        }
        if (!side.file) return false;
        side.ref = 1;
    } else if (m.script) {
        side.script = open_script_library(spec.name, spec.vRefNum, spec.parID, fsRdWrPerm);
        if (!side.script) return false;
        // This use is given back in close_side, so each script library a side takes must be
        // counted exactly once.
        ++side.script->reference_count;
        side.ref = 1;
    } else {
        side.ref = open_resource_file_spec(spec, fsRdWrPerm);
        if (side.ref == -1) return false;
    }
    side.volume = spec.vRefNum;
    side.folder = spec.parID;
    return true;
}

void opened(mover_state& m, int index, ConstStringPtr name) {
    show_side_name(m, index, name);
    rebuild_list(m, index);
    update_buttons(m);
}

void open_side(mover_state& m, int index) {
    FSSpec spec{};

    // Cancelling the question or failing to take the library skips the redraw, and the side goes
    // on showing that it is closed.
    if (ask_mover_library_file(m.kind->kind, m.file_type, index == 1, &spec) && take_library(m, index, spec))
        opened(m, index, spec.name);
}

void new_right_side(mover_state& m) {
    FSSpec spec{};
    if (!ask_new_library_name(m.kind->kind, m.file_type, &spec)) return;
    if (is_block_kind(m)) {
        if (!create_library_file(spec.name, spec.vRefNum, spec.parID, m.file_type)) return;
    } else if (m.script) {
        if (create_script_library(spec.vRefNum, spec.parID, spec.name) != noErr) return;
    } else {
        // A file already at that place is removed first, so that the new library does not start
        // with its old resources.
        delete_file_spec(spec);
        if (create_resource_file(spec.name, spec.vRefNum, spec.parID, m.file_type, kLibraryFileCreator) !=
            noErr)
            return;
    }
    // The new file is empty and goes through the same opening as an existing one, which sets the
    // side's ref, volume and folder.
    if (take_library(m, 1, spec)) opened(m, 1, spec.name);
}

// Copies the item in the selected cell to the other side, which must be open. Only the target's
// list is rebuilt, from what its library then holds, so a copy that did not succeed does not
// appear there.
void copy_selected(mover_state& m, int from) {
    const std::vector<uint8_t>* name = cell_name(m.sides[from], m.selected_cell);
    mover_side& source = m.sides[from];
    mover_side& target = m.sides[1 - from];
    if (!name || target.ref == -1) return;
    // The pointer leads into a names vector that rebuild_list clears, so the name is held in a
    // copy of its own.
    const std::vector<uint8_t> kept = *name;
    if (is_block_kind(m))
        copy_portfolio_item(source.file, target.file, kept.data());
    else if (m.script)
        copy_library_script(source.script, target.script, kept.data());
    else
        copy_library_resource_item(m.kind->kind, source.ref, target.ref, kept.data());
    rebuild_list(m, 1 - from);
    // The selection stays where it was.
    if (m.selected_side == from && source.list) set_list_selection(true, m.selected_cell, source.list);
    update_buttons(m);
}

void delete_selected(mover_state& m) {
    const std::vector<uint8_t>* name = selected_name(m);
    if (!name) return;
    const int index = m.selected_side;
    mover_side& side = m.sides[index];
    const std::vector<uint8_t> kept = *name;
    const bool gone = is_block_kind(m) ? delete_library_item(side.file, kept.data())
                      : m.script       ? delete_library_script_named(side.script, kept.data())
                                       : delete_library_resource_item(m.kind->kind, side.ref, kept.data());
    // A failed deletion leaves the list and the selection as they were.
    if (!gone) return;
    // The selection goes before the list is rebuilt, because the next item moves into the freed
    // cell: with the third of five deleted, the former fourth would appear selected and a second
    // Delete would remove it.
    m.selected_side = -1;
    rebuild_list(m, index);
    const library_kind_services& services = library_kind_services_of(m.kind->kind);
    const bool program_library = m.script ? side.script == get_current_script_library()
                                          : !is_block_kind(m) && is_program_resource_file(side.ref);
    // The selector is refilled at once only when the deleted item came from a library the program
    // has current; block kinds wait for the refill at the end of the mover.
    if (program_library && services.reload_selector) services.reload_selector();
    update_buttons(m);
}

bool rename_selected(mover_state& m) {
    const std::vector<uint8_t>* name = selected_name(m);
    if (!name) return false;
    const int index = m.selected_side;
    mover_side& side = m.sides[index];
    // The old name is needed after the dialog to find the item, while text is changed by the
    // typing.
    const std::vector<uint8_t> old = *name;
    unsigned char text[256] = {};
    copy_pstring(text, old.data());
    // The mover stays up under the question, so that the keys go on reaching the window in front.
    const bool named = run_name_dialog(kRenameDialog, kRenameField, text, 255, [&](unsigned char* t) {
        if (t[0] > kLibraryItemNameMax) {
            report_error(kNameTooLong);
            return false;
        }
        // The old name is among these as well, so an unchanged name is refused like one that
        // belongs to another item.
        for (const std::vector<uint8_t>& other : side.names)
            if (equal_pstrings(other.data(), t)) {
                report_error(kNameTaken);
                return false;
            }
        return true;
    });
    // The name dialog may have left another port current, and the lists below are drawn in the
    // mover's window.
    set_port(m.dialog);
    if (!named) return false;
    const bool renamed = is_block_kind(m) ? rename_portfolio_item(side.file, old.data(), text)
                         : m.script       ? rename_library_script(side.script, old.data(), text)
                                    : rename_library_resource_item(m.kind->kind, side.ref, old.data(), text);
    if (!renamed) return false;
    rebuild_list(m, index);
    // The item is looked up by its new name, as its place in the library's order may have changed.
    // Position 6 in 4 columns is row 1, column 2.
    for (size_t i = 0; i < side.names.size(); ++i)
        if (equal_pstrings(side.names[i].data(), text))
            select_cell(m, index,
                        Point{int16_t(i / size_t(side.columns)), int16_t(i % size_t(side.columns))});
    return true;
}

// A press in a list: the cell is selected; a double click renames it; a drag that ends in the other open
// side's list copies it there.
void list_press(mover_state& m, int index, Point local, uint16_t modifiers) {
    mover_side& side = m.sides[index];
    if (side.ref == -1 || !side.list) return;
    Point cell{};
    // The cell is worked out before click_list follows the mouse, since that can scroll the list
    // and put another cell under the same point.
    const bool on_cell = list_cell_at(local, side.list, &cell);
    const bool twice = click_list(local, modifiers, side.list);
    // A press on an empty cell or the scroll bar passes -1 and clears the selection on both sides,
    // after which there is nothing to drag or rename.
    select_cell(m, on_cell ? index : -1, cell);
    if (m.selected_side != index) return;
    // Where the button comes up decides a drag; a double click renames once the button is up.
    Point release = local;
    event_record up{};
    // The button may already be up, with its event used up by click_list. The loop therefore takes
    // the release point from the event if there is one, and from the present mouse position
    // otherwise; waiting for the event alone might never end.
    for (;;) {
        if (get_next_event(event_mask(mouse_up_event), &up)) {
            release = up.where;
            global_to_local(&release);
            break;
        }
        if (!is_mouse_button_down()) {
            get_mouse(&release);
            break;
        }
        wait_ticks(1);
    }
    // A double click comes before a drag, so a release over the other list does not copy then.
    if (twice) {
        rename_selected(m);
        return;
    }
    const mover_side& other = m.sides[1 - index];
    // The other side's view leaves out its scroll bar, so an item dropped on the bar is not
    // copied.
    if (other.ref != -1 && rect_contains(other.view, release)) copy_selected(m, index);
}

// Puts the library already in use on the left, without opening anything. If there is none, ref
// stays -1 and the side starts closed with an Open button.
void start_left_side(mover_state& m) {
    mover_side& left = m.sides[0];
    const library_kind_services& services = library_kind_services_of(m.kind->kind);
    Str255 name{};
    if (is_block_kind(m)) {
        // A library handed to the mover goes before the kind's current one.
        left.file = m.caller                      ? m.caller
                    : services.current_block_file ? services.current_block_file()
                                                  : nullptr;
        if (left.file) {
            left.ref = 1;
            left.volume = left.file->vRefNum;
            left.folder = left.file->dirID;
            copy_pstring(name, left.file->name);
        }
    } else if (m.script) {
        if (m.caller_script) {
            left.script = m.caller_script;
            // Raised here because close_side lowers the count for every script side, including one
            // taken over from the engine.
            ++left.script->reference_count;
            left.ref = 1;
            left.volume = left.script->vRefNum;
            left.folder = left.script->dirID;
            copy_pstring(name, left.script->name);
        }
    } else if (m.current_ref != -1) {
        left.ref = m.current_ref;
        (void)get_resource_file_info_pb(left.ref, &left.volume, &left.folder, name);
    }
    opened(m, 0, name);
}

} // namespace

bool is_program_resource_file(int16_t file) {
    // Services answer -1 for no open file, so without this test -1 would match a kind that has no
    // library open.
    if (file == -1) return false;
    for (const library_kind_record& k : library_kinds()) {
        const library_kind_services& s = library_kind_services_of(k.kind);
        if (s.current_file && s.current_file() == file) return true;
    }
    ContentsManager* contents = ContentsManager::Instance();
    return contents &&
           (file == contents->supportFile.GetRefNum() || file == contents->prefsFile.GetRefNum() ||
            file == contents->printResources.GetRefNum() || file == contents->paperLibrary.GetRefNum());
}

bool is_open_portfolio(const library_file* library) {
    if (!library) return false;
    // These are the kinds stored as block files; the others have no current block file to compare.
    for (int16_t kind : {library_kind_image_portfolio, library_kind_pattern, library_kind_nozzle}) {
        const library_kind_services& s = library_kind_services_of(kind);
        if (s.current_block_file && s.current_block_file() == library) return true;
    }
    return false;
}

std::vector<std::string> mover_side_names(int side) {
    std::vector<std::string> out;
    if (!g_mover || side < 0 || side > 1) return out;
    for (const auto& n : g_mover->sides[side].names)
        out.emplace_back(reinterpret_cast<const char*>(n.data() + 1), n[0]);
    return out;
}

void run_library_mover(int16_t kind, library_file* library) {
    const library_kind_record* record = library_kind_of(kind);
    if (!record || g_mover) return;
    mover_state m;
    m.kind = record;
    m.block = record->storage == library_storage::block_file;
    // Scripts are stored as the script engine stores new recordings: in script library files or in a
    // resource library.
    m.script = kind == library_kind_script && script_storage_kind == session_kind_library_script;
    m.file_type = kind != library_kind_script ? record->file_type
                  : m.script                  ? four_cc("P4SD")
                                              : four_cc("FSSE");
    // The library argument counts for block kinds only and is ignored for the others.
    m.caller = m.block ? library : nullptr;
    m.caller_script = m.script ? get_current_script_library() : nullptr;
    const library_kind_services& services = library_kind_services_of(kind);
    if (!m.block && services.current_file) m.current_ref = services.current_file();
    saved_port keep;
    set_cursor_by_id(-1, false);
    m.dialog = open_centered_dialog(kMoverDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!m.dialog) {
        report_error(kOutOfMemory);
        return;
    }
    // Set once the dialog exists and before any list can draw, because the callbacks do nothing
    // without it. It points to a local variable, so it must be null again before this function
    // returns.
    g_mover = &m;
    make_list_definition(kLeftDefinition, left_cell);
    make_list_definition(kRightDefinition, right_cell);
    Str255 text{};
    get_indexed_pstring(text, kMessageList, record->texts.mover_title);
    if (text[0]) set_window_title(m.dialog, text);
    get_indexed_pstring(text, kLibraryKindTexts, record->texts.mover_heading);
    set_dialog_item_text(m.dialog, kHeading, text);
    // The dialog redraws the lists through this procedure, for instance after another window has
    // covered them.
    for (int16_t item : {kLeftList, kRightList}) {
        const Rect box = dialog_item_box(m.dialog, item);
        set_dialog_item(m.dialog, item, 0, draw_list_frame, &box);
    }
    // The loop below has no action for these three items, so they are not shown.
    for (int16_t item : {int16_t(10), int16_t(11), int16_t(12)})
        hide_dialog_item(m.dialog, item);
    start_left_side(m);
    // The right side starts closed, and rebuilding it gives a grid of blank cells in place of an
    // empty area.
    rebuild_list(m, 1);
    show_side_name(m, 1, reinterpret_cast<ConstStringPtr>("\0"));
    update_buttons(m);
    set_modal_menu_state(true);
    show_modal_dialog(m.dialog);
    outline_default_button(m.dialog);

    // Sees each event before the dialog handles it. True means the event is dealt with, and item
    // then names the button to act on, or is 0 for none; false leaves the event to the dialog.
    const dialog_event_look look = [&](event_record* event, int16_t* item) {
        if (event->kind == key_down_event || event->kind == auto_key_event) {
            const char c = char(event->message & 0xFF);
            // Escape acts as Done. Backspace (8) and forward delete (127) act as the Delete
            // button, but with nothing selected they are swallowed, as item 0 matches no case in
            // the loop.
            if (c == 27) {
                *item = kDone;
                return true;
            }
            if (c == 8 || c == 127) {
                *item = m.selected_side >= 0 ? kDelete : 0;
                return true;
            }
            return false;
        }
        Point local{};
        if (event->kind != mouse_down_event || !event_in_window_content(*event, m.dialog, &local))
            return false;
        for (int index = 0; index < 2; ++index) {
            Rect area = m.sides[index].view;
            // The view ends before the scroll bar, so its 15 pixels are added for presses on the
            // bar to reach click_list: a view 160 wide answers over 175.
            area.right = int16_t(area.right + kScrollBar);
            if (rect_contains(area, local)) {
                list_press(m, index, local, event->modifiers);
                *item = 0;
                return true;
            }
        }
        return false;
    };
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(m.dialog, &item, nullptr, look);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        switch (item) {
        case kDone:
            done = true;
            break;
        case kLeftOpen:
        case kRightOpen: {
            const int index = item == kLeftOpen ? 0 : 1;
            // The same test chooses the button's title, so the action agrees with what the button
            // says.
            if (m.sides[index].ref == -1)
                open_side(m, index);
            else
                close_side(m, index, true);
            break;
        }
        case kNew:
            if (m.sides[1].ref == -1) new_right_side(m);
            break;
        case kRename:
            rename_selected(m);
            break;
        case kDelete:
            delete_selected(m);
            break;
        default:
            break;
        }
    }
    // The lists go while their window still exists, and the sides are closed while m is still
    // valid. Closing also writes out or gives back the libraries that stay open.
    for (int index = 0; index < 2; ++index) {
        if (m.sides[index].list) dispose_list(m.sides[index].list);
        m.sides[index].list = nullptr;
        close_side(m, index, false);
    }
    close_dialog(m.dialog);
    set_modal_menu_state(false);
    g_mover = nullptr;
    // A paper library's selector stays as it was; the others follow what changed.
    if (kind != library_kind_paper && services.reload_selector) services.reload_selector();
}
