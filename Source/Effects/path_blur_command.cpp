#include "Effects/path_blur_command.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

path_blur_state_record path_blur_state;

namespace {

constexpr uint16_t kPathBlurOpcode = 259;
constexpr int32_t kPathBlurHeadBytes = kScriptTokenHeaderSize + kExtendedRealSize + 4;
// The stream takes raw data in pieces no larger than this.
constexpr int32_t kPathBlurPiece = 32000;

struct path_blur_token {
    double bias = 0;
    int32_t size = 0;
};

void describe_path_blur_bias(int16_t name, int32_t at) {
    describe_real_range_param(name, at, 0.0, 1.0, 0, 0, 0);
}

// Only the bias is offered for editing; the size and the data are not.
constexpr effect_field kPathBlurFields[] = {
    token_field("bias", field_kind::extended_value, field_storage::f64, offsetof(path_blur_token, bias), 0.0,
                1.0, "%8.5f", 134, describe_path_blur_bias),
    token_field("size", field_kind::long_value, field_storage::i32, offsetof(path_blur_token, size), 0,
                100000000, "%d", 0),
};
constexpr std::span<const effect_field> kPathBlurBias{kPathBlurFields, 1};

bool whole_points(int32_t size) {
    return size >= 0 && size <= kPathBlurMostBytes && size % 8 == 0;
}

// A block for the data, or null after message 11.
Handle path_data_block(int32_t size) {
    Handle data = RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size))
                      ? NewHandle(std::max<int32_t>(size, 1))
                      : nullptr;
    if (data == nullptr) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    set_handle_size(data, size);
    return data;
}

// "path_blur bias b size n" and the data as "hex_data" lines; the bias and size are held to their ranges,
// and data that is not whole points or more than the state holds is refused.
bool compile_path_blur(const script_call& call) {
    char** cursor = call.cursor();
    path_blur_token t{};
    if (!parse_token_fields(cursor, kPathBlurFields, &t, true) || !expect_end_of_line(cursor)) return false;
    if (!whole_points(t.size)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    Handle data = path_data_block(t.size);
    if (data == nullptr) return false;
    const bool read = read_hex_data_lines(cursor, reinterpret_cast<uint8_t*>(*data), t.size);
    if (read && call.session != nullptr) write_path_blur_token(call.session, data, t.bias);
    free_handle(data);
    return read;
}

// The bias and the data block of a token whose length is its data's; null when the token is cut short,
// its bias or size are not ones compile writes, or no block can be had.
Handle read_path_blur(const script_call& call, double* bias) {
    path_blur_token t{};
    if (call.token == nullptr || !read_token_fields(call.session, kPathBlurFields, &t, false) ||
        !token_fields_in_range(kPathBlurFields, &t) || !whole_points(t.size) ||
        call.token->length != kPathBlurHeadBytes + t.size)
        return nullptr;
    Handle data = path_data_block(t.size);
    if (data == nullptr) return nullptr;
    for (int32_t at = 0; at < t.size; at += kPathBlurPiece)
        if (session_get_bytes(call.session, *data + at, uint16_t(std::min(kPathBlurPiece, t.size - at)),
                              script_data_raw) != session_read_ok) {
            free_handle(data);
            return nullptr;
        }
    *bias = t.bias;
    return data;
}

bool print_path_blur(const script_call& call) {
    double bias = 0;
    Handle data = read_path_blur(call, &bias);
    if (data == nullptr) return false;
    const path_blur_token t{bias, get_handle_size(data)};
    print_token_fields(token_form{kPathBlurOpcode, "path_blur", kPathBlurFields}, &t);
    print_hex_data_lines(reinterpret_cast<const uint8_t*>(*data), t.size);
    free_handle(data);
    return true;
}

// The token is recorded again, so that a script recorded while this one plays keeps it.
bool execute_path_blur(const script_call& call) {
    double bias = 0;
    Handle data = read_path_blur(call, &bias);
    if (data == nullptr) return false;
    write_path_blur_token(nullptr, data, bias);
    const bool loaded = load_path_points(data);
    if (loaded) path_blur_state.bias = bias;
    free_handle(data);
    return loaded;
}

bool describe_path_blur(const script_call& call) {
    path_blur_token t{};
    return read_token_fields(call.session, kPathBlurBias, &t, true);
}

constexpr script_command kPathBlurCommand{
    .number = kPathBlurOpcode,
    .flags = opcode_needs_document,
    .names = {"path_blur", nullptr},
    .layout = {token_at_least, kPathBlurHeadBytes - kScriptTokenHeaderSize},
    .compile = compile_path_blur,
    .print = print_path_blur,
    .execute = execute_path_blur,
    .describe = describe_path_blur};

} // namespace

void write_path_blur_token(script_session* session, Handle data, double bias) {
    const path_blur_token t{bias, get_handle_size(data)};
    const script_token header{kPathBlurOpcode, 0, kPathBlurHeadBytes + t.size};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(session, kPathBlurFields, &t);
    for (int32_t at = 0; at < t.size; at += kPathBlurPiece)
        put_token_bytes(session, *data + at, uint16_t(std::min(kPathBlurPiece, t.size - at)),
                        script_data_raw);
}

bool load_path_points(Handle data) {
    const int32_t size = get_handle_size(data);
    if (!whole_points(size)) return false;
    swap32_array(*data, size);
    std::memcpy(path_blur_state.points, *data, static_cast<std::size_t>(size));
    path_blur_state.point_count = static_cast<int16_t>(size / 8);
    return true;
}

bool path_blur_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kPathBlurCommand, mode, session, token, context, alias,
                              path_blur_script_handler);
}
