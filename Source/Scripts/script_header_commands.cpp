#include "Scripts/script_header_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "BrushControls/brush_generator.h"
#include "Brushes/preferred_brush_library.h"
#include "ColorManagement/default_gradient_library.h"
#include "Controls/alerts.h"
#include "Libraries/default_material_libraries.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_library.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Selections/clipboard_sync.h"
#include "WetMedia/program_version.h"
#include "WetMedia/script_library_refnum.h"

unsigned char current_artist_name[33] = {0};

namespace {

constexpr uint16_t kStartTime = 11;
constexpr uint16_t kEndTime = 12;
constexpr uint16_t kArtistName = 13;
constexpr uint16_t kPlaybackSession = 47;
constexpr uint16_t kReferenceRectangle = 54;
constexpr uint16_t kViewRotAngle = 80;
constexpr uint16_t kInstructionString = 81;
constexpr uint16_t kStartRandom = 105;
constexpr uint16_t kIsGessary3 = 132;
constexpr uint16_t kScriptVersionNumber = 263;

constexpr uint16_t kRecordedOnly = opcode_no_single_step;
constexpr uint16_t kReferenceFlags = opcode_no_single_step | opcode_needs_document;

constexpr int32_t kDateTimeBytes = 14;
constexpr int32_t kRectBytes = 8;
constexpr int16_t kErrorTooManyPlaybacks = 557;
constexpr int16_t kLibrariesSwitchVersion = 6;
constexpr int16_t kDisplayDegrees = 5;
constexpr Fixed kTwoPi = 411776;
constexpr Fixed kPi = 205888;
constexpr ResType kScriptType = four_cc("RECS");

// Parameter names.
constexpr int16_t kRectangleNames = 82; // top, left, bottom, right
constexpr int16_t kDateNames = 237;     // year to day of the week
constexpr int16_t kArtistNameName = 244;
constexpr int16_t kPlaybackSessionName = 245;
constexpr int16_t kSeedName = 246;
constexpr int16_t kInstructionName = 247;
constexpr int16_t kAngleName = 248;
constexpr int16_t kVersionName = 446;

constexpr int16_t kDateLimits[7][2] = {{1904, 2040}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}, {1, 7}};

void put_header(script_session* session, uint16_t opcode, int32_t length) {
    script_token token{opcode, 0, length};
    if (session)
        session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
    else
        record_token(&token, kScriptTokenHeaderSize, script_data_token);
}

void put_data(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

// A whole token: header and one typed payload.
void put_token(script_session* session, uint16_t opcode, const void* data, uint16_t n, int16_t type) {
    put_header(session, opcode, kScriptTokenHeaderSize + n);
    if (n) put_data(session, data, n, type);
}

bool get(script_session* session, void* dst, uint16_t n, int16_t type) {
    return session_get_bytes(session, dst, n, type) == session_read_ok;
}

// Reads a payload of the length the token must have; a token of another length is refused unread.
bool get_payload(script_session* session, const script_token* token, void* dst, uint16_t n, int16_t type) {
    return token && token->length == kScriptTokenHeaderSize + n && get(session, dst, n, type);
}

void print_line(const char* format, const char* text) {
    char line[600];
    std::snprintf(line, sizeof line, format, text);
    print_script_line(line);
}

std::string text_of(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

DateTimeRec now() {
    uint32_t seconds = 0;
    get_date_time(&seconds);
    DateTimeRec record{};
    seconds_to_date(seconds, &record);
    return record;
}

// Start and end times.
bool time_command(int16_t mode, script_session* session, script_token* token, void* context, uint16_t opcode,
                  const char* name, script_command_handler self) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        register_script_opcode(int16_t(opcode), self, kRecordedOnly);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        DateTimeRec record{};
        if (!parse_date_time_arg(cursor, &record) || !expect_end_of_line(cursor)) return false;
        put_token(session, opcode, &record, kDateTimeBytes, script_data_short);
        return true;
    }
    case script_mode_print: {
        DateTimeRec record{};
        if (!get_payload(session, token, &record, kDateTimeBytes, script_data_short)) return false;
        Str255 text{};
        format_date_time_text(&record, text);
        print_line(opcode == kStartTime ? "start_time %s\n" : "end_time %s\n", text_of(text).c_str());
        return true;
    }
    case script_mode_execute: {
        DateTimeRec record{};
        return get_payload(session, token, &record, kDateTimeBytes, script_data_short);
    }
    case script_mode_describe:
        if (!token || token->length != kScriptTokenHeaderSize + kDateTimeBytes) return false;
        for (int16_t i = 0; i < 7; ++i) {
            describe_short_range_param(int16_t(kDateNames + i), session_get_position(session),
                                       kDateLimits[i][0], kDateLimits[i][1]);
            int16_t field = 0;
            if (!get(session, &field, 2, script_data_short)) return false;
        }
        return true;
    default:
        return true;
    }
}

