/*
 * Carries friskets, the paths a selection is built from, between script text, tokens and the
 * current canvas, and also moves, traces and replaces selections. Compiling parses nested frisket
 * text into frisket structures and packs them into a block; printing and executing unpack the
 * block again. An execute function reads its token before it changes the canvas, then brackets the
 * change between selection_undo.selection and selection_undo.commit where undo applies.
 * put_frisket_bytes sends bytes to a session or, when that is null, to the recorder, so compiled
 * and recorded tokens share one layout. Small holder structs free blocks and lists on early
 * returns.
 */
#include "SelectionOps/frisket_script_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/frisket_render.h"
#include "Selections/path_outline.h"
#include "Selections/selection_state.h"
#include "Selections/selection_undo.h"
#include "Shapes/coverage_trace.h"

namespace {

// Token payloads: the selection rectangle and feather before a list block, the op before a single one.
constexpr int32_t kSelectionHead = 12;
// The heads must equal the bytes written before the block: four shorts and a 4-byte feather make
// 12, one short makes 2. The readers subtract them from the token length to find the block's size.
constexpr int32_t kIncrementalHead = 2;
constexpr int32_t kTranslatePayload = 4;
// Blocks cross the stream in pieces the stream's 16-bit counts can carry.
constexpr int32_t kBlockPiece = 32000;
// Room kept free in the tile store beyond the block while a token is read.
constexpr uint64_t kReadReserve = 128000;
// Text limits: a name must fit the frisket's field, and holes nest at most this deep.
constexpr size_t kMostNameLength = 63;
constexpr int kMostNesting = 64;
// A first bound for the number parser; parse_header_line then applies the tighter limit of the
// record's 16-bit counts.
constexpr int32_t kMostTextPoints = 10000000;
constexpr uint16_t kIncrementalUndoCommand = 293;
constexpr uint16_t kTranslateUndoCommand = 249;
// The largest value of the 16-bit opacity field. 65536 would wrap to 0 there, which is why
// parse_header_line clamps to this.
constexpr Fixed kOpaque = 0xffff;
// Items of the script parameter names (string list 24) and the feather's range as the script list edits it.
constexpr int16_t kSelectionFeatherName = 120, kMoveDxName = 154, kMoveDyName = 155;
// 1000.0 in 16.16 fixed point, the form in which the token holds the feather.
constexpr int32_t kMostDescribedFeather = 1000 << 16;
constexpr int16_t kFeatherDisplay = 2;

// The frisket flags the text form names, in the order it names them.
struct frisket_text_flag {
    const char* word;
    uint16_t flag; // 0: the open or group byte
};
// The table's order is part of the text form: the printer walks it, and the parser tries the words
// once each in the same order. A new word must take the same place for both, which using this
// table ensures.
constexpr frisket_text_flag kTextFlags[] = {
    {"inverted", frisket_inverted},
    {"open", 0},
    {"group", 0},
    {"bezier_closed", frisket_bezier_closed},
    {"control_points", frisket_control_points},
    {"winding", frisket_winding},
};

// "open" and "group" are fields of their own, not bits of flags. Their table entry has flag 0,
// which would make the bit test below false, so they are picked out by word first.
bool text_flag_set(const frisket* path, const frisket_text_flag& f) {
    if (std::strcmp(f.word, "open") == 0) return path->open != 0;
    if (std::strcmp(f.word, "group") == 0) return path->group != 0;
    return (path->flags & f.flag) != 0;
}

// The counterpart of text_flag_set. It only turns things on; a word missing from the text leaves
// the new frisket's value alone.
void set_text_flag(frisket* path, const frisket_text_flag& f) {
    if (std::strcmp(f.word, "open") == 0)
        path->open = 1;
    else if (std::strcmp(f.word, "group") == 0)
        path->group = 1;
    else
        path->flags |= f.flag;
}

// A null session means the recorder. The count is cut to 16 bits on both routes, so n must not
// exceed 65535; longer data goes through put_block_words.
void put_frisket_bytes(script_session* session, const void* data, int32_t n, int16_t type) {
    if (session != nullptr)
        session_put_bytes(session, data, static_cast<uint16_t>(n), type);
    else
        record_token(data, static_cast<uint16_t>(n), type);
}

void put_block_words(script_session* session, Handle block) {
    const int32_t size = get_handle_size(block);
    // A block of 70000 bytes goes out as 32000, 32000 and 6000. The piece size is a multiple of 4,
    // so no long word is split between two pieces.
    for (int32_t at = 0; at < size; at += kBlockPiece) {
        const int32_t n = std::min(kBlockPiece, size - at);
        put_frisket_bytes(session, *block + at, n, script_data_long);
    }
}

// A block of the token's remaining bytes, read in pieces; null for a length that cannot hold a block or
// memory that cannot be had (reported).
Handle read_block_words(script_session* session, int32_t size, bool* out_of_memory) {
    *out_of_memory = false;
    // The size comes from the token's length, so it is checked before anything is allocated. A
    // size refused here leaves out_of_memory false, which lets the caller tell a bad token from a
    // lack of memory.
    if (session == nullptr || size < 8 || size % 4 != 0) return nullptr;
    // The tile manager is asked to make room for the block and the reserve before the handle is
    // allocated.
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(size) + kReadReserve)) {
        *out_of_memory = true;
        return nullptr;
    }
    Handle block = NewHandle(size);
    if (block == nullptr) {
        *out_of_memory = true;
        return nullptr;
    }
    // The pieces match those of put_block_words, with the same long type, so the words are read
    // back as they were written.
    for (int32_t at = 0; at < size; at += kBlockPiece) {
        const int32_t n = std::min(kBlockPiece, size - at);
        if (session_get_bytes(session, *block + at, static_cast<uint16_t>(n), script_data_long) !=
            session_read_ok) {
            // A short read gives up the partly filled block; the caller gets either a complete
            // block or null.
            free_handle(block);
            return nullptr;
        }
    }
    // Ownership passes to the caller; the callers here put the handle straight into a
    // block_holder.
    return block;
}

