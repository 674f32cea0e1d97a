/*
 * Compiles, prints, plays and describes two script commands. The compile functions turn a script
 * line into a binary token, and the read functions take that token apart again for the print,
 * execute and describe functions, so a change of layout has to be made on both sides. Both tokens
 * hold three padded names; the body token puts a two-byte size before them and the variant record
 * after them. Playing "variant" loads a variant and makes it current, while playing "variant_body"
 * stores a file that a later "variant" can load. Failures while a variant is being chosen set
 * playback_stopped.
 */
#include "Brushes/variant_commands.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/current_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/older_variant.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Libraries/missing_item_question.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"

namespace {

constexpr uint16_t kVariantRegisterFlags = 0x201;
constexpr uint16_t kVariantBodyRegisterFlags = 1;
// The largest "size" that a variant_body line may give when it is compiled.
constexpr int32_t kBodyLimit = 1000000;
// Session reads and writes here take their byte count as uint16_t, so a body travels in pieces
// that fit one. A body of 70000 bytes goes as 32000, 32000 and 6000.
constexpr int32_t kPiece = 32000;
constexpr int32_t kHexBytesPerLine = 64;
constexpr int16_t kCloneMethod = 5;
constexpr int16_t kNoCloneSourceAlert = 114;
// Scripts with a version below this look in the older libraries before the one they name.
constexpr int16_t kOldLibrariesBefore = 7;
// This and the next two identify the names to describe_block_param; both tokens use the same
// three.
constexpr int16_t kLibraryName = 36;
constexpr int16_t kCategoryName = 37;
constexpr int16_t kVariantName = 38;
constexpr int16_t kBadHexDigit = 22;

// The bytes a padded name takes.
int32_t padded_size(uint8_t length) {
    // Length byte plus text, rounded up to an even count. A length of 4 gives 6 (one zero added),
    // a length of 5 also gives 6 (none needed), and an empty name still takes 2.
    return (int32_t(length) + 2) & ~1;
}

// Must add exactly what padded_size counts, since the readers step from name to name by that size.
void append_padded(std::vector<uint8_t>& out, const uint8_t* name) {
    out.insert(out.end(), name, name + name[0] + 1);
    if ((name[0] & 1) == 0) out.push_back(0);
}

std::vector<uint8_t> padded_names(const uint8_t* library, const uint8_t* category, const uint8_t* variant) {
    std::vector<uint8_t> out;
    append_padded(out, library);
    append_padded(out, category);
    append_padded(out, variant);
    return out;
}

void print_line(const char* format, const uint8_t* a, const uint8_t* b, const uint8_t* c) {
    char line[1024];
    std::snprintf(line, sizeof line, format, pstring_text(a).c_str(), pstring_text(b).c_str(),
                  pstring_text(c).c_str());
    print_script_line(line);
}

// In category and variant names a '/' stands for '-'.
void slashes_to_dashes(uint8_t* name) {
    // The index is an int because a name may be 255 long, where a uint8_t index would wrap and
    // never end the loop.
    for (int i = 1; i <= name[0]; ++i)
        if (name[i] == '/') name[i] = '-';
}

// Executes a "variant" token's names: finds the library holding the variant and makes it current.
bool play_variant(const uint8_t* recorded_library, uint8_t* category, uint8_t* variant,
                  const playback_node* node) {
    uint8_t library[64] = {};
    // A library without a folder name is left empty. The empty name is tested before the search
    // below and again before the load, though an older library or the network one may still fill
    // it in.
    if (!library_folder_name(recorded_library, library)) library[0] = 0;
    slashes_to_dashes(category);
    slashes_to_dashes(variant);
    bool found = false;
    // For an older script the first of these libraries that holds the variant is taken, even when
    // the library the script names holds it too. The order runs from "Ver 6" down to "Old".
    if (node && node->script_version < kOldLibrariesBefore) {
        for (const char* old : {"Ver 6", "Ver 5", "Ver 4", "Old"}) {
            uint8_t name[64] = {};
            set_pstring(name, old);
            if (variant_file_exists(name, category, variant)) {
                std::memcpy(library, name, sizeof library);
                found = true;
                break;
            }
        }
    }
    if (!found && library[0] && variant_file_exists(library, category, variant)) found = true;
    if (!found) {
        // In a network session the "Network" library is the last resort. If it lacks the variant,
        // the recorded library stays and the load fails or succeeds with it.
        if (network_script_state.in_session) {
            uint8_t network[64] = {};
            set_pstring(network, "Network");
            if (variant_file_exists(network, category, variant))
                std::memcpy(library, network, sizeof library);
            found = true; // asks nothing: the load below decides
        } else {
            // The question depends on what is missing. If the script's library is the current one,
            // the variant itself is asked for, as "category/variant"; otherwise the library is,
            // under the name the script recorded.
            const bool current = pstring_text(library) == pstring_text(brush_library_state.library_name);
            uint8_t text[256] = {};
            if (current)
                set_pstring(text, pstring_text(category) + "/" + pstring_text(variant));
            else
                std::memcpy(text, recorded_library, size_t(recorded_library[0]) + 1);
            if (!ask_missing_library_item(current ? missing_item_brush_variant : missing_item_brush_library,
                                          text, 0)) {
                playback_stopped = 1;
                return false;
            }
        }
    }
    // Still not found here means the question was answered so that playback may go on. Nothing is
    // loaded then, and the variant already current stays in use.
    if (found) {
        if (library[0] == 0 || !load_variant_by_names(library, category, variant, true)) {
            playback_stopped = 1;
            return false;
        }
        // Played into a reference rectangle, the size follows its horizontal scale.
        if (node && node->map_to_selection && node->scale_h > 0) {
            // scale_h is 16.16 fixed point, so 65536 means full size. The size shown moves by the
            // natural logarithm of the scale, also in 16.16: a scale of 1 adds 0, and a scale of
            // one half adds -45426. The logarithm needs the scale above 0, which the condition
            // ensures.
            const double scale = node->scale_h / 65536.0;
            set_size_shown(shown_size + int32_t(std::log(scale) * 65536.0), 0);
            brush_size_changed();
            // The load was made at the variant's own size, so the engine is given the variant
            // again and the dab is built anew for the changed size.
            hand_variant_to_engine();
            build_brush(dab_handle(), true);
        }
    }
    set_clone_type(current_variant.clone_type, 1, 1);
    // Checked even when no variant was loaded above, because the strokes that follow use whichever
    // variant is current. Either a cloning method or a variant that samples its clone colour needs
    // a source.
    if ((get_brush_method() == kCloneMethod || current_variant.clone_sample) && !clone_source) {
        run_error_alert(kNoCloneSourceAlert);
        playback_stopped = 1;
        return false;
    }
    return true;
}

// Reads n bytes of a body in pieces.
bool read_body(script_session* session, uint8_t* out, int32_t n) {
    // With n of 0 nothing is read and the result is true. A failed piece ends the loop, leaving
    // the earlier pieces in out.
    for (int32_t at = 0; at < n;) {
        const int32_t piece = std::min(kPiece, n - at);
        if (session_get_bytes(session, out + at, uint16_t(piece), script_data_raw) != session_read_ok)
            return false;
        at += piece;
    }
    return true;
}

// The names part and the body of a "variant_body" token, every size checked against the token.
struct body_token {
    // Each name has room for the length byte and the longest text it can announce, 255 bytes.
    uint8_t library[256] = {}, category[256] = {}, variant[256] = {};
    std::vector<uint8_t> body;
};
// read_variant_body reports an error for no_memory only; bad makes the command fail without a
// message from there.
enum class body_read { ok, bad, no_memory };

// The session must stand just after the token's header. names_position, when wanted, receives the
// offset of the first name's length byte, past the two-byte size.
body_read read_body_token(script_session* session, const script_token* token, body_token* out, bool with_body,
                          int32_t* names_position) {
    if (!session || !token || token->length < kScriptTokenHeaderSize + 2) return body_read::bad;
    uint16_t names_size = 0;
    if (session_get_bytes(session, &names_size, 2, script_data_short) != session_read_ok)
        return body_read::bad;
    // The body's size is not stored; it is what the token has left. A payload of 20 bytes with 10
    // of names leaves 20 - 2 - 10 = 8. If the names claimed 30 the result would be -12, and the
    // token is refused.
    const int32_t body_size = token->length - kScriptTokenHeaderSize - 2 - names_size;
    // Has to come before the names are read, because names_size comes from the token and the
    // buffer below holds kVariantNamesLimit bytes.
    if (names_size > kVariantNamesLimit || body_size < 0) return body_read::bad;
    if (names_position) *names_position = session_get_position(session);
    uint8_t names[kVariantNamesLimit];
    if (session_get_bytes(session, names, names_size, script_data_raw) != session_read_ok)
        return body_read::bad;
    if (!split_padded_names(names, names_size, out->library, out->category, out->variant))
        return body_read::bad;
    try {
        out->body.resize(size_t(body_size));
    } catch (const std::bad_alloc&) {
        return body_read::no_memory;
    }
    // Without the body its bytes are still passed over, with no destination, so that the session
    // ends up behind the token as it does after a full read.
    if (!with_body) {
        for (int32_t left = body_size; left > 0;) {
            const int32_t piece = std::min(kPiece, left);
            if (session_get_bytes(session, nullptr, uint16_t(piece), script_data_raw) != session_read_ok)
                return body_read::no_memory;
            left -= piece;
        }
        return body_read::ok;
    }
    return read_body(session, out->body.data(), body_size) ? body_read::ok : body_read::no_memory;
}

// Parses the head line and then as many "hex_data" lines as the size calls for. Nothing is put
// into the session until the whole text has been accepted, so a failed compile leaves no partial
// token.
bool compile_variant_body(script_session* session, char** cursor) {
    uint8_t library[256] = {}, category[256] = {}, variant[256] = {};
    int32_t size = 0;
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, category) ||
        !parse_string_arg(cursor, variant) || !parse_long_arg(cursor, "size", &size, 0, kBodyLimit) ||
        !expect_end_of_line(cursor))
        return false;
    std::vector<uint8_t> body;
    try {
        body.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    char line[kCompileLineSize];
    // Each turn takes one "hex_data" line, which may hold any number of bytes; the count comes
    // from the size given in the head line. A size of 0 expects no such line at all.
    for (int32_t at = 0; at < size;) {
        if (!expect_command_line(cursor, line, "hex_data")) return false;
        skip_blanks(cursor);
        while (at < size && !at_line_end(*cursor)) {
            // Two hexadecimal digits, nothing else.
            if (!std::isxdigit(uint8_t((*cursor)[0])) || !std::isxdigit(uint8_t((*cursor)[1])) ||
                !read_hex_byte(cursor, &body[size_t(at)])) {
                record_compile_failure(kBadHexDigit);
                return false;
            }
            ++at;
            skip_blanks(cursor);
        }
    }
    // Reached when the last byte is in, so digits beyond the announced size make the line fail.
    // For a size of 0 the end of the head line has already been checked.
    if (size > 0 && !expect_end_of_line(cursor)) return false;
    // Changes the name in place, so it must precede the padding; print_variant_body_token does the
    // opposite conversion.
    library_name_from_script(library);
    const std::vector<uint8_t> names = padded_names(library, category, variant);
    if (int32_t(names.size()) > kVariantNamesLimit) {
        record_compile_failure(kCompileBadString);
        return false;
    }
    // Tokens keep an even length: an odd body takes a zero after it.
    if (size & 1) body.push_back(0);
    size = int32_t(body.size());
    // The length covers header, size field, names and the padded body. With 10 bytes of names and
    // a 7-byte body the payload is 2 + 10 + 8 = 20, so read_body_token finds a body of 8, and a
    // printed script says size 8.
    script_token header{opcode_variant_body, 0,
                        int32_t(kScriptTokenHeaderSize + 2 + names.size() + size_t(size))};
    session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    const uint16_t names_size = uint16_t(names.size());
    session_put_bytes(session, &names_size, 2, script_data_short);
    session_put_bytes(session, names.data(), names_size, script_data_raw);
    for (int32_t at = 0; at < size; at += kPiece)
        session_put_bytes(session, body.data() + at, uint16_t(std::min(kPiece, size - at)), script_data_raw);
    return true;
}

} // namespace

