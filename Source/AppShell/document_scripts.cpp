/*
 * Translates script commands for new documents, EPS saving, the clone source and the active
 * document between text, binary tokens and actions. Each command has a compile step that parses a
 * line into a token, a print step that turns the token back into a line, and an execute step that
 * carries it out; a constexpr record hands the three to run_script_command. token_writer and
 * payload_reader are the two ends of one format, so a field added, moved or resized on one side
 * must change on the other, in the length constants and in the text. Execution works through the
 * shared new_settings, eps_options and current_canvas, and the recording functions read them back,
 * which fixes the order of the calls.
 */
#include "AppShell/document_scripts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "AppShell/window_title.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/clone_state.h"
#include "Controls/alert_runs.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Strokes/impasto_script_commands.h"

namespace {

constexpr uint16_t kChangeFileOpcode = 59;
constexpr uint16_t kNewOpcode = 19, kNew3Opcode = 139, kSaveAsEpsOpcode = 171, kSetCloneSourceOpcode = 76;
constexpr uint16_t kNewExtraFlags = opcode_changes_documents | opcode_makes_new_document;
constexpr int32_t kNewLength = 34;       // header, six 16-bit values, one real, the colour
constexpr int32_t kNew3FixedLength = 38; // the same, movie and frames; the name follows
// Counts the header and the four 16-bit values; the padded size of the path is added when the
// token is written.
constexpr int32_t kSaveAsEpsFixedLength = 16;
constexpr int16_t kUntitledText = 6; // item of string list 1
// The two answers of ask_replace_file that lead to a save; any other answer counts as a cancel.
constexpr int16_t kReplaceButton = 1, kSaveAsButton = 2;

// A token's payload read from its stream bytes (big-endian), refused past its end.
struct payload_reader {
    std::string bytes;
    // Never passes bytes.size(): every reader checks the remaining bytes first and moves on only
    // after success. The unsigned differences below would wrap if it did.
    size_t at = 0;
    // The high byte comes first: 0x01 0x90 gives 400, and 0xFF 0xFE gives -2.
    bool get16(int16_t* out) {
        if (bytes.size() - at < 2) return false;
        *out = int16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
        at += 2;
        return true;
    }
    bool get32(uint32_t* out) {
        if (bytes.size() - at < 4) return false;
        *out = 0;
        for (int i = 0; i < 4; ++i)
            *out = *out << 8 | uint8_t(bytes[at + i]);
        at += 4;
        return true;
    }
    // The stream holds reals in the extended format of kExtendedRealSize bytes, not as native
    // doubles.
    bool get_real(double* out) {
        if (bytes.size() - at < size_t(kExtendedRealSize)) return false;
        extended_to_double(reinterpret_cast<const uint8_t*>(bytes.data() + at), out);
        at += kExtendedRealSize;
        return true;
    }
    // A length-prefixed string and its pad byte; false when the length passes the payload.
    bool get_pstring(unsigned char* out) {
        if (bytes.size() - at < 1) return false;
        const size_t n = uint8_t(bytes[at]);
        // The length byte and the text, rounded up to an even size: 3 characters take 4 bytes, 4
        // take 6, and an empty string takes 2.
        const size_t padded = (n + 2) & ~size_t(1);
        if (bytes.size() - at < padded) return false;
        // The pad byte is not copied, but out must have room for 256 bytes, the longest string
        // with its length byte.
        std::memcpy(out, bytes.data() + at, n + 1);
        at += padded;
        return true;
    }
};

// The payload of a token no longer than the longest this command writes.
bool read_payload(script_session* session, const script_token* token, int32_t longest, payload_reader* p) {
    if (!token) return false;
    const int32_t size = token->length - kScriptTokenHeaderSize;
    // The token's length includes its header, so a smaller one gives a negative size. A payload of
    // a refused size is skipped, not left in the stream for the next read to take as a token.
    if (size < 0 || size > longest) {
        skip_token_payload(session, token);
        return false;
    }
    p->bytes.assign(size_t(size), '\0');
    // An empty payload is not read at all and counts as success; the field readers then refuse it.
    if (size > 0 && session_get_payload(session, token, p->bytes.data(), size) != session_read_ok)
        return false;
    return true;
}

// Writes one token either into a session (compiling) or into every recording session.
struct token_writer {
    script_session* session; // null: record
    // The type tells the receiver what the bytes are; values are passed in the machine's own form,
    // and n is their size in memory.
    void put(const void* data, uint16_t n, int16_t type) {
        if (session)
            session_put_bytes(session, data, n, type);
        else
            record_token(data, n, type);
    }
    // The length is that of the whole token, header included, and must be known before the first
    // field is put; read_payload takes the header off again.
    void header(uint16_t opcode, int32_t length) {
        script_token t{opcode, 0, length};
        put(&t, uint16_t(kScriptTokenHeaderSize), script_data_token);
    }
    void put16(int16_t v) { put(&v, 2, script_data_short); }
    void put32(uint32_t v) { put(&v, 4, script_data_long); }
    // Passed as a native double and marked as extended; get_real reads the extended form back.
    void put_real(double v) { put(&v, sizeof v, script_data_extended); }
    void put_pstring(const unsigned char* text) {
        // Zero-filled, so the pad byte after a text of even length is a defined zero.
        uint8_t bytes[256] = {};
        std::memcpy(bytes, text, size_t(text[0]) + 1);
        put(bytes, uint16_t(pstring_payload_size(text[0])), script_data_raw);
    }
};

// Red ends up in the highest of the three bytes: red 255, green 128, blue 0 gives 0xFF8000.
uint32_t colour_of(int16_t red, int16_t green, int16_t blue) {
    return uint32_t(blue) + uint32_t(green) * 256u + uint32_t(red) * 65536u;
}

// Shared by the new and new_3 tokens. read_settings must take the fields in exactly this order and
// size.
void write_settings(token_writer& w, const new_document_settings& s) {
    w.put16(s.width);
    w.put16(s.height);
    w.put_real(s.resolution);
    w.put16(s.width_unit);
    w.put16(s.height_unit);
    w.put16(s.resolution_unit);
    w.put32(s.paper_color);
}

// A payload that ends early leaves the settings partly overwritten, so callers read into a copy
// and drop it on failure. The movie and frames values are not part of this block.
bool read_settings(payload_reader& p, new_document_settings* s) {
    uint32_t colour = 0;
    if (!p.get16(&s->width) || !p.get16(&s->height) || !p.get_real(&s->resolution) ||
        !p.get16(&s->width_unit) || !p.get16(&s->height_unit) || !p.get16(&s->resolution_unit) ||
        !p.get32(&colour))
        return false;
    s->paper_color = colour;
    return true;
}

// The keywords and numbers of a new document's settings, each clamped into its range.
bool compile_settings(char** cursor, new_document_settings* s, int16_t least_size, int16_t least_unit,
                      int16_t most_width_unit, int16_t most_resolution_unit, int16_t most_colour) {
    // The keywords are required in this fixed order, and the first one missing ends the parse. The
    // caller's limits apply to sizes, units and colours; the resolution is held to 1 to 10000 for
    // both commands.
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_short_arg(cursor, "width", &s->width, least_size, 32767) ||
        !parse_short_arg(cursor, "height", &s->height, least_size, 32767) ||
        !parse_double_arg(cursor, "resolution", &s->resolution, 1, 10000) ||
        !parse_short_arg(cursor, "width_unit", &s->width_unit, least_unit, most_width_unit) ||
        !parse_short_arg(cursor, "height_unit", &s->height_unit, least_unit, most_width_unit) ||
        !parse_short_arg(cursor, "resolution_unit", &s->resolution_unit, least_unit, most_resolution_unit) ||
        !expect_keyword(cursor, "paper_color") || !parse_short_arg(cursor, "red", &red, 0, most_colour) ||
        !parse_short_arg(cursor, "green", &green, 0, most_colour) ||
        !parse_short_arg(cursor, "blue", &blue, 0, most_colour))
        return false;
    // Set only after all three components have been parsed.
    s->paper_color = colour_of(red, green, blue);
    return true;
}

