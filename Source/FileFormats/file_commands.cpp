#include "FileFormats/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/file_menu_commands.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "Network/session_folder.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kOpenOpcodeFlags = 513;
constexpr uint16_t kOpenEngineFlag = 1;
constexpr uint16_t kDocumentFlags = 2;
// The largest payload of the two commands with names: a 16-bit value, a padded name of 256 bytes and two
// 16-bit values.
constexpr int32_t kLargestPayload = 2 + 256 + 4;

struct payload {
    uint8_t bytes[kLargestPayload];
    int32_t size = 0;
    int32_t at = 0;
    // A 16-bit value; false past the end.
    bool get16(int16_t* out) {
        if (size - at < 2) return false;
        *out = static_cast<int16_t>(bytes[at] << 8 | bytes[at + 1]);
        at += 2;
        return true;
    }
    // A length-prefixed name and its pad byte; false when it does not fit the payload.
    bool get_name(unsigned char* out) {
        if (size - at < 1) return false;
        const int32_t n = bytes[at];
        const int32_t padded = (n + 2) & ~1;
        if (size - at < padded) return false;
        std::memcpy(out, bytes + at, size_t(n) + 1);
        at += padded;
        return true;
    }
};

// The token's payload, refused when it is longer than any this command writes.
bool read_payload(script_session* session, const script_token* token, payload* p) {
    if (!token) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    if (size < 0 || size > kLargestPayload) {
        skip_token_payload(session, token);
        return false;
    }
    if (session_get_payload(session, token, p->bytes, size) != session_read_ok) return false;
    p->size = size;
    return true;
}

void put_header(script_session* session, uint16_t opcode, uint16_t extra, int32_t length) {
    script_token t{opcode, extra, length};
    session_put_bytes(session, &t, kScriptTokenHeaderSize, script_data_token);
}

void put_name(script_session* session, const unsigned char* name) {
    uint8_t bytes[256] = {};
    std::memcpy(bytes, name, size_t(name[0]) + 1);
    backslashes_to_colons(bytes);
    session_put_bytes(session, bytes, static_cast<uint16_t>(pstring_payload_size(name[0])), script_data_raw);
}

void put_short(script_session* session, int16_t v) {
    session_put_bytes(session, &v, 2, script_data_short);
}

// A recorded path back into an FSSpec: colons that stood for backslashes stay as they are on a
// system whose paths use slashes; the folder must exist. A name without an extension gets the native one.
bool recorded_path_to_spec(const unsigned char* recorded, FSSpec* spec) {
    unsigned char path[256];
    std::memcpy(path, recorded, size_t(recorded[0]) + 1);
    std::string text = pstring_text(path);
    const size_t slash = text.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? text : text.substr(slash + 1);
    if (leaf.find('.') == std::string::npos && text.size() + 4 <= 255) text += ".RIF";
    // While a session runs, the file is the session folder's of that last name, wherever it was recorded:
    // another user's token reaches no other folder.
    if (network_file_folder.on) {
        Str255 session_name;
        set_pstring(session_name, text);
        return session_file_spec(session_name, spec);
    }
    if (text.empty() || text[0] != '/') return false;
    OSErr err = path_to_fsspec(text, spec);
    return err == noErr || err == fnfErr;
}

bool compile_open_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t answer = 0;
    if (call.alias == 1 && !parse_short_arg(cursor, "convert_paths", &answer, 0, 2)) return false;
    unsigned char name[256];
    if (!parse_string_arg(cursor, name) || !expect_end_of_line(cursor)) return false;
    put_header(call.session, kOpcodeOpen, 1, pstring_payload_size(name[0]) + 10);
    put_short(call.session, answer);
    put_name(call.session, name);
    return true;
}

bool read_open(const script_call& call, int16_t* answer, unsigned char* name) {
    payload p;
    if (!read_payload(call.session, call.token, &p)) return false;
    if ((call.token->extra & 1) && !p.get16(answer)) return false;
    return p.get_name(name);
}

bool print_open_token(const script_call& call) {
    int16_t answer = 0;
    unsigned char name[256];
    if (!read_open(call, &answer, name)) return false;
    char line[320];
    std::snprintf(line, sizeof line, "gessary5_open convert_paths %d \"%s\"\n", answer,
                  pstring_text(name).c_str());
    print_script_line(line);
    return true;
}

bool execute_open_token(const script_call& call) {
    int16_t answer = 0;
    unsigned char name[256];
    if (!read_open(call, &answer, name)) return false;
    convert_paths_answer = answer;
    FSSpec spec{};
    if (!recorded_path_to_spec(name, &spec)) return false;
    if (!open_document_file(&spec, 1, 1, 1)) return false;
    record_open_command(name);
    return true;
}

bool compile_save_as_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char name[256];
    int16_t type = 0, flags = 0;
    if (!parse_string_arg(cursor, name) || !parse_short_arg(cursor, "type", &type, -32767, 32767) ||
        !parse_short_arg(cursor, "flags", &flags, -32767, 32767) || !expect_end_of_line(cursor))
        return false;
    put_header(call.session, kOpcodeSaveAs, 0, pstring_payload_size(name[0]) + 12);
    put_name(call.session, name);
    put_short(call.session, type);
    put_short(call.session, flags);
    return true;
}

