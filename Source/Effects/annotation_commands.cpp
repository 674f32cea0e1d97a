/*
 * Adds annotations, each a line from a source point to a destination with a label naming the
 * colour at the source, and writes them out as PostScript or script text. Scripts and tokens carry
 * canvas coordinates, while a stored annotation is relative to its owner's origin, so the
 * PostScript writer adds the origin back. Playback ends in add_annotation, which links the
 * annotation into its owner's ring, records it and makes it current.
 */
#include "Effects/annotation_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/color_set_edit.h"
#include "Controls/dialog_utilities.h"
#include "Effects/annotation_drawing.h"
#include "Effects/annotations.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {

// Leaves room in the 34 bytes of a label for a '*' and the closing zero.
constexpr size_t kLongestName = 31;

// The annotation added last and its owner, set together and not owned here. They can outlive what
// they point to, so still_in must confirm them before they are followed.
const annotation* g_current = nullptr;
const picture* g_current_owner = nullptr;

int16_t held(int32_t v, int32_t low, int32_t high) {
    // The inner max keeps the range valid for std::clamp: a width of 0 gives high = -1, and the
    // result is then low.
    return int16_t(std::clamp(v, low, std::max(low, high)));
}

int16_t origin_h(const picture* owner) {
    // Canvas coordinates start at the canvas itself, so its own origin fields must not be added.
    return owner->is_canvas ? 0 : owner->origin_h;
}
int16_t origin_v(const picture* owner) {
    return owner->is_canvas ? 0 : owner->origin_v;
}

// Whether the annotation still hangs in the owner's list and the owner is the canvas or one of its pixel
// layers: the current annotation may belong to a document closed since.
bool still_in(canvas* c, const picture* owner, const annotation* a) {
    // Only addresses are compared; owner and a are not followed, as either may already be freed.
    if (!c || !owner || !a) return false;
    bool found = false;
    for_each_annotation_owner(c, [&](const picture* p) {
        if (p != owner || p->annotations.next == nullptr) return;
        for (const list_node* n = p->annotations.next; n != &p->annotations; n = n->next)
            if (reinterpret_cast<const annotation*>(n) == a) found = true;
    });
    return found;
}

} // namespace

const annotation* current_annotation() {
    return g_current;
}
const picture* current_annotation_owner() {
    return g_current_owner;
}

void annotation_text_for(uint32_t color, char out[34]) {
    bool exact = false;
    uint32_t nearest = 0;
    std::string name;
    (void)find_nearest_named_color(color, &exact, &nearest, &name);
    if (name.size() > kLongestName) name.resize(kLongestName);
    // The '*' marks a name that is only the nearest one. A 40-letter inexact name ends as 31
    // letters and '*', 32 bytes, and the cleared rest of the buffer ends the string.
    if (!exact && !name.empty()) name += '*';
    std::memset(out, 0, 34);
    std::memcpy(out, name.data(), name.size());
}

void record_annotation(Point source, Point dest) {
    // Horizontal first, the reverse of Point's own order; read_points and compile_annotation rely
    // on the same sequence.
    const int16_t values[4] = {source.h, source.v, dest.h, dest.v};
    put_values_token(nullptr, kAnnotationOpcode, values, sizeof values, script_data_short);
}

