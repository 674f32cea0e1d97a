#include "Strokes/place_elements.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/core_utilities.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/random_generator.h"
#include "Base/user_abort.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "DrawKit/record_sort.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_apply.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_records.h"
#include "WetMedia/wet_layer_creation.h"

place_elements_settings_record place_elements_settings{};

namespace {

constexpr uint16_t kPlaceElementsOpcode = 261;
constexpr int32_t kElementSize = 20;
constexpr int32_t kLargestPiece = 32000;
constexpr int32_t kHexBytesPerLine = 64;
constexpr int16_t kProgressList = 400, kProgressTitle = 8;
constexpr uint16_t kCompileBadHexPair = 22;

uint16_t swap16(uint16_t v) {
    return uint16_t(v << 8 | v >> 8);
}
uint32_t swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
void swap_float(float* f) {
    uint32_t bits;
    std::memcpy(&bits, f, 4);
    bits = swap32(bits);
    std::memcpy(f, &bits, 4);
}

// Writes to one session, or to every recorder without one.
struct token_out {
    script_session* session;
    void put(const void* data, uint16_t n, int16_t type) const {
        if (session)
            session_put_bytes(session, data, n, type);
        else
            record_token(data, n, type);
    }
};

// The settings of a token as read or compiled; the reals as doubles.
struct read_settings {
    int16_t niterations = 0, npoints = 0, nlevels = 0;
    double radius_fraction = 0, win_oversizing = 0, ambient_amt = 0;
    int16_t dot_power = 0, display_iterations = 0, delay_time = 0, cull_interiors = 0;
    int32_t size = 0;
};

read_settings settings_of(const place_elements_settings_record& s, int32_t size) {
    return read_settings{s.niterations,    s.npoints,        s.nlevels,   s.radius_fraction,
                         s.win_oversizing, s.ambient_amt,    s.dot_power, s.display_iterations,
                         s.delay_time,     s.cull_interiors, size};
}

void write_header_and_settings(const token_out& out, const read_settings& s) {
    const script_token header{kPlaceElementsOpcode, 0, kPlaceElementsHeaderLength + s.size};
    out.put(&header, kScriptTokenHeaderSize, script_data_token);
    for (int16_t v : {s.niterations, s.npoints, s.nlevels})
        out.put(&v, 2, script_data_short);
    for (double d : {s.radius_fraction, s.win_oversizing, s.ambient_amt})
        out.put(&d, kExtendedRealSize, script_data_extended);
    for (int16_t v : {s.dot_power, s.display_iterations, s.delay_time, s.cull_interiors})
        out.put(&v, 2, script_data_short);
}

// The size as type 3, then the element bytes (as they are in memory) in pieces of at most 32000.
void write_element_data(const token_out& out, const uint8_t* data, int32_t size) {
    out.put(&size, 4, script_data_fixed);
    for (int32_t done = 0; done < size;) {
        const int32_t n = std::min(size - done, kLargestPiece);
        out.put(data + done, uint16_t(n), script_data_raw);
        done += n;
    }
}

bool get_short(script_session* s, int16_t* v) {
    return session_get_bytes(s, v, 2, script_data_short) == session_read_ok;
}
bool get_real(script_session* s, double* v) {
    return session_get_bytes(s, v, kExtendedRealSize, script_data_extended) == session_read_ok;
}

// Reads the ten settings and the size, describing the ten when asked. The size must be a whole number of
// elements and exactly what the token's length leaves, so that nothing is allocated for a size the token
// does not carry.
bool read_token_settings(script_session* s, const script_token* token, read_settings* r, bool describe) {
    if (!s || !token || token->length < kPlaceElementsHeaderLength) return false;
    auto at = [&](auto announce) {
        if (describe) announce(session_get_position(s));
    };
    at([](int32_t p) { describe_short_range_param(392, p, 0, 1000); });
    if (!get_short(s, &r->niterations)) return false;
    at([](int32_t p) { describe_short_range_param(393, p, 4, 1000); });
    if (!get_short(s, &r->npoints)) return false;
    at([](int32_t p) { describe_short_range_param(394, p, 1, 3); });
    if (!get_short(s, &r->nlevels)) return false;
    at([](int32_t p) { describe_double_range_param(395, p, 0, 2); });
    if (!get_real(s, &r->radius_fraction)) return false;
    at([](int32_t p) { describe_double_range_param(396, p, 0, 10); });
    if (!get_real(s, &r->win_oversizing)) return false;
    at([](int32_t p) { describe_double_range_param(397, p, 0, 2); });
    if (!get_real(s, &r->ambient_amt)) return false;
    at([](int32_t p) { describe_short_range_param(398, p, 0, 10); });
    if (!get_short(s, &r->dot_power)) return false;
    at([](int32_t p) { describe_short_param(399, p); });
    if (!get_short(s, &r->display_iterations)) return false;
    at([](int32_t p) { describe_short_range_param(400, p, 0, 30); });
    if (!get_short(s, &r->delay_time)) return false;
    at([](int32_t p) { describe_short_param(401, p); });
    if (!get_short(s, &r->cull_interiors)) return false;
    if (session_get_bytes(s, &r->size, 4, script_data_fixed) != session_read_ok) return false;
    return r->size >= 0 && r->size % kElementSize == 0 &&
           r->size == token->length - kPlaceElementsHeaderLength;
}

// The element bytes of the token into a new block; null (error 11 when memory is short) otherwise.
Handle read_element_data(script_session* s, int32_t size) {
    Handle block = NewHandle(size > 0 ? size : 1);
    if (!block) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(*block);
    for (int32_t done = 0; done < size;) {
        const int32_t n = std::min(size - done, kLargestPiece);
        if (session_get_bytes(s, bytes + done, uint16_t(n), script_data_raw) != session_read_ok) {
            free_handle(block);
            return nullptr;
        }
        done += n;
    }
    return block;
}

void print_token(const read_settings& r, const uint8_t* data) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "place_elements niterations %d npoints %d nlevels %d \t\t\t\t\t\t\t\t\t\t radius_fraction %8.5f "
        "win_oversizing %8.5f ambient_amt %8.5f dot_power %d \t\t\t\t\t\t\t\t\t\t display_iterations %d "
        "delay_time %d cull_interiors %d size %ld\n",
        r.niterations, r.npoints, r.nlevels, r.radius_fraction, r.win_oversizing, r.ambient_amt, r.dot_power,
        r.display_iterations, r.delay_time, r.cull_interiors, long(r.size));
    print_script_line(line);
    for (int32_t done = 0; done < r.size; done += kHexBytesPerLine) {
        std::string text = "  hex_data  ";
        const int32_t n = std::min(r.size - done, kHexBytesPerLine);
        for (int32_t i = 0; i < n; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%2.2X", unsigned(data[done + i]));
            text += pair;
        }
        text += '\n';
        print_script_line(text.c_str());
    }
}

