#include "Effects/glass_distortion_command.h"

#include <cstddef>
#include <span>
#include <string>

#include "Effects/field_token_commands.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"
#include "Strokes/stroke_target.h"

glass_distortion_settings_record glass_distortion_settings;

namespace {

constexpr uint16_t kGlassOpcode = 63;
constexpr int32_t kGlassOne = 0x10000;
// The three forms of the token, by their total length: the first four fields, all but behind, all.
constexpr int32_t kGlassFirstForm = 20, kGlassSecondForm = 34, kGlassWholeForm = 36;

// The token's fields; a line that stops after nsamples gives the rest as here.
struct glass_token {
    float scale = 0;
    int16_t using_source = 0;
    float normalize = 0;
    int16_t nsamples = 0;
    int16_t inv = 0;
    int32_t direc = 0;
    int16_t quality = 1;
    int32_t soften = 0;
    int16_t map = 1;
    int16_t behind = 0;
};

constexpr int16_t kGlassScaleName = 19, kGlassSamplesName = 608, kGlassInvName = 319,
                  kGlassDirectionName = 320, kGlassSoftenName = 318, kGlassBehindName = 402;
constexpr int16_t kGlassSourceMenu = 111, kGlassQualityMenu = 11, kGlassMapMenu = 10;
constexpr int32_t kGlassTwoPiFixed = 411776;

// Normalize is read but never offered for editing.
void describe_glass_normalize(int16_t, int32_t) {}

void describe_glass_samples(int16_t name, int32_t at) {
    describe_int_range_param(name, at, 1, 20, 1);
}

constexpr effect_field kGlassFields[] = {
    token_field("scale", field_kind::float_value, field_storage::f32, offsetof(glass_token, scale), 0.0999,
                10000, "%10.5f", kGlassScaleName, describe_fixed_range<-kGlassOne, 4 * kGlassOne, 3>),
    token_field("using", field_kind::menu, field_storage::i16, offsetof(glass_token, using_source), 1, 6,
                "%d", kGlassSourceMenu),
    token_field("normalize", field_kind::float_value, field_storage::f32, offsetof(glass_token, normalize),
                kNoScriptLow, kNoScriptHigh, "%10.5f", 0, describe_glass_normalize),
    token_field("nsamples", field_kind::short_value, field_storage::i16, offsetof(glass_token, nsamples), 1,
                20, "%d", kGlassSamplesName, describe_glass_samples),
    // From here on only in the longer forms.
    token_field("inv", field_kind::flag, field_storage::i16, offsetof(glass_token, inv), 0, 1, "%d",
                kGlassInvName),
    token_field("direc", field_kind::fixed_value, field_storage::i32, offsetof(glass_token, direc), 0,
                6.283185307179586, "%7.4f", kGlassDirectionName,
                describe_fixed_range<0, kGlassTwoPiFixed, 5>),
    token_field("quality", field_kind::menu, field_storage::i16, offsetof(glass_token, quality), 1, 2, "%d",
                kGlassQualityMenu),
    token_field("soften", field_kind::fixed_value, field_storage::i32, offsetof(glass_token, soften), 0, 50,
                "%8.2f", kGlassSoftenName, describe_fixed_range<0, 50 * kGlassOne, 2>),
    token_field("map", field_kind::menu, field_storage::i16, offsetof(glass_token, map), 1, 2, "%d",
                kGlassMapMenu),
    // Only in the whole form.
    token_field("behind", field_kind::flag, field_storage::i16, offsetof(glass_token, behind), 0, 1, "%d",
                kGlassBehindName),
};
constexpr std::span<const effect_field> kGlassFirst{kGlassFields, 4}, kGlassSecond{kGlassFields + 4, 5},
    kGlassBehind{kGlassFields + 9, 1};
static_assert(std::size(kGlassFields) == 10);

token_form glass_form() {
    return token_form{kGlassOpcode, "glass_distortion", kGlassFields, true};
}

// Scale, using, normalize and nsamples are required; from inv on, all but behind are; a line without inv
// takes the rest as a token of the first form does. Values are held to their ranges.
bool compile_glass(const script_call& call) {
    char** cursor = call.cursor();
    glass_token t{};
    if (!parse_token_fields(cursor, kGlassFirst, &t, true)) return false;
    char* ahead = *cursor;
    if (accept_keyword(&ahead, "inv")) {
        if (!parse_token_fields(cursor, kGlassSecond, &t, true)) return false;
        ahead = *cursor;
        if (accept_keyword(&ahead, "behind") && !parse_token_fields(cursor, kGlassBehind, &t, true))
            return false;
    }
    if (!expect_end_of_line(cursor)) return false;
    if (call.session != nullptr) write_token_fields(call.session, glass_form(), &t);
    return true;
}

// The fields the token's form holds, the others left as the record has them; false for a length of no
// form or a stream that ends first.
bool read_glass(const script_call& call, glass_token* t, bool describe) {
    if (call.token == nullptr) return false;
    const int32_t length = call.token->length;
    if (length != kGlassFirstForm && length != kGlassSecondForm && length != kGlassWholeForm) return false;
    if (!read_token_fields(call.session, kGlassFirst, t, describe)) return false;
    if (length >= kGlassSecondForm && !read_token_fields(call.session, kGlassSecond, t, describe))
        return false;
    return length < kGlassWholeForm || read_token_fields(call.session, kGlassBehind, t, describe);
}

bool print_glass(const script_call& call) {
    glass_token t{};
    if (!read_glass(call, &t, false)) return false;
    const std::string line = "glass_distortion" + token_fields_text(kGlassFirst, &t) +
                             "\t\t\t\t\t\t\t\t\t\t" + token_fields_text(kGlassSecond, &t) +
                             token_fields_text(kGlassBehind, &t) + "\n";
    print_script_line(line.c_str());
    return true;
}

// A value no compile writes stores nothing. A token of the first form takes its direction from the stroke
// driver's angle and the larger map for the most samples.
bool execute_glass(const script_call& call) {
    glass_token t{};
    if (!read_glass(call, &t, false) || !token_fields_in_range(kGlassFields, &t)) return false;
    if (call.token->length == kGlassFirstForm) {
        t.direc = stroke_driver.engine_value;
        t.map = t.nsamples == 20 ? 2 : 1;
    }
    glass_distortion_settings = {.scale = t.scale,
                                 .using_source = t.using_source,
                                 .normalize = t.normalize,
                                 .nsamples = t.nsamples,
                                 .inv = uint8_t(t.inv),
                                 .direc = t.direc,
                                 .quality = t.quality,
                                 .soften = t.soften,
                                 .map = t.map,
                                 .behind = uint8_t(t.behind)};
    return true;
}

bool describe_glass(const script_call& call) {
    glass_token t{};
    return read_glass(call, &t, true);
}

constexpr script_command kGlassCommand{.number = kGlassOpcode,
                                       .flags = opcode_needs_document,
                                       .names = {"glass_distortion", nullptr},
                                       .compile = compile_glass,
                                       .print = print_glass,
                                       .execute = execute_glass,
                                       .describe = describe_glass};

} // namespace

bool glass_distortion_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kGlassCommand, mode, session, token, context, alias, glass_distortion_command);
}
