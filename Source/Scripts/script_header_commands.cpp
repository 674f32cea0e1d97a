/*
 * Implements the commands that frame and set up a script: times, artist name, nested playback,
 * reference rectangle, view angle, random seeds and format version. Each command has a constant
 * description naming four functions: compile turns text into a token, print turns a token into
 * text, execute acts on it, and describe reports its parameters with their stream positions. The
 * public handlers pass that description to run_script_command. Tokens go to a session or, when the
 * session is null, to the recording, which is how some executed commands are recorded again.
 * Execution also changes shared state: the playback node, the random generators and the open
 * libraries.
 */
#include "Scripts/script_header_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "BrushControls/brush_generator.h"
#include "Brushes/preferred_brush_library.h"
#include "ColorManagement/gradient_library.h"
#include "Controls/alerts.h"
#include "Libraries/default_material_libraries.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_library.h"
#include "Scripts/script_player.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Selections/clipboard_sync.h"
#include "WetMedia/program_version.h"
#include "WetMedia/script_library_refnum.h"

// A Pascal string: a length byte followed by up to 32 characters. write_artist_name passes it on
// as it stands, so whoever sets it must keep the length byte in step with the text and no greater
// than 32.
unsigned char current_artist_name[33] = {0};

namespace {

// These numbers are written into tokens as their opcodes, and the shared functions below also use
// them to tell their commands apart. Changing one breaks the match with tokens already written.
constexpr uint16_t kStartTime = 11;
constexpr uint16_t kEndTime = 12;
constexpr uint16_t kArtistName = 13;
constexpr uint16_t kPlaybackSession = kPlaybackSessionOpcode;
constexpr uint16_t kReferenceRectangle = 54;
constexpr uint16_t kViewRotAngle = 80;
constexpr uint16_t kInstructionString = 81;
constexpr uint16_t kStartRandom = 105;
constexpr uint16_t kIsGessary3 = 132;
constexpr uint16_t kScriptVersionNumber = 263;

constexpr uint16_t kRecordedOnly = opcode_no_single_step;
constexpr uint16_t kReferenceFlags = opcode_no_single_step | opcode_needs_document;

// Seven 16-bit date fields make 14 bytes, and four 16-bit sides make 8. The same constants size
// the writes, the reads and the declared layouts, so the three stay in agreement.
constexpr int32_t kDateTimeBytes = 14;
constexpr int32_t kRectBytes = 8;
constexpr int16_t kErrorTooManyPlaybacks = 557;
constexpr int16_t kLibrariesSwitchVersion = 6;
constexpr int16_t kDisplayDegrees = 5;
// Angles are radians in 16.16 fixed point: 205888 / 65536 is about 3.1416. The full turn is
// exactly twice kPi, so the range and the degree factor given in the angle's description agree.
constexpr Fixed kTwoPi = 411776;
constexpr Fixed kPi = 205888;
constexpr ResType kScriptType = four_cc("RECS");

// Parameter names.
constexpr int16_t kRectangleNames = 82; // top, left, bottom, right
// The describe functions add a field's index to the first number, so the dates take 237 to 243 and
// the rectangle's sides 82 to 85. Those runs must stay unbroken, and 244 already belongs to the
// artist name.
constexpr int16_t kDateNames = 237;     // year to day of the week
constexpr int16_t kArtistNameName = 244;
constexpr int16_t kPlaybackSessionName = 245;
constexpr int16_t kSeedName = 246;
constexpr int16_t kInstructionName = 247;
constexpr int16_t kAngleName = 248;
constexpr int16_t kVersionName = 446;

// One row for each date field in stored order: year, month, day, hour, minute, second, day of the
// week. The bounds are passed to the description rows; describe_time_token does not compare the
// values it reads with them.
constexpr int16_t kDateLimits[7][2] = {{1904, 2040}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}, {1, 7}};

// The length covers the header as well as the payload, so a command without arguments carries
// kScriptTokenHeaderSize and not zero.
void put_header(script_session* session, uint16_t opcode, int32_t length) {
    script_token token{opcode, 0, length};
    if (session)
        session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
    else
        record_token(&token, kScriptTokenHeaderSize, script_data_token);
}

