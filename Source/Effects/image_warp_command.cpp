/*
 * Translates a warp field between script text, a binary token and a linked list of records.
 * Compiling turns a block of lines into one token, a count followed by that many 22-byte entries,
 * and printing turns it back into text. Executing builds new records from the token and puts them
 * in place of the contents of warp_field_list. The token's length has to match its count before
 * print, execute or describe reads any entry.
 */
#include "Effects/image_warp_command.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

// The list is a ring, and a head linked to itself is an empty one. The initializer sets this up,
// so the list can be used without an init call.
list_node warp_field_list{&warp_field_list, &warp_field_list};

namespace {

constexpr uint16_t kImageWarpOpcode = 113;
// This is 2 to the power 30, so a raw value of 0x20000000 stands for 0.5.
constexpr double kFractionOne = 1073741824.0; // 1.0 in 2.30

// The token after its header: the count, then each field's type and five 2.30 values.
struct warp_count_token {
    int16_t fields = 0;
};
// In memory the compiler may pad after the 16-bit type, so the struct can be larger than its 22
// bytes in the token. It is therefore read and written field by field, not as one block.
struct vector_field_token {
    int16_t type = 0;
    int32_t x = 0, y = 0, dx = 0, dy = 0, radius = 0;
};

// The count compiles from 0 but is offered from 1; the values compile over their own ranges but are
// offered as 0..1.
constexpr effect_field kWarpCountFields[] = {
    token_field("fields", field_kind::short_value, field_storage::i16, offsetof(warp_count_token, fields), 0,
                255, "%d", 148,
                [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 255); }),
};

void describe_warp_value(int16_t name, int32_t at) {
    // 0x40000000 is 1.0 in 2.30, so values are offered as 0..1 whatever wider range their row
    // allows.
    describe_fraction_range_param(name, at, 0, 0x40000000);
}

constexpr effect_field warp_value_row(const char* keyword, std::size_t offset, double low, double high,
                                      int16_t name) {
    return token_field(keyword, field_kind::fraction_value, field_storage::i32, offset, low, high, "%7.5f",
                       name, describe_warp_value);
}

// The type names its three choices from item 149 on.
constexpr effect_field kVectorFieldFields[] = {
    token_field("type", field_kind::short_value, field_storage::i16, offsetof(vector_field_token, type), 0,
                255, "%d", 149, [](int16_t name, int32_t at) { describe_choice_param(name, at, 3); }),
    warp_value_row("x", offsetof(vector_field_token, x), -1, 2, 152),
    warp_value_row("y", offsetof(vector_field_token, y), -1, 2, 153),
    warp_value_row("dx", offsetof(vector_field_token, dx), -2, 2, 154),
    warp_value_row("dy", offsetof(vector_field_token, dy), -2, 2, 155),
    warp_value_row("radius", offsetof(vector_field_token, radius), 0, 3, 156),
};
// The type takes 2 bytes and the five values 4 bytes each.
constexpr int32_t kVectorFieldBytes = 22;
// The header's 8 bytes and the count's 2 make 10, so a token with three vector fields is 10 + 66 =
// 76 bytes long.
constexpr int32_t kWarpHeadBytes = kScriptTokenHeaderSize + 2;

// "image_warp fields n", n "vector_field" lines and "end_image_warp", each line ended where its values
// end; the values are held to their ranges.
bool compile_image_warp(const script_call& call) {
    char** cursor = call.cursor();
    warp_count_token count{};
    if (!parse_token_fields(cursor, kWarpCountFields, &count, true) || !expect_end_of_line(cursor))
        return false;
    // The count's row runs from 0 to 255, and a negative count must not get this far, as the cast
    // would turn it into a huge size.
    std::vector<vector_field_token> fields(static_cast<std::size_t>(count.fields));
    char line[kCompileLineSize];
    for (vector_field_token& f : fields)
        if (!expect_command_line(cursor, line, "vector_field") ||
            !parse_token_fields(cursor, kVectorFieldFields, &f, true) || !expect_end_of_line(cursor))
            return false;
    // The closing line is checked before any output, so an incomplete block writes nothing.
    if (!expect_command_line(cursor, line, "end_image_warp") || !expect_end_of_line(cursor)) return false;
    // Without a session the text is checked and accepted, but no token is produced.
    if (call.session == nullptr) return true;
    // The header comes first and needs the total length, which is why every line is parsed
    // beforehand. Two vector fields give 10 + 44 = 54.
    const script_token header{kImageWarpOpcode, 0, kWarpHeadBytes + kVectorFieldBytes * count.fields};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kWarpCountFields, &count);
    for (const vector_field_token& f : fields)
        put_token_fields(call.session, kVectorFieldFields, &f);
    return true;
}

// The count, when the token's length is the one it gives.
bool read_warp_count(const script_call& call, int16_t* n, bool describe) {
    warp_count_token count{};
    if (call.token == nullptr || !read_token_fields(call.session, kWarpCountFields, &count, describe))
        return false;
    *n = count.fields;
    // The count is handed out even when this test fails, so callers have to go by the result. The
    // test for a negative count stops one from matching a shorter length.
    return count.fields >= 0 && call.token->length == kWarpHeadBytes + kVectorFieldBytes * count.fields;
}

