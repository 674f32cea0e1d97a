/*
 * Lets scripts set two groups of stored effect settings; executing either command only changes a
 * global record and runs no effect. The two public handlers pass a constant command record to
 * run_script_command, and its compile, print, execute and describe callbacks all work from one
 * field table per command. The table ties each script word to a storage type and an offset, so the
 * four callbacks agree on the token's contents. Only the execute callbacks write the global
 * records; the others fill locals that are dropped on return.
 */
#include "PixelPasses/stored_settings_commands.h"

#include <algorithm>
#include <cstddef>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"

variable_blur_concentration_settings_record variable_blur_concentration_settings;
distress_settings_record distress_settings;

namespace {

// Each number goes into both the token form and the command record, so the two can't drift apart.
constexpr uint16_t kVariableBlurOpcode = 257, kDistressOpcode = 305;
constexpr uint16_t kSettingsNeedDocument = 2;
constexpr int16_t kMaximumName = 385, kMinimumName = 386, kVariableBlurSourceMenu = 122;
constexpr int16_t kDistressSourceMenu = 530;

// The variable blur's token: 16.16 maximum and minimum, then the source.
struct variable_blur_token {
    // Held as integers, unlike the stored settings: 1.5 is 98304 here (1.5 x 65536). The member
    // types must match the field_storage given in the table below, which reaches them by offset.
    int32_t maximum = 0;
    int32_t minimum = 0;
    int16_t using_source = 1;
};

// The two reals are announced as 16.16 ranges of 1 to 100 (shown with two decimals) whatever they hold.
void describe_concentration(int16_t name, int32_t at) {
    describe_long_range_param(name, at, 0x10000, 100 * 0x10000, 0, 2);
}

// Row order is the order of the fields in the token, so moving a row changes how existing tokens
// read. The two reals carry no script limits, while the source is limited to 1..8.
constexpr effect_field kVariableBlurFields[] = {
    token_field("maximum", field_kind::fixed_value, field_storage::i32,
                offsetof(variable_blur_token, maximum), kNoScriptLow, kNoScriptHigh, "%8.3f", kMaximumName,
                describe_concentration),
    token_field("minimum", field_kind::fixed_value, field_storage::i32,
                offsetof(variable_blur_token, minimum), kNoScriptLow, kNoScriptHigh, "%8.3f", kMinimumName,
                describe_concentration),
    token_field("using", field_kind::menu, field_storage::i16, offsetof(variable_blur_token, using_source), 1,
                8, "%d", kVariableBlurSourceMenu),
};

// Each real is described as the float range its slider offers (not the compile range).
template <int16_t Name, int Low, int High> void describe_distress_real(int16_t, int32_t at) {
    // The range is a template argument because the callback receives just a name and a position.
    // The name passed in is ignored, so Name has to repeat the number given in the same table row.
    describe_float_range_param(Name, at, Low, High);
}

// The offsets are those of the settings record itself, so one table serves both the scratch copies
// and the live settings. The compile and described ranges differ for edge_amount alone: 0 to 100
// against 0 to 1.
constexpr effect_field kDistressFields[] = {
    token_field("edge_size", field_kind::float_value, field_storage::f32,
                offsetof(distress_settings_record, edge_size), 0, 100, "%8.5f", 476,
                describe_distress_real<476, 0, 100>),
    token_field("edge_amount", field_kind::float_value, field_storage::f32,
                offsetof(distress_settings_record, edge_amount), 0, 100, "%8.5f", 477,
                describe_distress_real<477, 0, 1>),
    token_field("smoothing", field_kind::float_value, field_storage::f32,
                offsetof(distress_settings_record, smoothing), 0, 100, "%8.5f", 461,
                describe_distress_real<461, 0, 100>),
    token_field("variance", field_kind::float_value, field_storage::f32,
                offsetof(distress_settings_record, variance), 0, 2, "%8.5f", 462,
                describe_distress_real<462, 0, 2>),
    token_field("threshold", field_kind::float_value, field_storage::f32,
                offsetof(distress_settings_record, threshold), 0, 3, "%8.5f", 463,
                describe_distress_real<463, 0, 3>),
    token_field("using", field_kind::menu, field_storage::i16,
                offsetof(distress_settings_record, using_source), 1, 2, "%d", kDistressSourceMenu),
};

token_form variable_blur_form() {
    return token_form{kVariableBlurOpcode, "variable_blur_concentration", kVariableBlurFields, true};
}
token_form distress_form() {
    return token_form{kDistressOpcode, "distress", kDistressFields, true};
}

bool compile_variable_blur(const script_call& call) {
    // Scratch space for the field compiler; compiling a script leaves the stored settings as they
    // were.
    variable_blur_token scratch{};
    return compile_token_fields(call.cursor(), call.session, variable_blur_form(), &scratch);
}

// Shared by print, execute and describe; the flag is set for describe alone. Without a session it
// returns false before touching the token.
bool read_variable_blur(const script_call& call, variable_blur_token* t, bool describe) {
    return call.session != nullptr && read_token_fields(call.session, kVariableBlurFields, t, describe);
}

bool print_variable_blur(const script_call& call) {
    variable_blur_token t{};
    if (!read_variable_blur(call, &t, false)) return false;
    print_token_fields(variable_blur_form(), &t);
    return true;
}

// The values stored as read (the source held to 1..8 as compile holds it).
bool execute_variable_blur(const script_call& call) {
    // Reading into a local first means a failed read leaves all three stored settings unchanged,
    // unlike execute_distress.
    variable_blur_token t{};
    if (!read_variable_blur(call, &t, false)) return false;
    // Dividing by 65536.0 keeps the fraction: 163840 becomes 2.5, where an integer division would
    // give 2.
    variable_blur_concentration_settings.maximum = t.maximum / 65536.0;
    variable_blur_concentration_settings.minimum = t.minimum / 65536.0;
    // The explicit int16_t is needed because the literals are int and clamp takes a single type. A
    // source of 0 becomes 1, and 12 becomes 8.
    variable_blur_concentration_settings.using_source = std::clamp<int16_t>(t.using_source, 1, 8);
    return true;
}

bool describe_variable_blur(const script_call& call) {
    variable_blur_token t{};
    return read_variable_blur(call, &t, true);
}

bool compile_distress(const script_call& call) {
    distress_settings_record scratch{};
    return compile_token_fields(call.cursor(), call.session, distress_form(), &scratch);
}

bool print_distress(const script_call& call) {
    distress_settings_record values{};
    // The session is tested before the read, and nothing is printed unless every field was read.
    if (call.session == nullptr || !read_token_fields(call.session, kDistressFields, &values, false))
        return false;
    print_token_fields(distress_form(), &values);
    return true;
}

// Straight into the settings, in token order: a token cut short leaves the values it held changed.
bool execute_distress(const script_call& call) {
    return call.session != nullptr &&
           read_token_fields(call.session, kDistressFields, &distress_settings, false);
}

bool describe_distress(const script_call& call) {
    distress_settings_record values{};
    return call.session != nullptr && read_token_fields(call.session, kDistressFields, &values, true);
}

// The layout's 10 is the sum of the fields, 4 + 4 + 2, not sizeof the struct, which alignment can
// pad to 12. It must change with the field table.
constexpr script_command kVariableBlurCommand{.number = kVariableBlurOpcode,
                                              .flags = kSettingsNeedDocument,
                                              .names = {"variable_blur_concentration", nullptr},
                                              .layout = {token_exactly, 10},
                                              .compile = compile_variable_blur,
                                              .print = print_variable_blur,
                                              .execute = execute_variable_blur,
                                              .describe = describe_variable_blur};

// Five 4-byte reals and a 2-byte source make 22; a field added to the table must be counted here
// too.
constexpr script_command kDistressCommand{.number = kDistressOpcode,
                                          .flags = kSettingsNeedDocument,
                                          .names = {"distress", nullptr},
                                          .layout = {token_exactly, 22},
                                          .compile = compile_distress,
                                          .print = print_distress,
                                          .execute = execute_distress,
                                          .describe = describe_distress};

constexpr script_command_handler kSettingsHandlers[] = {variable_blur_concentration_command,
                                                        distress_command};

} // namespace

// Passes itself as the last argument, so the runner knows which handler the call came through.
bool variable_blur_concentration_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias) {
    return run_script_command(kVariableBlurCommand, mode, session, token, context, alias,
                              variable_blur_concentration_command);
}

bool distress_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kDistressCommand, mode, session, token, context, alias, distress_command);
}

// The span views a constant array with static lifetime, so callers may keep it. A new command must
// be added to that array to be included.
std::span<const script_command_handler> stored_settings_script_handlers() {
    return kSettingsHandlers;
}
