/*
 * Declares the handlers of these script commands, all with one signature so that they can be
 * called alike, together with the numbers of three commands and a function that records a delay.
 * The mode argument selects what a handler does with its command, such as compiling, printing or
 * executing it, and the result tells whether that succeeded.
 */
#pragma once
// The document window's recordable script commands: "delete" and "delete_btn" (opcode 49), "delay"
// (short value slot 51, seconds) and "view_mask is_on 0|1" (opcode 219); and the selection's bare commands
// "invert_selection", "remove_selection", "reselect", "deselect" and "sel_none".
#include <cstdint>

// Only pointers to these types appear below, so declaring the names is enough here.
struct script_session;
struct script_token;

// These numbers are written into script tokens, so changing one would leave existing scripts with
// tokens that no longer match their command.
constexpr uint16_t kDeleteOpcode = 49;
constexpr uint16_t kViewMaskOpcode = 219;
// A slot number for a short value, not an opcode like the two above.
constexpr uint16_t kDelaySlot = 51;

bool delete_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool delay_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
bool view_mask_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
// Records a pause of that many seconds.
void record_delay_value(int16_t seconds);
bool invert_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                      void* context, int32_t alias);
bool remove_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                      void* context, int32_t alias);
bool reselect_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool rectangle_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias);
bool marquee_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
bool transform_selection_command_handler(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias);
bool deselect_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
