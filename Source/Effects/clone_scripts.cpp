// The script commands of cloning: "clone", "quick_clone" with its four options, and "clone_open" with the
// name of the file opened into, which a played token may only take as a plain name in the user folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Effects/clone_commands.h"
#include "Effects/field_token_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/token_fields.h"

namespace {

constexpr int16_t kFileNameItem = 93; // list 24

// The byte is unsigned so that values from 0x80 up, as in accented letters, do not turn negative
// and pass for control characters.
bool is_control(unsigned char ch) {
    return ch < 0x20 || ch == 0x7f;
}

// The -1 also covers a terminating zero, so a caller testing two digits in order stops before
// reading past the end of the text.
int hex_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Plays a command that opens a document: true when a document other than the one current before opened.
template <typename Run> bool opened_document(Run run) {
    // The commands run here return nothing to the caller, so success is judged by the current
    // document changing. The old pointer is only compared, never followed. A command that gives up
    // early leaves the same document current, and the play fails.
    const canvas* before = current_canvas;
    run();
    return current_canvas != nullptr && current_canvas != before;
}

// "clone"
bool execute_clone(const script_call&) {
    return opened_document([] { clone_document(); });
}

constexpr script_command kClone{.number = int16_t(kCloneOpcode),
                                .flags = opcode_needs_document,
                                .extra = opcode_changes_documents,
                                .names = {"clone"},
                                .layout = {token_exactly, 0},
                                .compile = compile_opcode_at_line_end,
                                .print = print_name_alone,
                                .execute = execute_clone};

// "quick_clone clear_image 0 tracing_paper 1 switch_brush 1 clone_color 0"
struct quick_clone_options {
    // The fields are stored by offset as 16-bit values, so these types must stay in step with the
    // i16 storage named in option_field.
    int16_t clear_image, tracing_paper, switch_brush, clone_color;
};

constexpr effect_field option_field(const char* keyword, std::size_t offset, int16_t name_item) {
    return token_field(keyword, field_kind::short_value, field_storage::i16, offset, 0, 1, "%d", name_item);
}

// The order is the token's order: record_quick_clone writes its four values in this same sequence,
// so a change here needs the same change there.
constexpr effect_field kQuickCloneFields[] = {
    option_field("clear_image", offsetof(quick_clone_options, clear_image), 507),
    option_field("tracing_paper", offsetof(quick_clone_options, tracing_paper), 508),
    option_field("switch_brush", offsetof(quick_clone_options, switch_brush), 509),
    option_field("clone_color", offsetof(quick_clone_options, clone_color), 15),
};
constexpr token_form kQuickCloneForm{kQuickCloneOpcode, "quick_clone", kQuickCloneFields, true};

// A value other than 0 or 1 was never written by compile or the recorder: the row's runner refuses it.
bool play_quick_clone(const void* values, const script_call&) {
    // The cast holds because kQuickCloneRow pairs this function with the form whose offsets come
    // from quick_clone_options.
    const auto* o = static_cast<const quick_clone_options*>(values);
    return opened_document([&] {
        quick_clone_document(o->clear_image == 1, o->tracing_paper == 1, o->switch_brush == 1,
                             o->clone_color == 1);
    });
}

const field_token_row kQuickCloneRow{kQuickCloneForm, play_quick_clone};

// "clone_open "Study.RIF""
bool compile_clone_open(const script_call& call) {
    // Room for the length byte and 255 characters, the longest name read_clone_open_name lets
    // through. Nothing goes to the session until the whole line has been accepted.
    unsigned char name[256] = {};
    if (!read_clone_open_name(call.cursor(), name)) return false;
    session_put_pstring_command(call.session, kCloneOpenOpcode, name);
    return true;
}

// The name of a token whose payload is exactly the padded string.
bool read_clone_open_token(const script_call& call, unsigned char name[257]) {
    // The string is read first because its length byte is needed to work out the payload size. A
    // token whose length does not match that size exactly is refused.
    return call.session && session_get_pstring(call.session, name) == session_read_ok &&
           call.token->length == kScriptTokenHeaderSize + pstring_payload_size(name[0]);
}

bool print_clone_open(const script_call& call) {
    unsigned char name[257] = {};
    if (!read_clone_open_token(call, name)) return false;
    const std::string line = "clone_open " + clone_open_quoted_name(name) + "\n";
    print_script_line(line.c_str());
    return true;
}

bool describe_clone_open(const script_call& call) {
    // The whole payload is described as one block without reading the name, so the position is
    // taken first and the payload skipped afterwards.
    describe_block_param(kFileNameItem, session_get_position(call.session),
                         call.token->length - kScriptTokenHeaderSize);
    return skip_token_payload(call.session, call.token);
}

// A recorded name opens only as a file of the user folder: a script never reaches elsewhere through it.
bool execute_clone_open(const script_call& call) {
    unsigned char name[257] = {};
    // The name is tested before the folder lookup, so one with a separator or a control character
    // never gets as far as a file specification.
    if (!read_clone_open_token(call, name) || !plain_clone_file_name(name)) return false;
    FSSpec spec{};
    if (!default_folder_file_spec(name, &spec)) return false;
    return clone_open_document(&spec, 1);
}

// The layout gives only a lower bound, as the length varies with the name; read_clone_open_token
// tests the exact size.
constexpr script_command kCloneOpen{.number = int16_t(kCloneOpenOpcode),
                                    .flags = opcode_needs_document,
                                    .extra = opcode_changes_documents,
                                    .names = {"clone_open"},
                                    .layout = {token_at_least, 2},
                                    .compile = compile_clone_open,
                                    .print = print_clone_open,
                                    .execute = execute_clone_open,
                                    .describe = describe_clone_open};

const script_command kCloneCommands[] = {
    kClone, kCloneOpen, field_token_command(kQuickCloneRow, opcode_needs_document, opcode_changes_documents)};

} // namespace

