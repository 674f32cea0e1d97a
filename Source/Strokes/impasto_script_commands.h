#pragma once
// The impasto script commands: clear_impasto (no effect when played), impasto_toggle (the document's
// lit display on or off) and impasto_lighting (the impasto settings, exposure and the light list).
#include <cstdint>

struct script_session;
struct script_token;

constexpr int16_t opcode_impasto_lighting = 297;
constexpr int16_t opcode_clear_impasto = 299;

bool clear_impasto_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t extra);
bool impasto_toggle_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t extra);
bool impasto_lighting_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t extra);

// Marks the whole current document for redraw after a change of its lighting.
void redraw_current_document();
// Redraws the current document when its lit display samples the clone source (after the source changes).
void refresh_impasto_display();
