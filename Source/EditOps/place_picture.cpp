/*
 * Turns a picture read from disk into a transformed layer of the current document, and writes,
 * reads and prints the script token that repeats the step. Placing by hand and by script both end
 * in place_document, which checks sizes, flattens the picture into a source layer, disposes the
 * picture and builds the transformed layer from that source. The callback given to add_new_layer
 * records the token, so a replayed token takes the same route as a first placing. Compiling and
 * recording share put_token, printing and executing share read_place; those two functions hold the
 * token's byte layout and must change together.
 */
#include "EditOps/place_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "FileFormats/picture_file_read.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Network/session_folder.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"

namespace {

constexpr uint16_t kPlaceFlags = opcode_needs_document;
// The top byte of a pixel counts transparency: 0xFF is clear and 0 covers fully, which is why
// flattened_row clears that byte when there is no mask.
constexpr uint32_t kTransparentPixel = 0xFF000000u;
constexpr size_t kLayerNameLength = 32;
// The count ties together the copies to and from layer_transform, the names in compile_values and
// print, and the token: 48 bytes of values and 4 of flags leave 8 of kPlaceTokenFixedLength's 60
// for the header.
constexpr int kTransformValues = 12;
// Planes count their pixels in 16 bits, rounded up to whole tiles.
constexpr int32_t kPlaneSideLimit = 32000;

// The transform's values in their stored order.
void transform_values(const layer_transform& t, int32_t out[kTransformValues]) {
    // Copies the first 48 bytes of the structure, so its leading members must stay 32 bits wide
    // and in the order of the script's names: source, forward matrix, backward matrix,
    // destination.
    std::memcpy(out, &t, sizeof(int32_t) * kTransformValues);
}

layer_transform transform_from(const int32_t values[kTransformValues]) {
    layer_transform t{};
    std::memcpy(&t, values, sizeof(int32_t) * kTransformValues);
    return t;
}

// The null test comes first because a list head that was never linked has no ring to examine. The
// cast holds only while the list node is the first member of mask_channel.
mask_channel* first_mask(picture* d) {
    if (d->masks.next == nullptr || list_is_empty(&d->masks)) return nullptr;
    return reinterpret_cast<mask_channel*>(d->masks.next);
}

// The is_canvas test matters beyond the child list: flattened_row casts a picture that passes here
// to canvas.
bool has_layers(picture* d) {
    return d->is_canvas && d->children.next != nullptr && !list_is_empty(&d->children);
}

// Row v of d as the placed layer shows it: the composite of a document with layers, else its image
// plane, with the coverage of its first mask or full coverage.
void flattened_row(picture* d, int16_t v, int16_t width, uint32_t* row, IPictureDatabase* mask) {
    if (has_layers(d)) {
        composite_canvas_row(static_cast<canvas*>(d), v, 0, width, row, false);
    } else {
        // The result is used untested because place_document has already refused a picture whose
        // image plane has no database.
        slot_database(d->image_plane)->pb_get(v, 0, width, row);
    }
    // Coverage is laid over colours already in the row, so this step has to follow the fetch
    // above. Without a mask the top byte is cleared: 0x80336699 becomes 0x00336699, fully
    // covering.
    if (mask != nullptr) {
        mask->pb_get_mask(v, 0, width, row, 3, false);
    } else {
        for (int16_t i = 0; i < width; ++i)
            row[i] &= 0x00FFFFFFu;
    }
}

// The placed pixels as a layer picture of canvas c over rect; null without memory.
picture* make_placed_layer(canvas* c, picture* d, const Rect& rect, IPictureDatabase* mask) {
    // The narrowing loses nothing, since layer_fits has held the picture's sides below
    // kPlaneSideLimit before this is called.
    const int16_t width = static_cast<int16_t>(rect.right - rect.left);
    const int16_t height = static_cast<int16_t>(rect.bottom - rect.top);
    uint32_t* row = new (std::nothrow) uint32_t[static_cast<size_t>(width)];
    if (row == nullptr) return nullptr;
    picture* layer = create_layer_picture(c, rect, kTransparentPixel);
    IPictureDatabase* plane = layer ? slot_database(layer->image_plane) : nullptr;
    // Catches both a layer that could not be created and one whose plane has no database; only the
    // second leaves a layer to dispose. The row buffer is freed either way.
    if (plane == nullptr) {
        if (layer) dispose_layer(layer);
        delete[] row;
        return nullptr;
    }
    // The content begins at (content_h, content_v) inside the layer's larger plane, so every row
    // is written with that offset.
    for (int16_t v = 0; v < height; ++v) {
        flattened_row(d, v, width, row, mask);
        plane->pb_put(static_cast<short>(layer->content_v + v), layer->content_h, width, row);
    }
    delete[] row;
    layer->kind = picture_kind_pixel;
    layer->depth = 1;
    layer->bounds = rect;
    // The origin is where the plane's own corner falls on the canvas. With rect.left 0 and
    // content_h 64 it is -64, which brings plane column 64 onto canvas column 0.
    layer->origin_h = static_cast<int16_t>(rect.left - layer->content_h);
    layer->origin_v = static_cast<int16_t>(rect.top - layer->content_v);
    layer->opacity = 0xFFFF;
    layer->composite_method = 0;
    layer->transparency_on = 1;
    layer->thumbnails_dirty = 1;
    return layer;
}

// The layer's plane spans the canvas and the placed rectangle with margins: it must stay within the
// 16-bit coordinates of a plane.
bool layer_fits(const canvas* c, int32_t left, int32_t top, int32_t width, int32_t height) {
    constexpr int32_t kMargins = 2 * 64;
    // Measures the union of canvas and rectangle, not the rectangle alone. A canvas 1000 wide with
    // a layer 500 wide at left -200 gives 1000 + 200 + 128 = 1328. The sums are made in 32 bits,
    // so sides near the 16-bit limit are compared without wrapping.
    const int32_t across = std::max(left + width, int32_t(c->width)) - std::min(left, 0) + kMargins;
    const int32_t down = std::max(top + height, int32_t(c->height)) - std::min(top, 0) + kMargins;
    return width > 0 && height > 0 && across <= kPlaneSideLimit && down <= kPlaneSideLimit;
}

// A stored path as a file reference: a '/' path names the file from the root; any other is a colon path
// from the default folder. A path that climbs with ".." or holds a zero byte names nothing.
bool stored_path_to_spec(ConstStringPtr path, FSSpec* spec) {
    const std::string text = pstring_text(path);
    // A length-counted string can carry a zero byte in its middle, where a zero-terminated file
    // name would end early.
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    // While a session runs, the picture is the session folder's of that last name.
    if (network_file_folder.on) return session_file_spec(path, spec);
    if (text[0] != '/') return path_to_file_spec(path, spec);
    // Compares whole parts between slashes, so "/x/../y" is refused while "/x/a..b" passes. The
    // empty part before the leading slash is harmless, and the last part is tested before the loop
    // breaks.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('/', start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return path_to_fsspec(text, spec) == noErr;
}

// A null session sends the token to record_token; otherwise it goes into the given session, as
// when text is compiled.
void put_token(script_session* session, ConstStringPtr path, const int32_t values[kTransformValues],
               int16_t retain_mask, int16_t pyramid) {
    // The buffer starts zeroed, so the pad byte of an even-length path is zero. Working on a copy
    // leaves the caller's path with its backslashes.
    unsigned char stored[256] = {};
    std::memcpy(stored, path, size_t(path[0]) + 1);
    backslashes_to_colons(stored);
    // The path field is the length byte and characters rounded up to an even size: 4 characters
    // take 6 bytes, making a token of 66.
    const int32_t padded = pstring_payload_size(stored[0]);
    const script_token header{kPlaceOpcode, 0, kPlaceTokenFixedLength + padded};
    const int16_t flags[2] = {retain_mask, pyramid};
    auto put = [session](const void* data, uint16_t n, int16_t type) {
        if (session != nullptr) {
            session_put_bytes(session, data, n, type);
        } else {
            record_token(data, n, type);
        }
    };
    // The order and the type of each piece after the header have to match the reads in read_place.
    put(&header, kScriptTokenHeaderSize, script_data_token);
    put(flags, sizeof flags, script_data_short);
    put(values, sizeof(int32_t) * kTransformValues, script_data_fixed);
    put(stored, static_cast<uint16_t>(padded), script_data_raw);
}

// The twelve values of a text script's three lines, each a real read as 16.16 without clamping.
bool compile_values(char** cursor, int32_t values[kTransformValues]) {
    // The first entry is null because the "place" line is already open: compile has read the path
    // and both flags from it, and the first four values follow there. Value 6, backwards_xx, is
    // the third on line "place2", as print writes it.
    static const char* const kLines[3] = {nullptr, "place2", "place3"};
    static const char* const kNames[kTransformValues] = {
        "source_x",     "source_y",     "forwards_xx",  "forwards_xy",  "forwards_yx", "forwards_yy",
        "backwards_xx", "backwards_xy", "backwards_yx", "backwards_yy", "dest_x",      "dest_y"};
    char line[kCompileLineSize];
    for (int l = 0; l < 3; ++l) {
        if (kLines[l] != nullptr && !expect_command_line(cursor, line, kLines[l])) return false;
        for (int i = 0; i < 4; ++i)
            if (!parse_fixed_arg(cursor, kNames[l * 4 + i], &values[l * 4 + i], 1.0, 0.0)) return false;
        if (!expect_end_of_line(cursor)) return false;
    }
    return true;
}

// Nothing is put into the session until all three lines have parsed, so a mistake on the last line
// leaves no partial token behind.
bool compile(script_session* session, char** cursor) {
    unsigned char path[256] = {};
    int16_t retain_mask = 0, pyramid = 0;
    int32_t values[kTransformValues] = {};
    if (!parse_string_arg(cursor, path) || !parse_short_arg(cursor, "retain_mask", &retain_mask, 0, 1) ||
        !parse_short_arg(cursor, "pyramid", &pyramid, 1, 0) || !compile_values(cursor, values))
        return false;
    put_token(session, path, values, retain_mask, pyramid);
    return true;
}

void print(ConstStringPtr path, const int32_t v[kTransformValues], int16_t retain_mask, int16_t pyramid) {
    // Turns 16.16 into a real: 98304 prints as 1.50000. One stored step is about 0.000015, so five
    // decimals keep neighbouring values distinct in the text.
    auto real = [v](int i) { return v[i] / 65536.0; };
    char line[512];
    std::snprintf(line, sizeof line,
                  "place \"%s\" retain_mask %d pyramid %d source_x %8.5f source_y %8.5f forwards_xx %8.5f "
                  "forwards_xy %8.5f\n",
                  pstring_text(path).c_str(), retain_mask, pyramid, real(0), real(1), real(2), real(3));
    print_script_line(line);
    std::snprintf(line, sizeof line,
                  "place2 forwards_yx %8.5f forwards_yy %8.5f backwards_xx %8.5f backwards_xy %8.5f\n",
                  real(4), real(5), real(6), real(7));
    print_script_line(line);
    std::snprintf(line, sizeof line,
                  "place3 backwards_yx %8.5f backwards_yy %8.5f dest_x %8.5f dest_y %8.5f\n", real(8),
                  real(9), real(10), real(11));
    print_script_line(line);
}

} // namespace

