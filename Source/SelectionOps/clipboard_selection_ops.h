#pragma once
// The clipboard's part above the pictures and scripts: its script commands, and the fill of a selected
// area that the Edit menu's Cut and Clear reach through the clipboard's hooks.
#include <cstdint>

struct script_session;
struct script_token;

// Fills in what the clipboard commands need of this folder (clipboard_pictures.fill_selected); done at
// start-up beside register_clipboard_picture_ops.
void register_clipboard_selection_ops();

// Script handlers of "cut", "copy", "paste", "paste_into_new_picture" and "clear".
bool cut_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
bool copy_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
bool paste_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool paste_into_new_picture_script_command(int16_t mode, script_session* session, script_token* token,
                                           void* context, int32_t alias);
bool clear_script_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