// Compares the first four bytes by copying them out, which needs no alignment of the block. It
// checks the code alone and does not parse the rest.
bool has_block_code(Handle block) {
    uint32_t code = 0;
    if (block == nullptr || get_handle_size(block) < 4) return false;
    std::memcpy(&code, *block, 4);
    return code == kFrisketBlockCode;
}

// Owns one handle until the end of the scope. It must not be copied, or two holders would free the
// same handle.
struct block_holder {
    Handle h = nullptr;
    ~block_holder() { free_handle(h); }
};

// Owns the friskets still linked to head when the scope ends. Nodes moved to another list have to
// be unlinked first, as execute_frisket_selection does. The holder must stay in place, because a
// ring's nodes point back to its head.
struct list_holder {
    list_node head;
    list_holder() { list_init(&head); }
    ~list_holder() { free_frisket_list(&head); }
};

// Text form, compiling. The cursor is just after the word "frisket"; line is the buffer later lines of
// the form are read into.
frisket* parse_frisket_text(char** cursor, char* line, int depth);

// Fills the frisket from n point lines, as curve segments or as polygon points. On false the
// frisket may be half filled; parse_frisket_text then frees it whole.
bool parse_point_lines(char** cursor, char* line, frisket* path, bool curves, int32_t n) {
    if (curves) {
        path->cpoints = NewHandleClear(n * frisket_curve_point_bytes);
        // With no curve points a null handle is acceptable, so only a count above zero makes it a
        // failure.
        if (n > 0 && path->cpoints == nullptr) return false;
        path->cpoint_count = static_cast<int16_t>(n);
    } else if (n > 0) {
        path->points = NewHandleClear(n * frisket_point_bytes);
        if (path->points == nullptr) return false;
        // For polygons the count kept is one less than the entries stored: 5 fpnt lines give
        // point_count 4. This is also how the permitted 32768 entries fit a signed 16-bit field,
        // as 32767.
        path->point_count = static_cast<int16_t>(n - 1);
    }
    for (int32_t i = 0; i < n; ++i) {
        if (curves) {
            auto* s = reinterpret_cast<path_segment*>(*path->cpoints) + i;
            int32_t fl = 0;
            double v[6] = {};
            const char* names[6] = {"x", "y", "c1x", "c1y", "c2x", "c2y"};
            if (!expect_command_line(cursor, line, "cpt") || !parse_long_arg(cursor, "fl", &fl, 1, 0))
                return false;
            // The six numbers must come in the order of names: anchor, outgoing control, then
            // incoming control. The limits keep the values within signed 16.16 fixed point.
            for (int k = 0; k < 6; ++k)
                if (!parse_double_arg(cursor, names[k], &v[k], -32768.0, 32767.0)) return false;
            if (!expect_end_of_line(cursor)) return false;
            s->kind = static_cast<uint32_t>(fl);
            s->anchor = {real_to_fixed(v[0]), real_to_fixed(v[1])};
            s->control_out = {real_to_fixed(v[2]), real_to_fixed(v[3])};
            s->control_in = {real_to_fixed(v[4]), real_to_fixed(v[5])};
        } else {
            double x = 0, y = 0;
            if (!expect_command_line(cursor, line, "fpnt") ||
                !parse_double_arg(cursor, "x", &x, -32768.0, 32767.0) ||
                !parse_double_arg(cursor, "y", &y, -32768.0, 32767.0) || !expect_end_of_line(cursor))
                return false;
            // Coordinates are stored as 16.16 fixed point, so x 1.5 becomes 98304.
            reinterpret_cast<frisket_point*>(*path->points)[i] = {real_to_fixed(x), real_to_fixed(y)};
        }
    }
    return true;
}

// A frisket's name as parse_string_arg reads it, into the frisket's field; a name over 63 characters is
// refused.
bool parse_frisket_name(char** cursor, unsigned char* name) {
    // The first byte holds the length. The local buffer has room for a longer string, so an
    // overlong name is refused before the frisket's field is touched.
    unsigned char text[256] = {};
    if (!parse_string_arg(cursor, text)) return false;
    if (text[0] > kMostNameLength) {
        record_compile_failure(kCompileNameTooLong);
        return false;
    }
    // Copies the length byte and the characters: a name of 3 characters takes 4 bytes.
    std::memcpy(name, text, size_t(text[0]) + 1);
    return true;
}

