#pragma once
// The script commands that carry image hose settings: the nozzle picture by file name and the two nozzle
// check boxes.
#include <cstdint>

struct script_session;
struct script_token;

bool load_nozzle_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
bool use_brush_grid_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t);
bool add_to_mask_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t);