// Cuts at the last slash, colon or backslash, since paths arrive in all three forms:
// "Disk:Art:cat" gives "cat". A path ending in a separator gives an empty name. The buffer at out
// needs 33 bytes, the length byte included.
void layer_name_from_path(ConstStringPtr path, unsigned char* out) {
    const std::string text = pstring_text(path);
    const size_t cut = text.find_last_of("/:\\");
    std::string leaf = cut == std::string::npos ? text : text.substr(cut + 1);
    if (leaf.size() > kLayerNameLength) leaf.resize(kLayerNameLength);
    set_pstring(out, leaf);
}

bool place_document(const layer_transform& transform, picture* d, bool retain_mask, bool pyramid,
                    ConstStringPtr path) {
    canvas* c = current_canvas;
    if (d == nullptr) return false;
    const int32_t width = d->width, height = d->height;
    // The picture is the source of a transformed layer, lying at (0, 0) in its own coordinates.
    const Rect rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    // Works on a copy because the inversion rewrites the backward matrix. The && chain inverts
    // only for a usable canvas and picture, and the bounds are computed only once that has
    // succeeded.
    layer_transform t = transform;
    const bool placeable = c != nullptr && width > 0 && height > 0 && invert_layer_transform(&t);
    const Rect placed = placeable ? transformed_integer_bounds(rect, t) : Rect{};
    // Both the source at (0, 0) and the placed result become layers, so both must fit. On a small
    // canvas a picture 16000 wide passes the first test with 16128, but at double scale from left
    // 0 it needs 32128 and is refused.
    if (!placeable || !layer_fits(c, 0, 0, width, height) ||
        !layer_fits(c, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top) ||
        slot_database(d->image_plane) == nullptr) {
        dispose_layer(d);
        return false;
    }
    // A picture without a usable mask plane turns the request off. The layer and the recorded
    // token both get retained, what was really done, instead of the caller's wish.
    mask_channel* mask = retain_mask ? first_mask(d) : nullptr;
    IPictureDatabase* mask_plane = mask ? slot_database(mask->plane) : nullptr;
    const bool retained = mask_plane != nullptr;
    picture* source = make_placed_layer(c, d, rect, mask_plane);
    // The pixels are copied by now, so the picture goes, and mask_plane with it. path is still
    // read further down and therefore must not point into d.
    dispose_layer(d);
    picture* layer = source ? create_transformed_layer(source, t, retained, pyramid) : nullptr;
    // The transformed layer holds the source from here on.
    if (source != nullptr) release_picture(source);
    // One message serves a failed source and a failed transformed layer alike; in the second case
    // the source has been released above.
    if (layer == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    layer->opacity = 0xFFFF;
    layer->composite_method = 0;
    layer->depth_composite_method = 0;
    if (c->current_layer != nullptr) deselect_layers(c, 0);
    add_new_layer(c, layer, false, kPlaceOpcode, [&] { record_place(path, t, retained, pyramid); });
    // The new layer's default name gives way to its file's.
    layer_name_from_path(path, layer->name);
    rebuild_transform_outlines(layer);
    choose_tool(tool_kind_layer_adjuster);
    update_layer_controls(true);
    return true;
}

bool place_picture(picture* pic, bool keep_coverage, ConstStringPtr path) {
    canvas* c = current_canvas;
    if (pic == nullptr) return false;
    // The canvas size is needed for centring before place_document could test for a canvas, so the
    // picture is disposed here to keep the promise of taking it over.
    if (c == nullptr) {
        dispose_layer(pic);
        return false;
    }
    // A picture larger than the canvas gets a negative corner: 1000 on 800 starts at -100. An odd
    // difference is cut toward zero, so 1 gives 0.
    const int32_t left = (c->width - pic->width) / 2, top = (c->height - pic->height) / 2;
    const layer_transform t = translation_transform(left * kTransformOne, top * kTransformOne);
    return place_document(t, pic, keep_coverage, false, path);
}

// Nothing needs freeing until the read succeeds; from then on place_document owns the picture,
// whether it places it or not.
bool place_file_from_path(ConstStringPtr path, const layer_transform& transform, bool retain_mask,
                          bool pyramid) {
    FSSpec spec{};
    if (path == nullptr || !stored_path_to_spec(path, &spec)) return false;
    picture* d = read_picture_file(spec);
    if (d == nullptr) return false;
    return place_document(transform, d, retain_mask, pyramid, path);
}

void record_place(ConstStringPtr path, const layer_transform& transform, bool retain_mask, bool pyramid) {
    int32_t values[kTransformValues];
    transform_values(transform, values);
    put_token(nullptr, path, values, retain_mask ? 1 : 0, pyramid ? 1 : 0);
}

namespace {

// The longest path field is 256 bytes with its length byte, so the zeroed array keeps one zero
// after it.
struct place_values {
    int16_t flags[2] = {};
    int32_t values[kTransformValues] = {};
    unsigned char path[257] = {};
};

// The path fills the rest of the token: its length byte, characters and pad, nothing more.
bool read_place(const script_call& call, place_values* v) {
    script_session* session = call.session;
    const script_token* token = call.token;
    if (token == nullptr || session == nullptr) return false;
    const int32_t rest = token->length - kPlaceTokenFixedLength;
    // The smallest field is an empty path's length byte and pad, the largest a length byte and 255
    // characters. On a bad size the payload is skipped, so reading can go on at the next token.
    if (rest < 2 || rest > 256 || (rest & 1)) {
        skip_token_payload(session, token);
        return false;
    }
    if (session_get_bytes(session, v->flags, sizeof v->flags, script_data_short) != session_read_ok ||
        session_get_bytes(session, v->values, sizeof v->values, script_data_fixed) != session_read_ok ||
        session_get_bytes(session, v->path, static_cast<uint16_t>(rest), script_data_raw) != session_read_ok)
        return false;
    // The length byte must account for the whole field: in a field of 6 bytes only lengths 4 and 5
    // pass.
    return pstring_payload_size(v->path[0]) == rest;
}

bool print_place_token(const script_call& call) {
    place_values v;
    if (!read_place(call, &v)) return false;
    print(v.path, v.values, v.flags[0], v.flags[1]);
    return true;
}

// False means the token could not be read. A file that cannot be found or placed still counts as
// an executed command, because that result is not passed on.
bool execute_place_token(const script_call& call) {
    place_values v;
    if (!read_place(call, &v)) return false;
    // The place operation records its own token.
    place_file_from_path(v.path, transform_from(v.values), v.flags[0] != 0, v.flags[1] != 0);
    return true;
}

constexpr script_command kPlace{
    .number = kPlaceOpcode,
    .flags = kPlaceFlags,
    .names = {"place"},
    .compile = [](const script_call& call) { return compile(call.session, call.cursor()); },
    .print = print_place_token,
    .execute = execute_place_token};

} // namespace

bool place_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kPlace, mode, session, token, context, alias, place_command);
}
