/*
 * Runs a small modal pop-up of three pictures at the bottom left of the current document window
 * and sets the selection's drawing mode from the cell picked. The rectangle is worked out first,
 * then the pop-up is drawn, and a loop turns mouse positions into cells and moves the black frame.
 * The cell index left when the loop ends is itself the mode passed on.
 */
#include "DocumentWindows/drawing_mode_chooser.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/navigator.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/select_mask.h"

namespace {

// The width is three steps of 52 plus the closing strip of 2, so a change to one needs the others.
constexpr int16_t kPopupWidth = 158, kPopupHeight = 54;
constexpr int16_t kCellStep = 52, kCells = 3, kStrip = 2;
constexpr int16_t kFirstPicture = 7; // one picture a mode, in mode order
constexpr uint32_t kStripGrey = 0x909090, kBlack = 0x000000;

Rect cell_rect(int16_t i) {
    return Rect{kStrip, int16_t(kStrip + kCellStep * i), int16_t(kPopupHeight - kStrip),
                int16_t(kCellStep + kCellStep * i)};
}

// The frame of a cell is the strips around it: black around the chosen one, grey elsewhere.
void frame_cell(int16_t i, uint32_t colour) {
    // Neighbouring frames share a strip: cell 0 spans 0 to 54 and cell 1 spans 52 to 106.
    Rect r = cell_rect(i);
    r.top = 0;
    r.bottom = kPopupHeight;
    r.left = int16_t(r.left - kStrip);
    r.right = int16_t(r.right + kStrip);
    pen_normal();
    pen_size(kStrip, kStrip);
    set_fore_color24(colour);
    frame_rect(&r);
    pen_normal();
    set_fore_color24(kBlack);
}

void draw_chooser(layer_window* popup) {
    saved_port keep;
    set_port(popup);
    for (int16_t i = 0; i < kCells; ++i)
        draw_button_picture(int16_t(kFirstPicture + i), cell_rect(i));
    for (int16_t i = 0; i < kCells; ++i)
        frame_cell(i, kStripGrey);
    // Black goes last, or a grey neighbour would cover the shared strip.
    frame_cell(0, kBlack);
}

} // namespace

int16_t drawing_mode_cell_at(int16_t h) {
    // Only the horizontal position counts: 52 gives cell 0, 53 gives cell 1, and positions past
    // either end clamp to the nearest cell.
    return std::clamp<int16_t>(int16_t((h - 1) / kCellStep), 0, int16_t(kCells - 1));
}

Rect drawing_mode_chooser_rect(layer_window* window) {
    if (!window) return Rect{};
    saved_port keep;
    set_port(window);
    Rect port{};
    get_window_port_rect(window, &port);
    Point bottom_left{port.bottom, port.left};
    // Converts through the current port, hence the set_port above.
    local_to_global(&bottom_left);
    Rect r{int16_t(bottom_left.v - kPopupHeight), bottom_left.h, bottom_left.v, int16_t(bottom_left.h + kPopupWidth)};
    const canvas* c = document_of_window(window);
    if (c && c->is_brush_lab) {
        const frame_insets& wide = document_frame_insets[1];
        r.left = int16_t(r.left + wide.left);
        r.right = int16_t(r.right + wide.left);
        r.top = int16_t(r.top + wide.top);
    }
    return r;
}

void run_drawing_mode_chooser() {
    layer_window* window = current_document_window;
    if (!window) return;
    const Rect place = onto_desktop(drawing_mode_chooser_rect(window));
    // The length byte is a separate literal because the D would otherwise be read as another hex
    // digit.
    const unsigned char title[] = "\x0c" "Drawing Mode";
    WindowPtr popup = new_window(&place, title, true, plain_box_definition, window_in_front(), false, nullptr);
    if (!popup) return;
    draw_chooser(popup);
    set_modal_menu_state(true);
    // Matches the cell draw_chooser has just framed in black.
    int16_t cell = 0;
    for (;;) {
        Point m{};
        int16_t result = 0;
        wait_mouse_change(popup, &m, &result);
        const int16_t now = drawing_mode_cell_at(m.h);
        if (now != cell) {
            saved_port keep;
            set_port(popup);
            // Grey before black, so the shared strip ends up black.
            frame_cell(cell, kStripGrey);
            frame_cell(now, kBlack);
            cell = now;
        }
        if (result != 5) break;
    }
    set_modal_menu_state(false);
    dispose_window(popup);
    set_port(window);
    set_selection_drawing_mode_recorded(cell);
}
