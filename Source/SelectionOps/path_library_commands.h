#pragma once
// The selection path library's script commands: "path_library_change" (the current library), "place_path"
// (a stored path placed as the selection) and "path_body" (a path's data stored into a library).
#include <cstdint>

struct script_session;
struct script_token;

bool path_library_change_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias);
bool place_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
bool path_body_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias);