bool split_padded_names(const uint8_t* bytes, int32_t size, uint8_t* library, uint8_t* category,
                        uint8_t* variant) {
    int32_t at = 0;
    for (uint8_t* out : {library, category, variant}) {
        if (at >= size) return false;
        // The size is taken from the name's own length byte, and the whole padded name must lie
        // within the bytes before any of it is copied. The pad byte is not copied and its value is
        // not checked.
        const int32_t taken = padded_size(bytes[at]);
        if (at + taken > size) return false;
        std::memcpy(out, bytes + at, size_t(bytes[at]) + 1);
        at += taken;
    }
    return at == size;
}

int16_t store_variant_body(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                           const uint8_t* body, int32_t size) {
    // Comes before the checks of the body, so an existing variant gives 1 whatever the body holds.
    if (variant_file_exists(library, category, variant)) return 1;
    if (!body || size < int32_t(kOlderVariantSize)) return 0;
    Handle record = NewHandle(size);
    if (!record) return 0;
    std::memcpy(*record, body, size_t(size));
    BrushVariant decoded;
    // The conversion works from a handle, so the body is copied into one that lives just for this
    // call. The name comes from the argument variant.
    const bool converted = decoded.from_older_record(record, variant);
    free_handle(record);
    if (!converted) return 0;
    // The older record carries no oils profile and no liquid ink type; without them the definition written
    // would not read back.
    if (decoded.oil_profile == 0) decoded.oil_profile = decoded.profile;
    if (decoded.liquid_ink_type == 0) decoded.liquid_ink_type = 1;
    decoded.hash_matched = 1;
    TQXString1023 folder, path;
    if (!category_folder_path(library, category, folder, kUserRoot) ||
        !variant_file_path(library, category, variant, path, kUserRoot))
        return 0;
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, writing the file fails and
    // the answer is 0.
    std::filesystem::create_directories(folder.StrGet(), error);
    if (!write_variant_file(&decoded, path)) return 0;
    // A brush kept under this path was built from another file of the same name; the category has a
    // variant more.
    prebuilt_brush_remove(path);
    forget_variant_tree();
    return 1;
}

