/*
 * Declares the entry points for cloning commands, which share one signature: a mode selects the
 * work to do on the session or token. They are defined in clone_script_commands.cpp, and the
 * effects of playing a command come from clone_points.cpp.
 */
#pragma once
// Script commands of cloning: the clone type and its three options as short value tokens, and the clone
// points placed (clone_click, clone_src_add, clone_dest_add) and moved (clone_move).
#include <cstdint>

struct script_session;
struct script_token;

// The last three values are repeated as private constants in clone_points.cpp and must be changed
// there too. No token is recorded under 254: a played click is recorded as clone_src_add.
constexpr uint16_t opcode_clone_click = 254;
constexpr uint16_t opcode_clone_src_add = 277;
constexpr uint16_t opcode_clone_dest_add = 278;
constexpr uint16_t opcode_clone_move = 286;

bool clone_type_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool obey_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t);
bool copy_source_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t);
bool four_point_tiling_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t);
bool clone_click_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool clone_src_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t);
bool clone_dest_add_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t);
bool clone_move_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
