#include "Brushes/brush_commands.h"

#include "AppShell/preferences.h"
#include "Base/menu_state.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_capture.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/stroke_menu.h"
#include "CommandRegistry/command_state.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_token.h"
#include "Strokes/auto_playback.h"
#include "Strokes/stroke_playback_commands.h"
#include "Strokes/stroke_target.h"

void toggle_auto_build_brush() {
    auto_build_brush = auto_build_brush ? 0 : 1;
    set_command_enabled(command_group_auto_build_brush, auto_build_brush);
    general_prefs.set_u8(prefs_offset::build_dabs_at_once, auto_build_brush);
    // The preference is kept at once, not only at quit.
    if (ContentsManager* contents = ContentsManager::Instance())
        write_general_prefs(contents->prefsFile.GetRefNum());
}

void toggle_use_stroke_data() {
    use_stroke_data = use_stroke_data ? 0 : 1;
    set_command_enabled(command_group_use_stroke_data, use_stroke_data);
}

void capture_brush_dab() {
    capture_brush();
}
void start_stroke_recording() {
    // The next live stroke becomes the kept stroke, as the "stroke_record" command does when it plays.
    stroke_driver.record_next_stroke = 1;
    stroke_driver.playback_running = 0;
    update_last_effect_items();
    record_command(opcode_stroke_record);
}

void auto_playback_command() {
    run_auto_playback(false, 0);
}
void save_recorded_stroke() {
    (void)save_current_stroke();
}

bool variant_file_missing() {
    const BrushLibraryState& state = brush_library_state;
    if (state.variant_name[0] == 0) return true;
    // Deleting takes only the user's own files: a shipped variant is never deleted (its files stay in the
    // program's folder), so it has none to delete.
    return variant_in_user_library(state.library_name, state.category_name, state.variant_name, false) == 0;
}

int16_t colours_layout() {
    return static_cast<int16_t>((general_prefs.u8(prefs_offset::options) & kPrefsPaletteModeMask) >> 5);
}
