#include "Effects/field_token_commands.h"

#include <cstdio>

#include "Scripts/script_text_args.h"

namespace {

struct values_record {
    alignas(double) unsigned char bytes[kMostFieldRecord];
};

const field_token_row& row_of(const script_call& call) {
    return *static_cast<const field_token_row*>(call.command.data);
}

bool compile_fields(const script_call& call) {
    values_record scratch{};
    return compile_token_fields(call.cursor(), call.session, row_of(call).form, scratch.bytes);
}

bool print_fields(const script_call& call) {
    values_record values{};
    if (!read_token_fields(call.session, row_of(call).form.fields, values.bytes, false)) return false;
    print_token_fields(row_of(call).form, values.bytes);
    return true;
}

bool describe_fields(const script_call& call) {
    values_record values{};
    return read_token_fields(call.session, row_of(call).form.fields, values.bytes, true);
}

bool execute_fields(const script_call& call) {
    const field_token_row& row = row_of(call);
    values_record values{};
    return read_token_fields(call.session, row.form.fields, values.bytes, false) &&
           token_fields_in_range(row.form.fields, values.bytes) && row.play(values.bytes, call);
}

} // namespace

script_command field_token_command(const field_token_row& row, uint16_t flags, uint16_t extra) {
    return script_command{.number = int16_t(row.form.opcode),
                          .flags = flags,
                          .extra = extra,
                          .names = {row.form.name},
                          .layout = {token_exactly, token_fields_payload(row.form.fields)},
                          .compile = compile_fields,
                          .print = print_fields,
                          .execute = execute_fields,
                          .describe = describe_fields,
                          .data = &row};
}

bool parse_numbered_colour(char** cursor, char digit, uint32_t* out) {
    const char* parts[3] = {"red", "green", "blue"};
    uint32_t colour = 0;
    for (const char* part : parts) {
        char keyword[8];
        std::snprintf(keyword, sizeof keyword, "%s%c", part, digit);
        int16_t v = 0;
        if (!parse_short_arg(cursor, keyword, &v, 0, 255)) return false;
        colour = colour << 8 | uint32_t(v);
    }
    *out = colour;
    return true;
}

std::string numbered_colour_text(char digit, uint32_t colour) {
    char text[64];
    std::snprintf(text, sizeof text, " red%c %d green%c %d blue%c %d", digit, int((colour >> 16) & 0xFF),
                  digit, int((colour >> 8) & 0xFF), digit, int(colour & 0xFF));
    return text;
}
