#pragma once
// Script commands that only carry settings: "variable_blur_concentration" (a blur whose radius varies
// between a minimum and a maximum under a chosen source) and "distress". Each compiles, prints, describes
// and plays its token; playing stores the values in its settings, which nothing applies yet.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct script_session;
struct script_token;

struct variable_blur_concentration_settings_record {
    double maximum = 0;
    double minimum = 0;
    int16_t using_source = 0; // 1..8 once a token has played
};
extern variable_blur_concentration_settings_record variable_blur_concentration_settings;

struct distress_settings_record {
    float edge_size = 12.0f;
    float edge_amount = 0.5f;
    float smoothing = 3.0f;
    float variance = 0.6f;
    float threshold = 0.5f;
    int16_t using_source = 1; // 1 or 2
};
extern distress_settings_record distress_settings;

bool variable_blur_concentration_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias);
bool distress_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);

std::span<const script_command_handler> stored_settings_script_handlers();
