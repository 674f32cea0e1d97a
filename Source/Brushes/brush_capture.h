#pragma once
// Capturing a new dab from the canvas: the rectangle selected on the canvas becomes the captured dab
// picture (darker paint is more coverage), the current variant takes the captured dab type, and the script
// command "capture_brush" replays it.
#include <cstdint>

struct script_session;
struct script_token;

constexpr uint16_t opcode_capture_brush = 124;

// Frees the captured dab picture.
void release_captured_dab();
// Needs a document with no current layer and a rectangular selection; otherwise nothing happens (false).
bool capture_brush();
bool capture_brush_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