bool parse_header_line(char** cursor, frisket* path, bool* curves, int32_t* n, int32_t* holes) {
    char word[kWordStoredLength + 1];
    skip_blanks(cursor);
    // The word is read through a copy of the cursor, which is taken over only once the word is
    // known to be "points" or "cpoints".
    char* p = *cursor;
    if (!read_word(&p, word, false) ||
        (std::strcmp(word, "points") != 0 && std::strcmp(word, "cpoints") != 0)) {
        report_wrong_keyword("points", word);
        record_compile_failure(kCompileWrongKeyword);
        return false;
    }
    *cursor = p;
    *curves = word[0] == 'c';
    if (!parse_long_arg(cursor, nullptr, n, 0, kMostTextPoints) ||
        !parse_long_arg(cursor, "holes", holes, 0, 32767))
        return false;
    // A record holds at most 32768 polygon entries or 32767 curve points.
    if (*n > (*curves ? 32767 : 32768)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    // The optional parts are tried in one fixed order: grouplevel, opacity, feather_radius, name,
    // then the flag words. print_frisket_text writes them in that order, and a part out of place
    // ends up as leftover text that the end-of-line check refuses.
    int32_t value = 0;
    if (accept_keyword(cursor, "grouplevel")) {
        if (!parse_long_arg(cursor, nullptr, &value, 0, 100)) return false;
        path->grouplevel = static_cast<int16_t>(value);
    }
    // Set before the keyword is looked for, because the printer leaves opacity out when it is
    // full.
    path->opacity = kOpaque;
    if (accept_keyword(cursor, "opacity")) {
        if (!parse_long_arg(cursor, nullptr, &value, 0, 65536)) return false;
        // The text accepts 65536 as full, but the field holds at most 65535, so that one value is
        // brought down by 1.
        path->opacity = static_cast<uint16_t>(std::min<int32_t>(value, kOpaque));
    }
    if (accept_keyword(cursor, "feather_radius")) {
        if (!parse_long_arg(cursor, nullptr, &value, 0, INT32_MAX)) return false;
        path->feather_radius = value;
    }
    if (accept_keyword(cursor, "name") && !parse_frisket_name(cursor, path->name)) return false;
    for (const frisket_text_flag& f : kTextFlags)
        if (accept_keyword(cursor, f.word)) set_text_flag(path, f);
    return expect_end_of_line(cursor);
}

frisket* parse_frisket_text(char** cursor, char* line, int depth) {
    // The outermost frisket has depth 0, so holes down to depth 64 are accepted and one at 65 is
    // refused. The limit bounds the recursion on text nested too deeply.
    if (depth > kMostNesting) {
        record_compile_failure(kCompileNestingTooDeep);
        return nullptr;
    }
    frisket* path = new_frisket();
    if (path == nullptr) {
        record_compile_failure(kCompileOutOfMemory);
        return nullptr;
    }
    bool curves = false;
    int32_t n = 0, holes = 0, number = 0;
    // The chain stops at the first part that fails, so later lines are not read and the failure
    // that was recorded stays the relevant one.
    bool ok = parse_header_line(cursor, path, &curves, &n, &holes) &&
              expect_command_line(cursor, line, "frisket_start_points") && expect_end_of_line(cursor) &&
              parse_point_lines(cursor, line, path, curves, n) &&
              expect_command_line(cursor, line, "frisket_end_points") && expect_end_of_line(cursor);
    for (int32_t i = 0; ok && i < holes; ++i) {
        // The hole's number must be present but its value is not used; holes keep the order in
        // which they appear. The word "frisket" is consumed here because the recursive call
        // expects the cursor just after it.
        ok = expect_command_line(cursor, line, "frisket_hole") &&
             parse_long_arg(cursor, nullptr, &number, 1, 0) && expect_end_of_line(cursor) &&
             expect_command_line(cursor, line, "frisket");
        frisket* hole = ok ? parse_frisket_text(cursor, line, depth + 1) : nullptr;
        if (hole == nullptr) {
            ok = false;
            break;
        }
        // The hole is linked in before its closing line is checked, so from here on it belongs to
        // path and is not freed separately if that line is wrong.
        list_insert_after(path->holes.prev, as_node(hole));
        ok = expect_command_line(cursor, line, "frisket_end_hole") &&
             parse_long_arg(cursor, nullptr, &number, 1, 0) && expect_end_of_line(cursor);
    }
    ok = ok && expect_command_line(cursor, line, "end_frisket") && expect_end_of_line(cursor);
    if (!ok) {
        // One exit for the failures above, after which the caller has nothing to free.
        free_frisket(path);
        return nullptr;
    }
    // The text carries no bounds, so they are worked out once the points and holes are in place.
    compute_frisket_bounds(path);
    return path;
}

// Text form, printing.
void print_frisket_text(const frisket* path) {
    // A frisket with curve segments is printed from those alone; the polygon points are used only
    // when there are none.
    const bool curves = path_segment_count(path) > 0;
    const int32_t n = curves ? path_segment_count(path) : frisket_point_entries(path);
    // The holes are counted ahead of printing because the header line states their number and the
    // parser reads exactly that many.
    int32_t holes = 0;
    for_each_frisket_child(path, [&](frisket*) { ++holes; });
    char text[512];
    int at = std::snprintf(text, sizeof text, "frisket %s %d holes %d", curves ? "cpoints" : "points", int(n),
                           int(holes));
    // Appends at the current end of text and moves that end on, so the calls must follow the order
    // parse_header_line reads.
    auto add = [&](const char* format, long value) {
        at += std::snprintf(text + at, sizeof text - size_t(at), format, value);
    };
    // Parts with their default value are left out: grouplevel 0, full opacity, feather_radius 0
    // and an empty name. The parser starts from full opacity for the same reason.
    if (path->grouplevel != 0) add(" grouplevel %ld", path->grouplevel);
    if (path->opacity != kOpaque) add(" opacity %ld", path->opacity);
    if (path->feather_radius != 0) add(" feather_radius %ld", long(path->feather_radius));
    if (path->name[0] > 0)
        at += std::snprintf(text + at, sizeof text - size_t(at), " name %s",
                            quoted_script_string(path->name, kMostNameLength).c_str());
    for (const frisket_text_flag& f : kTextFlags)
        if (text_flag_set(path, f)) at += std::snprintf(text + at, sizeof text - size_t(at), " %s", f.word);
    std::snprintf(text + at, sizeof text - size_t(at), "\n");
    print_script_line(text);
    print_script_line("frisket_start_points\n");
    for (int32_t i = 0; i < n; ++i) {
        if (curves) {
            const auto& s = reinterpret_cast<const path_segment*>(*path->cpoints)[i];
            std::snprintf(
                text, sizeof text, "cpt fl %ld x %8.3f y %8.3f c1x %8.3f c1y %8.3f c2x %8.3f c2y %8.3f\n",
                long(int32_t(s.kind)), s.anchor.h / 65536.0, s.anchor.v / 65536.0, s.control_out.h / 65536.0,
                s.control_out.v / 65536.0, s.control_in.h / 65536.0, s.control_in.v / 65536.0);
        } else {
            const auto& p = reinterpret_cast<const frisket_point*>(*path->points)[i];
            // Polygon coordinates are rounded to hundredths and curve coordinates to thousandths,
            // so text compiled again can differ slightly from the stored fixed-point values.
            std::snprintf(text, sizeof text, "  fpnt x %7.2f y %7.2f\n", p.x / 65536.0, p.y / 65536.0);
        }
        print_script_line(text);
    }
    print_script_line("frisket_end_points\n");
    // Numbering starts at 0 within each frisket. i goes up only with the closing line, so both
    // lines of a hole show the same number.
    int i = 0;
    for_each_frisket_child(path, [&](frisket* hole) {
        std::snprintf(text, sizeof text, "frisket_hole %d\n", i);
        print_script_line(text);
        // Holes are printed by the same function, so a hole's own holes come out nested between
        // its start and end lines.
        print_frisket_text(hole);
        std::snprintf(text, sizeof text, "frisket_end_hole %d\n", i++);
        print_script_line(text);
    });
    print_script_line("end_frisket\n");
}

bool any_selected(const canvas* c) {
    bool any = false;
    for_each_frisket_in_list(&c->friskets, [&](frisket* path) { any = any || frisket_is_selected(path); });
    return any;
}

// Inverted friskets go last, in the reverse of their former order, so that they cut what the others add.
void move_inverted_last(list_node* head) {
    // The nodes are gathered first and moved afterwards, because relinking them during the walk
    // would bring moved nodes round again. The walk runs from the tail, so A, B inverted, C, D
    // inverted ends as A, C, D, B.
    std::vector<list_node*> inverted;
    for (list_node* n = head->prev; n != head; n = n->prev)
        if (reinterpret_cast<frisket*>(n)->flags & frisket_inverted) inverted.push_back(n);
    for (list_node* n : inverted) {
        list_remove(n);
        list_insert_after(head->prev, n);
    }
}

// Rebuilds the selection from the canvas's frisket list, then turns the selection's drawing on or
// lets it end, depending on whether a frisket is selected.
void selection_from_friskets(canvas* c) {
    apply_friskets_to_selection(c);
    // Taken after the friskets have been applied, so that op_rect follows the new bounds and not
    // the former ones.
    c->op_rect = c->selection_bounds;
    if (any_selected(c))
        turn_selection_drawing_on();
    else
        end_selection_drawing_if_empty();
}

// The paths (none: null) become the selection beside the canvas's other paths, the mask rebuilt from
// them, recorded as "frisket_selection".
void add_selection_paths(canvas* c, frisket* paths) {
    // A null next means the list was not yet set up; inserting needs a valid ring. From the
    // insertion on, the canvas's list holds paths.
    if (c->friskets.next == nullptr) list_init(&c->friskets);
    if (paths != nullptr) {
        paths->flags |= frisket_selected | frisket_marked; // the new paths are the selection
        list_insert_after(c->friskets.prev, as_node(paths));
    }
    // The mask and bounds are rebuilt before recording, since the token takes its rectangle from
    // selection_bounds. c has to be the current canvas, because record_canvas_friskets reads
    // current_canvas.
    selection_from_friskets(c);
    record_canvas_friskets(true);
}

// "frisket_selection"
bool compile_frisket_selection(const script_call& call) {
    char** cursor = call.cursor();
    const bool undo = accept_keyword(cursor, "create_undo");
    int16_t r[4] = {0, 0, 0, 0}, count = 0;
    double feather = 0;
    const char* names[4] = {"top", "left", "bottom", "right"};
    for (int k = 0; k < 4; ++k)
        if (!parse_short_arg(cursor, names[k], &r[k], -32767, 32767)) return false;
    if (!parse_short_arg(cursor, "count", &count, 0, 32767) ||
        !parse_double_arg(cursor, "feather", &feather, 0.0, 50.0) || !expect_end_of_line(cursor))
        return false;
    char line[kCompileLineSize];
    // Collects the parsed friskets, and frees them on each of the returns below, after a syntax
    // error as well as after success.
    list_holder list;
    for (int16_t i = 0; i < count; ++i) {
        // Exactly count friskets are read; with a wrong count, the next keyword expected does not
        // match and the compile fails.
        if (!expect_command_line(cursor, line, "frisket")) return false;
        frisket* path = parse_frisket_text(cursor, line, 0);
        if (path == nullptr) return false;
        list_insert_after(list.head.prev, as_node(path));
    }
    if (!expect_command_line(cursor, line, "frisket_selection_end") || !expect_end_of_line(cursor))
        return false;
    // The text form has no words for the selected and marked flags, so 0 is passed here, where
    // record_canvas_friskets passes those two flags.
    block_holder block{write_frisket_list_block(&list.head, 0, true)};
    if (block.h == nullptr) {
        record_compile_failure(kCompileOutOfMemory);
        return false;
    }
    // The token is written only now, after the closing line has been accepted, so faulty text puts
    // nothing into the session. A feather of 2.5 is stored as 163840.
    record_frisket_selection_token(block.h, Rect{r[0], r[1], r[2], r[3]}, call.session, undo, true,
                                   real_to_fixed(feather));
    return true;
}

// Reads the 12 bytes that stand before the block: the rectangle as four shorts, then the feather.
// On success the stream is at the block's first byte.
bool read_selection_head(const script_call& call, int16_t r[4], Fixed* feather) {
    return call.session != nullptr &&
           session_get_bytes(call.session, r, 8, script_data_short) == session_read_ok &&
           session_get_bytes(call.session, feather, 4, script_data_fixed) == session_read_ok;
}

bool print_frisket_selection(const script_call& call) {
    int16_t r[4] = {};
    Fixed feather = 0;
    if (!read_selection_head(call, r, &feather)) return false;
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kSelectionHead, &out_of_memory)};
    list_holder list;
    // The whole block is unpacked before the first line is printed, so an unreadable token yields
    // no partial text.
    if (block.h == nullptr || !read_frisket_list_block(&list.head, block.h, false, nullptr)) return false;
    char text[160];
    // The count is taken from the unpacked list, so it agrees with the friskets printed below it.
    std::snprintf(text, sizeof text, "%s top %d left %d bottom %d right %d count %d feather %7.2f\n",
                  (call.token->extra & kFrisketTokenCreatesUndo) ? "frisket_selection create_undo"
                                                                 : "frisket_selection",
                  r[0], r[1], r[2], r[3], int(list_count(&list.head)), feather / 65536.0);
    print_script_line(text);
    for_each_frisket_in_list(&list.head, [](frisket* path) { print_frisket_text(path); });
    print_script_line("frisket_selection_end\n");
    return true;
}

