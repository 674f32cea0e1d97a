#include "Effects/field_token_commands.h"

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
