#pragma once
// The tokens of the text script commands and their writers. Each writer puts its token into the given
// session (a script being compiled) or, without one, into every recording session; the edits of a text
// placement and the text tool call them as they change a text layer, the script commands when they
// compile or play.
#include <cstdint>
#include <span>

struct script_session;
struct text_layer;

constexpr int16_t kTextCreateCommand = 309;
constexpr int16_t kTextCharCommand = 310;
constexpr int16_t kTextDeleteCommand = 311;
constexpr int16_t kTextToLayersCommand = 312;
constexpr int16_t kTextToShapesCommand = 313;
constexpr int16_t kTextParameterChangeCommand = 314;
constexpr int16_t kTextCurveChangeCommand = 315;
constexpr int16_t kTextCutCommand = 316;
constexpr int16_t kTextPasteCommand = 317;
constexpr int16_t kTextClearCommand = 318;
constexpr int16_t kDeleteTextCharacterCommand = 177;
constexpr int16_t kTypeTextCharacterCommand = 178;

// Selection positions run 0..1024 and characters 0..65535 in every token.
constexpr int16_t kTextPositionLimit = 1024;
constexpr int32_t kTextCharacterLimit = 65535;
constexpr int32_t kTextCharLength = 16;
constexpr int32_t kTextRangeLength = 12;
constexpr int32_t kTextPasteMostBytes = 1023;
constexpr int32_t kTextCreateLength = 16;
constexpr int32_t kTextParameterChangeLength = 172;
constexpr int32_t kTextFontNameBytes = 64;
constexpr int32_t kCurveBlockHeadBytes = 12;
constexpr int32_t kCurveBezierBytes = 28;
constexpr int32_t kDeleteTextCharacterLength = 10;
constexpr int32_t kTypeTextCharacterMostBytes = 100000000;

// Text bytes a paste token carries for a text of length n: the text, its zero and a pad to even.
inline int32_t text_paste_bytes(int32_t n) {
    return (n + 2) & ~1;
}

void record_text_char(int16_t start, int16_t end, int32_t ch, script_session* session = nullptr);
// text_delete, text_cut and text_clear: the opcode and the selection.
void record_text_range(int16_t opcode, int16_t start, int16_t end, script_session* session = nullptr);
void record_text_delete(int16_t start, int16_t end);
void record_text_cut(int16_t start, int16_t end);
void record_text_clear(int16_t start, int16_t end);
// False, writing nothing, for a text longer than 1023 bytes.
bool record_text_paste(int16_t start, int16_t end, const char* text, script_session* session = nullptr);
// The 16.16 point of a new text layer.
void record_text_create(int32_t x, int32_t y, script_session* session = nullptr);
// Every parameter of the layer's text block, its font by name.
void record_text_parameter_change(text_layer* layer);
// The layer's origin and frame curve; nothing when the curve cannot be copied.
void record_text_curve_change(text_layer* layer);
void record_delete_text_character(int16_t count, script_session* session = nullptr);
// A block of shape layers' bytes, written in pieces of at most 32000 bytes.
void record_type_text_character(const uint8_t* data, int32_t size, script_session* session = nullptr);

// text_parameter_change: the snapshot's values with the font's name (at most 63 bytes and its zero).
struct text_parameter_snapshot;
void put_text_parameter_token(script_session* session, const text_parameter_snapshot& s,
                              const char font_name[kTextFontNameBytes]);
// Its values as rows of the token fields (Scripts/token_fields.h) over a text_parameter_snapshot, in
// token order; the font's name, kTextFontNameBytes bytes as they are, comes after the first
// kTextFieldsBeforeFont of them. Each row carries the keyword its text line gives it.
struct effect_field;
constexpr int kTextFieldsBeforeFont = 2;
std::span<const effect_field> text_parameter_fields();
// The listed font of kind 0 or 1 whose name equals the name exactly; else the default font. Null only
// without a font manager.
class CFont;
CFont* find_font_by_name(const char* name);

// text_curve_change in host form: the origin, the curve's angle and centering and its n beziers (two
// control points and the end, relative to the origin, and the bezier's kind).
struct text_curve_bezier {
    float points[6];
    int32_t type;
};
struct text_curve_values {
    float origin_x, origin_y;
    float angle, centering;
    int32_t n;
    const text_curve_bezier* beziers;
};
void put_text_curve_token(script_session* session, const text_curve_values& c);
// The frame's byte form of the curve (12 + 28 n bytes, big-endian) in a memory block of its own; null
// when memory is short or n is negative.
uint8_t* curve_block_from_values(const text_curve_values& c);