bool execute_frisket_selection(const script_call& call) {
    int16_t r[4] = {};
    Fixed feather = 0;
    // The rectangle in r is read only to get past it; the bounds are worked out again from the
    // friskets.
    if (call.token == nullptr || !read_selection_head(call, r, &feather)) return false;
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kSelectionHead, &out_of_memory)};
    // Only a lack of memory is reported to the user; a malformed block or a missing canvas just
    // fails the command.
    if (out_of_memory) report_error(message_out_of_memory);
    canvas* c = current_canvas;
    if (block.h == nullptr || c == nullptr) return false;
    // A block that cannot be read leaves the selection, its outlines and the feather as they were.
    list_holder read;
    if (!read_frisket_list_block(&read.head, block.h, true, nullptr)) return false;
    // Set before the rebuild and the recording below; record_canvas_friskets writes c->feather
    // into the new token.
    c->feather = feather;
    c->feather_on = feather > 0 ? 1 : 0;
    // Undo needs both the token's own flag and an installed selection hook.
    const bool undo = (call.token->extra & kFrisketTokenCreatesUndo) && selection_undo.selection;
    // The undo step is opened before the mask is dropped and the list changes, so that it can hold
    // the earlier state.
    if (undo) selection_undo.selection(c, kFrisketUndoCommand);
    drop_selection_mask();
    // The friskets are taken from the front and appended, which keeps their order. Unlinking each
    // one leaves the holder's list empty, so its destructor does not free what the canvas now
    // holds.
    while (!list_is_empty(&read.head)) {
        list_node* n = read.head.next;
        list_remove(n);
        list_insert_after(c->friskets.prev, n);
    }
    // This orders the canvas's whole list, the friskets it already held included, and has to come
    // before the rebuild that applies them.
    move_inverted_last(&c->friskets);
    selection_from_friskets(c);
    // Recorded without the undo flag, and from the canvas's present friskets instead of by copying
    // the incoming block.
    record_canvas_friskets(false);
    if (undo && selection_undo.commit) selection_undo.commit();
    return true;
}

