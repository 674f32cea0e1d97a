#pragma once
// The script commands of the file operations: "gessary5_open" (alias "open"), "save", "save_as",
// "revert" and "close", each answering the script engine's five modes. A file name travels as a
// length-prefixed string padded to an even count, backslashes turned into colons.
#include <cstdint>

struct script_session;
struct script_token;

bool open_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias);
bool save_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias);
bool save_as_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool revert_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
bool close_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
