/*
 * Builds the tokens that make text edits replayable: a header with the opcode and the length, then
 * the values in a fixed order. The length goes out before the values, so a writer must know its
 * exact size beforehand and then put out just that many bytes. The recorders for parameters and
 * curves take a snapshot of the layer, turn it into plain host values and hand these to the same
 * token writers that serve a compiling session. The font lookup and the curve block builder go the
 * opposite way, from a token's values to what a text block needs.
 */
#include "Text/text_script_tokens.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Base/byte_fields.h"
#include "DrawKit/font_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_string.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_undo_snapshots.h"

namespace {

// Piece lengths go through a 16-bit count in put_text_bytes, so long data has to be split; 32000
// stays well under that count's 65535.
constexpr int32_t kTypeTextCharacterPiece = 32000;

// Writes to the session being compiled, or to every recording session without one.
void put_text_bytes(script_session* session, const void* data, int32_t n, int16_t type) {
    // The length is cast to 16 bits, so n must lie in 0..65535; 65536 would arrive as 0.
    if (session != nullptr)
        session_put_bytes(session, data, static_cast<uint16_t>(n), type);
    else
        record_token(data, static_cast<uint16_t>(n), type);
}

// The total includes the header itself. For a typed character it is 16: 8 for the header, 4 for
// the selection and 4 for the character.
void put_text_header(script_session* session, int16_t opcode, int32_t total) {
    const script_token header{static_cast<uint16_t>(opcode), 0, total};
    put_text_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
}

// The positions go out as given, with neither their order nor their range checked, so the caller
// has to keep them within the limits.
void put_text_selection(script_session* session, int16_t start, int16_t end) {
    const int16_t range[2] = {start, end};
    put_text_bytes(session, range, sizeof range, script_data_short);
}

// The opacities keep to 0..1, but the script list has always offered them as reals without limits.
void describe_any_real(int16_t name_item, int32_t position) {
    // Stands in as the describing function of the opacity rows, whose own limits of 0 and 1 stay
    // in the row.
    describe_float_range_param(name_item, position, kNoScriptLow, kNoScriptHigh);
}

// A value of the snapshot without limits: a real, a whole number, a method or a colour.
constexpr effect_field parameter(field_kind kind, const char* keyword, std::size_t offset,
                                 int16_t name_item) {
    // The storage has to match the width of the snapshot member at the offset, since values are
    // reached by offset alone. A kind not named here, such as short_value, falls through to 16
    // bits.
    const field_storage storage = kind == field_kind::float_value  ? field_storage::f32
                                  : kind == field_kind::long_value ? field_storage::i32
                                  : kind == field_kind::colour     ? field_storage::u32
                                                                   : field_storage::i16;
    return token_field(keyword, kind, storage, offset, kNoScriptLow, kNoScriptHigh,
                       kind == field_kind::float_value ? "%5.2f" : "%d", name_item);
}
constexpr effect_field parameter_opacity(const char* keyword, std::size_t offset) {
    return token_field(keyword, field_kind::float_value, field_storage::f32, offset, 0, 1, "%5.2f", 62,
                       describe_any_real);
}

using snapshot = text_parameter_snapshot;
using fk = field_kind;

// A null keyword is a line's first word, which its command reads and prints itself.
constexpr effect_field kTextParameterFields[] = {
    parameter(fk::float_value, "x", offsetof(snapshot, origin_x), 322),
    parameter(fk::float_value, "y", offsetof(snapshot, origin_y), 323),
    parameter(fk::long_value, "justification", offsetof(snapshot, justification), 299),
    parameter(fk::float_value, "point_size", offsetof(snapshot, point_size), 51),
    parameter(fk::float_value, nullptr, offsetof(snapshot, ratio), 83),
    parameter(fk::float_value, "angle", offsetof(snapshot, angle), 55),
    parameter(fk::float_value, "slant", offsetof(snapshot, slant), 371),
    parameter(fk::float_value, "tracking", offsetof(snapshot, tracking), 174),
    parameter(fk::float_value, "leading", offsetof(snapshot, leading), 175),
    parameter(fk::long_value, "shadow_method", offsetof(snapshot, shadow_method), 185),
    parameter(fk::long_value, nullptr, offsetof(snapshot, curve_mode), 299),
    parameter(fk::float_value, "centering", offsetof(snapshot, centering), 134),
    parameter(fk::colour, "color", offsetof(snapshot, color), 65),
    parameter_opacity("opacity", offsetof(snapshot, opacity)),
    parameter(fk::short_value, "composite_method", offsetof(snapshot, composite_method), 227),
    parameter(fk::float_value, nullptr, offsetof(snapshot, blur), 416),
    parameter(fk::long_value, "blur_method", offsetof(snapshot, blur_method), 299),
    parameter(fk::float_value, "motion_dir", offsetof(snapshot, motion_dir), 320),
    parameter(fk::colour, "shadow_color", offsetof(snapshot, shadow_color), 65),
    parameter_opacity("shadow_opacity", offsetof(snapshot, shadow_opacity)),
    parameter(fk::short_value, nullptr, offsetof(snapshot, shadow_composite_method), 227),
    parameter(fk::float_value, "shadow_blur", offsetof(snapshot, shadow_blur), 416),
    parameter(fk::long_value, "shadow_blur_method", offsetof(snapshot, shadow_blur_method), 299),
    parameter(fk::float_value, "shadow_motion_dir", offsetof(snapshot, shadow_motion_dir), 320),
    parameter(fk::float_value, "x", offsetof(snapshot, shadow_offset_x), 259),
    parameter(fk::float_value, "y", offsetof(snapshot, shadow_offset_y), 260),
};

} // namespace

