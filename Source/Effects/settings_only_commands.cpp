#include "Effects/settings_only_commands.h"

#include <cstddef>
#include <cstring>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/token_fields.h"

dye_concentration_settings g_dye_concentration;
posterize_settings g_posterize;

namespace {

// A command whose token is its field table and whose playing stores the fields in its settings.
struct stored_settings_row {
    token_form form;
    void* settings;
    std::size_t size; // of the settings record
};

const stored_settings_row& row_of(const script_call& call) {
    return *static_cast<const stored_settings_row*>(call.command.data);
}

// Big enough for every settings record of the table.
struct scratch_record {
    alignas(double) unsigned char bytes[64];
};

bool compile_row(const script_call& call) {
    scratch_record scratch{};
    return compile_token_fields(call.cursor(), call.session, row_of(call).form, scratch.bytes);
}

bool print_row(const script_call& call) {
    scratch_record scratch{};
    if (!read_token_fields(call.session, row_of(call).form.fields, scratch.bytes, false)) return false;
    print_token_fields(row_of(call).form, scratch.bytes);
    return true;
}

bool describe_row(const script_call& call) {
    scratch_record scratch{};
    return read_token_fields(call.session, row_of(call).form.fields, scratch.bytes, true);
}

// A value outside what compile writes (or a real that is not a number) is refused and stores nothing.
bool execute_row(const script_call& call) {
    const stored_settings_row& row = row_of(call);
    scratch_record scratch{};
    if (!read_token_fields(call.session, row.form.fields, scratch.bytes, false) ||
        !token_fields_in_range(row.form.fields, scratch.bytes))
        return false;
    std::memcpy(row.settings, scratch.bytes, row.size);
    return true;
}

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
    token_field("using", field_kind::menu, field_storage::i16, offsetof(dye_concentration_settings, using_choice), 1,
                8, "%d", 122),
};
constexpr effect_field kPosterizeFields[] = {
    token_field("levels", field_kind::short_value, field_storage::i16, offsetof(posterize_settings, levels), 1, 255,
                "%d", 232, describe_levels),
};

// Compile holds each value to its range, as these lines were always read.
const stored_settings_row kDyeRow{{17, "adjust_dye_concentration", kDyeFields, true}, &g_dye_concentration,
                                  sizeof g_dye_concentration};
const stored_settings_row kPosterizeRow{{23, "posterize", kPosterizeFields, true}, &g_posterize,
                                        sizeof g_posterize};

script_command stored_settings_command(const stored_settings_row& row) {
    return script_command{.number = int16_t(row.form.opcode),
                          .flags = opcode_needs_document,
                          .names = {row.form.name},
                          .layout = {token_exactly, token_fields_payload(row.form.fields)},
                          .compile = compile_row,
                          .print = print_row,
                          .execute = execute_row,
                          .describe = describe_row,
                          .data = &row};
}

bool execute_negative(const script_call&) {
    return true;
}

const script_command kSettingsCommands[] = {
    stored_settings_command(kDyeRow),
    stored_settings_command(kPosterizeRow),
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