bool compile_token(script_session* session, char** cursor) {
    read_settings r;
    if (!parse_short_arg(cursor, "niterations", &r.niterations, 0, 1000) ||
        !parse_short_arg(cursor, "npoints", &r.npoints, 4, 1000) ||
        !parse_short_arg(cursor, "nlevels", &r.nlevels, 1, 3) ||
        !parse_double_arg(cursor, "radius_fraction", &r.radius_fraction, 0, 2) ||
        !parse_double_arg(cursor, "win_oversizing", &r.win_oversizing, 0, 10) ||
        !parse_double_arg(cursor, "ambient_amt", &r.ambient_amt, 0, 2) ||
        !parse_short_arg(cursor, "dot_power", &r.dot_power, 0, 10) ||
        !parse_short_arg(cursor, "display_iterations", &r.display_iterations, 0, 1) ||
        !parse_short_arg(cursor, "delay_time", &r.delay_time, 0, 30) ||
        !parse_short_arg(cursor, "cull_interiors", &r.cull_interiors, 0, 1) ||
        !parse_long_arg(cursor, "size", &r.size, 0, kPlaceElementsLargestData) || !expect_end_of_line(cursor))
        return false;
    // Element data comes in whole elements.
    if (r.size % kElementSize != 0) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(r.size))) {
        report_error(message_out_of_memory);
        return false;
    }
    Handle block = NewHandle(r.size > 0 ? r.size : 1);
    if (!block) {
        report_error(message_out_of_memory);
        return false;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(*block);
    char buffer[kCompileLineSize];
    int32_t got = 0;
    bool ok = true;
    while (ok && got < r.size) {
        if (!expect_command_line(cursor, buffer, "hex_data")) {
            ok = false;
            break;
        }
        for (;;) {
            skip_blanks(cursor);
            if (at_line_end(*cursor) || *(*cursor) == '\n' || got == r.size) break;
            // Only hexadecimal digits make a pair.
            uint8_t byte = 0;
            if (!std::isxdigit(uint8_t((*cursor)[0])) || !std::isxdigit(uint8_t((*cursor)[1])) ||
                !read_hex_byte(cursor, &byte)) {
                record_compile_failure(kCompileBadHexPair);
                ok = false;
                break;
            }
            bytes[got++] = byte;
        }
    }
    if (ok && got == r.size && expect_end_of_line(cursor)) {
        // The reals go into the token as they were written.
        const token_out out{session};
        write_header_and_settings(out, r);
        write_element_data(out, bytes, r.size);
    } else {
        ok = false;
    }
    free_handle(block);
    return ok;
}