// Must be given the same session as the header before it, or the two halves of a token end up in
// different places. The type says what the payload is made of: shorts for dates and sides, fixed
// for seeds and angles.
void put_data(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

// A whole token: header and one typed payload.
void put_token(script_session* session, uint16_t opcode, const void* data, uint16_t n, int16_t type) {
    put_header(session, opcode, kScriptTokenHeaderSize + n);
    // With n at zero the data pointer is not touched, which is what lets is_gessary_3 pass nullptr
    // and write a bare header.
    if (n) put_data(session, data, n, type);
}

// The callers return false as soon as this does, so a value from a failed read is not acted on.
bool get(script_session* session, void* dst, uint16_t n, int16_t type) {
    return session_get_bytes(session, dst, n, type) == session_read_ok;
}

// The format must contain exactly one %s. Output is cut at 599 characters plus the terminator, and
// a line that long would also lose its newline.
void print_line(const char* format, const char* text) {
    char line[600];
    std::snprintf(line, sizeof line, format, text);
    print_script_line(line);
}

// The clock gives a single count of seconds; seconds_to_date splits it into the seven fields that
// a time token stores.
DateTimeRec now() {
    uint32_t seconds = 0;
    get_date_time(&seconds);
    DateTimeRec record{};
    seconds_to_date(seconds, &record);
    return record;
}

// Start and end times.
bool compile_time_line(const script_call& call) {
    DateTimeRec record{};
    // The whole line has to parse before anything is written, so a bad date or trailing text
    // leaves no partial token behind. The other compile functions here keep the same order.
    if (!parse_date_time_arg(call.cursor(), &record) || !expect_end_of_line(call.cursor())) return false;
    // Start and end times share this function; the number of the command being compiled becomes
    // the opcode.
    put_token(call.session, uint16_t(call.command.number), &record, kDateTimeBytes, script_data_short);
    return true;
}

bool print_time_token(const script_call& call) {
    DateTimeRec record{};
    if (!get(call.session, &record, kDateTimeBytes, script_data_short)) return false;
    Str255 text{};
    format_date_time_text(&record, text);
    // Opcode 11 prints as start_time; the other command that shares this function, 12, prints as
    // end_time.
    print_line(call.command.number == kStartTime ? "start_time %s\n" : "end_time %s\n",
               pstring_text(text).c_str());
    return true;
}

// Playback does nothing with the time. The 14 bytes are still read so that the stream stands at
// the next token afterwards.
bool execute_time_token(const script_call& call) {
    DateTimeRec record{};
    return get(call.session, &record, kDateTimeBytes, script_data_short);
}

bool describe_time_token(const script_call& call) {
    for (int16_t i = 0; i < 7; ++i) {
        // The row is sent before the field is read because the position must be where the field
        // begins. After the read it would already be that of the next field.
        describe_short_range_param(int16_t(kDateNames + i), session_get_position(call.session),
                                   kDateLimits[i][0], kDateLimits[i][1]);
        int16_t field = 0;
        if (!get(call.session, &field, 2, script_data_short)) return false;
    }
    return true;
}

// A string command's text: the length byte comes from the stream and must fit the payload.
bool get_string(script_session* session, const script_token* token, unsigned char* text) {
    unsigned char payload[258];
    // Refuses a payload of fewer than two bytes before reading anything.
    if (!token || token->length < kScriptTokenHeaderSize + 2) return false;
    if (session_get_payload(session, token, payload, sizeof payload) != session_read_ok) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    // A length byte of 5 needs 6 payload bytes, itself and five characters; with a size of 4 the
    // token is refused, so the copy cannot take in bytes that were not read. Extra bytes after the
    // text are accepted and ignored.
    if (payload[0] + 1 > size) return false;
    // Copies at most 256 bytes, as the length byte cannot exceed 255. The callers' buffers must
    // therefore hold 256.
    std::memcpy(text, payload, size_t(payload[0]) + 1);
    return true;
}

// Follows the links from playback_stack, so the result is the depth of nesting, and zero when
// nothing is playing.
int16_t playing_count() {
    int16_t n = 0;
    for (const playback_node* node = playback_stack; node; node = node->next)
        ++n;
    return n;
}

// The id of the script of that name where the playing script is stored; -1 when there is none.
int16_t find_script_beside(const playback_node* node, const unsigned char* name) {
    // A script playing from a library looks for its neighbour in that same library and does not
    // fall back to another place. With no node, or a session of another kind, the search goes to
    // the script library's own file.
    const script_session* playing_session = node ? node->session : nullptr;
    if (playing_session && playing_session->kind == session_kind_library_script) {
        return playing_session->library ? find_library_script(playing_session->library, name) : int16_t(-1);
    }
    const int16_t file = script_library_refnum();
    if (file < 0) return -1;
    // The named lookup works on the current resource file, so that file is switched for the search
    // and put back before returning. The early return above comes before the switch and has
    // nothing to restore.
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // Only the id is wanted, so loading is off while the handle is fetched and back on directly
    // after. Left off, it would make later resource calls return handles without their data.
    set_resource_load(false);
    Handle h = get_current_file_named_resource(kScriptType, name);
    set_resource_load(true);
    int16_t id = -1;
    if (h) {
        ResType type = 0;
        // The id has to be taken before the release, which gives up the handle. If the information
        // cannot be had, the script counts as not found.
        if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
        release_resource(h);
    }
    set_current_resource_file(saved);
    return id;
}

bool compile_string_line(const script_call& call) {
    unsigned char text[256];
    if (!parse_string_arg(call.cursor(), text) || !expect_end_of_line(call.cursor())) return false;
    // This call writes header and text together, so put_token is not needed for strings.
    session_put_pstring_command(call.session, uint16_t(call.command.number), text);
    return true;
}

bool print_string_token(const script_call& call) {
    unsigned char text[256];
    if (!get_string(call.session, call.token, text)) return false;
    // The format is assembled from the command's first name, for example artist_name "%s" and a
    // newline. A name containing a percent sign would be taken as part of the format.
    const std::string format = std::string(call.command.names[0]) + " \"%s\"\n";
    print_line(format.c_str(), pstring_text(text).c_str());
    return true;
}

bool execute_string_token(const script_call& call) {
    unsigned char text[256];
    // The text is read before the command is told apart, so artist names and instruction strings
    // are consumed and then count as done without further effect.
    if (!get_string(call.session, call.token, text)) return false;
    if (call.command.number != kPlaybackSession) return true;
    // Checked before the lookup, so at the limit the name is not searched for. This is a failure
    // with an error report, unlike a missing script, which counts as success. Without the limit a
    // script that plays itself could nest without end.
    if (playing_count() >= kMostNestedPlaybacks) {
        report_error(kErrorTooManyPlaybacks);
        return false;
    }
    // The nested script takes over the chain kind of the script that called it; with no playing
    // node it starts as chain_kind_script.
    const playback_node* node = call.node();
    const int16_t id = find_script_beside(node, text);
    // A script that is not there is passed over.
    if (id >= 0) start_playback(id, node ? node->chain_kind : chain_kind_script);
    return true;
}

bool describe_string_token(const script_call& call) {
    const int16_t parameter = call.command.number == kArtistName        ? kArtistNameName
                              : call.command.number == kPlaybackSession ? kPlaybackSessionName
                                                                        : kInstructionName;
    // The size reported is the payload's alone, so the header is taken off the token's length. The
    // row goes out before get_string moves the stream.
    describe_block_param(parameter, session_get_position(call.session),
                         call.token->length - kScriptTokenHeaderSize);
    unsigned char text[256];
    return get_string(call.session, call.token, text);
}

// The order is main seed first, brush seed second; set_seeds and the printed line depend on it.
void put_seeds(script_session* session, int32_t main_seed, int32_t brush_seed) {
    const int32_t seeds[2] = {main_seed, brush_seed};
    put_token(session, kStartRandom, seeds, sizeof seeds, script_data_fixed);
}

// The brush generator changes only when a second seed is given, so a token with one seed leaves
// that generator running from where it was.
void set_seeds(const int32_t* seeds, int count) {
    random_state = seeds[0];
    random_seeded = 1;
    if (count > 1) seed_brush_generator(seeds[1]);
}

// Whether a line holds nothing more after the blanks.
bool line_ends(char* const* cursor) {
    // Looks ahead with a copy of the pointer. The caller's cursor stays put, and the argument
    // parser that may follow starts from the same place.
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
    // An unquoted number is already in 16.16 units, so 65536 stands for one radian, while the
    // quoted form of the same angle is "1.0". The blanks were skipped on a copy, so either parser
    // gets the cursor as it was.
    if (*p != '"') return parse_long_arg(cursor, nullptr, angle, 1, 0);
    unsigned char text[256];
    if (!parse_string_arg(cursor, text)) return false;
    const std::string digits = pstring_text(text);
    char* end = nullptr;
    const double radians = std::strtod(digits.c_str(), &end);
    // The text must be a number to its last character: "1.5x" stops at the x and is refused. The
    // test for no characters is needed because there the end pointer equals the start and the
    // second test alone would let it through.
    if (digits.empty() || end != digits.c_str() + digits.size()) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    *angle = real_to_fixed(radians);
    return true;
}

void switch_libraries_to_defaults() {
    // The current resource file is kept across the six calls, so the caller finds its own file
    // current again whatever they leave behind.
    const int16_t saved = get_current_resource_file();
    reopen_preferred_library();
    reopen_default_gradient_library();
    reopen_default_paper_library();
    restore_default_portfolio_library();
    restore_default_nozzle_library();
    restore_default_pattern_library();
    set_current_resource_file(saved);
}

// A null context is passed over. Any other must point to a playback_node, because the cast from
// void* checks nothing.
void set_current_format(void* context) {
    if (auto* node = static_cast<playback_node*>(context)) node->current_format = 1;
}

bool compile_reference_rectangle_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t sides[4] = {};
    // The order of the keywords fixes the order of the sides in the payload. Printing, executing
    // and write_reference_rectangle all count on top, left, bottom, right.
    const char* keywords[4] = {"top", "left", "bottom", "right"};
    for (int i = 0; i < 4; ++i)
        if (!parse_short_arg(cursor, keywords[i], &sides[i], -32767, 32767)) return false;
    if (!expect_end_of_line(cursor)) return false;
    put_token(call.session, kReferenceRectangle, sides, kRectBytes, script_data_short);
    return true;
}