// A string command's text: the length byte comes from the stream and must fit the payload.
bool get_string(script_session* session, const script_token* token, unsigned char* text) {
    unsigned char payload[258];
    if (!token || token->length < kScriptTokenHeaderSize + 2) return false;
    if (session_get_payload(session, token, payload, sizeof payload) != session_read_ok) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    if (payload[0] + 1 > size) return false;
    std::memcpy(text, payload, size_t(payload[0]) + 1);
    return true;
}

int16_t playing_count() {
    int16_t n = 0;
    for (const playback_node* node = playback_stack; node; node = node->next)
        ++n;
    return n;
}

// The id of the script of that name where the playing script is stored; -1 when there is none.
int16_t find_script_beside(const playback_node* node, const unsigned char* name) {
    const script_session* playing_session = node ? node->session : nullptr;
    if (playing_session && playing_session->kind == session_kind_library_script) {
        return playing_session->library ? find_library_script(playing_session->library, name) : int16_t(-1);
    }
    const int16_t file = script_library_refnum();
    if (file < 0) return -1;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    set_resource_load(false);
    Handle h = get_current_file_named_resource(kScriptType, name);
    set_resource_load(true);
    int16_t id = -1;
    if (h) {
        ResType type = 0;
        if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
        release_resource(h);
    }
    set_current_resource_file(saved);
    return id;
}

bool string_command(int16_t mode, script_session* session, script_token* token, void* context,
                    uint16_t opcode, const char* name, int16_t parameter, script_command_handler self) {
    switch (mode) {
    case script_mode_register:
        register_script_name(name, self);
        register_script_opcode(int16_t(opcode), self, opcode == kArtistName ? kRecordedOnly : 0);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        unsigned char text[256];
        if (!parse_string_arg(cursor, text) || !expect_end_of_line(cursor)) return false;
        session_put_pstring_command(session, opcode, text);
        return true;
    }
    case script_mode_print: {
        unsigned char text[256];
        if (!get_string(session, token, text)) return false;
        const std::string format = std::string(name) + " \"%s\"\n";
        print_line(format.c_str(), text_of(text).c_str());
        return true;
    }
    case script_mode_execute: {
        unsigned char text[256];
        if (!get_string(session, token, text)) return false;
        if (opcode != kPlaybackSession) return true;
        if (playing_count() >= kMostNestedPlaybacks) {
            report_error(kErrorTooManyPlaybacks);
            return false;
        }
        const auto* node = static_cast<const playback_node*>(context);
        const int16_t id = find_script_beside(node, text);
        // A script that is not there is passed over.
        if (id >= 0) start_playback(id, node ? node->chain_kind : chain_kind_script);
        return true;
    }
    case script_mode_describe: {
        if (!token || token->length < kScriptTokenHeaderSize) return false;
        describe_block_param(parameter, session_get_position(session),
                             token->length - kScriptTokenHeaderSize);
        unsigned char text[256];
        return get_string(session, token, text);
    }
    default:
        return true;
    }
}

