#pragma once
// The image processor's commands: Effects > Focus > Soften and Sharpen and Esoterica > Highpass open its
// dialog (the amount, for sharpen also the highlight and shadow gains, over a live preview) and apply it
// to the current target inside one undo step; the "image_processor" token records every setting and
// plays it without the dialog. A played value is held to its line's range (one that is no number
// refuses the token); a run that fails leaves no step and no token, and fails its token.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Scripts/script_registry.h"

constexpr uint16_t kImageProcessorOpcode = 304;
// The token's header says 32 bytes, though its fields take 22 after the header: two pad bytes end it. A
// token of 30 bytes (fields alone) reads as well.
constexpr int32_t kImageProcessorTokenLength = 32;

// One declaration a menu item: soften, sharpen and highpass, each with its dialog.
extern const effect_declaration image_processor_soften_effect;
extern const effect_declaration image_processor_sharpen_effect;
extern const effect_declaration image_processor_highpass_effect;
const effect_declaration& image_processor_effect(int16_t operation);

// Applies the operation (0 soften, 1 sharpen, 2 highpass) with the current settings, through its dialog
// unless from a script. True when it changed the document.
bool image_processor_dialog(int16_t operation, bool from_script);
// The menu items' commands.
void soften_menu_command();
void sharpen_menu_command();
void highpass_menu_command();

// Writes the token of the current settings to every recording session.
void record_image_processor();

// The script command, modes 0-4, and its list for the registry's owners.
bool image_processor_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
std::span<const script_command_handler> image_processor_script_handlers();