bool print_reference_rectangle_token(const script_call& call) {
    int16_t s[4] = {};
    if (!get(call.session, s, kRectBytes, script_data_short)) return false;
    char line[160];
    // The keywords are the ones the compile function expects, in the same order, so a printed line
    // can be compiled again.
    std::snprintf(line, sizeof line, "playback_reference_rectangle top %d left %d bottom %d right %d\n", s[0],
                  s[1], s[2], s[3]);
    print_script_line(line);
    return true;
}

bool execute_reference_rectangle_token(const script_call& call) {
    int16_t s[4] = {};
    if (!get(call.session, s, kRectBytes, script_data_short)) return false;
    const Rect recorded{s[0], s[1], s[2], s[3]};
    const int32_t width = int32_t(recorded.right) - recorded.left;
    const int32_t height = int32_t(recorded.bottom) - recorded.top;
    uint8_t rectangular = 0;
    if (playback_node* node = call.node()) {
        // An empty recorded rectangle has no scale to map by: positions play as recorded.
        if (current_canvas && canvas_has_selection(current_canvas, &rectangular) && rectangular &&
            width > 0 && height > 0) {
            // The target is the selection as it stands when the token plays; the node keeps copies
            // of the numbers, so a later change of the selection does not alter them.
            const Rect& target = current_canvas->selection_bounds;
            // Whole coordinates become 16.16 by a shift done on an unsigned value, which keeps
            // negative ones well defined: -3 becomes 0xFFFD0000, which is -3.0.
            node->source_h = Fixed(uint32_t(int32_t(recorded.left)) << 16);
            node->source_v = Fixed(uint32_t(int32_t(recorded.top)) << 16);
            // A recorded width of 200 and a selection 100 wide give 100 * 65536 / 200 = 32768, a
            // scale of 0.5. The product is formed in 64 bits because a width of 32768 or more
            // would already overflow 32. Height is scaled separately, so proportions may change.
            node->scale_h = Fixed((int64_t(target.right) - target.left) * 65536 / width);
            node->scale_v = Fixed((int64_t(target.bottom) - target.top) * 65536 / height);
            node->dest_h = Fixed(uint32_t(int32_t(target.left)) << 16);
            node->dest_v = Fixed(uint32_t(int32_t(target.top)) << 16);
            node->map_to_selection = 1;
        } else {
            // Clears the flag that an earlier rectangle in the same playback may have set. The
            // other mapping fields keep their old values, so they mean something only while the
            // flag is 1.
            node->map_to_selection = 0;
        }
    }
    // The recording receives the rectangle as it was read, not the selection it was mapped to, and
    // receives it whether or not a mapping was set up.
    write_reference_rectangle(nullptr, recorded);
    return true;
}

