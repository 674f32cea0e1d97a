#include "WetMedia/wet_media_least_script_handlers.h"

#include "Scripts/script_command.h"

namespace {
// number, kind, need flags, play flags, names, which name is the alias
constexpr script_command kRows[] = {
    {165, script_key_long_slot, 0, 0, {"mixer_brush_size_slider", nullptr}, -1},
};
} // namespace

std::span<const script_command_handler> wet_media_least_script_handlers() {
    return script_command_handlers<kRows>::list();
}