namespace {

// The library name goes into the token as it was written; play_variant turns it into a folder name
// when the token is played.
bool compile_variant_line(const script_call& call) {
    char** cursor = call.cursor();
    uint8_t library[256] = {}, category[256] = {}, variant[256] = {};
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, category) ||
        !parse_string_arg(cursor, variant) || !expect_end_of_line(cursor))
        return false;
    const std::vector<uint8_t> names = padded_names(library, category, variant);
    // The limit counts the padded names together, length bytes included, because the readers use a
    // buffer of that size.
    if (int32_t(names.size()) > kVariantNamesLimit) {
        record_compile_failure(kCompileBadString);
        return false;
    }
    script_token header{opcode_variant, 0, int32_t(kScriptTokenHeaderSize + names.size())};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, names.data(), uint16_t(names.size()), script_data_raw);
    return true;
}

// The names of a "variant" token, with the session offset of the first one's length byte.
struct variant_names {
    int32_t position = 0;
    uint8_t library[256] = {}, category[256] = {}, variant[256] = {};
};

bool read_variant_names(const script_call& call, variant_names* v) {
    script_session* session = call.session;
    const script_token* token = call.token;
    if (!session || !token) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    // A payload of impossible size is skipped, so the session moves on to what follows although
    // the command fails.
    if (size <= 0 || size > kVariantNamesLimit) {
        skip_token_payload(session, token);
        return false;
    }
    // Taken before the payload is read, since reading moves the session on.
    v->position = session_get_position(session);
    uint8_t names[kVariantNamesLimit];
    if (session_get_payload(session, token, names, sizeof names) != session_read_ok) return false;
    return split_padded_names(names, size, v->library, v->category, v->variant);
}