bool describe_reference_rectangle_token(const script_call& call) {
    for (int16_t i = 0; i < 4; ++i) {
        // As with the dates, each row needs the position from before its side is read.
        describe_short_range_param(int16_t(kRectangleNames + i), session_get_position(call.session), -32767,
                                   32767);
        int16_t side = 0;
        if (!get(call.session, &side, 2, script_data_short)) return false;
    }
    return true;
}

bool compile_view_rot_angle_line(const script_call& call) {
    int32_t angle = 0;
    if (!read_angle(call.cursor(), &angle) || !expect_end_of_line(call.cursor())) return false;
    // Whichever notation the line used, the payload is one 16.16 value of four bytes.
    put_token(call.session, kViewRotAngle, &angle, 4, script_data_fixed);
    return true;
}

bool print_view_rot_angle_token(const script_call& call) {
    int32_t angle = 0;
    if (!get(call.session, &angle, 4, script_data_fixed)) return false;
    char line[80];
    // A stored 102944 prints as "1.570801". Six decimals are finer than one 16.16 step, about
    // 0.000015, so neighbouring angles print differently. The quotes mark the number as radians
    // for read_angle.
    std::snprintf(line, sizeof line, "view_rot_angle \"%f\"\n", double(angle) / 65536.0);
    print_script_line(line);
    return true;
}

