/*
 * Each handler passes its arguments to one shared runner, along with its command's constant
 * description.
 */
#pragma once
// The script commands "undo" (opcode 35) and "redo" (opcode 154).
#include <cstdint>

struct script_session;
struct script_token;

// Undo_apply.cpp records undo and redo with its own copies of these numbers, so change both
// together.
constexpr int16_t kUndoCommandOpcode = 35;
constexpr int16_t kRedoCommandOpcode = 154;

bool undo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool redo_command_handler(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
