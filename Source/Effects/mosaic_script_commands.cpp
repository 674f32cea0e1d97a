/*
 * Gives text scripts commands that lay, erase and colour mosaic tiles and that start, clear or
 * repaint the mosaic of the current canvas. A compile function parses a command's text lines into
 * a binary token, a print function turns the token back into such lines, a describe function reads
 * it to label the position of each value, and an execute function carries it out. Writers and
 * readers must agree on the order, width and data type of every value, so a change to a token's
 * layout touches both sides. The execute functions read their token to its end before they change
 * the canvas. The record functions write tokens of the same layouts to the recording sessions, and
 * kCommands joins the parts of each command under its opcode.
 */
#include "Effects/mosaic_script_commands.h"

#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_resource.h"
#include "Effects/mosaic_tile_mask.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_laying.h"
#include "Effects/tile_polygon_geometry.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_mosaic_kinds.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

namespace {

// Parameter names of string list 24.
enum mosaic_param : int16_t {
    // The numbers pick entries of the string list, so they cannot be renumbered here alone.
    // get_tile also does arithmetic on them: the four names from kParamWidth must stay
    // consecutive, and kParamRandomCut is followed by three more names (334 to 336) that have no
    // enumerator.
    kParamColour = 106,
    kParamCount = 321,
    kParamTileColour = 324,
    kParamWidth = 325,
    kParamLength = 326,
    kParamPressure = 327,
    kParamGrout = 328,
    kParamCorners = 329,
    kParamReservedCorners = 330,
    kParamX = 331,
    kParamY = 332,
    kParamRandomCut = 333,
};

// Besides limiting memory, this bound keeps the length sum in compile_locations within 32 bits:
// 1000000 entries of 12 bytes make 12000000.
constexpr int32_t kMostTokenEntries = 1000000;
// The fixed part of a tile: 4 bytes of colour, eight 4-byte values and two 2-byte corner counts, 4
// + 32 + 4 = 40. It has to change together with put_tiles_token and get_tile.
constexpr int32_t kTokenTileBytes = 40;
constexpr int32_t kTokenPointBytes = 8;

// A tile as a token carries it.
struct token_tile {
    // Red, green and blue lie in the low three bytes. Compiled text leaves the top byte 0, and
    // printing ignores it.
    uint32_t colour = 0;
    tile_style_values values{};
    // These split the points: the first `visible` entries are the visible outline and the next
    // `reserved` entries the other one, so the two counts must add up to the size of the list.
    int16_t visible = 0, reserved = 0;
    std::vector<LongPoint> points; // the visible corners, then the reserved ones
};

// Maps an index from 0 to 7 to a field of the style, so that writing, reading and parsing can loop
// over the eight values. The order is the order in the token, and an index outside the range is
// not caught.
Fixed* value_slots(tile_style_values& v, int i) {
    Fixed* slots[8] = {&v.width,      &v.length,       &v.pressure,      &v.grout,
                       &v.random_cut, &v.random_width, &v.random_length, &v.random_grout};
    return slots[i];
}
// Keywords of the "mosaic_tile" line, matched to value_slots by index; both lists have to be
// reordered together.
constexpr const char* kValueNames[8] = {"width",      "length",       "pressure",      "grout",
                                        "random_cut", "random_width", "random_length", "random_grout"};

// The limits are those of the stored mosaic resource, 2 to 1000 visible and 1 to 1000 reserved
// corners. The smallest tile therefore has 3 points, which get_tiles relies on for its size check.
bool corner_counts_usable(int16_t visible, int16_t reserved) {
    return visible >= kStoredVisibleCorners[0] && visible <= kStoredVisibleCorners[1] &&
           reserved >= kStoredReservedCorners[0] && reserved <= kStoredReservedCorners[1];
}

// A tile with 4 visible and 4 reserved corners takes 40 + 8 x 8 = 104 bytes. The sum is 64 bits
// wide so that the running total over many tiles cannot overflow before it is compared with the
// limit.
int64_t tile_token_bytes(int16_t visible, int16_t reserved) {
    return kTokenTileBytes + kTokenPointBytes * (int64_t(visible) + reserved);
}

// ---- Writing tokens: into the compiling session, or to every recording session without one.

void put_mosaic(script_session* s, const void* data, uint16_t n, int16_t type) {
    // Compile functions pass the session of their call, and the record functions pass null. Both
    // thus share the same token writers, and a recorded token has the layout of a compiled one.
    if (s != nullptr)
        session_put_bytes(s, data, n, type);
    else
        record_token(data, n, type);
}

// `length` counts the header as well as the payload. It goes out before the payload, so callers
// must know the full size in advance and then put exactly that many bytes.
void put_mosaic_header(script_session* s, uint16_t opcode, int32_t length) {
    const script_token header{opcode, 0, length};
    put_mosaic(s, &header, sizeof header, script_data_token);
}

void put_mosaic_long(script_session* s, int32_t v) {
    put_mosaic(s, &v, 4, script_data_long);
}

// The whole token of "init_mosaic" and "grout_color_change": a header and one 4-byte colour, which
// is why both have an exact payload of 4 in kCommands.
void put_colour_token(script_session* s, uint16_t opcode, uint32_t colour) {
    put_mosaic_header(s, opcode, kScriptTokenHeaderSize + 4);
    put_mosaic_long(s, static_cast<int32_t>(colour));
}

void put_tiles_token(script_session* s, const std::vector<token_tile>& tiles) {
    // The header and the 4-byte tile count come first; the size of each tile is added before
    // anything is written, because the length stands in the header.
    int64_t length = kScriptTokenHeaderSize + 4;
    for (const token_tile& t : tiles)
        length += tile_token_bytes(t.visible, t.reserved);
    put_mosaic_header(s, kLayTilesOpcode, static_cast<int32_t>(length));
    put_mosaic_long(s, static_cast<int32_t>(tiles.size()));
    for (const token_tile& t : tiles) {
        put_mosaic_long(s, static_cast<int32_t>(t.colour));
        // Copied because value_slots needs a style it may point into for writing, while the tile
        // is const here.
        tile_style_values v = t.values;
        for (int i = 0; i < 8; ++i)
            put_mosaic(s, value_slots(v, i), 4, script_data_fixed);
        // Both counts go out in one call as two shorts; get_tile takes them back one at a time.
        const int16_t counts[2] = {t.visible, t.reserved};
        put_mosaic(s, counts, 4, script_data_short);
        for (const LongPoint& p : t.points)
            put_mosaic(s, &p, kTokenPointBytes, script_data_fixed);
    }
}

// ---- Reading tokens.

bool take_long(const script_call& call, int32_t* v) {
    // A call without a session counts as a failed read. This holds for the three take functions,
    // so their callers need only test the result.
    return call.session != nullptr &&
           session_get_bytes(call.session, v, 4, script_data_long) == session_read_ok;
}
bool take_short(const script_call& call, int16_t* v) {
    return call.session != nullptr &&
           session_get_bytes(call.session, v, 2, script_data_short) == session_read_ok;
}
bool take_fixed(const script_call& call, Fixed* v) {
    return call.session != nullptr &&
           session_get_bytes(call.session, v, 4, script_data_fixed) == session_read_ok;
}
// Gives the position of the next value to be read. The describe calls must therefore come before
// the take call for the same value, otherwise the label would land on the value after it.
int32_t value_position(const script_call& call) {
    return session_get_position(call.session);
}

// The entry count, refused past what the token's length can hold.
bool get_count(const script_call& call, int32_t entry_bytes, int32_t* count, bool describe) {
    if (describe) describe_long_pair_param2(kParamCount, value_position(call), 1, 0);
    // The sign is tested here because callers turn the count into a size_t for a resize.
    if (!take_long(call, count) || *count < 0 || *count > kMostTokenEntries) return false;
    // What remains after the header and the count itself. Without a token there is no room, so
    // only a count of 0 passes.
    const int32_t room = call.token != nullptr ? call.token->length - kScriptTokenHeaderSize - 4 : 0;
    // Multiplied in 64 bits. With 64 bytes per tile, a payload that has 640 bytes after its count
    // admits at most 10 tiles, so a false count cannot cause a huge allocation.
    return int64_t(*count) * entry_bytes <= room;
}

// One tile of a "lay_tiles" token, describing each value before it is read when asked to.
bool get_tile(const script_call& call, token_tile* t, bool describe) {
    int32_t colour = 0;
    if (describe) describe_color_param(kParamTileColour, value_position(call));
    if (!take_long(call, &colour)) return false;
    t->colour = static_cast<uint32_t>(colour);
    for (int i = 0; i < 8; ++i) {
        if (describe) {
            // Width, length and grout are pixels up to 32; the others are fractions.
            const bool pixels = i == 0 || i == 1 || i == 3;
            // Picks the name by index: i = 2 gives 325 + 2 = 327, pressure, and i = 5 gives 333 +
            // 1 = 334, the name after the random cut.
            const auto name = static_cast<int16_t>(i < 4 ? kParamWidth + i : kParamRandomCut + i - 4);
            // The bounds are 16.16 numbers, so 32 << 16 stands for 32 pixels and 1 << 16 for the
            // fraction 1. They go only into the description; get_tile does not test the values it
            // reads against them.
            describe_long_range_param(name, value_position(call), 0, pixels ? 32 << 16 : 1 << 16, 0,
                                      pixels ? 2 : 0);
        }
        if (!take_fixed(call, value_slots(t->values, i))) return false;
    }
    if (describe) describe_short_range_param(kParamCorners, value_position(call), 3, 100);
    if (!take_short(call, &t->visible)) return false;
    if (describe) describe_short_range_param(kParamReservedCorners, value_position(call), 3, 100);
    // Both counts are checked before the resize below, which keeps negative numbers out of size_t
    // and holds a tile to 2000 points.
    if (!take_short(call, &t->reserved) || !corner_counts_usable(t->visible, t->reserved)) return false;
    t->points.resize(size_t(t->visible) + size_t(t->reserved));
    for (LongPoint& p : t->points) {
        if (describe) describe_long_pair_param(kParamX, value_position(call), 1, 0);
        if (!take_fixed(call, &p.h)) return false;
        if (describe) describe_long_pair_param(kParamY, value_position(call), 1, 0);
        if (!take_fixed(call, &p.v)) return false;
    }
    return true;
}

bool get_tiles(const script_call& call, std::vector<token_tile>* tiles, bool describe) {
    int32_t count = 0;
    // The entry size is that of the smallest usable tile, 40 + 3 x 8 = 64 bytes. Tiles with more
    // corners may still run past the data, in which case a read in get_tile fails.
    if (!get_count(call, kTokenTileBytes + 3 * kTokenPointBytes, &count, describe)) return false;
    tiles->resize(size_t(count));
    for (token_tile& t : *tiles)
        if (!get_tile(call, &t, describe)) return false;
    return true;
}

// "erase_tiles" locations, or "color_tiles" locations with their colours.
struct located {
    LongPoint at;
    // Filled only for "color_tiles"; the entries of "erase_tiles" carry no colour and their users
    // do not look at it.
    uint32_t colour;
};

bool get_locations(const script_call& call, bool with_colour, std::vector<located>* out, bool describe) {
    int32_t count = 0;
    // An entry is two 4-byte coordinates, with 4 more bytes for a colour. Entries have a fixed
    // size here, so this check covers the whole payload.
    if (!get_count(call, with_colour ? 12 : 8, &count, describe)) return false;
    out->resize(size_t(count));
    for (located& l : *out) {
        if (describe) describe_long_pair_param(kParamX, value_position(call), 1, 0);
        if (!take_fixed(call, &l.at.h)) return false;
        if (describe) describe_long_pair_param(kParamY, value_position(call), 1, 0);
        if (!take_fixed(call, &l.at.v)) return false;
        if (!with_colour) continue;
        int32_t colour = 0;
        if (describe) describe_color_param(kParamTileColour, value_position(call));
        if (!take_long(call, &colour)) return false;
        l.colour = static_cast<uint32_t>(colour);
    }
    return true;
}

// ---- Text lines.

bool parse_colour(char** cursor, uint32_t* colour) {
    // Each part is held to 0 to 255 and so cannot spill into its neighbour: red 10 green 20 blue
    // 30 becomes 0x0A141E. The caller's colour is written only when all three parts were read.
    int16_t r = 0, g = 0, b = 0;
    if (!parse_short_arg(cursor, "red", &r, 0, 255) || !parse_short_arg(cursor, "green", &g, 0, 255) ||
        !parse_short_arg(cursor, "blue", &b, 0, 255))
        return false;
    *colour = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    return true;
}

// The counterpart of parse_colour, in the same words, so that printed lines compile again. The top
// byte is dropped: 0xFF0A141E also gives red 10 green 20 blue 30.
std::string colour_words(uint32_t c) {
    char text[64];
    std::snprintf(text, sizeof text, "red %d green %d blue %d", int(c >> 16 & 0xff), int(c >> 8 & 0xff),
                  int(c & 0xff));
    return text;
}

// Turns a 16.16 number into a real one for printing: 0x00018000 is 98304, and 98304 / 65536 = 1.5.
double fixed_real(Fixed v) {
    return v / 65536.0;
}

// Leaves the end of the line unchecked, because a "color_tiles" location goes on with its colour.
// Each caller has to call expect_end_of_line once it has taken the rest.
bool parse_point_line(char** cursor, char* line, const char* name, LongPoint* p) {
    return expect_command_line(cursor, line, name) && parse_fixed_arg(cursor, "x", &p->h, 1, 0) &&
           parse_fixed_arg(cursor, "y", &p->v, 1, 0);
}

bool end_of_form_line(char** cursor, char* line, const char* name) {
    return expect_command_line(cursor, line, name) && expect_end_of_line(cursor);
}

// Parses the command line, then for every tile one "mosaic_tile" line followed by one line per
// corner, up to "end_lay_tiles". The token is put only after the closing line was accepted, so a
// form that breaks off halfway leaves no partial token in the session.
bool compile_lay_tiles(const script_call& call) {
    char** cursor = call.cursor();
    int32_t count = 0, length = 0;
    if (!parse_long_arg(cursor, "tiles", &count, 0, kMostTokenEntries) ||
        !parse_long_arg(cursor, "length", &length, 1, 0) || !expect_end_of_line(cursor))
        return false;
    char line[kCompileLineSize];
    std::vector<token_tile> tiles(static_cast<size_t>(count));
    int64_t total = kScriptTokenHeaderSize + 4;
    for (token_tile& t : tiles) {
        if (!expect_command_line(cursor, line, "mosaic_tile") || !expect_keyword(cursor, "color") ||
            !parse_colour(cursor, &t.colour))
            return false;
        for (int i = 0; i < 8; ++i)
            if (!parse_fixed_arg(cursor, kValueNames[i], value_slots(t.values, i), 1, 0)) return false;
        if (!parse_short_arg(cursor, "n_pts", &t.visible, 1, 0) ||
            !parse_short_arg(cursor, "n_out_pts", &t.reserved, 1, 0) || !expect_end_of_line(cursor))
            return false;
        // Tiles as the document reader takes them: a playable token never holds other counts.
        if (!corner_counts_usable(t.visible, t.reserved)) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        total += tile_token_bytes(t.visible, t.reserved);
        // Tested after each tile and before its points are allocated, so an oversized form stops
        // early; it also makes the cast to 32 bits in put_tiles_token harmless for compiled
        // tokens.
        if (total > kScriptTokenLengthLimit) {
            record_compile_failure(kCompileBadNumber);
            return false;
        }
        t.points.resize(size_t(t.visible) + size_t(t.reserved));
        for (LongPoint& p : t.points)
            if (!parse_point_line(cursor, line, "mosaic_tile_boundary_point", &p) ||
                !expect_end_of_line(cursor))
                return false;
    }
    if (!end_of_form_line(cursor, line, "end_lay_tiles")) return false;
    // The length on the line is what an older printer wrote; the token's own comes from its tiles.
    put_tiles_token(call.session, tiles);
    return true;
}

// Writes the form that compile_lay_tiles reads. Numbers are printed with two decimals, so text is
// coarser than the token: 21845 / 65536, a third, becomes 0.33.
bool print_lay_tiles(const script_call& call) {
    std::vector<token_tile> tiles;
    // The token is read in full before the first line goes out, so a damaged one prints nothing.
    if (!get_tiles(call, &tiles, false)) return false;
    char text[600];
    std::snprintf(text, sizeof text, "lay_tiles tiles %ld length %ld\n", long(tiles.size()),
                  long(call.token->length));
    print_script_line(text);
    for (const token_tile& t : tiles) {
        const tile_style_values& v = t.values;
        std::snprintf(
            text, sizeof text,
            "  mosaic_tile color %s width %5.2f length %5.2f pressure %5.2f grout %5.2f random_cut "
            "%5.2f random_width %5.2f random_length %5.2f random_grout %5.2f n_pts %d n_out_pts %d\n",
            colour_words(t.colour).c_str(), fixed_real(v.width), fixed_real(v.length), fixed_real(v.pressure),
            fixed_real(v.grout), fixed_real(v.random_cut), fixed_real(v.random_width),
            fixed_real(v.random_length), fixed_real(v.random_grout), int(t.visible), int(t.reserved));
        print_script_line(text);
        for (const LongPoint& p : t.points) {
            std::snprintf(text, sizeof text, "    mosaic_tile_boundary_point x %5.2f y %5.2f\n",
                          fixed_real(p.h), fixed_real(p.v));
            print_script_line(text);
        }
    }
    print_script_line("end_lay_tiles\n");
    return true;
}

// The tiles are thrown away; the labels that get_tile gives out on the way are what counts.
bool describe_lay_tiles(const script_call& call) {
    std::vector<token_tile> tiles;
    return get_tiles(call, &tiles, true);
}

// Makes a closed outline from the open list of corners in a token, or returns null when there is
// no memory. The caller owns the result.
tile_polygon* token_polygon(const LongPoint* points, int16_t n) {
    tile_polygon* p = new_tile_polygon(n);
    if (p == nullptr) return nullptr;
    LongPoint* pts = tile_polygon_points(p);
    for (int16_t i = 0; i < n; ++i)
        pts[i] = points[i];
    // The first corner is repeated behind the last: four corners fill places 0 to 3 and place 4
    // equals place 0. The polygon must therefore have room for n + 1 points.
    pts[n] = pts[0];
    update_polygon_bounds(p);
    return p;
}

// Takes the tiles and styles a failed run added out of the canvas again.
void take_back_run(canvas* c, std::vector<mosaic_tile*>& laid, list_node* last_style) {
    // Every tile in `laid` must already be linked into the canvas's list, since each is unlinked
    // before it is freed.
    for (mosaic_tile* t : laid) {
        list_remove(as_node(t));
        free_mosaic_tile(t);
    }
    laid.clear();
    list_node* styles = mosaic_style_list(c);
    // Styles added by the run stand behind the one that was last before it, so they are removed
    // from the tail until that one is reached. If the list was empty at the start, last_style is
    // the list head itself and the loop ends when the list is empty again.
    while (styles->prev != last_style && styles->prev != styles) {
        list_node* s = styles->prev;
        list_remove(s);
        // The cast relies on the list node being the first part of a style.
        free_tile_style(reinterpret_cast<tile_style*>(s));
    }
}

// The whole token is read first, so that a damaged one changes nothing.
bool execute_lay_tiles(const script_call& call) {
    canvas* c = current_canvas;
    std::vector<token_tile> tiles;
    if (c == nullptr || !get_tiles(call, &tiles, false)) return false;
    // An empty token succeeds at once, without an undo step, a recorded token or a repaint.
    if (tiles.empty()) return true;
    if (!mosaic_ready(c)) {
        report_error(message_out_of_memory);
        return false;
    }
    list_node* list = mosaic_tile_list(c);
    // Noted before the first tile is made, as take_back_run needs it to tell old styles from those
    // of this run.
    list_node* last_style = mosaic_style_list(c)->prev;
    std::vector<mosaic_tile*> laid;
    LongRect changed;
    long_rect_set_empty_bounds(&changed);
    for (const token_tile& t : tiles) {
        mosaic_tile* tile = new_mosaic_tile();
        if (tile == nullptr) {
            take_back_run(c, laid, last_style);
            report_error(message_out_of_memory);
            return false;
        }
        // Linked at the tail, which keeps the order of the token, and entered in `laid` at once,
        // so that a later failure finds this tile too, even with its outlines still missing.
        list_insert_after(list->prev, as_node(tile));
        laid.push_back(tile);
        tile->colour = t.colour;
        const tile_style_values& v = t.values;
        // The token carries the values of the style rather than a reference to one, so it can be
        // played on a canvas that does not have the style yet.
        tile->style = find_or_add_tile_style(c, tile, v.width, v.length, v.pressure, v.grout, v.random_cut,
                                             v.random_width, v.random_length, v.random_grout);
        tile->visible = token_polygon(t.points.data(), t.visible);
        // The reserved corners start right after the visible ones in the point list.
        tile->reserved = token_polygon(t.points.data() + t.visible, t.reserved);
        if (tile->visible == nullptr || tile->reserved == nullptr) {
            take_back_run(c, laid, last_style);
            report_error(message_out_of_memory);
            return false;
        }
        // Gathers the area of all the tiles so that the mosaic is rendered once after the loop and
        // not once per tile.
        long_rect_union(&tile->visible->bounds, &changed);
    }
    rerender_mosaic_rect(c, &changed, false);
    record_lay_tiles(laid);
    // The tiles stay laid when no undo step can be begun; the run then just cannot be undone.
    if (begin_undo_record(c, undo_kind_mosaic_tiles_laid, kLayTilesOpcode, false))
        for (mosaic_tile* tile : laid)
            save_mosaic_tile_for_undo(newest_undo_record(), tile, nullptr, true);
    mark_thumbnails_dirty(c, true);
    return true;
}

// Serves both "erase_tiles" and "color_tiles", whose forms differ only in the colour after each
// point and in the closing word. As with the tiles, nothing is put until the whole form has been
// accepted.
bool compile_locations(const script_call& call, uint16_t opcode, bool with_colour) {
    char** cursor = call.cursor();
    const char* end = with_colour ? "end_color_tiles" : "end_erase_tiles";
    int32_t count = 0;
    if (!parse_long_arg(cursor, "tiles", &count, 0, kMostTokenEntries) || !expect_end_of_line(cursor))
        return false;
    char line[kCompileLineSize];
    std::vector<located> entries(static_cast<size_t>(count));
    for (located& l : entries) {
        if (!parse_point_line(cursor, line, "tile_location", &l.at)) return false;
        if (with_colour && (!expect_keyword(cursor, "color") || !parse_colour(cursor, &l.colour)))
            return false;
        if (!expect_end_of_line(cursor)) return false;
    }
    if (!end_of_form_line(cursor, line, end)) return false;
    const int32_t each = with_colour ? 12 : 8;
    // Entries have one size, so the length follows from the count: three coloured locations give
    // the header + 4 + 36 bytes.
    put_mosaic_header(call.session, opcode, kScriptTokenHeaderSize + 4 + each * count);
    put_mosaic_long(call.session, count);
    for (const located& l : entries) {
        put_mosaic(call.session, &l.at, 8, script_data_fixed);
        if (with_colour) put_mosaic_long(call.session, static_cast<int32_t>(l.colour));
    }
    return true;
}

// `name` opens the form, and the closing word follows from with_colour; the two have to belong to
// the same command for the text to compile again.
bool print_locations(const script_call& call, const char* name, bool with_colour) {
    std::vector<located> entries;
    if (!get_locations(call, with_colour, &entries, false)) return false;
    char text[200];
    std::snprintf(text, sizeof text, "%s tiles %ld\n", name, long(entries.size()));
    print_script_line(text);
    for (const located& l : entries) {
        if (with_colour)
            std::snprintf(text, sizeof text, "  tile_location x %5.2f y %5.2f color %s\n", fixed_real(l.at.h),
                          fixed_real(l.at.v), colour_words(l.colour).c_str());
        else
            std::snprintf(text, sizeof text, "  tile_location x %5.2f y %5.2f\n", fixed_real(l.at.h),
                          fixed_real(l.at.v));
        print_script_line(text);
    }
    print_script_line(with_colour ? "end_color_tiles\n" : "end_erase_tiles\n");
    return true;
}

bool compile_erase_tiles(const script_call& call) {
    return compile_locations(call, kEraseTilesOpcode, false);
}
bool compile_color_tiles(const script_call& call) {
    return compile_locations(call, kColorTilesOpcode, true);
}
bool print_erase_tiles(const script_call& call) {
    return print_locations(call, "erase_tiles", false);
}
bool print_color_tiles(const script_call& call) {
    return print_locations(call, "color_tiles", true);
}
bool describe_erase_tiles(const script_call& call) {
    std::vector<located> entries;
    return get_locations(call, false, &entries, true);
}
bool describe_color_tiles(const script_call& call) {
    std::vector<located> entries;
    return get_locations(call, true, &entries, true);
}

bool execute_erase_tiles(const script_call& call) {
    canvas* c = current_canvas;
    std::vector<located> entries;
    if (c == nullptr || !get_locations(call, false, &entries, false)) return false;
    undo_record* step = nullptr;
    for (const located& l : entries) {
        // Looked up anew for each entry, after the tiles of earlier entries have left the list.
        // Locations that hit no tile, or an edge tile, are passed over without failing the
        // command.
        mosaic_tile* tile = find_tile_at_point(l.at);
        if (tile == nullptr || is_edge_tile(tile)) continue;
        // The undo step is begun at the first tile that is really hit, so a command that hits none
        // leaves no empty step behind.
        if (step == nullptr) {
            if (!mosaic_ready(c)) {
                report_error(message_out_of_memory);
                return false;
            }
            if (!begin_undo_record(c, undo_kind_mosaic_tiles_erased, kEraseTilesOpcode, false)) return false;
            step = newest_undo_record();
        }
        // A tile the step cannot hold stays where it is.
        if (save_mosaic_tile_for_undo(step, tile, as_node(tile)->prev, false) == nullptr) continue;
        list_remove(as_node(tile));
        // The removed tile is not freed here, as the undo step now holds it; that is why its
        // bounds can still be read. It must be out of the list before the repaint, or it would be
        // drawn again.
        rerender_mosaic_rect(c, &tile->visible->bounds, false);
        mark_thumbnails_dirty(c, true);
    }
    return true;
}

bool execute_color_tiles(const script_call& call) {
    canvas* c = current_canvas;
    std::vector<located> entries;
    if (c == nullptr || !get_locations(call, true, &entries, false)) return false;
    LongRect changed;
    long_rect_set_empty_bounds(&changed);
    undo_record* step = nullptr;
    // Unlike erasing, colouring does not pass over edge tiles.
    for (const located& l : entries) {
        mosaic_tile* tile = find_tile_at_point(l.at);
        if (tile == nullptr) continue;
        if (step == nullptr) {
            if (!mosaic_ready(c)) {
                report_error(message_out_of_memory);
                return false;
            }
            if (!begin_undo_record(c, undo_kind_mosaic_tiles_coloured, kColorTilesOpcode, false))
                return false;
            step = newest_undo_record();
        }
        // The old colour must be saved before the assignment below. When it cannot be saved, the
        // tile keeps its colour. If two entries hit one tile, the second saves the colour set by
        // the first, and the later colour stays.
        if (save_mosaic_colour_for_undo(step, tile, tile->colour) == nullptr) continue;
        tile->colour = l.colour;
        long_rect_union(&tile->visible->bounds, &changed);
        mark_thumbnails_dirty(c, true);
    }
    // A step exists only if some location hit a tile; otherwise there is nothing to repaint.
    if (step != nullptr) rerender_mosaic_rect(c, &changed, false);
    return true;
}

// ---- The canvas commands.

LongRect whole_canvas(const canvas* c) {
    // Canvas sizes are whole pixels, while the mosaic works in 16.16: a width of 640 becomes 640
    // << 16 = 41943040. The sizes are widened to 32 bits before the shift.
    return LongRect{0, 0, int32_t(c->width) << 16, int32_t(c->height) << 16};
}

void make_port_current(canvas* c) {
    // A canvas without a window leaves the current port as it was.
    if (c->window != nullptr) set_port(static_cast<WindowPtr>(c->window));
}

// Every pixel of the image gets the value; with keep_top its top byte (the selection mask) stays.
void fill_mosaic_image(canvas* c, uint32_t value, bool keep_top) {
    IPictureDatabase* image = slot_database(c->image_plane);
    if (image == nullptr || c->width <= 0) return;
    // One row serves as buffer for the whole image. If it cannot be had, or there is no image or
    // no width, the function returns quietly with the pixels unchanged.
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(int32_t(c->width) * 4));
    if (row == nullptr) return;
    for (int16_t y = 0; y < c->height; ++y) {
        image->pb_get(y, 0, c->width, row);
        // With keep_top, a pixel 0x80112233 and the value 0x00445566 give 0x80445566; without it
        // the pixel becomes the value itself, top byte included.
        for (int16_t x = 0; x < c->width; ++x)
            row[x] = keep_top ? (row[x] & 0xff000000u) | (value & 0x00ffffffu) : value;
        image->pb_put(y, 0, c->width, row);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
}

// A false result means that the error has already been shown, so callers simply return false.
bool ready_or_report(canvas* c) {
    if (mosaic_ready(c)) return true;
    report_error(message_out_of_memory);
    return false;
}

bool get_colour_value(const script_call& call, uint32_t* colour, bool describe) {
    if (describe) describe_color_param(kParamColour, value_position(call));
    int32_t v = 0;
    if (!take_long(call, &v)) return false;
    *colour = static_cast<uint32_t>(v);
    return true;
}

bool compile_init_mosaic(const script_call& call) {
    uint32_t colour = 0;
    if (!expect_keyword(call.cursor(), "grout_color") || !parse_colour(call.cursor(), &colour) ||
        !expect_end_of_line(call.cursor()))
        return false;
    put_colour_token(call.session, kInitMosaicOpcode, colour);
    return true;
}
bool compile_grout_color_change(const script_call& call) {
    uint32_t colour = 0;
    if (!parse_colour(call.cursor(), &colour) || !expect_end_of_line(call.cursor())) return false;
    put_colour_token(call.session, kGroutColorChangeOpcode, colour);
    return true;
}
// `format` must contain exactly one %s, which takes the colour words.
bool print_colour_command(const script_call& call, const char* format) {
    uint32_t colour = 0;
    if (!get_colour_value(call, &colour, false)) return false;
    char text[120];
    std::snprintf(text, sizeof text, format, colour_words(colour).c_str());
    print_script_line(text);
    return true;
}
bool print_init_mosaic(const script_call& call) {
    return print_colour_command(call, "init_mosaic grout_color %s\n");
}
bool print_grout_color_change(const script_call& call) {
    return print_colour_command(call, "grout_color_change %s\n");
}
bool describe_colour_command(const script_call& call) {
    uint32_t colour = 0;
    return get_colour_value(call, &colour, true);
}

bool execute_init_mosaic(const script_call& call) {
    canvas* c = current_canvas;
    uint32_t colour = 0;
    if (c == nullptr || !get_colour_value(call, &colour, false)) return false;
    // An abort left over from earlier work is cleared first, so that it does not count against
    // this command.
    set_user_abort_latched(false);
    if (!ready_or_report(c)) return false;
    const Rect whole{0, 0, c->height, c->width};
    // The pixels have to be saved before fill_mosaic_image overwrites them. Without an undo step
    // the command still goes on.
    if (begin_undo_record(c, undo_kind_mosaic_started, kInitMosaicOpcode, false))
        save_undo_rect(c, &whole, false);
    c->paper_color = colour;
    // The top byte of each pixel is kept, so starting a mosaic does not disturb the selection
    // mask.
    fill_mosaic_image(c, colour, true);
    make_port_current(c);
    invalidate_canvas_rect(c, nullptr);
    // Takes its colour from paper_color and so has to follow the assignment above.
    record_init_mosaic();
    commit_undo_record();
    return true;
}

bool execute_grout_color_change(const script_call& call) {
    canvas* c = current_canvas;
    uint32_t colour = 0;
    if (c == nullptr || !get_colour_value(call, &colour, false)) return false;
    if (!ready_or_report(c)) return false;
    if (begin_undo_record(c, undo_kind_grout_colour, kGroutColorChangeOpcode, false))
        newest_undo_record()->saved_long = static_cast<int32_t>(c->paper_color);
    // The top byte is forced to 0xFF, so a compiled token, with 0 there, and a recorded one, which
    // carries paper_color with its top byte, set the same colour.
    c->paper_color = colour | 0xff000000u;
    make_port_current(c);
    const LongRect area = whole_canvas(c);
    // Grout shows between tiles anywhere on the canvas, so the whole area is rendered again.
    rerender_mosaic_rect(c, &area, true);
    record_grout_color_change();
    return true;
}

// The canvas is kept in the step before the tiles leave it and the grout covers everything, so that
// undo gives back the pixels as they were, painted over tiles included.
bool execute_reset_mosaic(const script_call& call) {
    canvas* c = current_canvas;
    // A call may come without a token; only when there is one is its payload passed over.
    if (c == nullptr || (call.token != nullptr && !read_past_payload(call))) return false;
    const Rect whole{0, 0, c->height, c->width};
    undo_record* step = nullptr;
    if (begin_undo_record(c, undo_kind_mosaic_started, kResetMosaicOpcode, false)) {
        save_undo_rect(c, &whole, false);
        step = newest_undo_record();
    }
    list_node* tiles = mosaic_tile_list(c);
    // The first tile is taken each time, so the loop ends when the list is empty, and the
    // predecessor given to the undo step is always the list head.
    while (!list_is_empty(tiles)) {
        auto* tile = reinterpret_cast<mosaic_tile*>(tiles->next);
        list_remove(tiles->next);
        // Each tile ends with exactly one owner: the undo step if it could save it, otherwise
        // nobody, and then it is freed here.
        if (step == nullptr || save_mosaic_tile_for_undo(step, tile, tiles, false) == nullptr)
            free_mosaic_tile(tile);
    }
    if (step != nullptr) mark_mosaic_tiles_held(step, true);
    forget_edge_tiles();
    // Here the top byte is overwritten too, unlike in execute_init_mosaic, so the mask part of
    // every pixel takes the top byte of the grout colour.
    fill_mosaic_image(c, c->paper_color, false);
    mark_thumbnails_dirty(c, true);
    make_port_current(c);
    invalidate_canvas_rect(c, nullptr);
    record_command(kResetMosaicOpcode);
    if (step != nullptr) commit_undo_record();
    return true;
}

bool execute_rerender_mosaic(const script_call& call) {
    canvas* c = current_canvas;
    if (c == nullptr || (call.token != nullptr && !read_past_payload(call)) || !ready_or_report(c))
        return false;
    make_port_current(c);
    const LongRect area = whole_canvas(c);
    rerender_mosaic_rect(c, &area, true);
    mark_thumbnails_dirty(c, true);
    record_command(kRerenderMosaicOpcode);
    return true;
}

bool execute_render_tiles_into_mask(const script_call& call) {
    canvas* c = current_canvas;
    if (c == nullptr || (call.token != nullptr && !read_past_payload(call)) || !ready_or_report(c))
        return false;
    render_all_tiles_into_mask();
    record_command(kRenderTilesIntoMaskOpcode);
    mark_thumbnails_dirty(c, true);
    return true;
}

bool execute_alloc_fd(const script_call& call) {
    canvas* c = current_canvas;
    // Making the mosaic ready is the whole effect of this command; the test itself does the work,
    // and after it only the recording remains.
    if (c == nullptr || (call.token != nullptr && !read_past_payload(call)) || !ready_or_report(c))
        return false;
    record_command(kAllocFdOpcode);
    return true;
}

bool compile_respect_edge(const script_call& call) {
    int16_t on = 0;
    // Accepts 0 to 255, and the token keeps the number as typed. Execution takes anything but 0 as
    // on, so "is 5" prints as 5 but is recorded again as 1.
    if (!parse_short_arg(call.cursor(), "is", &on, 0, 255) || !expect_end_of_line(call.cursor()))
        return false;
    put_mosaic_header(call.session, kRespectEdgeOpcode, kScriptTokenHeaderSize + 2);
    put_mosaic(call.session, &on, 2, script_data_short);
    return true;
}
bool print_respect_edge(const script_call& call) {
    int16_t on = 0;
    if (!take_short(call, &on)) return false;
    char text[40];
    std::snprintf(text, sizeof text, "respect_edge is %d\n", int(on));
    print_script_line(text);
    return true;
}
bool describe_respect_edge(const script_call& call) {
    describe_short_range_param(kParamColour, value_position(call), 0, 1);
    int16_t on = 0;
    return take_short(call, &on);
}
bool execute_respect_edge(const script_call& call) {
    canvas* c = current_canvas;
    int16_t on = 0;
    if (c == nullptr || !take_short(call, &on)) return false;
    if (on != 0) {
        // The error ends the command before it is recorded, so a recorded script holds only
        // switches that took effect.
        if (!add_edge_tiles()) {
            report_error(message_out_of_memory);
            return false;
        }
    } else {
        remove_edge_tiles();
    }
    mark_thumbnails_dirty(c, true);
    record_respect_edge(on != 0);
    return true;
}

// Shared by the commands that consist of their header alone.
constexpr token_layout kBare{token_exactly, 0};

// The layout sizes count the payload without the header. The commands with entries ask for at
// least 4 bytes, the count, and get_count checks the rest; the others have a fixed size that must
// match what their compile and record functions put. Commands without a payload have no describe
// function, as there is no value to label.
constexpr script_command kCommands[] = {
    {.number = kLayTilesOpcode,
     .flags = opcode_needs_document,
     .names = {"lay_tiles"},
     .layout = {token_at_least, 4},
     .compile = compile_lay_tiles,
     .print = print_lay_tiles,
     .execute = execute_lay_tiles,
     .describe = describe_lay_tiles},
    {.number = kEraseTilesOpcode,
     .flags = opcode_needs_document,
     .names = {"erase_tiles"},
     .layout = {token_at_least, 4},
     .compile = compile_erase_tiles,
     .print = print_erase_tiles,
     .execute = execute_erase_tiles,
     .describe = describe_erase_tiles},
    {.number = kColorTilesOpcode,
     .flags = opcode_needs_document,
     .names = {"color_tiles"},
     .layout = {token_at_least, 4},
     .compile = compile_color_tiles,
     .print = print_color_tiles,
     .execute = execute_color_tiles,
     .describe = describe_color_tiles},
    {.number = kInitMosaicOpcode,
     .flags = opcode_needs_document,
     .names = {"init_mosaic"},
     .layout = {token_exactly, 4},
     .compile = compile_init_mosaic,
     .print = print_init_mosaic,
     .execute = execute_init_mosaic,
     .describe = describe_colour_command},
    {.number = kGroutColorChangeOpcode,
     .flags = opcode_needs_document,
     .names = {"grout_color_change"},
     .layout = {token_exactly, 4},
     .compile = compile_grout_color_change,
     .print = print_grout_color_change,
     .execute = execute_grout_color_change,
     .describe = describe_colour_command},
    {.number = kResetMosaicOpcode,
     .flags = opcode_needs_document,
     .names = {"reset_mosaic"},
     .layout = kBare,
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_reset_mosaic},
    {.number = kRerenderMosaicOpcode,
     .flags = opcode_needs_document,
     .names = {"rerender_mosaic"},
     .layout = kBare,
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_rerender_mosaic},
    {.number = kRenderTilesIntoMaskOpcode,
     .flags = opcode_needs_document,
     .names = {"render_tiles_into_mask"},
     .layout = kBare,
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_render_tiles_into_mask},
    {.number = kRespectEdgeOpcode,
     .flags = opcode_needs_document,
     .names = {"respect_edge"},
     .layout = {token_exactly, 2},
     .compile = compile_respect_edge,
     .print = print_respect_edge,
     .execute = execute_respect_edge,
     .describe = describe_respect_edge},
    {.number = kAllocFdOpcode,
     .flags = opcode_needs_document,
     .names = {"alloc_fd"},
     .layout = kBare,
     .compile = compile_opcode_at_line_end,
     .print = print_name_alone,
     .execute = execute_alloc_fd},
};

// Builds the token form of a tile on the canvas. The style is resolved to its values here, with
// the defaults standing in when it is not found, so the token does not depend on this canvas's
// style list.
token_tile tile_of(mosaic_tile* tile) {
    token_tile t;
    t.colour = tile->colour;
    const tile_style* style = find_tile_style(tile->style);
    t.values = style != nullptr ? style->values : mosaic_tile_defaults;
    t.visible = tile->visible != nullptr ? tile->visible->count : 0;
    t.reserved = tile->reserved != nullptr ? tile->reserved->count : 0;
    // Visible first, then reserved, the order by which token_polygon splits them again. A missing
    // outline adds no points and has a count of 0 above, so counts and points agree.
    for (const tile_polygon* p : {tile->visible, tile->reserved})
        if (p != nullptr)
            t.points.insert(t.points.end(), tile_polygon_points(p), tile_polygon_points(p) + p->count);
    return t;
}

} // namespace

