#include "Scripts/token_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

// Fields are worked on as their stored form held in a double, which carries every 16-bit and 32-bit
// value, float and double exactly: the whole number of a short, long, menu, flag or colour (a colour
// unsigned), the 16.16 of a fixed, the 2.30 of a fraction, the 0..0xffff of a word fraction, the value of a
// float or extended.

bool has_range(const effect_field& f) {
    return f.script_low <= f.script_high;
}

bool floating_storage(field_storage s) {
    return s == field_storage::f32 || s == field_storage::f64;
}

// A whole number of the stored form as an integer; what no integer holds is held to the nearest.
int64_t integer_of(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -9.2e18) return INT64_MIN;
    if (v >= 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(std::llround(v));
}

// The stored form of a value in text units, rounded as the kind rounds it but not yet held to what the
// stored width can take: ranges are compared here, so that a word fraction above one is seen above it.
double unheld_stored(field_kind kind, double v) {
    switch (kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
    case field_kind::long_value:
    case field_kind::colour:
        return std::round(v);
    case field_kind::fixed_value:
        return real_to_fixed(v);
    // Truncated toward zero, as the warp field's values have always been written.
    case field_kind::fraction_value:
        return std::trunc(v * 1073741824.0);
    // As the drop shadow has always stored its opacity: one is the largest word.
    case field_kind::word_fraction:
        return std::floor(v * 65536.0 + 0.5);
    case field_kind::float_value:
        return static_cast<float>(v);
    case field_kind::extended_value:
        return v;
    }
    return 0;
}

double within(double v, double low, double high) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, low, high);
}

double held_to_width(field_kind kind, double s) {
    switch (kind) {
    case field_kind::short_value:
    case field_kind::menu:
    case field_kind::flag:
        return within(s, INT16_MIN, INT16_MAX);
    case field_kind::long_value:
    // A fraction of 2.0 or more is held to the largest one the 2.30 form has.
    case field_kind::fraction_value:
        return within(s, INT32_MIN, INT32_MAX);
    case field_kind::colour:
        return within(s, 0, UINT32_MAX);
    case field_kind::word_fraction:
        return within(s, 0, 0xFFFF);
    case field_kind::fixed_value:
    case field_kind::float_value:
    case field_kind::extended_value:
        return s;
    }
    return 0;
}

double stored_of_text(field_kind kind, double v) {
    return held_to_width(kind, unheld_stored(kind, v));
}

double text_of_stored(field_kind kind, double stored) {
    if (kind == field_kind::fraction_value) return stored / 1073741824.0;
    return kind == field_kind::fixed_value || kind == field_kind::word_fraction ? stored / 65536.0 : stored;
}

// Calls fn with the C type of the member.
template <typename F> void on_member_type(field_storage storage, F&& fn) {
    switch (storage) {
    case field_storage::i16:
        fn.template operator()<int16_t>();
        return;
    case field_storage::u16:
        fn.template operator()<uint16_t>();
        return;
    case field_storage::i32:
        fn.template operator()<int32_t>();
        return;
    case field_storage::u32:
        fn.template operator()<uint32_t>();
        return;
    case field_storage::u8:
        fn.template operator()<uint8_t>();
        return;
    case field_storage::f32:
        fn.template operator()<float>();
        return;
    case field_storage::f64:
        fn.template operator()<double>();
        return;
    }
}

double stored_of(const effect_field& f, const void* record) {
    double m = 0;
    on_member_type(f.storage, [&]<typename T>() {
        T v;
        std::memcpy(&v, static_cast<const uint8_t*>(record) + f.offset, sizeof v);
        m = static_cast<double>(v);
    });
    return floating_storage(f.storage) ? stored_of_text(f.kind, m) : m;
}

// An integer member keeps the stored form's bits where it is narrower than the stored form.
void set_stored(const effect_field& f, void* record, double stored) {
    on_member_type(f.storage, [&]<typename T>() {
        T v;
        if constexpr (std::is_floating_point_v<T>)
            v = static_cast<T>(text_of_stored(f.kind, stored));
        else
            v = static_cast<T>(integer_of(stored));
        std::memcpy(static_cast<uint8_t*>(record) + f.offset, &v, sizeof v);
    });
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
    case field_kind::fraction_value:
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
    case field_kind::fixed_value:
    case field_kind::fraction_value: {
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
    case field_kind::fixed_value:
    case field_kind::fraction_value: {
        int32_t v = 0;
        const int16_t type = f.kind == field_kind::long_value || f.kind == field_kind::colour
                                 ? script_data_long
                                 : script_data_fixed;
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
    case field_kind::fraction_value:
        describe_fraction_range_param(f.name_item, at, static_cast<int32_t>(stored_of_text(f.kind, low)),
                                      static_cast<int32_t>(stored_of_text(f.kind, high)));
        return;
    case field_kind::float_value:
        describe_float_range_param(f.name_item, at, low, high);
        return;
    case field_kind::extended_value:
        describe_double_range_param(f.name_item, at, low, high);
        return;
    case field_kind::word_fraction:
        describe_word_range_param(f.name_item, at, static_cast<uint16_t>(stored_of_text(f.kind, low)),
                                  static_cast<uint16_t>(stored_of_text(f.kind, high)), 16, 1);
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
    case field_kind::fraction_value:
    case field_kind::float_value:
    case field_kind::extended_value:
    case field_kind::word_fraction:
        return parse_double_arg(cursor, f.keyword, text, 1, 0);
    }
    return false;
}

// The range is compared with, and held to, in the stored form before its width's hold.
double stored_low(const effect_field& f) {
    return unheld_stored(f.kind, f.script_low);
}
double stored_high(const effect_field& f) {
    return unheld_stored(f.kind, f.script_high);
}
bool in_range(const effect_field& f, double s) {
    return !has_range(f) || (s >= stored_low(f) && s <= stored_high(f));
}
double held_to_range(const effect_field& f, double s) {
    if (!has_range(f)) return s;
    return s < stored_low(f) ? stored_low(f) : s > stored_high(f) ? stored_high(f) : s;
}

// The range is applied to the stored form, as parse_fixed_arg and parse_float_arg hold theirs: a value
// the kind rounds onto a bound is within it.
bool parse_field(char** cursor, const effect_field& f, bool hold, double* stored) {
    double text = 0;
    if (!parse_field_text(cursor, f, hold, &text)) return false;
    const double s = unheld_stored(f.kind, text);
    if (!hold && !in_range(f, s)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    *stored = held_to_width(f.kind, held_to_range(f, s));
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
    case field_kind::fraction_value:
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
        if (!in_range(f, s)) return false;
    }
    return true;
}

void hold_token_fields_in_range(std::span<const effect_field> fields, void* record) {
    for (const effect_field& f : fields)
        if (has_range(f))
            set_stored(f, record, held_to_width(f.kind, held_to_range(f, stored_of(f, record))));
}
