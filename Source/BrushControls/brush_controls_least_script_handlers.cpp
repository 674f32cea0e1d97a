/*
 * Builds the handler list of script commands 67 to 73, four with long value slots and then three
 * with short ones. The rows are a template argument, so the table has to stay constexpr with
 * static storage.
 */
#include "BrushControls/brush_controls_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {67, script_key_long_slot, 0, 0, {"h_scale_slider", nullptr}, -1},
    {68, script_key_long_slot, 0, 0, {"v_scale_slider", nullptr}, -1},
    {69, script_key_long_slot, 0, 0, {"h_thick_slider", nullptr}, -1},
    {70, script_key_long_slot, 0, 0, {"v_thick_slider", nullptr}, -1},
    {71, script_key_short_slot, 0, 0, {"fiber_type", nullptr}, -1},
    {72, script_key_short_slot, 0, 0, {"put_color", nullptr}, -1},
    {73, script_key_short_slot, 0, 0, {"get_color", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> brush_controls_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