bool print_image_warp(const script_call& call) {
    int16_t n = 0;
    if (!read_warp_count(call, &n, false)) return false;
    const warp_count_token count{n};
    print_token_fields(token_form{kImageWarpOpcode, "image_warp", kWarpCountFields}, &count);
    for (int16_t i = 0; i < n; ++i) {
        vector_field_token f{};
        // Entries are printed as they are read, so if the stream ends early the lines before that
        // point are already out.
        if (!read_token_fields(call.session, kVectorFieldFields, &f, false)) return false;
        const std::string text = "  vector_field" + token_fields_text(kVectorFieldFields, &f) + "\n";
        print_script_line(text.c_str());
    }
    print_script_line("end_image_warp\n");
    return true;
}

void free_vector_fields(list_node* head) {
    // The first record is removed until the head links to itself again. The head itself is never
    // freed, which lets this serve the global list and a local one alike.
    while (!list_is_empty(head))
        list_remove_and_free(head->next);
}

// The whole token is read and checked before the list changes: a token cut short, a value no compile
// writes or a record that cannot be had leaves the list as it was (the last with message 11).
bool execute_image_warp(const script_call& call) {
    int16_t n = 0;
    // 255 is the highest count that can be compiled, so a larger one is refused before memory is
    // set aside for it.
    if (!read_warp_count(call, &n, false) || n > 255) return false;
    std::vector<vector_field_token> fields(static_cast<std::size_t>(n));
    for (vector_field_token& f : fields)
        if (!read_token_fields(call.session, kVectorFieldFields, &f, false) ||
            !token_fields_in_range(kVectorFieldFields, &f))
            return false;
    // New records gather in a local ring, so a failed allocation can drop them without touching
    // the program's list.
    list_node made{};
    list_init(&made);
    for (const vector_field_token& f : fields) {
        vector_field* v = make_vector_field(f.x, f.y, f.dx, f.dy, f.radius);
        if (v == nullptr) {
            free_vector_fields(&made);
            report_error(message_out_of_memory);
            return false;
        }
        // make_vector_field takes no type and leaves it 0, so it is filled in here.
        v->type = f.type;
        // Inserting after the last record keeps the token's order; inserting after the head would
        // reverse it.
        list_insert_after(made.prev, as_node(v));
    }
    // Nothing from here on can fail, so the old records may go.
    clear_warp_field_list();
    // An empty local ring links to itself. Splicing it would leave the global head pointing into
    // this stack frame.
    if (!list_is_empty(&made)) {
        // The made records take the list head's place.
        warp_field_list.next = made.next;
        warp_field_list.prev = made.prev;
        // The first and last records still point back to the local head and must be turned to the
        // global one before this function returns. With one record both lines change that same
        // record.
        made.next->prev = &warp_field_list;
        made.prev->next = &warp_field_list;
    }
    return true;
}

bool describe_image_warp(const script_call& call) {
    int16_t n = 0;
    if (!read_warp_count(call, &n, true)) return false;
    for (int16_t i = 0; i < n; ++i) {
        vector_field_token f{};
        // The values are dropped after reading; the read is made for the describing it does, and
        // the warp field list stays unchanged.
        if (!read_token_fields(call.session, kVectorFieldFields, &f, true)) return false;
    }
    return true;
}

constexpr script_command kImageWarpCommand{.number = kImageWarpOpcode,
                                           .flags = opcode_needs_document,
                                           .names = {"image_warp", nullptr},
                                           .layout = {token_at_least, 2},
                                           .compile = compile_image_warp,
                                           .print = print_image_warp,
                                           .execute = execute_image_warp,
                                           .describe = describe_image_warp};

} // namespace

vector_field* make_vector_field(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t radius) {
    // Cleared memory gives null links and type 0. The record belongs to no list until the caller
    // inserts it.
    auto* v = reinterpret_cast<vector_field*>(alloc_ptr_clear(static_cast<int32_t>(sizeof(vector_field))));
    if (v == nullptr) return nullptr;
    // The derived values are worked out once here. A raw radius of 0x20000000 gives radius 0.5,
    // square 0.25, inverse 2 and inverse square 4, so code that changes the radius later must
    // renew all four.
    const double r = radius / kFractionOne;
    v->x = x / kFractionOne;
    v->y = y / kFractionOne;
    v->radius = r;
    v->radius_squared = r * r;
    v->inverse_radius = 1.0 / r;
    v->inverse_radius_squared = 1.0 / (r * r);
    v->dx = dx / kFractionOne;
    v->dy = dy / kFractionOne;
    return v;
}

void clear_warp_field_list() {
    // Pointers to the list's records are invalid after this.
    free_vector_fields(&warp_field_list);
}

bool image_warp_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kImageWarpCommand, mode, session, token, context, alias,
                              image_warp_script_handler);
}