bool print_variant_token(const script_call& call) {
    variant_names v;
    if (!read_variant_names(call, &v)) return false;
    print_line("variant \"%s\" \"%s\" \"%s\"\n", v.library, v.category, v.variant);
    return true;
}

bool execute_variant_token(const script_call& call) {
    variant_names v;
    return read_variant_names(call, &v) && play_variant(v.library, v.category, v.variant, call.node());
}

// Gives the place and padded size of each name in the session. Names of length 2, 3 and 1 take 4,
// 4 and 2 bytes, so with the first at p the others lie at p + 4 and p + 8.
bool describe_variant_token(const script_call& call) {
    variant_names v;
    if (!read_variant_names(call, &v)) return false;
    const int32_t second = v.position + padded_size(v.library[0]);
    describe_block_param(kLibraryName, v.position, padded_size(v.library[0]));
    describe_block_param(kCategoryName, second, padded_size(v.category[0]));
    describe_block_param(kVariantName, second + padded_size(v.category[0]), padded_size(v.variant[0]));
    return true;
}

bool compile_variant_body_line(const script_call& call) {
    return compile_variant_body(call.session, call.cursor());
}

// The body is read whole except in describe mode, which needs only the names.
bool read_variant_body(const script_call& call, bool whole, body_token* read, int32_t* names_position) {
    const body_read result = read_body_token(call.session, call.token, read, whole, names_position);
    if (result == body_read::no_memory) report_error(message_out_of_memory);
    return result == body_read::ok;
}

