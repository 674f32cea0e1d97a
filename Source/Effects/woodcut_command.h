#pragma once
// Woodcut (Effects > Surface Control): the command over the operation area of the current layer or the
// canvas, and the "woodcut" script command (opcode 303): its token carries the parameters and both
// colour tables, so that a recorded run plays back to the same picture. Declared as an effect: dialog
// 530 with its live preview, presets and swatches (Effects/woodcut_dialog.h), one undo step, Last Effect.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Effects/woodcut.h"
#include "Scripts/script_command.h"

constexpr uint16_t kWoodcutOpcode = 303;
// The token: the header, four floats, five 16-bit values, then n match and n fill colours.
constexpr int32_t kWoodcutFixedLength = 34;
constexpr int32_t woodcut_token_length(int32_t n) {
    return kWoodcutFixedLength + 8 * n;
}

extern const effect_declaration woodcut_effect;

// The menu runs it with its dialog, a played token with the token's parameters (played). False when
// nothing changed (cancelled, refused, memory, stopped).
bool woodcut_command(bool played_back, const woodcut_parameters* played = nullptr);
void woodcut_menu_command();

// The token of the parameters to every recorder; the colour source is written as 2, so that playback
// uses the recorded tables.
void record_woodcut_token(const woodcut_parameters& p);

bool woodcut_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
std::span<const script_command_handler> woodcut_script_handlers();