std::string settings_text(const new_document_settings& s) {
    char line[400];
    // Has the keywords and the order compile_settings expects, so a printed line can be compiled
    // again. The resolution is padded to ten characters: 72 prints as two blanks and "72.00000".
    std::snprintf(line, sizeof line,
                  "width %d height %d resolution %10.5f width_unit %d height_unit %d resolution_unit %d "
                  "paper_color red %d green %d blue %d",
                  s.width, s.height, s.resolution, s.width_unit, s.height_unit, s.resolution_unit,
                  int((s.paper_color >> 16) & 0xFF), int((s.paper_color >> 8) & 0xFF),
                  int(s.paper_color & 0xFF));
    return line;
}

// The new document takes the name and shows it in its title and the menus.
void name_new_document(const unsigned char* name) {
    // Acts on whichever document is current, so it must run right after the new one has been made.
    canvas* c = current_canvas;
    if (!c) return;
    copy_pstring(c->file_name, name, 64);
    document_saved(c);
}

bool make_new_document(const new_document_settings& s) {
    // A movie's frame stack takes the width unit alone; the height and resolution units matter
    // only for a plain document.
    if (s.movie)
        return new_frame_stack(s.frames, s.width, s.height, float(s.resolution), s.width_unit, s.paper_color);
    return create_new_document(s.width, s.height, s.resolution, s.width_unit, s.height_unit,
                               s.resolution_unit, s.paper_color, 0);
}

