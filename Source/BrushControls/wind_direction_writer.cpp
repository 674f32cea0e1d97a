/*
 * Keeps the wind angle of current_variant in step with its picture, its text and the script. A
 * drag turns mouse points into angles, stores and shows each new one, and records a single token
 * after the release. A script line is compiled into the same token, a header followed by a float,
 * and executing that token goes through the same setter as the drag. The setter itself records
 * nothing, so playing a script back does not record the angle again from here.
 */
#include "BrushControls/wind_direction_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/text_bytes.h"
#include "Base/user_abort.h"
#include "BrushControls/slider_value_formatters.h"
#include "Brushes/brush_variant.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kWindOpcode = 320;
// Written into each header and demanded again by wind_token_fits, so a change to the token's
// layout has to change this too.
constexpr int32_t kTokenLength = 12;
constexpr float kFullTurn = 6.2831855f; // 2 pi in single precision
constexpr int16_t kLabelList = 400;
constexpr int16_t kDegreesText = 106;
constexpr int16_t kWindLabel = 320;
constexpr uint32_t kTransparent = 0xFF000000u;
constexpr int32_t kReleased = 2;

// The header has to go before the angle, because the readers below take the float from the place
// right after it. A null session sends the same two pieces to the recorders instead.
void put_token(script_session* session, float angle) {
    const script_token header{uint16_t(kWindOpcode), 0, kTokenLength};
    if (session) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, &angle, 4, script_data_float);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(&angle, 4, script_data_float);
    }
}

// The variant is changed first, since the text is made from current_variant and not from the
// argument.
void set_wind_direction(float angle) {
    current_variant.diffuse_direction = angle;
    redraw_element(kElementWindDirection, true);
    show_wind_direction_text(true);
}

// The picture's centre, as the element's picture is laid out from the element's top-left corner.
void centre_of(const wind_picture& picture, double* h, double* v) {
    *h = picture.rect.right / 2.0;
    *v = picture.rect.bottom / 2.0;
}

} // namespace

void write_wind_direction(script_session* session) {
    put_token(session, current_variant.diffuse_direction);
}

void record_wind_direction() {
    put_token(nullptr, current_variant.diffuse_direction);
}

void show_wind_direction_text(bool redraw) {
    // Radians become degrees in 16.16, and adding 0x8000 before the shift rounds to the nearest
    // whole degree: 1.5707964 becomes 5898240 and then 90.
    const double d = std::trunc(double(current_variant.diffuse_direction) * 57.2957763671875 * 65536.0 + 0.5);
    int32_t degrees = static_cast<int32_t>((static_cast<int64_t>(d) + 0x8000) >> 16);
    // An angle just short of a full turn rounds up to 360, as 6.28 does (359.8 degrees); it is
    // shown as 359, not as 0.
    if (degrees > 359) degrees = 359;
    if (degrees < 0) degrees = 0;
    unsigned char stored[256] = {};
    get_indexed_pstring(stored, kLabelList, kDegreesText);
    char format[256];
    // The resource text starts with its length byte, so it is copied from the second byte and
    // closed with a zero for use as a C format.
    std::memcpy(format, stored + 1, stored[0]);
    format[stored[0]] = 0;
    // Only a text that takes exactly one whole number is given the angle.
    if (!is_single_integer_format(format)) std::strcpy(format, "%d");
    char text[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, format, int(degrees));
#pragma GCC diagnostic pop
    unsigned char shown[256];
    set_pstring(shown, text);
    set_element_text(kElementWindDirectionIndicator, shown, redraw);
}

