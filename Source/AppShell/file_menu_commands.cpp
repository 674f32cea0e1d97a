/*
 * Save and revert both work on the current canvas and return false as soon as a step fails, so
 * document_saved is reached only after the write or the read succeeded. Revert uses the ordinary
 * open path, aimed back at the current document.
 */
#include "AppShell/file_menu_commands.h"

#include <cstring>

#include "AppShell/document_commands.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alert_runs.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture.h"

namespace {
constexpr int16_t kRevertAlert = 34;
} // namespace

bool save_command(int16_t flag) {
    (void)flag;
    canvas* c = current_canvas;
    if (!c) return false;
    if (c->frame_stack) {
        // A movie's picture is its current frame: saving writes that frame into its stack file.
        if (!store_current_frame(static_cast<frame_stack*>(c->frame_stack))) return false;
    } else if (!save_document(c, false, true, true)) {
        return false;
    }
    document_saved(c);
    return true;
}

bool revert_command(int16_t flag) {
    canvas* c = current_canvas;
    if (!c || !c->has_file) return false;
    if (flag == 0 && run_alert_variant3(kRevertAlert) != 1) return false;
    FSSpec spec{c->file_volume, c->file_directory, {}};
    // Byte 0 of the name is its length, so a three-character name copies four bytes.
    std::memcpy(spec.name, c->file_name, size_t(c->file_name[0]) + 1);
    open_options o;
    o.into_current = true;
    o.with_path_question = true;
    o.report_errors = true;
    o.add_to_recent = true;
    canvas* read = open_document(&spec, o);
    // The marker stands for no document and must not reach the calls below.
    if (!read || read == kChooseOnlyMarker) return false;
    prepare_opened_document(read);
    document_saved(read);
    update_last_effect_items();
    return true;
}
