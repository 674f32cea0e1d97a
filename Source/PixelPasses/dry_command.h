#pragma once
// The wet paint of the current target (the current canvas's current layer, or the canvas while no layer
// is current): the "dry" and "diffuse" script commands that hand it to the brush engine, the token the
// engine has recorded when it dries paint itself, and Diffuse Digital Watercolor from the menu.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct canvas;
struct picture;
struct script_session;
struct script_token;

// The picture whose wet paint the commands work on; null without a document.
picture* wet_paint_target(canvas* c);

// "dry" (opcode 65) dries all the target's wet paint into it; "diffuse" (153) lets it spread. Both are a
// bare token, need an open document, and neither opens an undo step nor records itself when played.
bool dry_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool diffuse_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias);
std::span<const script_command_handler> wet_paint_script_handlers();

void record_dry_command();

// The menu's diffusion of the current target's wet paint: one undo step of the "diffuse" command, then
// its token. False, with nothing done, when the target holds no wet paint.
bool diffuse_wet_paint_step();