void put_seeds(script_session* session, int32_t main_seed, int32_t brush_seed) {
    const int32_t seeds[2] = {main_seed, brush_seed};
    put_token(session, kStartRandom, seeds, sizeof seeds, script_data_fixed);
}

void set_seeds(const int32_t* seeds, int count) {
    random_state = seeds[0];
    random_seeded = 1;
    if (count > 1) seed_brush_generator(seeds[1]);
}

// Whether a line holds nothing more after the blanks.
bool line_ends(char* const* cursor) {
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    return at_line_end(p);
}

// The angle as a 16.16 number, or in the quoted radians that printing writes, so that a printed line
// compiles back to the same token.
bool read_angle(char** cursor, int32_t* angle) {
    char* p = *cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '"') return parse_long_arg(cursor, nullptr, angle, 1, 0);
    unsigned char text[256];
    if (!parse_string_arg(cursor, text)) return false;
    const std::string digits = text_of(text);
    char* end = nullptr;
    const double radians = std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size()) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    *angle = real_to_fixed(radians);
    return true;
}

void switch_libraries_to_defaults() {
    const int16_t saved = get_current_resource_file();
    reopen_preferred_library();
    restore_default_gradient_library();
    restore_default_paper_library();
    restore_default_portfolio_library();
    restore_default_nozzle_library();
    restore_default_pattern_library();
    set_current_resource_file(saved);
}

void set_current_format(void* context) {
    if (auto* node = static_cast<playback_node*>(context)) node->current_format = 1;
}

} // namespace

bool start_time_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return time_command(mode, session, token, context, kStartTime, "start_time", start_time_command);
}

bool end_time_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return time_command(mode, session, token, context, kEndTime, "end_time", end_time_command);
}

bool artist_name_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    return string_command(mode, session, token, context, kArtistName, "artist_name", kArtistNameName,
                          artist_name_command);
}

bool playback_session_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t) {
    return string_command(mode, session, token, context, kPlaybackSession, "playback_session",
                          kPlaybackSessionName, playback_session_command);
}

bool instruction_string_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t) {
    return string_command(mode, session, token, context, kInstructionString, "instruction_string",
                          kInstructionName, instruction_string_command);
}

bool playback_reference_rectangle_command(int16_t mode, script_session* session, script_token* token,
                                          void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("playback_reference_rectangle", playback_reference_rectangle_command);
        register_script_opcode(int16_t(kReferenceRectangle), playback_reference_rectangle_command,
                               kReferenceFlags);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int16_t sides[4] = {};
        const char* keywords[4] = {"top", "left", "bottom", "right"};
        for (int i = 0; i < 4; ++i)
            if (!parse_short_arg(cursor, keywords[i], &sides[i], -32767, 32767)) return false;
        if (!expect_end_of_line(cursor)) return false;
        put_token(session, kReferenceRectangle, sides, kRectBytes, script_data_short);
        return true;
    }
    case script_mode_print: {
        int16_t s[4] = {};
        if (!get_payload(session, token, s, kRectBytes, script_data_short)) return false;
        char line[160];
        std::snprintf(line, sizeof line, "playback_reference_rectangle top %d left %d bottom %d right %d\n",
                      s[0], s[1], s[2], s[3]);
        print_script_line(line);
        return true;
    }
    case script_mode_execute: {
        int16_t s[4] = {};
        if (!get_payload(session, token, s, kRectBytes, script_data_short)) return false;
        const Rect recorded{s[0], s[1], s[2], s[3]};
        const int32_t width = int32_t(recorded.right) - recorded.left;
        const int32_t height = int32_t(recorded.bottom) - recorded.top;
        uint8_t rectangular = 0;
        auto* node = static_cast<playback_node*>(context);
        if (node) {
            // An empty recorded rectangle has no scale to map by: positions play as recorded.
            if (current_canvas && canvas_has_selection(current_canvas, &rectangular) && rectangular &&
                width > 0 && height > 0) {
                const Rect& target = current_canvas->selection_bounds;
                node->source_h = Fixed(uint32_t(int32_t(recorded.left)) << 16);
                node->source_v = Fixed(uint32_t(int32_t(recorded.top)) << 16);
                node->scale_h = Fixed((int64_t(target.right) - target.left) * 65536 / width);
                node->scale_v = Fixed((int64_t(target.bottom) - target.top) * 65536 / height);
                node->dest_h = Fixed(uint32_t(int32_t(target.left)) << 16);
                node->dest_v = Fixed(uint32_t(int32_t(target.top)) << 16);
                node->map_to_selection = 1;
            } else {
                node->map_to_selection = 0;
            }
        }
        write_reference_rectangle(nullptr, recorded);
        return true;
    }
    case script_mode_describe:
        if (!token || token->length != kScriptTokenHeaderSize + kRectBytes) return false;
        for (int16_t i = 0; i < 4; ++i) {
            describe_short_range_param(int16_t(kRectangleNames + i), session_get_position(session), -32767,
                                       32767);
            int16_t side = 0;
            if (!get(session, &side, 2, script_data_short)) return false;
        }
        return true;
    default:
        return true;
    }
}