// The rectangle is passed over; the feather is the one value the script list edits; the block is read
// and must carry its code.
bool describe_frisket_selection(const script_call& call) {
    int16_t r[4] = {};
    Fixed feather = 0;
    if (call.session == nullptr ||
        session_get_bytes(call.session, r, 8, script_data_short) != session_read_ok)
        return false;
    // The position is taken between the two reads, because the description needs the feather's own
    // place in the stream. read_selection_head would read past it in one go.
    const int32_t at_feather = session_get_position(call.session);
    if (session_get_bytes(call.session, &feather, 4, script_data_fixed) != session_read_ok) return false;
    describe_long_range_param(kSelectionFeatherName, at_feather, 0, kMostDescribedFeather, 0,
                              kFeatherDisplay);
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kSelectionHead, &out_of_memory)};
    return has_block_code(block.h);
}

// "incremental_frisket_selection"
bool compile_incremental_frisket_selection(const script_call& call) {
    char** cursor = call.cursor();
    int16_t op = 0;
    // The op comes before "create_undo" in the text. It also decides in execution how the frisket
    // joins the selection.
    if (!parse_short_arg(cursor, "op", &op, 0, 7)) return false;
    const bool undo = accept_keyword(cursor, "create_undo");
    if (!expect_end_of_line(cursor)) return false;
    char line[kCompileLineSize];
    if (!expect_command_line(cursor, line, "frisket")) return false;
    frisket* path = parse_frisket_text(cursor, line, 0);
    if (path == nullptr) return false;
    block_holder block{write_frisket_block(path, true)};
    // The block does not depend on the frisket, so path can be freed at once, before the remaining
    // checks that may return.
    free_frisket(path);
    if (block.h == nullptr) {
        record_compile_failure(kCompileOutOfMemory);
        return false;
    }
    if (!expect_command_line(cursor, line, "frisket_selection_end") || !expect_end_of_line(cursor))
        return false;
    // Opcode, flag and length are put together after the closing line has been checked; the length
    // needs the finished block's size.
    const script_token header{kIncrementalFrisketSelectionCommand,
                              undo ? kFrisketTokenCreatesUndo : uint16_t(0),
                              kScriptTokenHeaderSize + kIncrementalHead + get_handle_size(block.h)};
    put_frisket_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_frisket_bytes(call.session, &op, 2, script_data_short);
    put_block_words(call.session, block.h);
    return true;
}