void write_new_3(token_writer& w, const new_document_settings& s, const unsigned char* name) {
    // The name has no fixed size, so its padded size goes into the length ahead of the fields. It
    // comes last in the token, although it comes first in the script line.
    w.header(kNew3Opcode, kNew3FixedLength + pstring_payload_size(name[0]));
    write_settings(w, s);
    w.put16(s.movie ? 1 : 0);
    w.put16(s.frames);
    w.put_pstring(name);
}

} // namespace

// Takes the values from new_settings and the name from the current document, so callers must have
// stored the settings and named the document before. Without a document the name is recorded
// empty.
void record_new_3() {
    static const unsigned char empty[1] = {0};
    token_writer w{nullptr};
    write_new_3(w, new_settings, current_canvas ? current_canvas->file_name : empty);
}

void record_save_as_eps(const unsigned char* path, int16_t type, int16_t flags) {
    int16_t flags2 = 0;
    // Packs the seven option flags into bits, flag i into bit i: flags 0 and 2 alone give 5.
    // execute_save_as_eps_token unpacks them the same way.
    for (int i = 0; i < 7; ++i)
        if (eps_options.flags[i]) flags2 = int16_t(flags2 | (1 << i));
    // The separators are changed in place, so this works on a copy; the token's length is taken
    // from the copy too.
    unsigned char stored[256];
    std::memcpy(stored, path, size_t(path[0]) + 1);
    backslashes_to_colons(stored);
    token_writer w{nullptr};
    w.header(kSaveAsEpsOpcode, kSaveAsEpsFixedLength + pstring_payload_size(stored[0]));
    w.put_pstring(stored);
    w.put16(type);
    w.put16(flags);
    w.put16(flags2);
    w.put16(eps_options.spot_type);
}