// The character takes four bytes although its limit is 65535, which is what brings the token to 16
// bytes.
void record_text_char(int16_t start, int16_t end, int32_t ch, script_session* session) {
    put_text_header(session, kTextCharCommand, kTextCharLength);
    put_text_selection(session, start, end);
    put_text_bytes(session, &ch, 4, script_data_fixed);
}

// Shared by delete, cut and clear, whose tokens differ in nothing but the opcode.
void record_text_range(int16_t opcode, int16_t start, int16_t end, script_session* session) {
    put_text_header(session, opcode, kTextRangeLength);
    put_text_selection(session, start, end);
}

void record_text_delete(int16_t start, int16_t end) {
    record_text_range(kTextDeleteCommand, start, end);
}

void record_text_cut(int16_t start, int16_t end) {
    record_text_range(kTextCutCommand, start, end);
}

void record_text_clear(int16_t start, int16_t end) {
    record_text_range(kTextClearCommand, start, end);
}

bool record_text_paste(int16_t start, int16_t end, const char* text, script_session* session) {
    // Looking one byte past the limit is enough to tell a text of 1023 bytes from a longer one
    // without scanning the rest. A null text counts as length 0.
    const size_t n = text != nullptr ? strnlen(text, kTextPasteMostBytes + 1) : 0;
    if (n > static_cast<size_t>(kTextPasteMostBytes)) return false;
    const auto length = static_cast<int16_t>(n);
    // The result is always even and leaves room for the zero: 3 bytes of text give 4, 4 give 6,
    // and the longest, 1023, gives 1024, which fits the 1025-byte buffer.
    const int32_t b = text_paste_bytes(length);
    // The zero and the pad go into a copy of our own: the caller's text is left as it was.
    char bytes[kTextPasteMostBytes + 2] = {};
    if (n > 0) std::memcpy(bytes, text, n);
    // 14 is the header's 8 bytes, the selection's 4 and the length's 2. The length field itself
    // holds the text without zero or pad.
    put_text_header(session, kTextPasteCommand, 14 + b);
    put_text_selection(session, start, end);
    put_text_bytes(session, &length, 2, script_data_short);
    put_text_bytes(session, bytes, b, script_data_raw);
    return true;
}

