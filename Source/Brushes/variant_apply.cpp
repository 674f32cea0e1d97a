/*
 * Puts the variant held in current_variant into effect. apply_current_variant hands its state on
 * in steps: colours, captured dab picture, engine, brush plug-in, then the mark for a rebuild. The
 * captured dab is settled before the engine gets the variant and before a full apply builds the
 * dab.
 */
#include "Brushes/variant_apply.h"

#include <cstring>
#include <filesystem>

#include "Brushes/brush_build.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_controls_refresh.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Tollix/tollix_file.h"

namespace {
constexpr int16_t kCapturedDabType = 3;
} // namespace

// Clears the old captured dab first, so every early way out leaves none rather than the previous
// variant's.
void load_captured_dab_picture() {
    clear_captured_dab();
    const uint8_t* library = brush_library_state.library_name;
    const uint8_t* category = brush_library_state.category_name;
    const uint8_t* variant = current_variant.variant_name;
    TQXString1023 path;
    bool found = false;
    // The user's folder is tried first, so a picture there wins over one of the same name in the
    // program's. A root that gives no path is passed over.
    for (int16_t root : {kUserRoot, kProgramRoot}) {
        TQXString1023 candidate;
        if (!variant_picture_path(library, category, variant, candidate, root)) continue;
        if (std::filesystem::exists(candidate.StrGet())) {
            path.Append(candidate.StrGet());
            found = true;
            break;
        }
    }
    if (!found) return;
    int32_t rows = 0, columns = 0;
    Handle samples = nullptr;
    // Both sides must fit int16_t, which also keeps the product in range: 32767 * 32767 is
    // 1073676289, within int32_t. The handle must hold at least one byte for each sample.
    if (read_grey_jpeg(&rows, &columns, &samples, path) == 0 && samples && rows > 0 && columns > 0 &&
        rows <= INT16_MAX && columns <= INT16_MAX && get_handle_size(samples) >= rows * columns)
        set_captured_dab(reinterpret_cast<const uint8_t*>(*samples), int16_t(rows), int16_t(columns));
    free_handle(samples);
}

int16_t apply_current_variant(bool full) {
    if (current_variant.version_number == 0) return 0;
    if (current_variant.pen_control_flags & pen_control_save_colors)
        set_primary_and_secondary_colors(current_variant.foreground_color, current_variant.background_color);
    if (current_variant.dab_type == kCapturedDabType)
        load_captured_dab_picture();
    else
        clear_captured_dab();
    hand_variant_to_engine();
    set_clone_type(current_variant.clone_type, 1, 0);
    set_pen_type();
    // The variant's plug-ins take the state it carries for them.
    select_brush_plugin();
    plugin_brush_unpack(&current_variant);
    plugin_floater_unpack(&current_variant);
    update_transform();
    // Marked in both cases; only a full apply goes on to refresh the controls and build.
    mark_brush_for_rebuild();
    if (full) refresh_brush_controls();
    // A swapped-in tool variant (not full) is built when it next paints; a chosen variant at once.
    return full ? build_brush(dab_handle(), true) : 0;
}
