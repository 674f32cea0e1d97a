#pragma once
// The script commands of floating selections that drive the drop engine: "drop_floating_selection", with
// "masked" when the layer is laid down by its own settings.
#include <cstdint>

struct script_session;
struct script_token;

bool drop_floating_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                     int32_t alias);