bool plain_clone_file_name(const unsigned char* name) {
    const size_t n = name[0];
    if (n == 0) return false;
    // Built from the length byte, not up to a zero, so a zero inside the name is kept and then
    // refused as a control character.
    const std::string text(reinterpret_cast<const char*>(name + 1), n);
    // Only the two whole names are refused here; a name that merely contains dots, such as "..a",
    // passes.
    if (text == "." || text == "..") return false;
    for (unsigned char ch : text)
        if (ch == '/' || ch == '\\' || ch == ':' || is_control(ch)) return false;
    return true;
}

std::string clone_open_quoted_name(const unsigned char* name) {
    std::string out = "\"";
    // Byte 0 holds the length, so characters run from 1 to name[0] inclusive. The wide index can
    // pass 255 and end the loop for the longest name.
    for (size_t i = 1; i <= name[0]; ++i) {
        const unsigned char ch = name[i];
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (is_control(ch)) {
            char hex[8];
            // Two digits are written even for small values, since the reader takes exactly two: a
            // newline (10) becomes \x0A, and a letter after it is not taken as a further digit.
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        } else {
            out += char(ch);
        }
    }
    return out + '"';
}

bool read_clone_open_name(char** cursor, unsigned char* out) {
    skip_blanks(cursor);
    // Work goes on in a local pointer; apart from the skipped blanks, the caller's cursor moves
    // only once the closing quote is found.
    char* p = *cursor;
    if (at_line_end(p)) {
        record_compile_failure(kCompileStringMissing);
        return false;
    }
    if (*p != '"') {
        record_compile_failure(kCompileBadString);
        return false;
    }
    std::string text;
    // Escapes are consumed inside the body, so the quote that ends the loop is an unescaped one.
    // An empty pair of quotes compiles to an empty name, which plain_clone_file_name refuses when
    // the token is played.
    for (++p; *p != '"'; ++p) {
        if (at_line_end(p)) {
            record_compile_failure(kCompileBadString);
            return false;
        }
        if (*p != '\\') {
            text += *p;
            continue;
        }
        // A backslash as the last character brings p to the line end, which matches no escape and
        // fails below without stepping past it.
        ++p;
        if (*p == '"' || *p == '\\') {
            text += *p;
        } else if (*p == 'x' && hex_value(p[1]) >= 0 && hex_value(p[2]) >= 0) {
            // For \x41 this gives 4 * 16 + 1 = 65, the letter A.
            text += char(hex_value(p[1]) * 16 + hex_value(p[2]));
            // This stops on the second digit; the loop's own step then moves past it.
            p += 2;
        } else {
            record_compile_failure(kCompileBadString);
            return false;
        }
    }
    // The limit applies to the decoded name, so \x0A counts as one character. A longer name would
    // not fit the single length byte.
    if (text.size() > 255) {
        record_compile_failure(kCompileNameTooLong);
        return false;
    }
    *cursor = p + 1;
    // The output is filled only after this check, so a failed line leaves the caller's buffer as
    // it was.
    if (!expect_end_of_line(cursor)) return false;
    out[0] = uint8_t(text.size());
    // No terminating zero is added; readers of the name must go by its length byte.
    std::memcpy(out + 1, text.data(), text.size());
    return true;
}

std::span<const script_command_handler> clone_script_handlers() {
    return script_command_handlers<kCloneCommands>::list();
}