// Writes text that compile_variant_body accepts again: the same order of names, the word size,
// then the hex lines. The size printed is that of the padded body, so it is even for a token
// compiled here.
bool print_variant_body_token(const script_call& call) {
    body_token read;
    int32_t names_position = 0;
    if (!read_variant_body(call, true, &read, &names_position)) return false;
    uint8_t library[256];
    std::memcpy(library, read.library, sizeof library);
    library_name_for_script(library);
    char head[1024];
    std::snprintf(head, sizeof head, "variant_body \"%s\" \"%s\" \"%s\" size %ld\n",
                  pstring_text(library).c_str(), pstring_text(read.category).c_str(),
                  pstring_text(read.variant).c_str(), long(read.body.size()));
    print_script_line(head);
    // A body of 150 bytes prints as lines of 64, 64 and 22. An empty body prints the head line
    // alone, which is what the compiler expects for size 0.
    for (size_t at = 0; at < read.body.size(); at += kHexBytesPerLine) {
        std::string line = "  hex_data  ";
        char hex[3];
        for (size_t i = at; i < std::min(read.body.size(), at + kHexBytesPerLine); ++i) {
            std::snprintf(hex, sizeof hex, "%2.2X", read.body[i]);
            line += hex;
        }
        line += "\n";
        print_script_line(line.c_str());
    }
    return true;
}

bool execute_variant_body_token(const script_call& call) {
    body_token read;
    int32_t names_position = 0;
    if (!read_variant_body(call, true, &read, &names_position)) return false;
    // A body shorter than the older record is no variant.
    if (read.body.size() < kOlderVariantSize) return false;
    // The token holds the record in resource byte order, while store_variant_body wants memory
    // order, so the swap has to come first. It works in place on the bytes just read, and the
    // length check above it makes sure a whole record is there.
    const int16_t fsvg = resource_type_index(0x46535647); // 'FSVG'
    if (fsvg >= 0)
        swap_resource_by_type(kResourceToMemory, fsvg, int32_t(read.body.size()), read.body.data());
    // The library as its folder is named, as "variant" finds it.
    uint8_t folder[64] = {};
    if (!library_folder_name(read.library, folder)) return false;
    store_variant_body(folder, read.category, read.variant, read.body.data(), int32_t(read.body.size()));
    return true;
}

// The same arithmetic as for "variant", but starting behind the two-byte size of the names.
bool describe_variant_body_token(const script_call& call) {
    body_token read;
    int32_t names_position = 0;
    if (!read_variant_body(call, false, &read, &names_position)) return false;
    const int32_t second = names_position + padded_size(read.library[0]);
    describe_block_param(kLibraryName, names_position, padded_size(read.library[0]));
    describe_block_param(kCategoryName, second, padded_size(read.category[0]));
    describe_block_param(kVariantName, second + padded_size(read.category[0]), padded_size(read.variant[0]));
    return true;
}

// The table run_script_command works from: it ties the command's number and script name to the
// function for each mode.
constexpr script_command kVariant{.number = int16_t(opcode_variant),
                                  .flags = kVariantRegisterFlags,
                                  .names = {"variant"},
                                  .compile = compile_variant_line,
                                  .print = print_variant_token,
                                  .execute = execute_variant_token,
                                  .describe = describe_variant_token};
constexpr script_command kVariantBody{.number = int16_t(opcode_variant_body),
                                      .flags = kVariantBodyRegisterFlags,
                                      .names = {"variant_body"},
                                      .compile = compile_variant_body_line,
                                      .print = print_variant_body_token,
                                      .execute = execute_variant_body_token,
                                      .describe = describe_variant_body_token};

} // namespace

// The entry point adds only its table and its own address to the arguments it was given.
bool variant_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias) {
    return run_script_command(kVariant, mode, session, token, context, alias, variant_command);
}

bool variant_body_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kVariantBody, mode, session, token, context, alias, variant_body_command);
}
