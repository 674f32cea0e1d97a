#include "DocumentWindows/clipboard_window_ops.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/selection_adjuster.h"
#include "DocumentWindows/text_tool_events.h"
#include "DocumentWindows/view_command_services.h"
#include "Pictures/layer_controls.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_commands.h"
#include "Selections/clipboard_layer.h"
#include "SelectionOps/shape_point_editing.h"

namespace {

// A document of 72 pixels an inch, measured in pixels, filled with the paper colour, named as given in the
// folder for new documents.
canvas* new_clipboard_document(int16_t height, int16_t width, uint32_t paper, const unsigned char* name) {
    file_reference file{};
    const size_t length = std::min<size_t>(name ? name[0] : 0, sizeof file.name - 1);
    file.name[0] = uint8_t(length);
    if (length) std::memcpy(file.name + 1, name + 1, length);
    // No name given: the next untitled name, counted with File > New's, so no two windows share one.
    if (length == 0) make_untitled_name(file.name);
    place_in_new_document_folder(&file);
    return new_document_record(width, height, 72.0, 0, 0, 0, paper, &file, true);
}

bool open_clipboard_document(canvas* c) {
    return open_document_window(c);
}

// Clear on a shape layer deletes what the tool in hand works on: the shape tools their selected points
// (the lasso unless it deleted an end anchor), the selection adjuster the selection itself, any other
// tool what Delete deletes.
void clear_shape_layer(canvas* c, picture*) {
    switch (current_tool_kind) {
    case tool_kind_shape_selection:
    case tool_kind_shape_selection_ctrl:
        (void)delete_selected_control_points(1);
        break;
    case tool_kind_lasso:
        if (!delete_curve_end_point()) (void)delete_selected_control_points(1);
        break;
    case tool_kind_selection_adjuster:
        if (c->selection_mask_present) {
            begin_canvas_undo_with_selection(c, kClearCommand);
            drop_selection_mask();
            commit_undo_record();
        } else {
            delete_marked_friskets();
        }
        break;
    default:
        delete_selection_contents(c, 0, 0);
        record_delete_command(0);
        if (current_tool_kind == tool_kind_text) update_layer_controls(true);
        break;
    }
}

} // namespace

void register_clipboard_window_ops() {
    clipboard_pictures.new_document = new_clipboard_document;
    clipboard_pictures.open_window = open_clipboard_document;
    clipboard_pictures.clear_shape_layer = clear_shape_layer;
    clipboard_pictures.edit_text = text_editor_command;
}