bool view_rot_angle_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("view_rot_angle", view_rot_angle_command);
        register_script_opcode(int16_t(kViewRotAngle), view_rot_angle_command, opcode_needs_document);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int32_t angle = 0;
        if (!read_angle(cursor, &angle) || !expect_end_of_line(cursor)) return false;
        put_token(session, kViewRotAngle, &angle, 4, script_data_fixed);
        return true;
    }
    case script_mode_print: {
        int32_t angle = 0;
        if (!get_payload(session, token, &angle, 4, script_data_fixed)) return false;
        char line[80];
        std::snprintf(line, sizeof line, "view_rot_angle \"%f\"\n", double(angle) / 65536.0);
        print_script_line(line);
        return true;
    }
    case script_mode_execute: {
        int32_t angle = 0;
        return get_payload(session, token, &angle, 4, script_data_fixed);
    }
    case script_mode_describe: {
        if (!token || token->length != kScriptTokenHeaderSize + 4) return false;
        describe_long_range_param(kAngleName, session_get_position(session), 0, kTwoPi,
                                  fixed_div(kPi, Fixed(180 << 16)), kDisplayDegrees);
        int32_t angle = 0;
        return get(session, &angle, 4, script_data_fixed);
    }
    default:
        return true;
    }
}

bool start_random_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("start_random", start_random_command);
        register_script_opcode(int16_t(kStartRandom), start_random_command, kRecordedOnly);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int32_t seeds[2] = {};
        if (!parse_long_arg(cursor, nullptr, &seeds[0], 1, 0)) return false;
        int count = 1;
        if (!line_ends(cursor)) {
            if (!parse_long_arg(cursor, nullptr, &seeds[1], 1, 0) || !expect_end_of_line(cursor))
                return false;
            count = 2;
        }
        set_seeds(seeds, count);
        put_seeds(session, seeds[0], count > 1 ? seeds[1] : brush_generator_state());
        return true;
    }
    case script_mode_print:
    case script_mode_execute:
    case script_mode_describe: {
        if (!token ||
            (token->length != kScriptTokenHeaderSize + 4 && token->length != kScriptTokenHeaderSize + 8))
            return false;
        const int count = (token->length - kScriptTokenHeaderSize) / 4;
        int32_t seeds[2] = {};
        for (int i = 0; i < count; ++i) {
            if (mode == script_mode_describe)
                describe_long_pair_param2(kSeedName, session_get_position(session), INT32_MIN, INT32_MAX);
            if (!get(session, &seeds[i], 4, script_data_fixed)) return false;
        }
        if (mode == script_mode_print) {
            char line[80];
            if (count == 2)
                std::snprintf(line, sizeof line, "start_random %ld %ld\n", long(seeds[0]), long(seeds[1]));
            else
                std::snprintf(line, sizeof line, "start_random %ld\n", long(seeds[0]));
            print_script_line(line);
        } else if (mode == script_mode_execute) {
            set_seeds(seeds, count);
            put_token(nullptr, kStartRandom, seeds, uint16_t(count * 4), script_data_fixed);
        }
        return true;
    }
    default:
        return true;
    }
}