void record_text_create(int32_t x, int32_t y, script_session* session) {
    put_text_header(session, kTextCreateCommand, kTextCreateLength);
    const int32_t point[2] = {x, y};
    put_text_bytes(session, point, sizeof point, script_data_fixed);
}

void record_text_parameter_change(text_layer* layer) {
    if (layer == nullptr || layer->block == nullptr) return;
    text_parameter_snapshot s{};
    // The snapshot shows the layer as it is now, so a caller applies its change first and records
    // afterwards.
    save_text_parameters(layer, &s);
    char name[kTextFontNameBytes] = {};
    // A font without a core font leaves the name as zeros, and the token is still written at its
    // full length.
    if (s.font != nullptr && s.font->core_font != nullptr) s.font->core_font->CopyName(name, kTextFontNameBytes);
    put_text_parameter_token(nullptr, s, name);
}

void put_text_parameter_token(script_session* session, const text_parameter_snapshot& s,
                              const char font_name[kTextFontNameBytes]) {
    // The fixed 172 bytes are the header's 8, the name's 64 and 100 for the 26 rows: 24 of four
    // bytes and the two composite methods of two. Adding, removing or resizing a row means
    // changing the length constant too.
    put_text_header(session, kTextParameterChangeCommand, kTextParameterChangeLength);
    const std::span<const effect_field> fields = text_parameter_fields();
    // The rows before the font are the origin's x and y; the other 24 follow the name. Moving a
    // row in the table therefore changes the token's layout.
    put_token_fields(session, fields.first(kTextFieldsBeforeFont), &s);
    char name[kTextFontNameBytes] = {};
    // Copying one byte less than the buffer keeps the final zero even when the given array has
    // none. The array must still have 63 readable bytes.
    std::memcpy(name, font_name, kTextFontNameBytes - 1);
    put_text_bytes(session, name, kTextFontNameBytes, script_data_raw);
    put_token_fields(session, fields.subspan(kTextFieldsBeforeFont), &s);
}

std::span<const effect_field> text_parameter_fields() {
    return kTextParameterFields;
}

CFont* find_font_by_name(const char* name) {
    if (font_manager == nullptr) return nullptr;
    const TQXString63 wanted(name != nullptr ? name : "");
    for (CFont* f = font_manager->FirstFont(); f != nullptr; f = font_manager->NextFont(f)) {
        const TQXFont* core = f->core_font;
        // Other kinds of font are passed over before the name is compared, so an equal name among
        // them does not count.
        if (core == nullptr || (core->GetKind() != kQXFontTypeTrueType && core->GetKind() != kQXFontTypePostScript))
            continue;
        // With several fonts of the same name the first in the manager's order wins.
        if (core->GetName().IsEqual(wanted)) return f;
    }
    // Without a default font the first listed one is taken, whatever its kind.
    return font_manager->default_font != nullptr ? font_manager->default_font : font_manager->FirstFont();
}

// The values must be in host form, with beziers pointing to at least n entries. Two beziers make a
// block of 12 + 2 x 28 = 68 bytes and a token of 88.
void put_text_curve_token(script_session* session, const text_curve_values& c) {
    const int32_t block = kCurveBlockHeadBytes + kCurveBezierBytes * c.n;
    // The 20 bytes beyond the block are the header's 8, the origin's 8 and the block length's 4.
    put_text_header(session, kTextCurveChangeCommand, block + 20);
    const float origin[2] = {c.origin_x, c.origin_y};
    put_text_bytes(session, origin, sizeof origin, script_data_float);
    // The block length covers the count, the angle, the centering and the beziers, but not itself
    // or the origin.
    const int32_t head[2] = {block, c.n};
    put_text_bytes(session, head, sizeof head, script_data_fixed);
    const float turn[2] = {c.angle, c.centering};
    put_text_bytes(session, turn, sizeof turn, script_data_float);
    // Points and kind go out as separate pieces because each piece carries a single data type.
    for (int32_t i = 0; i < c.n; ++i) {
        put_text_bytes(session, c.beziers[i].points, sizeof c.beziers[i].points, script_data_float);
        put_text_bytes(session, &c.beziers[i].type, 4, script_data_fixed);
    }
}