bool print_incremental_frisket_selection(const script_call& call) {
    int16_t op = 0;
    if (call.session == nullptr ||
        session_get_bytes(call.session, &op, 2, script_data_short) != session_read_ok)
        return false;
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kIncrementalHead, &out_of_memory)};
    if (block.h == nullptr) return false;
    // The frisket read here is separate from the block and has no holder, so it is freed by hand
    // at the end.
    frisket* path = read_frisket_block(block.h);
    if (path == nullptr) return false;
    char text[96];
    std::snprintf(text, sizeof text,
                  (call.token->extra & kFrisketTokenCreatesUndo)
                      ? "incremental_frisket_selection op %d create_undo\n"
                      : "incremental_frisket_selection op %d \n",
                  op);
    print_script_line(text);
    print_frisket_text(path);
    print_script_line("frisket_selection_end\n");
    free_frisket(path);
    return true;
}

// Combines one frisket with the selection. Op 0 drops the mask and adds the frisket to the list;
// another op renders it onto a mask if there is one, or else adds it to the list. Op 2 also marks
// it inverted.
bool execute_incremental_frisket_selection(const script_call& call) {
    int16_t op = 0;
    if (call.token == nullptr || call.session == nullptr ||
        session_get_bytes(call.session, &op, 2, script_data_short) != session_read_ok)
        return false;
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kIncrementalHead, &out_of_memory)};
    if (out_of_memory) report_error(message_out_of_memory);
    canvas* c = current_canvas;
    if (block.h == nullptr || c == nullptr) return false;
    // A frisket that cannot be read leaves the selection as it was.
    frisket* path = read_frisket_block(block.h);
    if (path == nullptr) return false;
    const bool undo = (call.token->extra & kFrisketTokenCreatesUndo) && selection_undo.selection;
    if (undo) selection_undo.selection(c, kIncrementalUndoCommand);
    // The flags are set before the branches, so they hold both for rendering onto the mask and for
    // the rebuild from the list.
    path->flags |= frisket_selected | frisket_marked;
    if (op == 2) path->flags |= frisket_inverted;
    if (op != 0 && c->selection_mask_present) {
        // Onto a mask the frisket is rendered alone and not kept.
        Rect changed{};
        // render_frisket is given changed to fill in, and the outline is then rebuilt for that
        // area. path is freed here because it does not enter the canvas's list.
        render_frisket(c, path, &changed);
        free_frisket(path);
        rebuild_selection_outline(&changed);
        c->selection_from_friskets = 1;
    } else {
        // In this branch the canvas's list takes path over, so it must not be freed here.
        if (op == 0) drop_selection_mask();
        list_insert_after(c->friskets.prev, as_node(path));
        selection_from_friskets(c);
    }
    c->thumbnails_dirty = 1;
    // The token is recorded with its own flags, length, op and block, unlike frisket_selection,
    // which writes a new block from the canvas. The block still has the size the length implies,
    // as it was read by that length.
    const script_token header{kIncrementalFrisketSelectionCommand, call.token->extra, call.token->length};
    put_frisket_bytes(nullptr, &header, kScriptTokenHeaderSize, script_data_token);
    put_frisket_bytes(nullptr, &op, 2, script_data_short);
    put_block_words(nullptr, block.h);
    if (undo && selection_undo.commit) selection_undo.commit();
    return true;
}

