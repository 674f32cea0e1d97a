#include "WetMedia/wet_media_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {307, script_key_opcode, 0x2, 0x0, {"create_new_water_color_layer", nullptr}, -1},
    {321, script_key_opcode, 0x2, 0x0, {"dry_water_color_layer", nullptr}, -1},
    {322, script_key_opcode, 0x2, 0x0, {"wet_entire_water_color_layer", nullptr}, -1},
    {323, script_key_opcode, 0x2, 0x0, {"load_background_into_water_color_layer", nullptr}, -1},
    {324, script_key_opcode, 0x2, 0x0, {"diffuse_water_color_layer", nullptr}, -1},
    {165, script_key_long_slot, 0, 0, {"mixer_brush_size_slider", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> wet_media_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