bool add_annotation(canvas* c, picture* owner, Point source, Point dest) {
    // execute_annotation may pass the canvas as owner, which is held to the same kind check as a
    // layer.
    if (!c || !owner || owner->kind != picture_kind_pixel) return false;
    auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
    if (!a) return false;
    // With a layer origin of 20 across, a source at 50 is stored as 30, so the line keeps its
    // place relative to the layer.
    a->source_x = int16_t(source.h - origin_h(owner));
    a->source_y = int16_t(source.v - origin_v(owner));
    a->dest_x = int16_t(dest.h - origin_h(owner));
    a->dest_y = int16_t(dest.v - origin_v(owner));
    // Only the sampling point is held to the canvas; the stored source stays as given. The colour
    // comes from the composite, not from the owner's pixels alone.
    const int16_t x = held(source.h, 0, c->width - 1), y = held(source.v, 0, c->height - 1);
    annotation_text_for(get_composite_pixel(c, x, y) & 0xFFFFFF, a->text);
    // A null next means the ring was never set up; it has to be closed on itself before prev can
    // serve as the tail to append after.
    if (owner->annotations.next == nullptr) list_init(&owner->annotations);
    list_insert_after(owner->annotations.prev, reinterpret_cast<list_node*>(a));
    invalidate_annotation_rect(c, annotation_window_rect(c, owner, a));
    // Takes the canvas coordinates passed in, not the stored ones, which would shift the points by
    // the origin on playback.
    record_annotation(source, dest);
    // The label added before is drawn plain again.
    if (still_in(c, g_current_owner, g_current))
        invalidate_annotation_rect(c, annotation_window_rect(c, g_current_owner, g_current));
    // Set only now, because the redraw above still needed the previous pair.
    g_current = a;
    g_current_owner = owner;
    return true;
}

void rename_annotation(canvas* c, const picture* owner, annotation* a, uint32_t color) {
    if (!a) return;
    // Marked once with the old text and once with the new, so that a label of another length is
    // covered both times.
    if (c && owner) invalidate_annotation_rect(c, annotation_window_rect(c, owner, a));
    annotation_text_for(color, a->text);
    if (c && owner) invalidate_annotation_rect(c, annotation_window_rect(c, owner, a));
}

std::string postscript_string_body(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        // These three have a meaning inside a PostScript string and need a backslash: a(b becomes
        // a\(b.
        if (ch == '\\' || ch == '(' || ch == ')') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20 || ch >= 0x7f) {
            // The byte is unsigned, so 0xE9 prints as \351. Three digits are always written, so a
            // digit following in the text is not read as part of the code.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", ch);
            out += octal;
        } else {
            out += char(ch);
        }
    }
    return out;
}

void write_annotations_postscript(canvas* c, const picture* pic, void (*write_line)(const char*),
                                  double scale, double) {
    if (!c || !pic || !write_line) return;
    if (pic == c) {
        // The setup is written for the canvas only, not when pic is a layer. It uses the name
        // fact, which the PostScript written before it must define.
        write_line("0 setgray\r");
        write_line("0.5 setlinewidth\r");
        write_line("currentfont 0.75 fact div scalefont setfont\r");
    }
    // A zero, negative or non-finite scale gives width 0 instead of a division that fails.
    const double per_pixel = scale > 0 && std::isfinite(scale) ? 3.0 / scale : 0.0;
    for_each_annotation_owner(pic, [&](const picture* owner) {
        if (owner->annotations.next == nullptr) return;
        for (const list_node* n = owner->annotations.next; n != &owner->annotations; n = n->next) {
            const auto* a = reinterpret_cast<const annotation*>(n);
            // Point takes the vertical value first.
            const Point source{int16_t(a->source_y + origin_v(owner)),
                               int16_t(a->source_x + origin_h(owner))};
            const Point dest{int16_t(a->dest_y + origin_v(owner)), int16_t(a->dest_x + origin_h(owner))};
            char line[400];
            std::snprintf(line, sizeof line, "newpath %d %d moveto\r", source.h, source.v);
            write_line(line);
            std::snprintf(line, sizeof line, "%d %d lineto stroke\r", dest.h, dest.v);
            write_line(line);
            const size_t length = strnlen(a->text, sizeof a->text - 1);
            // A Pascal string for the measuring call: the length byte, then the characters without
            // a closing zero.
            unsigned char text[40] = {uint8_t(length)};
            std::memcpy(text + 1, a->text, length);
            int16_t measured = 0;
            // Without a window there is no port to measure in, and the label rectangle is asked
            // for with width 0.
            if (c->window) {
                saved_port keep;
                set_port(static_cast<WindowPtr>(c->window));
                measured = get_pstring_width(text);
            }
            int32_t w = int32_t(per_pixel * measured);
            // For example, scale 1.5 gives 2 units per pixel; a measured 60 becomes 120, then 80
            // after the cut to 0.67.
            w = int32_t(w * 0.67);
            const Rect label = annotation_label_rect(source, dest, int16_t(w));
            std::snprintf(line, sizeof line, "%d %d moveto\r", label.left + 2, label.top + 9);
            write_line(line);
            const std::string body = postscript_string_body(std::string(a->text, length).c_str());
            // Canvas rows run downwards, so the text is flipped upright around its start point;
            // gsave and grestore keep the flip from the next line drawn.
            std::snprintf(line, sizeof line, "gsave %d %d translate 1 -1 scale (%s) show grestore\r",
                          label.left + 2, label.top + 9, body.c_str());
            write_line(line);
        }
    });
}