// Nothing the script list edits: the op and the block are read and the block must carry its code.
bool describe_incremental_frisket_selection(const script_call& call) {
    int16_t op = 0;
    if (call.session == nullptr ||
        session_get_bytes(call.session, &op, 2, script_data_short) != session_read_ok)
        return false;
    bool out_of_memory = false;
    block_holder block{read_block_words(
        call.session, call.token->length - kScriptTokenHeaderSize - kIncrementalHead, &out_of_memory)};
    return has_block_code(block.h);
}

// "translate_selection"
void put_translate_token(script_session* session, int16_t dx, int16_t dy) {
    // Shared by compiling and recording, so both write dx before dy as two shorts, the order
    // read_translate returns them in.
    const script_token header{kTranslateSelectionCommand, 0, kScriptTokenHeaderSize + kTranslatePayload};
    const int16_t body[2] = {dx, dy};
    put_frisket_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_frisket_bytes(session, body, 4, script_data_short);
}

bool compile_translate_selection(const script_call& call) {
    char** cursor = call.cursor();
    int16_t dx = 0, dy = 0;
    if (!parse_short_arg(cursor, "dx", &dx, 1, 0) || !parse_short_arg(cursor, "dy", &dy, 1, 0) ||
        !expect_end_of_line(cursor))
        return false;
    put_translate_token(call.session, dx, dy);
    return true;
}

bool read_translate(const script_call& call, int16_t body[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, body, 4, script_data_short) == session_read_ok;
}

bool print_translate_selection(const script_call& call) {
    int16_t body[2] = {};
    if (!read_translate(call, body)) return false;
    char text[64];
    std::snprintf(text, sizeof text, "translate_selection dx %d dy %d\n", body[0], body[1]);
    print_script_line(text);
    return true;
}

bool describe_translate_selection(const script_call& call) {
    if (call.session == nullptr) return false;
    // The position of dx, taken before the read moves the stream on; dy lies two bytes further.
    const int32_t at = session_get_position(call.session);
    int16_t body[2] = {};
    if (!read_translate(call, body)) return false;
    describe_short_param(kMoveDxName, at);
    describe_short_param(kMoveDyName, at + 2);
    return true;
}

bool execute_translate_selection(const script_call& call) {
    int16_t body[2] = {};
    if (!read_translate(call, body)) return false;
    // translate_selection_mask opens the undo step and records the token itself, so nothing more
    // is done here. The result is true even when the move would leave the canvas and nothing
    // changes.
    translate_selection_mask(body[0], body[1]);
    return true;
}

// The block must have at least 8 bytes after the head, which agrees with the smallest size
// read_block_words accepts.
constexpr script_command kFrisketSelection{.number = kFrisketSelectionCommand,
                                           .flags = opcode_needs_document,
                                           .names = {"frisket_selection"},
                                           .layout = {token_at_least, kSelectionHead + 8},
                                           .compile = compile_frisket_selection,
                                           .print = print_frisket_selection,
                                           .execute = execute_frisket_selection,
                                           .describe = describe_frisket_selection};
constexpr script_command kIncrementalFrisketSelection{.number = kIncrementalFrisketSelectionCommand,
                                                      .flags = opcode_needs_document,
                                                      .names = {"incremental_frisket_selection"},
                                                      .layout = {token_at_least, kIncrementalHead + 12},
                                                      .compile = compile_incremental_frisket_selection,
                                                      .print = print_incremental_frisket_selection,
                                                      .execute = execute_incremental_frisket_selection,
                                                      .describe = describe_incremental_frisket_selection};
// The payload is fixed at two shorts, so the length has to match exactly.
constexpr script_command kTranslateSelection{.number = kTranslateSelectionCommand,
                                             .flags = opcode_needs_document,
                                             .names = {"translate_selection"},
                                             .layout = {token_exactly, kTranslatePayload},
                                             .compile = compile_translate_selection,
                                             .print = print_translate_selection,
                                             .execute = execute_translate_selection,
                                             .describe = describe_translate_selection};

} // namespace

// Writes header, rectangle, feather and block in the order read_selection_head and
// read_block_words take them. The block stays the caller's to free.
void record_frisket_selection_token(Handle block, const Rect& selection, script_session* session,
                                    bool create_undo, bool feather_present, Fixed feather) {
    // A block that could not be made leaves no token at all, instead of a header without its data.
    if (block == nullptr) return;
    const script_token header{kFrisketSelectionCommand, create_undo ? kFrisketTokenCreatesUndo : uint16_t(0),
                              kScriptTokenHeaderSize + kSelectionHead + get_handle_size(block)};
    const int16_t r[4] = {selection.top, selection.left, selection.bottom, selection.right};
    const Fixed f = feather_present ? feather : 0;
    put_frisket_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_frisket_bytes(session, r, 8, script_data_short);
    put_frisket_bytes(session, &f, 4, script_data_fixed);
    put_block_words(session, block);
}

