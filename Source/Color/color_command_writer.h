#pragma once
// The color command (opcode 7) that sets the primary or the secondary colour: its token written into one
// session or to every recorder, and its script handler ("color" and "background_color").
#include <cstdint>

struct script_session;
struct script_token;

// which 1 the primary colour, 0 the secondary; colour 0x00RRGGBB.
void record_color_command(script_session* session, int16_t which, uint32_t color);
void record_color_to_all(int16_t which, uint32_t color);

// The five script modes. Played, a run of colour tokens of one kind is applied once, with its last colour;
// the colour becomes the primary (extra 1) or the secondary colour and is recorded again.
bool color_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);

// "printable_colors_only" (value slot 77) and "set_paper_color" (opcode 294), Color/printable_colors.h.
bool printable_colors_only_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);
bool set_paper_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