uint8_t depth_greater(const void* a, const void* b) {
    // Ascending depth: a comes after b when b's depth is less.
    return uint8_t(element_key_less(b, a));
}

// The stop path: what was painted is undone and discarded, and the front window redrawn.
void stop_placing() {
    set_user_abort_latched(false);
    perform_undo(true);
    if (WindowPtr w = get_front_window()) {
        Rect r{};
        get_window_port_rect(w, &r);
        invalidate_window_rect(w, &r);
    }
}

} // namespace

void swap_element(place_element* e) {
    e->y = swap16(e->y);
    e->x = swap16(e->x);
    swap_float(&e->depth);
    swap_float(&e->nx);
    swap_float(&e->ny);
    swap_float(&e->nz);
}

void swap_elements(place_element* list, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        swap_element(&list[i]);
}

float element_depth_factor(float depth, float zmin, float zmax) {
    const float range = zmax - zmin;
    // One depth for all: each element is a nearest one.
    if (!(range > 0.0f)) return 1.0f;
    return 1.0f - (depth - zmin) / range;
}

float element_light_factor(float nz, float ambient) {
    return nz >= 0.0f ? ambient + nz * (1.0f - ambient) : ambient;
}

void record_place_elements(place_element* list, int32_t count) {
    const token_out out{nullptr};
    const int32_t size = count * kElementSize;
    write_header_and_settings(out, settings_of(place_elements_settings, size));
    swap_elements(list, count);
    write_element_data(out, reinterpret_cast<const uint8_t*>(list), size);
    swap_elements(list, count);
}

