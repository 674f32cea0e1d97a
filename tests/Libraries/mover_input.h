#pragma once
// The library mover's lists as a user's injected input reaches them: the centre of a cell of either side's
// list and a drag with the button held from one point of the dialog to another.
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/Display/display.h"
#include "support/dialog_input.h"

namespace mover_input {

// The centre of cell (row, column) of a side's list (items 3, left, and 7, right; cells of 40 pixels), in
// the dialog's coordinates.
inline Point cell_centre(WindowPtr dialog, int side, int row, int column) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, side == 0 ? 3 : 7, &kind, &handle, &box);
    return Point{int16_t(box.top + row * 40 + 20), int16_t(box.left + column * 40 + 20)};
}

// A press at `from`, moves through the middle to `to` and the release there.
inline void drag(WindowPtr dialog, Point from, Point to) {
    const POINT a = dialog_input::screen_point(dialog, from), b = dialog_input::screen_point(dialog, to);
    display::inject_mouse_move(a.x, a.y, 0, 0);
    display::inject_mouse_down(a.x, a.y, display::button_left, 0);
    display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, 0);
    display::inject_mouse_move(b.x, b.y, display::button_left, 0);
    display::inject_mouse_up(b.x, b.y, display::button_left, 0);
}

} // namespace mover_input