uint8_t* curve_block_from_values(const text_curve_values& c) {
    // A negative count is turned away before the size is worked out from it. A count of 0 is
    // accepted and gives a block of just the 12-byte head.
    if (c.n < 0) return nullptr;
    const int32_t size = kCurveBlockHeadBytes + kCurveBezierBytes * c.n;
    RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size));
    auto* block = reinterpret_cast<uint8_t*>(alloc_ptr(size));
    if (block == nullptr) return nullptr;
    uint8_t* p = block;
    const auto word = [&p](uint32_t w) {
        be_put32(p, w);
        p += 4;
    };
    // The float's bits are copied, not converted, so the value keeps its exact bit pattern when
    // stored big-endian.
    const auto real = [&word](float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        word(w);
    };
    // Count, angle, centering, then seven words per bezier: this order must match the reading in
    // record_text_curve_change, and it fills the block exactly.
    word(static_cast<uint32_t>(c.n));
    real(c.angle);
    real(c.centering);
    for (int32_t i = 0; i < c.n; ++i) {
        for (float f : c.beziers[i].points)
            real(f);
        word(static_cast<uint32_t>(c.beziers[i].type));
    }
    // The block now belongs to the caller.
    return block;
}

void record_text_curve_change(text_layer* layer) {
    if (layer == nullptr || layer->block == nullptr) return;
    text_curve_snapshot s{};
    save_text_curve(layer, &s);
    if (s.curve_block == nullptr) return;
    const int32_t size = get_ptr_size(reinterpret_cast<Ptr>(s.curve_block));
    const uint8_t* p = s.curve_block;
    // Each call moves p on by four bytes, so the order of the reads below is the layout of the
    // block.
    const auto word = [&p]() {
        const uint32_t w = be_get32(p);
        p += 4;
        return w;
    };
    const auto real = [&word]() {
        const uint32_t w = word();
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    };
    if (size >= kCurveBlockHeadBytes) {
        text_curve_values c{s.origin_x, s.origin_y, 0.0f, 0.0f, 0, nullptr};
        const uint32_t n = word();
        c.angle = real();
        c.centering = real();
        // The stored count is checked against the whole beziers that fit before anything is
        // allocated for it. A 68-byte block holds (68 - 12) / 28 = 2, so a count of 3 writes no
        // token; a negative count reads as a huge unsigned one and fails too.
        if (n <= static_cast<uint32_t>((size - kCurveBlockHeadBytes) / kCurveBezierBytes)) {
            std::vector<text_curve_bezier> beziers(n);
            for (text_curve_bezier& z : beziers) {
                for (float& f : z.points)
                    f = real();
                z.type = static_cast<int32_t>(word());
            }
            c.n = static_cast<int32_t>(n);
            // The values only borrow the vector's storage, so the token has to be written before
            // this scope ends.
            c.beziers = beziers.data();
            put_text_curve_token(nullptr, c);
        }
    }
    // Reached also when the block was too short or its count did not fit, so the snapshot's memory
    // is released either way.
    free_text_curve_snapshot(&s);
}

void record_delete_text_character(int16_t count, script_session* session) {
    put_text_header(session, kDeleteTextCharacterCommand, kDeleteTextCharacterLength);
    put_text_bytes(session, &count, 2, script_data_short);
}

void record_type_text_character(const uint8_t* data, int32_t size, script_session* session) {
    // A negative size, or bytes promised but not given, writes nothing at all. Size 0 is valid and
    // gives a 12-byte token without data.
    if (size < 0 || (size > 0 && data == nullptr)) return;
    put_text_header(session, kTypeTextCharacterCommand, 12 + size);
    put_text_bytes(session, &size, 4, script_data_fixed);
    // One header covers all the pieces: 70000 bytes follow it as 32000, 32000 and 6000.
    for (int32_t at = 0; at < size; at += kTypeTextCharacterPiece)
        put_text_bytes(session, data + at, std::min(kTypeTextCharacterPiece, size - at), script_data_raw);
}
