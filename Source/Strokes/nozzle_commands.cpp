/*
 * Builds an image hose document from a group's layers and converts between brush size and nozzle
 * scale. The build makes two passes: the first turns away unsuitable groups and finds the largest
 * width and height, which set the cell size; the second copies each image layer row by row into
 * the middle of its cell. Until its window opens, the new canvas is disposed of on failure; only
 * afterwards does it get its selection, paper and note. The dialog shows the current scale through
 * one conversion and applies the entered scale through the opposite one.
 */
#include "Strokes/nozzle_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/menu_state.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/effect_preview.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_services.h"
#include "Strokes/nozzle_grid.h"
#include "Strokes/nozzle_state.h"

namespace {

constexpr int16_t kUntitledText = 6;
constexpr int kUserFolderKind = 2;
constexpr uint32_t kBlackNotSelected = 0xFF000000u;
constexpr uint32_t kWhitePaper = 0xFFFFFFFFu;
constexpr int16_t kNoteBytes = 256;
constexpr double kSmallestBrushSize = 0.1, kLargestBrushSize = 4000.0;
constexpr int16_t kNozzleScaleDialog = 221;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kCurrentScaleItem = 3, kNewScaleItem = 4, kNewScaleLabel = 7;

bool is_image_layer(const layer_header* l) {
    return l->kind == picture_kind_pixel;
}

// The file name and folder of a new nozzle document.
file_reference nozzle_file() {
    file_reference file{};
    get_indexed_pstring(file.name, kMessageList, kUntitledText);
    // The first byte is the length, so this cuts a longer name to 63 characters.
    if (file.name[0] > 63) file.name[0] = 63;
    ContentsManager* contents = ContentsManager::Instance();
    // Without an initialised contents manager, volume and directory stay 0.
    if (contents && contents->IsInitialised()) {
        file.volume = contents->GetFolderVolume(kUserFolderKind);
        file.directory = contents->GetFolderDirID(kUserFolderKind);
    }
    return file;
}

} // namespace

void make_nozzle_from_group(picture* group) {
    if (!group || group->kind != picture_kind_group) return;
    list_node* head = &group->children;
    int32_t count = 0, width = 0, height = 0;
    bool any_image = false;
    // The children form a ring closed by the group's own node, so the walk ends on coming back to
    // head.
    for (list_node* n = head->next; n && n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l->kind == picture_kind_group) {
            report_error(kNozzleGroupInGroupMessage);
            return;
        }
        ++count;
        if (!is_image_layer(l)) continue;
        picture* p = as_picture(l);
        // Bounds are brought up to date before they are measured; the copying pass reads them
        // again.
        update_layer_bounds(p, 0);
        // Width and height are taken separately: layers of 40 x 30 and 20 x 50 give a cell of 40 x
        // 50.
        width = std::max<int32_t>(width, p->bounds.right - p->bounds.left);
        height = std::max<int32_t>(height, p->bounds.bottom - p->bounds.top);
        any_image = true;
    }
    // Without an image layer there is no item size: nothing is made.
    if (count == 0 || !any_image || width <= 0 || height <= 0) return;
    int32_t rows = 0, columns = 0;
    nozzle_grid(count, &rows, &columns);
    // The 64-bit products cannot overflow, and the limit is tested before the totals are narrowed
    // to 16 bits for new_canvas.
    const int64_t total_height = int64_t(rows) * height, total_width = int64_t(columns) * width;
    if (total_height > max_canvas_side || total_width > max_canvas_side) return;

    set_cursor_by_id(cursor_watch, false);
    file_reference file = nozzle_file();
    canvas* c = new_canvas(int16_t(total_height), int16_t(total_width), &file, kBlackNotSelected, true);
    set_cursor_by_id(cursor_arrow, false);
    if (!c) return;
    // One buffer of cell width holds a row of any layer, since no image layer is wider than the
    // cell.
    uint32_t* row = static_cast<uint32_t*>(std::malloc(size_t(width) * sizeof(uint32_t)));
    if (!row) {
        dispose_picture(c);
        return;
    }
    IPictureDatabase* out = slot_database(c->image_plane);
    int32_t k = 0;
    for (list_node* n = head->prev; n && n != head; n = n->prev) {
        layer_header* l = as_layer(n);
        if (!is_image_layer(l)) continue;
        picture* p = as_picture(l);
        IPictureDatabase* in = slot_database(p->image_plane);
        const int32_t lw = p->bounds.right - p->bounds.left, lh = p->bounds.bottom - p->bounds.top;
        // With 3 columns and cells of 40 x 50, a 20 x 30 layer at k 4 falls in column 1 of row 1,
        // at x 40 + 10 = 50 and y 50 + 10 = 60.
        const int32_t x = (k % columns) * width + (width - lw) / 2;
        const int32_t y = (k / columns) * height + (height - lh) / 2;
        // Advanced before the skip below, so an image layer without pixels still uses up its cell.
        ++k;
        if (!in || !out || lw <= 0 || lh <= 0) continue;
        for (int32_t j = 0; j < lh; ++j) {
            // Subtracting the origin turns the layer's bounds into positions in its own image
            // plane.
            in->pb_get(int16_t(p->bounds.top + j - p->origin_v), int16_t(p->bounds.left - p->origin_h),
                       int16_t(lw), row);
            out->pb_put(int16_t(y + j), int16_t(x), int16_t(lw), row);
        }
    }
    std::free(row);
    if (!open_document_window(c)) {
        dispose_picture(c);
        return;
    }
    // The top bytes are the selection: each item's shape is selected.
    c->selection_mask_present = 1;
    c->selection_from_friskets = 0;
    c->drawing_limited = 0;
    c->drawing_outside_selection = 0;
    c->selection_active = 0;
    c->marquee_visible = 0;
    free_canvas_friskets(c);
    // The bounds take in the whole canvas, gaps between items included, in the order top, left,
    // bottom, right.
    c->selection_bounds = Rect{0, 0, c->height, c->width};
    c->paper_color = kWhitePaper;
    mark_thumbnails_dirty(c, true);
    ensure_layer_note(c);
    // If no note could be had, the document stays open without a description.
    if (c->note) {
        char text[kNoteBytes];
        const int16_t counts[3] = {int16_t(count), 1, 1};
        write_nozzle_description(text, sizeof text, 1, counts, int16_t(height), int16_t(width));
        set_pstring(c->note, text, kNoteBytes);
    }
    update_layer_controls(true);
    update_last_effect_items();
}