namespace {

// "annotation source x 10 y 20 dest x 40 y 5": source x, source y, dest x, dest y in the token.
bool compile_annotation(const script_call& call) {
    char** cursor = call.cursor();
    int16_t v[4] = {};
    // The checks run in the order of the text, and no token is put until the whole line has
    // parsed.
    if (!expect_keyword(cursor, "source") || !parse_short_arg(cursor, "x", &v[0], 1, 0) ||
        !parse_short_arg(cursor, "y", &v[1], 1, 0) || !expect_keyword(cursor, "dest") ||
        !parse_short_arg(cursor, "x", &v[2], 1, 0) || !parse_short_arg(cursor, "y", &v[3], 1, 0) ||
        !expect_end_of_line(cursor))
        return false;
    put_values_token(call.session, kAnnotationOpcode, v, sizeof v, script_data_short);
    return true;
}

bool read_points(const script_call& call, int16_t v[4]) {
    return call.session && session_get_bytes(call.session, v, 8, script_data_short) == session_read_ok;
}

bool print_annotation(const script_call& call) {
    int16_t v[4] = {};
    if (!read_points(call, v)) return false;
    char line[120];
    // The same wording compile_annotation reads, so a printed line can be compiled again.
    std::snprintf(line, sizeof line, "annotation source x %d y %d dest x %d y %d\n", v[0], v[1], v[2], v[3]);
    print_script_line(line);
    return true;
}

bool describe_annotation(const script_call& call) {
    for (int16_t i = 0; i < 4; ++i) {
        // The position is taken before the value is read, so it points at the value being
        // described.
        describe_short_range_param(int16_t(4 + i), session_get_position(call.session), 1, 0);
        int16_t value = 0;
        if (!read_short_value(call, &value)) return false;
    }
    return true;
}

// The recorded points, held to the picture playing them.
bool execute_annotation(const script_call& call) {
    int16_t v[4] = {};
    if (!read_points(call, v)) return false;
    canvas* c = current_canvas;
    if (!c) return false;
    // Token order is h, v: values 10, 20, 40, 5 give a source at h 10, v 20 and a destination at h
    // 40, v 5.
    Point source{v[1], v[0]}, dest{v[3], v[2]};
    // Only a script played into a selection maps its points; any other playback keeps them as recorded.
    if (const playback_node* node = call.node(); node != nullptr && node->map_to_selection != 0) {
        map_playback_point_short(node, &source);
        map_playback_point_short(node, &dest);
    }
    for (Point* p : {&source, &dest}) {
        // Held after the mapping, which can itself carry a point off the canvas.
        p->h = held(p->h, 0, c->width - 1);
        p->v = held(p->v, 0, c->height - 1);
    }
    // Without a current layer the annotation goes to the canvas.
    picture* owner = c->current_layer ? c->current_layer : static_cast<picture*>(c);
    return add_annotation(c, owner, source, dest);
}

// The layout's 8 bytes are the four 16-bit values; it must change together with the arrays that
// write and read them.
constexpr script_command kAnnotation[] = {{.number = int16_t(kAnnotationOpcode),
                                           .flags = opcode_needs_document,
                                           .names = {"annotation"},
                                           .layout = {token_exactly, 8},
                                           .compile = compile_annotation,
                                           .print = print_annotation,
                                           .execute = execute_annotation,
                                           .describe = describe_annotation}};

} // namespace

std::span<const script_command_handler> annotation_script_handlers() {
    return script_command_handlers<kAnnotation>::list();
}