bool run_place_elements(place_element* list, int32_t count) {
    canvas* c = current_canvas;
    if (!c) return false;
    if (picture* layer = c->current_layer) {
        if (layer->kind == picture_kind_group) return false;
        const bool plain = layer->kind == picture_kind_pixel && layer->transform_mode < 1;
        if (!plain && !commit_layers(layer)) return false;
    }
    if (!prepare_stroke_target()) {
        report_error(kNoPaintingTargetMessage);
        return false;
    }
    sort_records_long(list, count, kElementSize, depth_greater);
    float zmin = 0, zmax = 0;
    for (int32_t i = 0; i < count; ++i) {
        zmin = i == 0 ? list[i].depth : std::min(zmin, list[i].depth);
        zmax = i == 0 ? list[i].depth : std::max(zmax, list[i].depth);
    }
    hand_variant_to_engine();
    begin_stroke_undo(int16_t(kPlaceElementsOpcode));
    Str255 title{};
    get_indexed_pstring(title, kProgressList, kProgressTitle);
    start_progress(title);
    const float ambient = place_elements_settings.ambient_amt;
    Rect changed{0, 0, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const place_element& e = list[i];
        const float df = element_depth_factor(e.depth, zmin, zmax);
        const float lf = element_light_factor(e.nz, ambient);
        StructuredCloneParams nozzle{};
        fill_nozzle_params(&nozzle);
        const uint16_t r1 = random_word(), r2 = random_word(), r3 = random_word(), r4 = random_word();
        dab_of_paint(Fixed(uint32_t(e.x) << 16), Fixed(uint32_t(e.y) << 16), &changed,
                     int32_t(df * 65536.0f + 0.5f), r1, Fixed(lf * 65536.0f + 0.5f), 0x10000, r2, r3, r4,
                     false, &nozzle);
        const uint32_t fraction = uint32_t(int64_t(i) * 65536 / count);
        if (set_progress(uint16_t(std::min<uint32_t>(fraction, 0xFFFF)), true)) {
            close_progress();
            stop_placing();
            return false;
        }
    }
    close_progress();
    if (user_abort_latched()) {
        set_user_abort_latched(false);
        return false;
    }
    record_place_elements(list, count);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    invalidate_canvas_rect(c, nullptr);
    return true;
}

namespace {

bool compile_place_elements_line(const script_call& call) {
    return compile_token(call.session, call.cursor());
}

// The settings and the element data, read whole; the caller frees the block.
Handle read_place_elements(const script_call& call, read_settings* r) {
    if (!read_token_settings(call.session, call.token, r, false)) return nullptr;
    return read_element_data(call.session, r->size);
}

bool print_place_elements_token(const script_call& call) {
    read_settings r;
    Handle block = read_place_elements(call, &r);
    if (!block) return false;
    print_token(r, reinterpret_cast<uint8_t*>(*block));
    free_handle(block);
    return true;
}

bool execute_place_elements_token(const script_call& call) {
    read_settings r;
    Handle block = read_place_elements(call, &r);
    if (!block) return false;
    place_elements_settings = place_elements_settings_record{r.niterations,
                                                             r.npoints,
                                                             r.nlevels,
                                                             float(r.radius_fraction),
                                                             float(r.win_oversizing),
                                                             float(r.ambient_amt),
                                                             r.dot_power,
                                                             uint8_t(r.display_iterations),
                                                             r.delay_time,
                                                             uint8_t(r.cull_interiors)};
    const int32_t count = r.size / kElementSize;
    auto* list = reinterpret_cast<place_element*>(*block);
    swap_elements(list, count);
    run_place_elements(list, count);
    free_handle(block);
    return true;
}

bool describe_place_elements_token(const script_call& call) {
    read_settings r;
    if (!read_token_settings(call.session, call.token, &r, true)) return false;
    // The element data is passed over.
    for (int32_t done = 0; done < r.size; done += kLargestPiece)
        if (session_get_bytes(call.session, nullptr, uint16_t(std::min(r.size - done, kLargestPiece)),
                              script_data_raw) != session_read_ok)
            return false;
    return true;
}

constexpr script_command kPlaceElements{.number = int16_t(kPlaceElementsOpcode),
                                        .flags = opcode_needs_document,
                                        .names = {"place_elements"},
                                        .compile = compile_place_elements_line,
                                        .print = print_place_elements_token,
                                        .execute = execute_place_elements_token,
                                        .describe = describe_place_elements_token};

} // namespace

bool place_elements_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kPlaceElements, mode, session, token, context, alias, place_elements_command);
}
