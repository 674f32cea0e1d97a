#include "Scripts/token_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

// Fields are worked on as their stored form held in a double, which carries every 16-bit and 32-bit
// value, float and double exactly: the whole number of a short, long, menu, flag or colour (a colour
// unsigned), the 16.16 of a fixed, the 0..0xffff of a word fraction, the value of a float or extended.

bool has_range(const effect_field& f) {
    return f.script_low <= f.script_high;
}

bool floating_storage(field_storage s) {
    return s == field_storage::f32 || s == field_storage::f64;
}

double whole_within(double v, double low, double high) {
    if (std::isnan(v)) return 0;
    return std::clamp(std::round(v), low, high);
}

// A whole number of the stored form as an integer; what no integer holds is held to the nearest.
int64_t integer_of(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -9.2e18) return INT64_MIN;
    if (v >= 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(std::llround(v));
}

// The word of a fraction, as the drop shadow has always stored its opacity: one is the largest word.
double word_of(double v) {
    const double scaled = v * 65536.0 + 0.5;
    if (!(scaled > 0)) return 0; // NaN too
    return scaled >= 65536.0 ? 0xFFFF : std::trunc(scaled);
}

double stored_of_text(field_kind kind, double v) {
    switch (kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
        return whole_within(v, INT16_MIN, INT16_MAX);
    case field_kind::long_value:
        return whole_within(v, INT32_MIN, INT32_MAX);
    case field_kind::colour:
        return whole_within(v, 0, UINT32_MAX);
    case field_kind::fixed_value:
        return real_to_fixed(v);
    case field_kind::word_fraction:
        return word_of(v);
    case field_kind::float_value:
        return static_cast<float>(v);
    case field_kind::extended_value:
        return v;
    }
    return 0;
}

double text_of_stored(field_kind kind, double stored) {
    return kind == field_kind::fixed_value || kind == field_kind::word_fraction ? stored / 65536.0 : stored;
}

template <typename T> T member_at(const void* record, std::size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
    return v;
}

template <typename T> void put_member(void* record, std::size_t offset, T v) {
    std::memcpy(static_cast<uint8_t*>(record) + offset, &v, sizeof v);
}

double stored_of(const effect_field& f, const void* record) {
    double m = 0;
    switch (f.storage) {
    case field_storage::i16:
        m = member_at<int16_t>(record, f.offset);
        break;
    case field_storage::u16:
        m = member_at<uint16_t>(record, f.offset);
        break;
    case field_storage::i32:
        m = member_at<int32_t>(record, f.offset);
        break;
    case field_storage::u32:
        m = member_at<uint32_t>(record, f.offset);
        break;
    case field_storage::u8:
        m = member_at<uint8_t>(record, f.offset);
        break;
    case field_storage::f32:
        m = member_at<float>(record, f.offset);
        break;
    case field_storage::f64:
        m = member_at<double>(record, f.offset);
        break;
    }
    return floating_storage(f.storage) ? stored_of_text(f.kind, m) : m;
}

// An integer member keeps the stored form's bits where it is narrower than the stored form.
void set_stored(const effect_field& f, void* record, double stored) {
    const int64_t n = integer_of(stored);
    switch (f.storage) {
    case field_storage::i16:
        put_member(record, f.offset, static_cast<int16_t>(n));
        break;
    case field_storage::u16:
        put_member(record, f.offset, static_cast<uint16_t>(n));
        break;
    case field_storage::i32:
        put_member(record, f.offset, static_cast<int32_t>(n));
        break;
    case field_storage::u32:
        put_member(record, f.offset, static_cast<uint32_t>(n));
        break;
    case field_storage::u8:
        put_member(record, f.offset, static_cast<uint8_t>(n));
        break;
    case field_storage::f32:
        put_member(record, f.offset, static_cast<float>(text_of_stored(f.kind, stored)));
        break;
    case field_storage::f64:
        put_member(record, f.offset, text_of_stored(f.kind, stored));
        break;
    }
}

int32_t stored_size(field_kind kind) {
    switch (kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
    case field_kind::word_fraction:
        return 2;
    case field_kind::long_value:
    case field_kind::colour:
    case field_kind::fixed_value:
    case field_kind::float_value:
        return 4;
    case field_kind::extended_value:
        return kExtendedRealSize;
    }
    return 0;
}