namespace {

bool compile_new_line(const script_call& call) {
    new_document_settings s;
    char** cursor = call.cursor();
    // The whole line is parsed before anything is written, so a faulty line leaves no half token
    // in the session. Units run from 1 to 7, the resolution unit from 1 to 2 and colours from 0 to
    // 255.
    if (!compile_settings(cursor, &s, 1, 1, 7, 2, 255) || !expect_end_of_line(cursor)) return false;
    token_writer w{call.session};
    w.header(kNewOpcode, kNewLength);
    write_settings(w, s);
    return true;
}

bool read_new(const script_call& call, new_document_settings* s) {
    payload_reader p;
    return read_payload(call.session, call.token, kNewLength - kScriptTokenHeaderSize, &p) &&
           read_settings(p, s);
}

bool print_new_token(const script_call& call) {
    new_document_settings s = new_settings;
    if (!read_new(call, &s)) return false;
    print_script_line(("new " + settings_text(s) + "\n").c_str());
    return true;
}

bool execute_new_token(const script_call& call) {
    new_document_settings s = new_settings;
    if (!read_new(call, &s)) return false;
    // This token carries no movie value, and s began as a copy of new_settings, which may still
    // describe a movie.
    s.movie = 0;
    // Stored before the document is made, because record_new_3 reads new_settings; the values stay
    // there even when no document could be made.
    new_settings = s;
    if (!create_new_document(s.width, s.height, s.resolution, s.width_unit, s.height_unit, s.resolution_unit,
                             s.paper_color, 0))
        return false;
    // The token has no name either, so the document gets the standard one from the string list.
    Str255 untitled{};
    get_indexed_pstring(untitled, 1, kUntitledText);
    name_new_document(untitled);
    // Recorded in the new_3 form, so playing a new command while recording yields a new_3 line
    // with the name included.
    record_new_3();
    return true;
}

bool compile_new_3_line(const script_call& call) {
    new_document_settings s;
    unsigned char name[256] = {};
    int16_t movie = 0;
    char** cursor = call.cursor();
    // The quoted name comes first in the line. The limits are wider than those of new: sizes and
    // units may be 0, and units go up to 32767.
    if (!parse_string_arg(cursor, name) || !compile_settings(cursor, &s, 0, 0, 32767, 32767, 32767) ||
        !parse_short_arg(cursor, "movie", &movie, 0, 1) ||
        !parse_short_arg(cursor, "frames", &s.frames, 0, 32767) || !expect_end_of_line(cursor))
        return false;
    s.movie = uint8_t(movie);
    token_writer w{call.session};
    write_new_3(w, s, name);
    return true;
}

bool read_new_3(const script_call& call, new_document_settings* s, int16_t* movie, int16_t* frames,
                unsigned char* name) {
    payload_reader p;
    // The 256 is the longest padded name: 255 characters and the length byte.
    if (!read_payload(call.session, call.token, kNew3FixedLength - kScriptTokenHeaderSize + 256, &p) ||
        !read_settings(p, s) || !p.get16(movie) || !p.get16(frames) || !p.get_pstring(name))
        return false;
    // Any nonzero value makes a movie. The raw number goes back separately, so print_new_3_token
    // shows what the token holds.
    s->movie = *movie != 0;
    s->frames = *frames;
    return true;
}

bool print_new_3_token(const script_call& call) {
    new_document_settings s = new_settings;
    int16_t movie = 0, frames = 0;
    unsigned char name[256] = {};
    if (!read_new_3(call, &s, &movie, &frames, name)) return false;
    char tail[64];
    std::snprintf(tail, sizeof tail, " movie %d frames %d\n", movie, frames);
    print_script_line(("new_3 \"" + pstring_text(name) + "\" " + settings_text(s) + tail).c_str());
    return true;
}

bool execute_new_3_token(const script_call& call) {
    new_document_settings s = new_settings;
    int16_t movie = 0, frames = 0;
    unsigned char name[256] = {};
    if (!read_new_3(call, &s, &movie, &frames, name)) return false;
    // As with new, the settings must be in place before recording.
    new_settings = s;
    if (!make_new_document(s)) return false;
    // Naming comes before recording, because record_new_3 takes the name from the document itself.
    name_new_document(name);
    record_new_3();
    return true;
}

bool compile_save_as_eps_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char path[256] = {};
    int16_t type = 0, flags = 0, flags2 = 0, spot = 0;
    // The path is required first and in quotes. The numbers are only held to the 16-bit range
    // here; their bits are interpreted on execution.
    if (!parse_string_arg(cursor, path) || !parse_short_arg(cursor, "type", &type, -32767, 32767) ||
        !parse_short_arg(cursor, "flags", &flags, -32767, 32767) ||
        !parse_short_arg(cursor, "flags2", &flags2, -32767, 32767) ||
        !parse_short_arg(cursor, "spot_type", &spot, -32767, 32767) || !expect_end_of_line(cursor))
        return false;
    token_writer w{call.session};
    // Same field order as record_save_as_eps, so recorded and compiled tokens are read by the same
    // function.
    w.header(kSaveAsEpsOpcode, kSaveAsEpsFixedLength + pstring_payload_size(path[0]));
    w.put_pstring(path);
    w.put16(type);
    w.put16(flags);
    w.put16(flags2);
    w.put16(spot);
    return true;
}

// The decoded payload, shared by printing and execution; the path keeps its length byte, which is
// why it needs 256 bytes.
struct eps_values {
    unsigned char path[256] = {};
    int16_t type = 0, flags = 0, flags2 = 0, spot = 0;
};