bool read_save_as(const script_call& call, unsigned char* name, int16_t* type, int16_t* flags) {
    payload p;
    return read_payload(call.session, call.token, &p) && p.get_name(name) && p.get16(type) && p.get16(flags);
}

bool print_save_as_token(const script_call& call) {
    unsigned char name[256];
    int16_t type = 0, flags = 0;
    if (!read_save_as(call, name, &type, &flags)) return false;
    char line[340];
    std::snprintf(line, sizeof line, "save_as \"%s\" type %d flags %d\n", pstring_text(name).c_str(), type,
                  flags);
    print_script_line(line);
    return true;
}

bool execute_save_as_token(const script_call& call) {
    unsigned char name[256];
    int16_t type = 0, flags = 0;
    if (!read_save_as(call, name, &type, &flags)) return false;
    canvas* c = current_canvas;
    FSSpec spec{};
    if (!c || !recorded_path_to_spec(name, &spec)) return false;
    // Only a document shown in a window is saved; any other canvas keeps its name and type.
    if (!c->window) return true;
    // A name the document cannot hold whole would, cut short, name another file.
    if (spec.name[0] >= sizeof c->file_name) {
        report_name_too_long(spec.name);
        return false;
    }
    const bool had_file = c->has_file;
    c->file_volume = spec.vRefNum;
    c->file_directory = spec.parID;
    copy_pstring(c->file_name, spec.name, 64);
    set_canvas_type_index(c, type);
    set_canvas_save_uncompressed(c, (flags & 2) != 0);
    // The recorded name is the file to write: no dialog unless that save fails.
    c->has_file = 1;
    if (!save_document(c, false, (flags & 1) != 0, true)) {
        c->has_file = had_file;
        return false;
    }
    c->thumbnails_dirty = 0;
    return true;
}

// Commands without arguments: "revert" and "close" require the end of the line, "save" looks no further. A
// damaged token with a payload is read past.
bool print_simple_token(const script_call& call) {
    read_past_payload(call);
    return print_name_alone(call);
}

bool execute_save_token(const script_call& call) {
    read_past_payload(call);
    save_command(1);
    return true;
}

bool execute_revert_token(const script_call& call) {
    read_past_payload(call);
    revert_command(1);
    return true;
}

bool execute_close_token(const script_call& call) {
    read_past_payload(call);
    canvas* c = current_canvas;
    // Without the question whether to save, a document with changes (paint laid by a stroke among them) is
    // left open rather than lost; only a document shown in a window of its own is closed.
    if (!c || c->changed || c->thumbnails_dirty) return true;
    const std::vector<canvas*>& open = open_document_list();
    if (std::find(open.begin(), open.end(), c) == open.end()) return true;
    close_document_window(c);
    dispose_layer(c);
    record_close_command();
    return true;
}

constexpr script_command kOpenCommand{.number = kOpcodeOpen,
                                      .flags = kOpenOpcodeFlags,
                                      .extra = kOpenEngineFlag,
                                      .names = {"gessary5_open", "open"},
                                      .alias_name = 0,
                                      .compile = compile_open_line,
                                      .print = print_open_token,
                                      .execute = execute_open_token};
constexpr script_command kSaveCommand{.number = kOpcodeSave,
                                      .flags = kDocumentFlags,
                                      .names = {"save"},
                                      .unique_names = true,
                                      .compile = compile_opcode_alone,
                                      .print = print_simple_token,
                                      .execute = execute_save_token};
constexpr script_command kSaveAsCommand{.number = kOpcodeSaveAs,
                                        .flags = kDocumentFlags,
                                        .names = {"save_as"},
                                        .unique_names = true,
                                        .compile = compile_save_as_line,
                                        .print = print_save_as_token,
                                        .execute = execute_save_as_token};
constexpr script_command kRevertCommand{.number = kOpcodeRevert,
                                        .flags = kDocumentFlags,
                                        .names = {"revert"},
                                        .unique_names = true,
                                        .compile = compile_opcode_at_line_end,
                                        .print = print_simple_token,
                                        .execute = execute_revert_token};
constexpr script_command kCloseCommand{.number = kOpcodeClose,
                                       .flags = kDocumentFlags,
                                       .names = {"close"},
                                       .unique_names = true,
                                       .compile = compile_opcode_at_line_end,
                                       .print = print_simple_token,
                                       .execute = execute_close_token};

} // namespace

bool open_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias) {
    return run_script_command(kOpenCommand, mode, session, token, context, alias, open_file_command);
}

bool save_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias) {
    return run_script_command(kSaveCommand, mode, session, token, context, alias, save_file_command);
}

bool save_as_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias) {
    return run_script_command(kSaveAsCommand, mode, session, token, context, alias, save_as_file_command);
}

bool revert_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kRevertCommand, mode, session, token, context, alias, revert_file_command);
}

bool close_file_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kCloseCommand, mode, session, token, context, alias, close_file_command);
}