void record_canvas_friskets(bool create_undo) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // The selected and marked flags passed here are those that add_selection_paths sets on new
    // paths.
    block_holder block{write_frisket_list_block(&c->friskets, frisket_selected | frisket_marked, true)};
    record_frisket_selection_token(block.h, c->selection_bounds, nullptr, create_undo, true, c->feather);
}

// Writes the same layout as compile_incremental_frisket_selection, but to the recorder. path is
// only read and stays the caller's.
void record_incremental_frisket(const frisket* path, int16_t op, bool create_undo) {
    block_holder block{write_frisket_block(path, true)};
    if (block.h == nullptr) return;
    const script_token header{kIncrementalFrisketSelectionCommand,
                              create_undo ? kFrisketTokenCreatesUndo : uint16_t(0),
                              kScriptTokenHeaderSize + kIncrementalHead + get_handle_size(block.h)};
    put_frisket_bytes(nullptr, &header, kScriptTokenHeaderSize, script_data_token);
    put_frisket_bytes(nullptr, &op, 2, script_data_short);
    put_block_words(nullptr, block.h);
}

void record_translate_selection(int16_t dx, int16_t dy) {
    put_translate_token(nullptr, dx, dy);
}

void translate_selection_mask(int16_t dx, int16_t dy) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const Rect& b = c->selection_bounds;
    // The sums are kept in 32 bits: a left of 30000 moved by 5000 gives 35000, which a Rect's
    // 16-bit side could not hold.
    const int32_t top = b.top + dy, bottom = b.bottom + dy, left = b.left + dx, right = b.right + dx;
    // A selection that would land wholly outside the canvas is left where it is, with no undo step
    // and no token recorded.
    if (top >= c->height || bottom < 0 || left >= c->width || right < 0) return;
    // The bounds are cut to the canvas, after which the casts to 16 bits fit. On a canvas 100
    // wide, a selection from 80 to 95 moved by 10 gets the bounds 90 to 100.
    const Rect moved{static_cast<int16_t>(std::max<int32_t>(top, 0)),
                     static_cast<int16_t>(std::max<int32_t>(left, 0)),
                     static_cast<int16_t>(std::min<int32_t>(bottom, c->height)),
                     static_cast<int16_t>(std::min<int32_t>(right, c->width))};
    // The marquee is hidden while the mask, the bounds and the outline change, and is shown again
    // once they agree.
    set_marquee_visible(false);
    const bool undo = selection_undo.selection != nullptr;
    if (undo) selection_undo.selection(c, kTranslateUndoCommand);
    // The mask is shifted while selection_bounds still holds the old place. b refers to that same
    // field, so the new bounds had to be worked out before it is overwritten.
    shift_selection_mask(c, dx, dy);
    c->selection_bounds = moved;
    rebuild_selection_outline(&moved);
    c->thumbnails_dirty = 1;
    set_marquee_visible(true);
    if (undo && selection_undo.commit) selection_undo.commit();
    // Recorded with the distance as given, not the clipped one, so that playback makes the same
    // shift and clips it anew.
    record_translate_selection(dx, dy);
}

void convert_selection_to_paths() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // The step keeps the selection as it was before the tracing touches the picture's paths and bounds.
    const bool undo = selection_undo.selection != nullptr;
    if (undo) selection_undo.selection(c, kFrisketUndoCommand);
    // Without traced paths the selection is left alone and nothing is recorded, but the undo step
    // is committed all the same.
    if (frisket* paths = selection_to_friskets(c)) add_selection_paths(c, paths);
    if (undo && selection_undo.commit) selection_undo.commit();
}

// Takes the selected friskets off the list and frees them, then adds the new paths in their stead.
// It opens no undo step of its own, and c must be the current canvas, as add_selection_paths
// requires.
void replace_selected_paths(canvas* c, frisket* paths) {
    if (c->friskets.next == nullptr) list_init(&c->friskets);
    for (list_node* n = c->friskets.next; n != &c->friskets;) {
        // The next node is noted first, because the current one may be freed before the loop moves
        // on.
        list_node* next = n->next;
        if (frisket_is_selected(reinterpret_cast<frisket*>(n))) {
            list_remove(n);
            free_frisket(reinterpret_cast<frisket*>(n));
        }
        n = next;
    }
    // Called even when paths is null: the selection is then rebuilt from the friskets that remain,
    // and that state is recorded.
    add_selection_paths(c, paths);
}

// The three exported commands differ only in the record they pass on; the mode is left to
// run_script_command.
bool frisket_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kFrisketSelection, mode, session, token, context, alias,
                              frisket_selection_command);
}

bool incremental_frisket_selection_command(int16_t mode, script_session* session, script_token* token,
                                           void* context, int32_t alias) {
    return run_script_command(kIncrementalFrisketSelection, mode, session, token, context, alias,
                              incremental_frisket_selection_command);
}

bool translate_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias) {
    return run_script_command(kTranslateSelection, mode, session, token, context, alias,
                              translate_selection_command);
}
