/*
 * Turns a "blobs" line into a token and a token back into text, a description or settings. Compile
 * parses into a local record and writes the parts in a fixed order: the four table fields, the
 * method, then a seed unless it is 0. Print, describe and execute share one reader that takes the
 * parts in that same order, so writer and reader must change together. Playing ends in g_blobs,
 * which is overwritten only after the whole token has been read and its values checked.
 */
#include "Effects/blobs_command.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "Base/random_generator.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

blobs_settings g_blobs;

namespace {

constexpr uint16_t kBlobsOpcode = 60;
// The method adds 2 bytes to the plain form and the seed 4 more, so the length alone tells the
// reader which parts follow.
constexpr int32_t kPlainLength = 20, kMethodLength = 22, kSeedLength = 26;

void describe_size(int16_t name, int32_t at) {
    // The described range starts at 0.1, while the field table takes values from 0.0999 up.
    describe_float_range_param(name, at, 0.1, 1000.0);
}

// "blobs n 10 min_size 1 max_size 5 subsample 2", then optionally "method 2", and after a method
// optionally "seed 99".
constexpr effect_field kBlobFields[] = {
    token_field("n", field_kind::short_value, field_storage::i16, offsetof(blobs_settings, n), 1, 30000, "%d",
                8),
    token_field("min_size", field_kind::float_value, field_storage::f32, offsetof(blobs_settings, min_size),
                0.0999, 1000.0, "%10.5f", 9, describe_size),
    token_field("max_size", field_kind::float_value, field_storage::f32, offsetof(blobs_settings, max_size),
                0.0999, 1000.0, "%10.5f", 10, describe_size),
    token_field("subsample", field_kind::short_value, field_storage::i16, offsetof(blobs_settings, subsample),
                1, 30000, "%d", 11),
};

bool compile_blobs(const script_call& call) {
    char** cursor = call.cursor();
    blobs_settings b{};
    if (!parse_token_fields(cursor, kBlobFields, &b, true)) return false;
    if (accept_keyword(cursor, "method")) {
        if (!parse_short_arg(cursor, nullptr, &b.method, 1, 3)) return false;
        // A seed is looked for only after a method. "seed 0" leaves the same value as no seed at
        // all, so it is not stored.
        if (accept_keyword(cursor, "seed") && !parse_long_arg(cursor, nullptr, &b.seed, 1, 0)) return false;
    }
    if (!expect_end_of_line(cursor)) return false;
    // The header goes out first, so its length is settled here. A line without a method still gets
    // length 22, with the default method 1 stored; the 20 form is read but not written here.
    const script_token header{kBlobsOpcode, 0, b.seed != 0 ? kSeedLength : kMethodLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kBlobFields, &b);
    session_put_bytes(call.session, &b.method, 2, script_data_short);
    if (b.seed != 0) session_put_bytes(call.session, &b.seed, 4, script_data_long);
    return true;
}

// The fields, then the method and the seed as far as the token's length has them (1 and 0 otherwise).
bool read_blobs(const script_call& call, blobs_settings* b, bool describe) {
    // A call without a token counts as length 0, which fits none of the three forms and is refused
    // before the session is read.
    const int32_t length = call.token ? call.token->length : 0;
    if (length != kPlainLength && length != kMethodLength && length != kSeedLength) return false;
    if (!read_token_fields(call.session, kBlobFields, b, describe)) return false;
    b->method = 1;
    b->seed = 0;
    if (length >= kMethodLength) {
        // The position is taken before the read moves past the value, so the description points at
        // the method itself.
        if (describe) describe_menu_param(2, session_get_position(call.session), 0);
        if (session_get_bytes(call.session, &b->method, 2, script_data_short) != session_read_ok)
            return false;
    }
    if (length == kSeedLength) {
        if (describe) describe_long_pair_param2(246, session_get_position(call.session), 1, 0);
        if (session_get_bytes(call.session, &b->seed, 4, script_data_long) != session_read_ok) return false;
    }
    return true;
}

bool print_blobs(const script_call& call) {
    blobs_settings b{};
    if (!read_blobs(call, &b, false)) return false;
    std::string line = "blobs" + token_fields_text(kBlobFields, &b) + " method " + std::to_string(b.method);
    if (b.seed != 0) line += " seed " + std::to_string(b.seed);
    line += "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_blobs(const script_call& call) {
    blobs_settings b{};
    // The values are dropped; the read is made for the descriptions it gives on the way.
    return read_blobs(call, &b, true);
}

// A value no compile writes stores nothing; without a seed the program's generator draws one.
bool execute_blobs(const script_call& call) {
    blobs_settings b{};
    if (!read_blobs(call, &b, false) || !token_fields_in_range(kBlobFields, &b) || b.method < 1 ||
        b.method > 3)
        return false;
    if (b.seed == 0) {
        // The draw moves the shared generator on, so it waits until the token has passed its
        // checks.
        random_next();
        b.seed = random_state;
    }
    g_blobs = b;
    return true;
}

constexpr script_command kBlobs[] = {{.number = int16_t(kBlobsOpcode),
                                      .flags = opcode_needs_document,
                                      .names = {"blobs"},
                                      .compile = compile_blobs,
                                      .print = print_blobs,
                                      .execute = execute_blobs,
                                      .describe = describe_blobs}};

} // namespace

std::span<const script_command_handler> blobs_script_handlers() {
    return script_command_handlers<kBlobs>::list();
}
