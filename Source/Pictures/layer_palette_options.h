#pragma once
// The Layers palette's feather and shape line width applied to layers with undo, and the script commands
// of the feather, the line width and the palette's three check boxes (auto select, preserve transparency,
// pick up underlying colour).
#include <cstdint>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

constexpr int16_t kFeatherCommand = 97;
constexpr int16_t kLineWidthCommand = 213;
constexpr uint16_t kAutoSelectSlot = 126;
constexpr uint16_t kPreserveTransparencySlot = 127;
constexpr uint16_t kPickUpColorSlot = 129;

// The line width setting (16.16) given to every selected shape layer: the stroke width, and stroked only
// while the width is above 0; one undo step, recorded.
void apply_line_width_to_selected_layers();
void record_feather_token(int32_t value);
// The Layers palette's feather, by the tool in hand: the path tools give it to the chosen paths of the
// current document (the Path Feather control shows it); the layer adjuster feathers the current pixel
// layer with undo and records it; other tools leave it alone.
void apply_feather_field();
void record_line_width_token(int32_t value);

bool floating_feather_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool shape_line_width_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool auto_select_layer_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
bool preserve_transparency_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);
bool pick_up_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