// The angle is read to move past the payload; neither the view nor the playback node is changed
// here.
bool execute_view_rot_angle_token(const script_call& call) {
    int32_t angle = 0;
    return get(call.session, &angle, 4, script_data_fixed);
}

bool describe_view_rot_angle_token(const script_call& call) {
    // The range runs from zero to a full turn in radians. The division gives the radians in one
    // degree, about 0.01745, or roughly 1144 in 16.16, as the factor for a display in degrees.
    describe_long_range_param(kAngleName, session_get_position(call.session), 0, kTwoPi,
                              fixed_div(kPi, Fixed(180 << 16)), kDisplayDegrees);
    int32_t angle = 0;
    return get(call.session, &angle, 4, script_data_fixed);
}

bool compile_start_random_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t seeds[2] = {};
    if (!parse_long_arg(cursor, nullptr, &seeds[0], 1, 0)) return false;
    int count = 1;
    // The second seed is optional, so the end of the line is tested before another number is
    // demanded. With two seeds, expect_end_of_line then rules out a third.
    if (!line_ends(cursor)) {
        if (!parse_long_arg(cursor, nullptr, &seeds[1], 1, 0) || !expect_end_of_line(cursor)) return false;
        count = 2;
    }
    // Compiling also seeds the running generators, and does so after the last check, so a line
    // that fails to parse leaves them alone.
    set_seeds(seeds, count);
    // The compiled token holds two seeds even when the line gave one. For "start_random 5" the
    // second is the brush generator's present state, which set_seeds has not touched in that case.
    put_seeds(call.session, seeds[0], count > 1 ? seeds[1] : brush_generator_state());
    return true;
}

