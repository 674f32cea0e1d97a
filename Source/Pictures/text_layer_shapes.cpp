#include "Pictures/text_layer_shapes.h"

#include "Pictures/picture.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Text/text_layer.h"
#include "Text/text_shape_groups.h"

bool convert_text_layer_to_shapes(picture* layer, picture* target) {
    if (layer == nullptr || target == nullptr || layer->kind != picture_kind_text) return false;
    undo_record* before = newest_undo_record();
    begin_command_undo(kTextToShapesUndoCommand);
    const bool placed = text_layer_to_shape_groups(as_text(layer), target, false);
    // The step opened here is not the user's to undo: it goes at once, whatever became of the conversion.
    undo_record* opened = newest_undo_record();
    if (opened != nullptr && opened != before) {
        unlink_undo_record(opened);
        release_undo_record(opened);
    }
    return placed;
}
