#pragma once
// The script commands of the mask channels and the selection display options, which compile, print and
// play the tokens of Selections/select_mask.h: "select_mask", "save_selection", "load_selection",
// "load_selection_from_layer", "new_mask", "delete_mask", "copy_mask", "copy_mask_to_floater",
// "mask_attributes", "clear_friskets", "frisket_draw_mode", "transparent_mask" and "mask_color", and the layer mask
// commands.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

bool select_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool save_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool load_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool load_selection_from_layer_command(int16_t mode, script_session* session, script_token* token,
                                       void* context, int32_t alias);
bool new_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool delete_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool copy_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool copy_mask_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t);
bool mask_attributes_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t);
bool clear_friskets_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias);
bool frisket_draw_mode_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
bool transparent_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool mask_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
// "new_layer_mask", "delete_layer_mask", "apply_layer_mask" and "new_layer_mask_from_trans".
std::span<const script_command_handler> layer_mask_script_handlers();