// One seed or two; the describe mode sends a row before each.
bool read_seeds(const script_call& call, bool describe, int32_t seeds[2], int* count) {
    const script_token* token = call.token;
    // This command's description declares no layout because two lengths are valid, so the length
    // is checked here. A payload of 4 bytes gives a count of 1 and one of 8 gives 2; other lengths
    // are refused before any read.
    if (!token ||
        (token->length != kScriptTokenHeaderSize + 4 && token->length != kScriptTokenHeaderSize + 8))
        return false;
    *count = (token->length - kScriptTokenHeaderSize) / 4;
    for (int i = 0; i < *count; ++i) {
        // The row takes the stream position, so it has to go out before the seed is read.
        if (describe)
            describe_long_pair_param2(kSeedName, session_get_position(call.session), INT32_MIN, INT32_MAX);
        if (!get(call.session, &seeds[i], 4, script_data_fixed)) return false;
    }
    return true;
}

bool print_start_random_token(const script_call& call) {
    int32_t seeds[2] = {};
    int count = 0;
    if (!read_seeds(call, false, seeds, &count)) return false;
    char line[80];
    // Prints as many seeds as the token holds. A line printed with one seed gains a second when it
    // is compiled again, taken from the brush generator of that moment.
    if (count == 2)
        std::snprintf(line, sizeof line, "start_random %ld %ld\n", long(seeds[0]), long(seeds[1]));
    else
        std::snprintf(line, sizeof line, "start_random %ld\n", long(seeds[0]));
    print_script_line(line);
    return true;
}

bool execute_start_random_token(const script_call& call) {
    int32_t seeds[2] = {};
    int count = 0;
    if (!read_seeds(call, false, seeds, &count)) return false;
    set_seeds(seeds, count);
    // The seeds are recorded with the count they were read with, so a token of one seed stays one
    // in the new recording. Playing that recording then starts from the same numbers.
    put_token(nullptr, kStartRandom, seeds, uint16_t(count * 4), script_data_fixed);
    return true;
}

bool describe_start_random_token(const script_call& call) {
    int32_t seeds[2] = {};
    int count = 0;
    return read_seeds(call, true, seeds, &count);
}

bool compile_is_gessary_3_line(const script_call& call) {
    if (!expect_end_of_line(call.cursor())) return false;
    // The token's presence is its whole meaning, so it is a header without payload.
    put_token(call.session, kIsGessary3, nullptr, 0, script_data_raw);
    return true;
}

bool print_is_gessary_3_token(const script_call& call) {
    if (!skip_token_payload(call.session, call.token)) return false;
    print_script_line("is_gessary_3\n");
    return true;
}

// The payload is skipped by the token's own length, so the stream stays in step even if a token
// brings bytes with it.
bool execute_is_gessary_3_token(const script_call& call) {
    if (!skip_token_payload(call.session, call.token)) return false;
    // Marks the playing script as being in the current format. The token is then written to the
    // recording as well, so the mark carries over.
    set_current_format(call.context);
    put_token(nullptr, kIsGessary3, nullptr, 0, script_data_raw);
    return true;
}

bool describe_is_gessary_3_token(const script_call& call) {
    return skip_token_payload(call.session, call.token);
}

bool compile_script_version_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t version = 0;
    // The highest version accepted is the running program's own major version, so a line naming a
    // later one does not compile.
    if (!parse_short_arg(cursor, "version", &version, 1, program_major_version()) ||
        !expect_end_of_line(cursor))
        return false;
    write_script_version(call.session, version);
    return true;
}

bool print_script_version_token(const script_call& call) {
    int16_t version = 0;
    if (!get(call.session, &version, 2, script_data_short)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "script_version_number version %d\n", version);
    print_script_line(line);
    return true;
}

bool execute_script_version_token(const script_call& call) {
    int16_t version = 0;
    if (!get(call.session, &version, 2, script_data_short)) return false;
    // The token can be executed without a playing node; then it is still recorded and the
    // libraries may still be switched. With a node, a version also sets current_format, just as
    // is_gessary_3 does.
    if (playback_node* node = call.node()) {
        node->script_version = version;
        node->current_format = 1;
    }
    record_script_version(version);
    // Versions 6 and up go back to the default libraries and brush library; a script marked 5
    // plays with whatever is open. This comes last, after the version has reached the node and the
    // recording.
    if (version >= kLibrariesSwitchVersion) switch_libraries_to_defaults();
    return true;
}

