// The pattern commands of File > Libraries > Patterns: Capture Pattern names the canvas's rectangular
// selection in dialog 47 and adds it to the pattern library as the current pattern; Define Pattern makes
// the current document a wrapping clone source; Check Out Pattern opens the current pattern as a new
// document. Without a selection or a pattern a message says what is missing.
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_files.h"
#include "Libraries/material_choices.h"
#include "Libraries/pattern_library.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/canvas_selection.h"

namespace {

constexpr int16_t kPatternDialog = 47, kPatternNameItem = 3;
constexpr int16_t kPatternDefaultName = 6, kPatternNameTooLong = 335, kSelectAreaFirst = 623, kNoPattern = 634;

} // namespace

void capture_pattern_dialog(int) {
    canvas* doc = current_canvas;
    if (!doc) return;
    const operation_area_flags area = compute_operation_area(doc, true);
    // A pattern is a rectangle of the picture: the selection's, or its bounds when it has another shape.
    if (area.whole_target) {
        report_error(kSelectAreaFirst);
        return;
    }
    if (!pattern_library_file()) {
        report_error(message_out_of_memory);
        return;
    }
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kPatternDefaultName);
    const bool named = run_name_dialog(kPatternDialog, kPatternNameItem, name, 255, [](unsigned char* typed) {
        if (typed[0] <= kLibraryItemNameMax) return true;
        report_error(kPatternNameTooLong);
        return false;
    });
    if (!named) return;
    if (!add_pattern_from_rect(doc, doc->op_rect, name)) report_error(message_out_of_memory);
}

void define_pattern(int) {
    if (current_canvas) use_document_as_pattern_source(current_canvas);
}

void check_out_pattern() {
    if (!current_pattern_picture()) {
        report_error(kNoPattern);
        return;
    }
    canvas* c = pattern_document();
    if (!c) {
        report_error(message_out_of_memory);
        return;
    }
    if (!open_pattern_document_window(c)) dispose_picture(c);
}