namespace {

// The token is put only after both the number and the end of the line have been accepted, so a
// faulty line leaves nothing half written in the session.
bool compile_wind_direction_line(const script_call& call) {
    char** cursor = call.cursor();
    float angle = 0;
    if (!parse_float_arg(cursor, nullptr, &angle, 0.0f, kFullTurn) || !expect_end_of_line(cursor))
        return false;
    put_token(call.session, angle);
    return true;
}

// A token of another length is refused; a missing one (a test's direct call) reads the angle alone.
bool wind_token_fits(const script_call& call) {
    return call.session && !(call.token && call.token->length != kTokenLength);
}

bool read_wind_angle(const script_call& call, float* angle) {
    return session_get_bytes(call.session, angle, 4, script_data_float) == session_read_ok;
}

bool print_wind_direction_token(const script_call& call) {
    float angle = 0;
    if (!wind_token_fits(call) || !read_wind_angle(call, &angle)) return false;
    char line[64];
    // Prints the command name and radians that the compile step reads, so 1.5 becomes
    // "wind_direction 1.500000".
    std::snprintf(line, sizeof line, "wind_direction %f\n", double(angle));
    print_script_line(line);
    return true;
}

bool execute_wind_direction_token(const script_call& call) {
    float angle = 0;
    if (!wind_token_fits(call) || !read_wind_angle(call, &angle)) return false;
    set_wind_direction(angle);
    return true;
}

bool describe_wind_direction_token(const script_call& call) {
    if (!wind_token_fits(call)) return false;
    // The position is taken before the angle is read, so it marks where the float begins. The read
    // afterwards takes the float from the session, and its success is the result.
    describe_float_range_param(kWindLabel, session_get_position(call.session), 0.0, kFullTurn);
    float angle = 0;
    return read_wind_angle(call, &angle);
}

constexpr script_command kWindDirection{.number = kWindOpcode,
                                        .names = {"wind_direction"},
                                        .compile = compile_wind_direction_line,
                                        .print = print_wind_direction_token,
                                        .execute = execute_wind_direction_token,
                                        .describe = describe_wind_direction_token};

} // namespace

bool wind_direction_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kWindDirection, mode, session, token, context, alias, wind_direction_command);
}

bool wind_picture_hit(const Rect& element, const wind_picture& picture, Point click) {
    // The right and bottom edges lie outside: an element from 10 to 50 takes columns 10 to 49.
    if (click.h < element.left || click.h >= element.right || click.v < element.top ||
        click.v >= element.bottom)
        return false;
    const int32_t row = click.v - element.top, column = click.h - element.left;
    const int32_t width = picture.rect.right - picture.rect.left,
                  height = picture.rect.bottom - picture.rect.top;
    // The element may be larger than its picture: a point beyond the picture's rows or columns reads
    // nothing.
    if (!picture.pixels || width <= 0 || height <= 0 || row >= height || column >= width) return false;
    // Pixels are indexed row by row: row 2, column 5 of a picture 40 wide is pixel 85. Only a top
    // byte of exactly 0xFF is a miss; any lower value counts as a hit.
    return (picture.pixels[size_t(row) * size_t(width) + size_t(column)] & kTransparent) != kTransparent;
}

bool wind_angle_at(const Rect& element, const wind_picture& picture, Point where, float* angle) {
    double ch = 0, cv = 0;
    centre_of(picture, &ch, &cv);
    const double dh = (where.h - element.left) - ch, dv = (where.v - element.top) - cv;
    // The distance is rounded before the test, so points nearer than 2.5 pixels are refused and
    // leave *angle untouched.
    if (std::lround(std::sqrt(dh * dh + dv * dv)) < 3) return false;
    // Screen rows grow downward, so dv is negated to make angles grow counterclockwise: a point
    // straight above the centre gives pi/2. Straight below gives -pi/2, which the next step turns
    // into 3 pi/2.
    double a = std::atan2(-dv, dh);
    if (a < 0) a += 6.2831854820251465;
    *angle = static_cast<float>(a);
    return true;
}

// The click decides only whether the drag starts; angles come from the points reported afterwards,
// which may lie outside the picture.
bool track_wind_direction(const Rect& element, const wind_picture& picture, Point click, layer_port* port) {
    if (!wind_picture_hit(element, picture, click)) return false;
    for (;;) {
        Point where{};
        int16_t result = 0;
        wait_mouse_change(port, &where, &result);
        // The place of the release counts too: the mouse may have got there since the last move was seen.
        float angle = 0;
        // Near the centre there is no direction and the last angle stays. An unchanged angle is
        // skipped, which saves redrawing the element and its text.
        if (wind_angle_at(element, picture, where, &angle) && angle != current_variant.diffuse_direction)
            set_wind_direction(angle);
        if (result == kReleased) break;
    }
    // Runs once per drag that started on the picture, even if the angle ended where it began.
    record_wind_direction();
    return true;
}