bool describe_script_version_token(const script_call& call) {
    // The upper bound is the one used in compiling, so the description offers no version that a
    // line could not state.
    describe_short_range_param(kVersionName, session_get_position(call.session), 1, program_major_version());
    int16_t version = 0;
    return get(call.session, &version, 2, script_data_short);
}

// Layouts state what payload length a command takes: exactly 14 bytes for times, while strings
// vary with their text. The finer check of a string, its length byte against the payload, is left
// to get_string.
constexpr token_layout kDateTimeToken{token_exactly, kDateTimeBytes};
constexpr token_layout kStringToken{token_at_least, 0};

// The start and end descriptions differ in number and name alone; the four functions are shared
// and look at the number where it matters. A change to one of those functions affects both
// commands.
constexpr script_command kStartTimeCommand{.number = kStartTime,
                                           .flags = kRecordedOnly,
                                           .names = {"start_time"},
                                           .layout = kDateTimeToken,
                                           .compile = compile_time_line,
                                           .print = print_time_token,
                                           .execute = execute_time_token,
                                           .describe = describe_time_token};
constexpr script_command kEndTimeCommand{.number = kEndTime,
                                         .flags = kRecordedOnly,
                                         .names = {"end_time"},
                                         .layout = kDateTimeToken,
                                         .compile = compile_time_line,
                                         .print = print_time_token,
                                         .execute = execute_time_token,
                                         .describe = describe_time_token};
constexpr script_command kArtistNameCommand{.number = kArtistName,
                                            .flags = kRecordedOnly,
                                            .names = {"artist_name"},
                                            .layout = kStringToken,
                                            .compile = compile_string_line,
                                            .print = print_string_token,
                                            .execute = execute_string_token,
                                            .describe = describe_string_token};
// Shares its functions with the artist name and the instruction string but sets no flags, so it
// does not carry the opcode_no_single_step that the artist name has.
constexpr script_command kPlaybackSessionCommand{.number = kPlaybackSession,
                                                 .names = {"playback_session"},
                                                 .layout = kStringToken,
                                                 .compile = compile_string_line,
                                                 .print = print_string_token,
                                                 .execute = execute_string_token,
                                                 .describe = describe_string_token};
constexpr script_command kInstructionStringCommand{.number = kInstructionString,
                                                   .names = {"instruction_string"},
                                                   .layout = kStringToken,
                                                   .compile = compile_string_line,
                                                   .print = print_string_token,
                                                   .execute = execute_string_token,
                                                   .describe = describe_string_token};
// Needs a document as well, since executing it looks at the current canvas and its selection.
constexpr script_command kReferenceRectangleCommand{.number = kReferenceRectangle,
                                                    .flags = kReferenceFlags,
                                                    .names = {"playback_reference_rectangle"},
                                                    .layout = {token_exactly, kRectBytes},
                                                    .compile = compile_reference_rectangle_line,
                                                    .print = print_reference_rectangle_token,
                                                    .execute = execute_reference_rectangle_token,
                                                    .describe = describe_reference_rectangle_token};
constexpr script_command kViewRotAngleCommand{.number = kViewRotAngle,
                                              .flags = opcode_needs_document,
                                              .names = {"view_rot_angle"},
                                              .layout = {token_exactly, 4},
                                              .compile = compile_view_rot_angle_line,
                                              .print = print_view_rot_angle_token,
                                              .execute = execute_view_rot_angle_token,
                                              .describe = describe_view_rot_angle_token};
// No layout is given, because a payload of one seed or two is valid; read_seeds makes the check.
constexpr script_command kStartRandomCommand{.number = kStartRandom,
                                             .flags = kRecordedOnly,
                                             .names = {"start_random"},
                                             .compile = compile_start_random_line,
                                             .print = print_start_random_token,
                                             .execute = execute_start_random_token,
                                             .describe = describe_start_random_token};