// Records the canvas's present grout colour, so it is to be called after the colour was set.
// Without a current canvas nothing is recorded.
void record_init_mosaic() {
    if (current_canvas != nullptr) put_colour_token(nullptr, kInitMosaicOpcode, current_canvas->paper_color);
}

void record_grout_color_change() {
    if (current_canvas != nullptr)
        put_colour_token(nullptr, kGroutColorChangeOpcode, current_canvas->paper_color);
}

// Reads colour, style and outlines from the tiles themselves, so they must be complete and still
// alive when it is called; execute_lay_tiles calls it once its whole run has succeeded.
void record_lay_tiles(std::span<mosaic_tile* const> tiles) {
    std::vector<token_tile> list;
    list.reserve(tiles.size());
    for (mosaic_tile* tile : tiles)
        list.push_back(tile_of(tile));
    put_tiles_token(nullptr, list);
}

void record_respect_edge(bool on) {
    // Writes the same 2-byte payload as compile_respect_edge, but only ever 0 or 1.
    const int16_t value = on ? 1 : 0;
    put_mosaic_header(nullptr, kRespectEdgeOpcode, kScriptTokenHeaderSize + 2);
    put_mosaic(nullptr, &value, 2, script_data_short);
}

// The way the rest of the program reaches this table; a new command needs only a further entry in
// kCommands.
std::span<const script_command_handler> mosaic_script_handlers() {
    return script_command_handlers<kCommands>::list();
}
