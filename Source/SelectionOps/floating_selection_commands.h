#pragma once
// The script commands of floating selections over their engines: "float_selection" (the canvas's selection,
// or the recorded rectangle, lifted into a new layer) and "drop_floating_selection", with "masked" when the
// layer is laid down by its own settings.
#include <cstdint>

struct script_session;
struct script_token;

bool float_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
// "float_move_delta" (a distance) and "float_move" (a rectangle whose corner the operation area's moves to):
// the selected layers move as one undo step.
bool float_move_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
// "floating_duplicate_selection": the selected layers duplicated, each copy above its source.
bool floating_duplicate_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                          int32_t alias);
// "delete_floating_selection": the selected layers deleted as one undo step.
bool delete_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                       int32_t alias);
bool drop_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                     int32_t alias);