constexpr script_command kIsGessary3Command{.number = kIsGessary3,
                                            .flags = kRecordedOnly,
                                            .names = {"is_gessary_3"},
                                            .compile = compile_is_gessary_3_line,
                                            .print = print_is_gessary_3_token,
                                            .execute = execute_is_gessary_3_token,
                                            .describe = describe_is_gessary_3_token};
constexpr script_command kScriptVersionCommand{.number = kScriptVersionNumber,
                                               .flags = kRecordedOnly,
                                               .names = {"script_version_number"},
                                               .layout = {token_exactly, 2},
                                               .compile = compile_script_version_line,
                                               .print = print_script_version_token,
                                               .execute = execute_script_version_token,
                                               .describe = describe_script_version_token};

} // namespace

// Like the handlers after it, this one pairs a description with its own address and leaves the
// choice by mode to run_script_command. Description and address must belong to the same command,
// which is the thing to watch when copying one of these.
bool start_time_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kStartTimeCommand, mode, session, token, context, alias, start_time_command);
}

bool end_time_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kEndTimeCommand, mode, session, token, context, alias, end_time_command);
}

bool artist_name_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kArtistNameCommand, mode, session, token, context, alias, artist_name_command);
}

bool playback_session_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kPlaybackSessionCommand, mode, session, token, context, alias,
                              playback_session_command);
}

bool instruction_string_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kInstructionStringCommand, mode, session, token, context, alias,
                              instruction_string_command);
}

bool playback_reference_rectangle_command(int16_t mode, script_session* session, script_token* token,
                                          void* context, int32_t alias) {
    return run_script_command(kReferenceRectangleCommand, mode, session, token, context, alias,
                              playback_reference_rectangle_command);
}

bool view_rot_angle_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kViewRotAngleCommand, mode, session, token, context, alias,
                              view_rot_angle_command);
}

bool start_random_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kStartRandomCommand, mode, session, token, context, alias,
                              start_random_command);
}

bool is_gessary_3_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kIsGessary3Command, mode, session, token, context, alias, is_gessary_3_command);
}

bool script_version_number_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kScriptVersionCommand, mode, session, token, context, alias,
                              script_version_number_command);
}

// The time is taken at the moment of the call, so this belongs where the recording really begins.
// A null session would send the token to the recording, as with the other writers here that use
// put_token.
void write_start_time(script_session* session) {
    const DateTimeRec record = now();
    put_token(session, kStartTime, &record, kDateTimeBytes, script_data_short);
}

void write_end_time(script_session* session) {
    const DateTimeRec record = now();
    put_token(session, kEndTime, &record, kDateTimeBytes, script_data_short);
}

// Writes the name as it is at this moment; a later change to current_artist_name does not reach a
// token already written.
void write_artist_name(script_session* session) {
    session_put_pstring_command(session, kArtistName, current_artist_name);
}

void write_is_gessary_3(script_session* session) {
    put_token(session, kIsGessary3, nullptr, 0, script_data_raw);
}

// The sides are copied into an array in stream order, so the payload does not depend on how Rect
// lays out its fields. Executing a rectangle token also calls this, with a null session.
void write_reference_rectangle(script_session* session, const Rect& rect) {
    const int16_t sides[4] = {rect.top, rect.left, rect.bottom, rect.right};
    put_token(session, kReferenceRectangle, sides, kRectBytes, script_data_short);
}

// Takes both generators' present state without changing it, so a script that starts with this
// token can restore them on playback.
void write_random_seeds(script_session* session) {
    put_seeds(session, random_get_seed(), brush_generator_state());
}

// Has to run before the recorded action draws any random numbers; seeds taken later would replay a
// different sequence.
void record_random_seeds() {
    put_seeds(nullptr, random_get_seed(), brush_generator_state());
}

// Writes the version it is given without a range check; the limit applied to a typed line is in
// compile_script_version_line.
void write_script_version(script_session* session, int16_t version) {
    put_token(session, kScriptVersionNumber, &version, 2, script_data_short);
}

// The same token as write_script_version produces, sent to the recording. Executing a version
// token calls it, so the number stays with what is recorded from the playback.
void record_script_version(int16_t version) {
    put_token(nullptr, kScriptVersionNumber, &version, 2, script_data_short);
}