bool read_save_as_eps(const script_call& call, eps_values* v) {
    payload_reader p;
    return read_payload(call.session, call.token, kSaveAsEpsFixedLength - kScriptTokenHeaderSize + 256, &p) &&
           p.get_pstring(v->path) && p.get16(&v->type) && p.get16(&v->flags) && p.get16(&v->flags2) &&
           p.get16(&v->spot);
}

bool print_save_as_eps_token(const script_call& call) {
    eps_values v;
    if (!read_save_as_eps(call, &v)) return false;
    // Room for the longest line: a 255-character path and four numbers of six characters come to
    // 326.
    char line[400];
    std::snprintf(line, sizeof line, "save_as_eps \"%s\" type %d flags %d flags2 %d spot_type %d\n",
                  pstring_text(v.path).c_str(), v.type, v.flags, v.flags2, v.spot);
    print_script_line(line);
    return true;
}

bool execute_save_as_eps_token(const script_call& call) {
    eps_values v;
    if (!read_save_as_eps(call, &v)) return false;
    // Bit i sets flag i, so flags2 of 5 turns on flags 0 and 2 and clears the others. These
    // options are set before the path is checked and remain set if the token is refused.
    for (int i = 0; i < 7; ++i)
        eps_options.flags[i] = (v.flags2 >> i) & 1;
    eps_options.spot_type = v.spot;
    canvas* c = current_canvas;
    FSSpec spec{};
    const OSErr found = path_to_fsspec(pstring_text(v.path), &spec);
    // A file that does not exist yet is the normal case for a save, so fnfErr is accepted; any
    // other error ends the command.
    if (!c || (found != noErr && found != fnfErr)) return false;
    // A name the document cannot hold whole would, cut short, name another file.
    if (spec.name[0] >= sizeof c->file_name) return false;
    // A document without a window is not saved, yet the token counts as carried out.
    if (!c->window) {
        update_last_effect_items();
        return true;
    }
    // Bit 0 of flags asks to replace and bit 1, used below, to save uncompressed, so 3 means both.
    // An existing file is put to the user whatever bit 0 says.
    bool replace = (v.flags & 1) != 0;
    if (found == noErr) {
        // A played script never writes over a file without asking.
        const int32_t answer = ask_replace_file(spec.name);
        if (answer == kSaveAsButton) {
            // The user picks the file in Save As, so the token's path, type and flags play no
            // part, and its result becomes this command's.
            const bool saved = save_current_document_as();
            update_last_effect_items();
            return saved;
        }
        // A cancel leaves the document and its file alone and still returns true, so it is not
        // taken for a failed command.
        if (answer != kReplaceButton) {
            update_last_effect_items();
            return true;
        }
        replace = true;
    }
    // save_document gets only the document, so the file, type and compression must be stored in it
    // before the call.
    c->file_volume = spec.vRefNum;
    c->file_directory = spec.parID;
    copy_pstring(c->file_name, spec.name, 64);
    set_canvas_type_index(c, v.type);
    set_canvas_save_uncompressed(c, (v.flags & 2) != 0);
    c->has_file = 1;
    // Off for just this save and set back to 1 whatever its result; a return added between the two
    // lines would leave it off for later saves.
    eps_options.interactive = 0;
    const bool saved = save_document(c, false, replace, true);
    eps_options.interactive = 1;
    if (saved) document_saved(c);
    update_last_effect_items();
    return saved;
}

// The open document of that file name, or null.
canvas* open_document_named(const unsigned char* name) {
    // Where two open documents share a file name, the first in the list is taken.
    for (canvas* c : open_document_list())
        if (equal_pstrings(c->file_name, name)) return c;
    return nullptr;
}

// The commands whose one argument is a document's file name: compiled from a quoted name, printed as
// "keyword \"name\"", and on execute the name goes to the command's play procedure.
using document_name_play = void (*)(const unsigned char* name);

bool compile_document_name_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char name[256] = {};
    if (!parse_string_arg(cursor, name) || !expect_end_of_line(cursor)) return false;
    // The opcode comes from the command being compiled, which lets one function serve both
    // set_clone_source and change_file.
    session_put_pstring_command(call.session, uint16_t(call.command.number), name);
    return true;
}