bool is_gessary_3_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("is_gessary_3", is_gessary_3_command);
        register_script_opcode(int16_t(kIsGessary3), is_gessary_3_command, kRecordedOnly);
        return true;
    case script_mode_compile:
        if (!expect_end_of_line(static_cast<char**>(context))) return false;
        put_token(session, kIsGessary3, nullptr, 0, script_data_raw);
        return true;
    case script_mode_print:
        if (!skip_token_payload(session, token)) return false;
        print_script_line("is_gessary_3\n");
        return true;
    case script_mode_execute:
        if (!skip_token_payload(session, token)) return false;
        set_current_format(context);
        put_token(nullptr, kIsGessary3, nullptr, 0, script_data_raw);
        return true;
    case script_mode_describe:
        return skip_token_payload(session, token);
    default:
        return true;
    }
}

bool script_version_number_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("script_version_number", script_version_number_command);
        register_script_opcode(int16_t(kScriptVersionNumber), script_version_number_command, kRecordedOnly);
        return true;
    case script_mode_compile: {
        auto** cursor = static_cast<char**>(context);
        int16_t version = 0;
        if (!parse_short_arg(cursor, "version", &version, 1, program_major_version()) ||
            !expect_end_of_line(cursor))
            return false;
        write_script_version(session, version);
        return true;
    }
    case script_mode_print: {
        int16_t version = 0;
        if (!get_payload(session, token, &version, 2, script_data_short)) return false;
        char line[64];
        std::snprintf(line, sizeof line, "script_version_number version %d\n", version);
        print_script_line(line);
        return true;
    }
    case script_mode_execute: {
        int16_t version = 0;
        if (!get_payload(session, token, &version, 2, script_data_short)) return false;
        if (auto* node = static_cast<playback_node*>(context)) {
            node->script_version = version;
            node->current_format = 1;
        }
        record_script_version(version);
        if (version >= kLibrariesSwitchVersion) switch_libraries_to_defaults();
        return true;
    }
    case script_mode_describe: {
        if (!token || token->length != kScriptTokenHeaderSize + 2) return false;
        describe_short_range_param(kVersionName, session_get_position(session), 1, program_major_version());
        int16_t version = 0;
        return get(session, &version, 2, script_data_short);
    }
    default:
        return true;
    }
}

void write_start_time(script_session* session) {
    const DateTimeRec record = now();
    put_token(session, kStartTime, &record, kDateTimeBytes, script_data_short);
}

void write_end_time(script_session* session) {
    const DateTimeRec record = now();
    put_token(session, kEndTime, &record, kDateTimeBytes, script_data_short);
}

void write_artist_name(script_session* session) {
    session_put_pstring_command(session, kArtistName, current_artist_name);
}

void write_is_gessary_3(script_session* session) {
    put_token(session, kIsGessary3, nullptr, 0, script_data_raw);
}

void write_reference_rectangle(script_session* session, const Rect& rect) {
    const int16_t sides[4] = {rect.top, rect.left, rect.bottom, rect.right};
    put_token(session, kReferenceRectangle, sides, kRectBytes, script_data_short);
}

void write_random_seeds(script_session* session) {
    put_seeds(session, random_get_seed(), brush_generator_state());
}

void record_random_seeds() {
    put_seeds(nullptr, random_get_seed(), brush_generator_state());
}

void write_script_version(script_session* session, int16_t version) {
    put_token(session, kScriptVersionNumber, &version, 2, script_data_short);
}

void record_script_version(int16_t version) {
    put_token(nullptr, kScriptVersionNumber, &version, 2, script_data_short);
}