// A quarter of width plus height is half the mean side, so the result is a radius: items of 40 x
// 60 give 25 at 100 percent and 12.5 at 50. Zero and negative percentages end at the lower limit.
double nozzle_scale_size(double percent, int16_t item_width, int16_t item_height) {
    const double size = (double(item_width) + double(item_height)) / 4.0 * percent / 100.0;
    return std::clamp(size, kSmallestBrushSize, kLargestBrushSize);
}

// Turns nozzle_scale_size round, to the nearest whole percent: a radius of 12.5 with items of 40 x
// 60 shows 50. A percentage that was limited or had a fraction does not come back as entered.
int32_t nozzle_scale_percent(double brush_size, int16_t item_width, int16_t item_height) {
    if (item_width == 0 || item_height == 0) return 100;
    return int32_t(100.0 * (2.0 * brush_size) / ((double(item_width) + double(item_height)) / 2.0) + 0.5);
}

void nozzle_scale_dialog() {
    WindowPtr dialog = open_centered_dialog(kNozzleScaleDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        report_error(message_out_of_memory);
        return;
    }
    int16_t saved_keys = 0;
    reset_keyboard_mode(&saved_keys);
    const nozzle_record& n = nozzle_state;
    Str255 text{};
    set_pstring(
        text,
        std::to_string(nozzle_scale_percent(current_variant.radius, n.item_width, n.item_height)).c_str());
    set_dialog_item_text(dialog, kCurrentScaleItem, text);
    set_pstring(text, "100");
    set_dialog_item_text(dialog, kNewScaleItem, text);
    // The whole text is selected, so that typing replaces the proposed 100.
    select_item_text(dialog, kNewScaleItem, 0, 32767);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    for (bool done = false; !done;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) {
            update_last_effect_items();
            break;
        }
        if (step == dialog_step::other) {
            if (event.kind == mouse_down_event) track_effect_preview(&event);
            continue;
        }
        switch (item) {
        case kOkItem: {
            get_dialog_item_text(dialog, kNewScaleItem, text);
            double percent = 0;
            // This break leaves only the switch, so text that does not parse keeps the dialog open
            // with the brush unchanged.
            if (!parse_real_text(text, &percent, -1e9, 1e9, false)) break;
            const double size = nozzle_scale_size(percent, n.item_width, n.item_height);
            // Converted to 16.16 with rounding: 12.5 becomes 819200, and the upper limit of 4000
            // still fits in 32 bits.
            set_brush_size(int32_t(size * 65536.0 + 0.5), 0);
            // Records the variant's stored size (slot 105) and rebuilds the dab when it needs it.
            commit_brush_size();
            done = true;
            break;
        }
        case kCancelItem:
            update_last_effect_items();
            done = true;
            break;
        // A click on the label selects the field's text and then continues as a click in the
        // field.
        case kNewScaleLabel:
            select_item_text(dialog, kNewScaleItem, 0, 32767);
            [[fallthrough]];
        case kNewScaleItem: {
            // The mode reported here is thrown away, so that saved_keys keeps the one found when
            // the dialog opened.
            int16_t ignored = 0;
            reset_keyboard_mode(&ignored);
            break;
        }
        default:
            break;
        }
    }
    // Accepting, cancelling and an ended dialog all arrive here, so the keyboard mode, window and
    // menu state are put back on each path.
    restore_keyboard_mode(saved_keys);
    close_dialog(dialog);
    set_modal_menu_state(false);
}