bool read_document_name(const script_call& call, unsigned char* name) {
    payload_reader p;
    return read_payload(call.session, call.token, 256, &p) && p.get_pstring(name);
}

bool print_document_name_token(const script_call& call) {
    unsigned char name[256] = {};
    if (!read_document_name(call, name)) return false;
    // Prints the command's own first keyword, so the line compiles back to the same command.
    print_script_line((std::string(call.command.names[0]) + " \"" + pstring_text(name) + "\"\n").c_str());
    return true;
}

void play_set_clone_source(const unsigned char* name) {
    // A name that no open document has gives null, which make_clone_source ignores; the source
    // then stays as it was and the token still counts as carried out.
    make_clone_source(open_document_named(name));
}

void play_change_file(const unsigned char* name) {
    // Compared afterwards to see whether the activation switched documents. It did not if the name
    // is unknown or already belongs to the active document.
    const canvas* before = current_canvas;
    if (canvas* c = open_document_named(name)) activate_document(c);
    // Recorded again whether or not a document of that name is open; a change of the active document has
    // recorded it already.
    if (current_canvas == before) record_pstring_command(kChangeFileOpcode, name);
}

bool execute_set_clone_source_token(const script_call& call) {
    unsigned char name[256] = {};
    if (!read_document_name(call, name)) return false;
    play_set_clone_source(name);
    return true;
}

bool execute_change_file_token(const script_call& call) {
    unsigned char name[256] = {};
    if (!read_document_name(call, name)) return false;
    play_change_file(name);
    return true;
}

// Designated initializers must keep the order in which script_command declares its members. The
// commands that make a document do not carry opcode_needs_document, so they can start from an
// empty screen.
constexpr script_command kNewCommand{.number = int16_t(kNewOpcode),
                                     .extra = kNewExtraFlags,
                                     .names = {"new"},
                                     .unique_names = true,
                                     .compile = compile_new_line,
                                     .print = print_new_token,
                                     .execute = execute_new_token};
constexpr script_command kNew3Command{.number = int16_t(kNew3Opcode),
                                      .extra = kNewExtraFlags,
                                      .names = {"new_3"},
                                      .unique_names = true,
                                      .compile = compile_new_3_line,
                                      .print = print_new_3_token,
                                      .execute = execute_new_3_token};
constexpr script_command kSaveAsEpsCommand{.number = int16_t(kSaveAsEpsOpcode),
                                           .flags = opcode_needs_document,
                                           .names = {"save_as_eps"},
                                           .unique_names = true,
                                           .compile = compile_save_as_eps_line,
                                           .print = print_save_as_eps_token,
                                           .execute = execute_save_as_eps_token};
constexpr script_command kSetCloneSourceCommand{.number = int16_t(kSetCloneSourceOpcode),
                                                .flags = opcode_needs_document,
                                                .names = {"set_clone_source"},
                                                .unique_names = true,
                                                .compile = compile_document_name_line,
                                                .print = print_document_name_token,
                                                .execute = execute_set_clone_source_token};
constexpr script_command kChangeFileCommand{.number = int16_t(kChangeFileOpcode),
                                            .flags = opcode_needs_document,
                                            .extra = opcode_changes_documents,
                                            .names = {"change_file"},
                                            .unique_names = true,
                                            .compile = compile_document_name_line,
                                            .print = print_document_name_token,
                                            .execute = execute_change_file_token};

} // namespace

// Like the other entry points below, it passes its own address along with its command record; a
// new one copied from it must change both.
bool new_document_script(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kNewCommand, mode, session, token, context, alias, new_document_script);
}

bool new_3_document_script(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kNew3Command, mode, session, token, context, alias, new_3_document_script);
}

bool save_as_eps_script(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kSaveAsEpsCommand, mode, session, token, context, alias, save_as_eps_script);
}

bool set_clone_source_script(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kSetCloneSourceCommand, mode, session, token, context, alias,
                              set_clone_source_script);
}

void record_change_file(const unsigned char* name) {
    // A null name records nothing.
    if (name) record_pstring_command(kChangeFileOpcode, name);
}

bool change_file_script(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias) {
    return run_script_command(kChangeFileCommand, mode, session, token, context, alias, change_file_script);
}