void put_field(script_session* session, const effect_field& f, double stored) {
    switch (f.kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
    case field_kind::word_fraction: {
        const auto v = static_cast<int16_t>(integer_of(stored));
        put_token_bytes(session, &v, 2, script_data_short);
        return;
    }
    case field_kind::long_value:
    case field_kind::colour: {
        const auto v = static_cast<int32_t>(integer_of(stored));
        put_token_bytes(session, &v, 4, script_data_long);
        return;
    }
    case field_kind::fixed_value: {
        const auto v = static_cast<int32_t>(integer_of(stored));
        put_token_bytes(session, &v, 4, script_data_fixed);
        return;
    }
    case field_kind::float_value: {
        const auto v = static_cast<float>(stored);
        put_token_bytes(session, &v, 4, script_data_float);
        return;
    }
    case field_kind::extended_value:
        put_token_bytes(session, &stored, sizeof stored, script_data_extended);
        return;
    }
}

bool get_field(script_session* session, const effect_field& f, double* stored) {
    switch (f.kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
    case field_kind::word_fraction: {
        int16_t v = 0;
        if (session_get_bytes(session, &v, 2, script_data_short) != session_read_ok) return false;
        *stored = f.kind == field_kind::word_fraction ? double(static_cast<uint16_t>(v)) : double(v);
        return true;
    }
    case field_kind::long_value:
    case field_kind::colour:
    case field_kind::fixed_value: {
        int32_t v = 0;
        const int16_t type = f.kind == field_kind::fixed_value ? script_data_fixed : script_data_long;
        if (session_get_bytes(session, &v, 4, type) != session_read_ok) return false;
        *stored = f.kind == field_kind::colour ? double(static_cast<uint32_t>(v)) : double(v);
        return true;
    }
    case field_kind::float_value: {
        float v = 0;
        if (session_get_bytes(session, &v, 4, script_data_float) != session_read_ok) return false;
        *stored = v;
        return true;
    }
    case field_kind::extended_value: {
        double v = 0;
        if (session_get_bytes(session, &v, sizeof v, script_data_extended) != session_read_ok) return false;
        *stored = v;
        return true;
    }
    }
    return false;
}

void describe_field(const effect_field& f, int32_t at) {
    if (f.describe != nullptr) {
        f.describe(f.name_item, at);
        return;
    }
    const double low = f.script_low, high = f.script_high;
    switch (f.kind) {
    case field_kind::short_value:
        describe_short_range_param(f.name_item, at, static_cast<int16_t>(stored_of_text(f.kind, low)),
                                   static_cast<int16_t>(stored_of_text(f.kind, high)));
        return;
    case field_kind::flag:
        describe_short_param(f.name_item, at);
        return;
    case field_kind::menu:
        describe_menu_param(f.name_item, at, 0);
        return;
    case field_kind::long_value:
        describe_long_pair_param2(f.name_item, at, static_cast<int32_t>(stored_of_text(f.kind, low)),
                                  static_cast<int32_t>(stored_of_text(f.kind, high)));
        return;
    case field_kind::fixed_value:
        describe_long_range_param(f.name_item, at, real_to_fixed(low), real_to_fixed(high), 0, 0);
        return;
    case field_kind::float_value:
        describe_float_range_param(f.name_item, at, low, high);
        return;
    case field_kind::extended_value:
        describe_double_range_param(f.name_item, at, low, high);
        return;
    case field_kind::word_fraction:
        describe_word_range_param(f.name_item, at, static_cast<uint16_t>(word_of(low)),
                                  static_cast<uint16_t>(word_of(high)), 16, 1);
        return;
    case field_kind::colour:
        describe_color_param(f.name_item, at);
        return;
    }
}

// One part of a colour's text: a byte, held or refused as the field's value is.
bool parse_colour_part(char** cursor, const char* keyword, bool hold, int32_t* part) {
    int16_t v = 0;
    if (!parse_short_arg(cursor, keyword, &v, 1, 0)) return false;
    if (v < 0 || v > 255) {
        if (!hold) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        v = std::clamp<int16_t>(v, 0, 255);
    }
    *part = v;
    return true;
}

// The field's value in text units as the line gives it, before its range is applied.
bool parse_field_text(char** cursor, const effect_field& f, bool hold, double* text) {
    switch (f.kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
    // A 16-bit value is read wide, so that one past the 16-bit range is held or refused, never wrapped.
    case field_kind::long_value: {
        int32_t v = 0;
        if (!parse_long_arg(cursor, f.keyword, &v, 1, 0)) return false;
        *text = v;
        return true;
    }
    case field_kind::colour: {
        int32_t r = 0, g = 0, b = 0;
        if ((f.keyword != nullptr && !expect_keyword(cursor, f.keyword)) ||
            !parse_colour_part(cursor, "red", hold, &r) || !parse_colour_part(cursor, "green", hold, &g) ||
            !parse_colour_part(cursor, "blue", hold, &b))
            return false;
        *text = r << 16 | g << 8 | b;
        return true;
    }
    case field_kind::fixed_value:
    case field_kind::float_value:
    case field_kind::extended_value:
    case field_kind::word_fraction:
        return parse_double_arg(cursor, f.keyword, text, 1, 0);
    }
    return false;
}

