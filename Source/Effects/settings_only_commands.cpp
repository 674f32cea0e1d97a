#include "Effects/settings_only_commands.h"

#include <cstddef>

#include "Effects/field_token_commands.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/token_fields.h"

dye_concentration_settings g_dye_concentration;
posterize_settings g_posterize;

namespace {

void describe_density(int16_t name_item, int32_t position) {
    describe_real_range_param(name_item, position, 0.0, 8.0, 0, 0, 0);
}

void describe_levels(int16_t name_item, int32_t position) {
    describe_short_range_param(name_item, position, 2, 128);
}

constexpr effect_field kDyeFields[] = {
    token_field("maximum", field_kind::extended_value, field_storage::f64,
                offsetof(dye_concentration_settings, maximum), kNoScriptLow, kNoScriptHigh, "%8.5f", 32,
                describe_density),
    token_field("minimum", field_kind::extended_value, field_storage::f64,
                offsetof(dye_concentration_settings, minimum), kNoScriptLow, kNoScriptHigh, "%8.5f", 33,
                describe_density),
    token_field("using", field_kind::menu, field_storage::i16,
                offsetof(dye_concentration_settings, using_choice), 1, 8, "%d", 122),
};
constexpr effect_field kPosterizeFields[] = {
    token_field("levels", field_kind::short_value, field_storage::i16, offsetof(posterize_settings, levels),
                1, 255, "%d", 232, describe_levels),
};

static_assert(sizeof(dye_concentration_settings) <= kMostFieldRecord &&
              sizeof(posterize_settings) <= kMostFieldRecord);

bool store_dye(const void* values, const script_call&) {
    g_dye_concentration = *static_cast<const dye_concentration_settings*>(values);
    return true;
}

bool store_posterize(const void* values, const script_call&) {
    g_posterize = *static_cast<const posterize_settings*>(values);
    return true;
}

// Compile holds each value to its range, as these lines were always read.
const field_token_row kDyeRow{{17, "adjust_dye_concentration", kDyeFields, true}, store_dye};
const field_token_row kPosterizeRow{{23, "posterize", kPosterizeFields, true}, store_posterize};

bool execute_negative(const script_call&) {
    return true;
}

const script_command kSettingsCommands[] = {
    field_token_command(kDyeRow, opcode_needs_document),
    field_token_command(kPosterizeRow, opcode_needs_document),
    {.number = 24,
     .flags = opcode_needs_document,
     .names = {"negative"},
     .layout = {token_exactly, 0},
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_negative},
};

} // namespace

std::span<const script_command_handler> settings_only_script_handlers() {
    return script_command_handlers<kSettingsCommands>::list();
}