bool parse_field(char** cursor, const effect_field& f, bool hold, double* stored) {
    double text = 0;
    if (!parse_field_text(cursor, f, hold, &text)) return false;
    if (has_range(f) && !(text >= f.script_low && text <= f.script_high)) {
        if (!hold) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        text = std::clamp(text, f.script_low, f.script_high);
    }
    *stored = stored_of_text(f.kind, text);
    return true;
}

template <typename T> std::string formatted(const char* format, T value) {
    const int n = std::snprintf(nullptr, 0, format, value);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string value_text(const effect_field& f, double stored) {
    switch (f.kind) {
    case field_kind::colour: {
        const auto c = static_cast<uint32_t>(integer_of(stored));
        char text[48];
        std::snprintf(text, sizeof text, "red %d green %d blue %d", int((c >> 16) & 0xFF),
                      int((c >> 8) & 0xFF), int(c & 0xFF));
        return text;
    }
    case field_kind::short_value:
    case field_kind::long_value:
    case field_kind::menu:
    case field_kind::flag:
        return formatted(f.format, static_cast<int>(integer_of(stored)));
    case field_kind::fixed_value:
    case field_kind::float_value:
    case field_kind::extended_value:
    case field_kind::word_fraction:
        return formatted(f.format, text_of_stored(f.kind, stored));
    }
    return {};
}

} // namespace

int32_t token_fields_payload(std::span<const effect_field> fields) {
    int32_t bytes = 0;
    for (const effect_field& f : fields)
        bytes += stored_size(f.kind);
    return bytes;
}

double field_value(const effect_field& field, const void* record) {
    return text_of_stored(field.kind, stored_of(field, record));
}

void set_field_value(const effect_field& field, void* record, double value) {
    set_stored(field, record, stored_of_text(field.kind, value));
}

void set_initial_fields(std::span<const effect_field> fields, void* record) {
    for (const effect_field& f : fields)
        set_field_value(f, record, f.initial);
}

void write_token_fields(script_session* session, const token_form& form, const void* record) {
    const script_token header{form.opcode, 0, kScriptTokenHeaderSize + token_fields_payload(form.fields)};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(session, form.fields, record);
}

void put_token_fields(script_session* session, std::span<const effect_field> fields, const void* record) {
    for (const effect_field& f : fields)
        put_field(session, f, stored_of(f, record));
}

bool read_token_fields(script_session* session, std::span<const effect_field> fields, void* record,
                       bool describe) {
    if (session == nullptr) return false;
    for (const effect_field& f : fields) {
        if (describe) describe_field(f, session_get_position(session));
        double stored = 0;
        if (!get_field(session, f, &stored)) return false;
        set_stored(f, record, stored);
    }
    return true;
}

bool parse_token_fields(char** cursor, std::span<const effect_field> fields, void* scratch, bool hold) {
    for (const effect_field& f : fields) {
        double stored = 0;
        if (!parse_field(cursor, f, hold, &stored)) return false;
        set_stored(f, scratch, stored);
    }
    return true;
}

bool compile_token_fields(char** cursor, script_session* session, const token_form& form, void* scratch) {
    if (!parse_token_fields(cursor, form.fields, scratch, form.hold_range) || !expect_end_of_line(cursor))
        return false;
    // Without a session nothing is written: a compile never reaches the recorders.
    if (session != nullptr) write_token_fields(session, form, scratch);
    return true;
}

std::string token_fields_text(std::span<const effect_field> fields, const void* record) {
    std::string text;
    for (const effect_field& f : fields) {
        text += ' ';
        if (f.keyword != nullptr) {
            text += f.keyword;
            text += ' ';
        }
        text += value_text(f, stored_of(f, record));
    }
    return text;
}

void print_token_fields(const token_form& form, const void* record) {
    const std::string line = std::string(form.name) + token_fields_text(form.fields, record) + "\n";
    print_script_line(line.c_str());
}

bool token_fields_in_range(std::span<const effect_field> fields, const void* record) {
    for (const effect_field& f : fields) {
        const double s = stored_of(f, record);
        if ((f.kind == field_kind::float_value || f.kind == field_kind::extended_value) && !std::isfinite(s))
            return false;
        if (has_range(f) &&
            !(s >= stored_of_text(f.kind, f.script_low) && s <= stored_of_text(f.kind, f.script_high)))
            return false;
    }
    return true;
}

void hold_token_fields_in_range(std::span<const effect_field> fields, void* record) {
    for (const effect_field& f : fields) {
        if (!has_range(f)) continue;
        const double s = stored_of(f, record);
        const double low = stored_of_text(f.kind, f.script_low), high = stored_of_text(f.kind, f.script_high);
        set_stored(f, record, s < low ? low : s > high ? high : s);
    }
}
