/*
 * Writes which layers, child shapes and path points of a document are selected as a short text,
 * sets them again from such a text, and names a point of a shape by a locator. Layers and child
 * shapes are given by their zero-based place among their siblings, so a text fits only while those
 * lists keep their order. Writers first look whether anything is marked, since the readers refuse
 * an empty list. Readers change the document while they parse: layers already selected stay so,
 * and after an error whatever was read before it remains set.
 */
#include "Shapes/point_selection_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Controls/alerts.h"
#include "Scripts/script_list_commands.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr int16_t kErrorSyntax = 551;
constexpr int16_t kErrorMissingItem = 552;
// Deeper nesting than any document holds is refused rather than followed.
constexpr int kMostLevels = 256;

// Shapes are left out because their children are reached through for_each_child_shape and written
// in square brackets, not as a layer list.
bool has_children(layer_header* l) {
    return l->kind != picture_kind_shape && layer_children(l) != nullptr;
}

// Whether the layer, or something below it, is selected or carries marks.
bool shape_marked(const shape_layer* s) {
    return shape_has_marked_point(s);
}

bool child_shapes_marked(const shape_layer* s) {
    bool any = false;
    for_each_child_shape(s, [&](shape_layer* child) { any = any || child->selected || shape_marked(child); });
    return any;
}

bool layer_marked(layer_header* l, int depth);

// A level past the limit counts as unmarked, which ends the recursion.
bool list_marked(layer_header* owner, int depth) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr || depth > kMostLevels) return false;
    for (list_node* n = head->next; n != head; n = n->next)
        if (as_layer(n)->selected || layer_marked(as_layer(n), depth + 1)) return true;
    return false;
}

bool layer_marked(layer_header* l, int depth) {
    if (l->kind == picture_kind_shape) return shape_marked(as_shape(l));
    return has_children(l) && list_marked(l, depth);
}

void write_point_marks(const shape_layer* s, std::string& out, int depth);

// Every child advances the position, marked or not: if only the third of three is selected, the
// result is [2]. A star says that the child itself is not selected and is listed for the marks it
// carries.
void write_child_entries(const shape_layer* s, std::string& out, int depth) {
    if (!child_shapes_marked(s)) return;
    out += '[';
    int position = 0;
    bool first = true;
    for_each_child_shape(s, [&](shape_layer* child) {
        if (child->selected || shape_marked(child)) {
            if (!first) out += ',';
            first = false;
            out += std::to_string(position);
            if (!child->selected) out += '*';
            write_point_marks(child, out, depth + 1);
        }
        ++position;
    });
    out += ']';
}

// Writes one digit for each anchor, 1 for selected plus 2 for handles shown, so three anchors with
// no mark, selected, and both give {013}. The short form all+ needs both marks on every anchor;
// three that are merely selected give {111}.
void write_point_marks(const shape_layer* s, std::string& out, int depth) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    bool any = false, all = n > 0;
    for (int16_t i = 0; i < n; ++i) {
        const uint32_t marks = p[i].flags & path_point_marks;
        any = any || marks != 0;
        all = all && marks == path_point_marks;
    }
    if (any) {
        out += '{';
        if (all) {
            out += "all+";
        } else {
            for (int16_t i = 0; i < n; ++i)
                out += static_cast<char>('0' + ((p[i].flags & path_point_selected) ? 1 : 0) +
                                         ((p[i].flags & path_point_handles_shown) ? 2 : 0));
        }
        out += '}';
    }
    // Brackets open only below the limit, so a written text nests no deeper than the reader
    // accepts.
    if (depth < kMostLevels) write_child_entries(s, out, depth);
}

// Callers must have found a mark in this list: the head's next is followed without a null test,
// and empty parentheses could not be read back. With layer 0 selected and only child 1 of group 2
// selected, the text is (0,2*(1)).
void write_list(layer_header* owner, std::string& out, int depth) {
    list_node* head = layer_children(owner);
    out += '(';
    int position = 0;
    bool first = true;
    for (list_node* n = head->next; n != head; n = n->next, ++position) {
        layer_header* l = as_layer(n);
        const bool marked = layer_marked(l, depth + 1);
        if (!l->selected && !marked) continue;
        if (!first) out += ',';
        first = false;
        out += std::to_string(position);
        if (!l->selected) out += '*';
        if (l->kind == picture_kind_shape)
            write_point_marks(as_shape(l), out, depth + 1);
        else if (marked && has_children(l) && depth < kMostLevels)
            write_list(l, out, depth + 1);
    }
    out += ')';
}

// A cursor over the text, which it holds by reference, so the string must outlive it. At the end
// peek gives a zero character, which matches no expected sign, so parsing stops with an error
// instead of running on.
struct reader {
    picture* document;
    const std::string& text;
    size_t at = 0;

    char peek() const { return at < text.size() ? text[at] : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at;
        return true;
    }
    bool fail(int16_t error) {
        report_error(error);
        return false;
    }
    // Reads at most six characters, sign included, which keeps atoi in range and just fits -32768.
    // A seventh digit stays unread and fails in the caller as an unexpected character. Locators
    // can carry negative numbers; as a layer or child position, one matches nothing and ends as a
    // missing item.
    bool position(int* out) {
        const size_t start = at;
        if (peek() == '-') ++at;
        while (peek() >= '0' && peek() <= '9' && at - start < 6)
            ++at;
        if (at == start || (at == start + 1 && text[start] == '-')) return fail(kErrorSyntax);
        *out = std::atoi(text.substr(start, at - start).c_str());
        return true;
    }
    // The layer at a position in a layer list; null past its end or for a list never made.
    static layer_header* layer_at(list_node* head, int wanted) {
        if (head == nullptr || head->next == nullptr || wanted < 0) return nullptr;
        int k = 0;
        for (list_node* n = head->next; n != head; n = n->next, ++k)
            if (k == wanted) return as_layer(n);
        return nullptr;
    }
    bool point_marks(shape_layer* s, int depth) {
        if (take('{')) {
            path_point* p = shape_points(s);
            if (text.compare(at, 3, "all") == 0) {
                at += 3;
                const bool both = take('+');
                // The extra record is the one that repeats the first point in a closed path; the
                // count is capped by the records held. This form replaces existing handle marks,
                // while the digits below only add marks.
                const int32_t records = p != nullptr ? std::min<int32_t>(s->point_count + 1, shape_points_held(s)) : 0;
                for (int32_t i = 0; i < records; ++i)
                    p[i].flags = (p[i].flags & ~path_point_handles_shown) | path_point_selected |
                                 (both ? path_point_handles_shown : 0);
            } else {
                const int16_t n = shape_anchor_count(s);
                int16_t i = 0;
                // Too many digits fail before p is indexed past the anchors; too few leave the
                // remaining anchors as they were. If the text ends here, the zero character fails
                // the range test.
                while (peek() != '}') {
                    const char c = peek();
                    if (c < '0' || c > '3') return fail(kErrorSyntax);
                    if (i >= n) return fail(kErrorMissingItem);
                    p[i].flags |= ((c - '0') & 1 ? path_point_selected : 0) | ((c - '0') & 2 ? path_point_handles_shown : 0);
                    ++i;
                    ++at;
                }
            }
            if (!take('}')) return fail(kErrorSyntax);
        }
        if (take('[')) {
            if (depth > kMostLevels) return fail(kErrorSyntax);
            for (;;) {
                int wanted = 0;
                if (!position(&wanted)) return false;
                shape_layer* child = nullptr;
                int k = 0;
                for_each_child_shape(s, [&](shape_layer* c) {
                    if (k++ == wanted) child = c;
                });
                if (child == nullptr) return fail(kErrorMissingItem);
                if (!take('*')) child->selected = 1;
                if (!point_marks(child, depth + 1)) return false;
                if (take(',')) continue;
                if (take(']')) break;
                return fail(kErrorSyntax);
            }
        }
        return true;
    }
    bool list(picture* owner, int depth) {
        if (!take('(')) return fail(kErrorSyntax);
        if (depth > kMostLevels) return fail(kErrorSyntax);
        list_node* const head = layer_children(owner);
        for (;;) {
            int wanted = 0;
            if (!position(&wanted)) return false;
            layer_header* found = layer_at(head, wanted);
            if (found == nullptr) return fail(kErrorMissingItem);
            // Done for starred layers too, since marks on their points or layers below them may
            // change.
            invalidate_layer_area(document, as_picture(found));
            if (!take('*')) found->selected = 1;
            if (found->kind == picture_kind_shape) {
                if (!point_marks(as_shape(found), depth + 1)) return false;
            } else if (has_children(found) && peek() == '(') {
                if (!list(as_picture(found), depth + 1)) return false;
            }
            if (take(',')) continue;
            if (take(')')) return true;
            return fail(kErrorSyntax);
        }
    }
};


bool has_selected_below(layer_header* l, int depth);

bool list_has_selected(layer_header* owner, int depth) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr || depth > kMostLevels) return false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* child = as_layer(n);
        // Ignored here and in write_layer_list alike, so a list where only such layers are
        // selected is not written at all.
        if (child->kind == picture_kind_plugin) continue;
        if (child->selected || has_selected_below(child, depth + 1)) return true;
    }
    return false;
}

// Groups are entered only while open; layers with child layers always.
bool entered(layer_header* l) {
    if (l->kind == picture_kind_shape || l->kind == picture_kind_plugin) return false;
    if (l->kind == picture_kind_group) return l->group_open != 0;
    return layer_children(l) != nullptr;
}

bool has_selected_below(layer_header* l, int depth) {
    return entered(l) && list_has_selected(l, depth);
}

// A # marks the current layer, but only if it is listed, being selected or above a selected one.
// With layer 0 selected and the unselected open group 2 holding the selected current layer 1, the
// text is (0,2*(1#)).
void write_layer_list(layer_header* owner, picture* current, std::string& out, int depth) {
    list_node* head = layer_children(owner);
    out += '(';
    int position = 0;
    bool first = true;
    for (list_node* n = head->next; n != head; n = n->next, ++position) {
        layer_header* l = as_layer(n);
        // The position still advances, as layer_at counts these layers when reading.
        if (l->kind == picture_kind_plugin) continue;
        const bool below = has_selected_below(l, depth + 1);
        if (!l->selected && !below) continue;
        if (!first) out += ',';
        first = false;
        out += std::to_string(position);
        if (!l->selected) out += '*';
        if (as_picture(l) == current) out += '#';
        if (below && depth < kMostLevels) write_layer_list(l, current, out, depth + 1);
    }
    out += ')';
}

// Gives every text an even length and at least one tilde: the ten characters of (0,2*(1#)) get
// two, an odd count gets one.
void end_text(std::string& out) {
    out += (out.size() % 2 == 1) ? "~" : "~~";
}

struct layer_reader : reader {
    bool all_points;
    picture* current = nullptr;
    bool chose_current = false;

    bool layers(picture* owner, int depth) {
        if (!take('(')) return fail(kErrorSyntax);
        if (depth > kMostLevels) return fail(kErrorSyntax);
        list_node* const head = layer_children(owner);
        for (;;) {
            int wanted = 0;
            if (!position(&wanted)) return false;
            layer_header* found = layer_at(head, wanted);
            if (found == nullptr) return fail(kErrorMissingItem);
            invalidate_layer_area(document, as_picture(found));
            if (!take('*')) {
                found->selected = 1;
                // The first selected layer is the fallback; a # read later overrides it, and of
                // several the last one wins.
                if (current == nullptr) current = as_picture(found);
                if (all_points) mark_shape_points_selected(found);
            }
            if (take('#')) {
                current = as_picture(found);
                chose_current = true;
            }
            // Unlike the writer, the reader does not ask whether a group is open.
            if (peek() == '(' && found->kind != picture_kind_shape) {
                if (!layers(as_picture(found), depth + 1)) return false;
            }
            if (take(',')) {
                (void)take(' ');
                continue;
            }
            if (take(')')) return true;
            return fail(kErrorSyntax);
        }
    }
};


// A step of a locator's path: a layer position, or a child-shape position.
struct locator_step {
    bool child_shape;
    int position;
};

bool find_shape_path(layer_header* owner, const shape_layer* wanted, std::vector<locator_step>& path, bool in_shape);

// Each step is pushed before its child is tested and popped unless the search succeeds there, so
// on success the path leads from the root to the wanted shape. The walk over the children cannot
// be broken off, hence the test of found at the start of each call.
bool find_in_children(const shape_layer* s, const shape_layer* wanted, std::vector<locator_step>& path) {
    bool found = false;
    int position = 0;
    for_each_child_shape(s, [&](shape_layer* child) {
        if (found) return;
        path.push_back({true, position++});
        if (child == wanted || (path.size() < size_t(kMostLevels) && find_in_children(child, wanted, path)))
            found = true;
        else
            path.pop_back();
    });
    return found;
}

// Layer and child-shape steps share one path, so the limit covers both together. Success returns
// before the pop that would drop the matching step.
bool find_shape_path(layer_header* owner, const shape_layer* wanted, std::vector<locator_step>& path, bool) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr || path.size() >= size_t(kMostLevels)) return false;
    int position = 0;
    for (list_node* n = head->next; n != head; n = n->next, ++position) {
        layer_header* l = as_layer(n);
        path.push_back({false, position});
        if (l->kind == picture_kind_shape) {
            if (as_shape(l) == wanted || find_in_children(as_shape(l), wanted, path)) return true;
        } else if (layer_children(l) != nullptr && find_shape_path(l, wanted, path, false)) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

} // namespace

std::string point_selection_text(picture* document) {
    std::string out;
    if (document != nullptr && list_marked(document, 0)) write_list(document, out, 0);
    out += (out.size() % 2 == 1) ? "~" : "~~";
    return out;
}

bool read_point_selection_text(picture* document, const std::string& text) {
    if (document == nullptr) return false;
    reader r{document, text};
    // A leading tilde means that nothing was marked, which succeeds without a change.
    if (r.peek() == '~') return true;
    if (!r.list(document, 0)) return false;
    if (r.peek() != '~') {
        report_error(kErrorSyntax);
        return false;
    }
    return true;
}

std::string layer_selection_text(picture* document) {
    std::string out;
    // Only a canvas supplies a current layer; any other picture is written without a #.
    if (document != nullptr && list_has_selected(document, 0))
        write_layer_list(document, document->is_canvas ? static_cast<canvas*>(document)->current_layer : nullptr,
                         out, 0);
    end_text(out);
    return out;
}

bool read_layer_selection_text(picture* document, const std::string& text, bool all_points, picture** current) {
    if (current != nullptr) *current = nullptr;
    if (document == nullptr) return false;
    layer_reader r{{document, text}, all_points};
    if (r.peek() == '~') return true;
    const bool ok = r.layers(document, 0);
    // Handed out before the result is tested, so after an error the caller still gets the current
    // layer chosen up to there.
    if (current != nullptr) *current = r.current;
    if (!ok) return false;
    if (r.peek() != '~') {
        report_error(kErrorSyntax);
        return false;
    }
    return true;
}

// A slash leads into a layer and a colon into a child shape: child shape 1 of the shape at place 0
// in group 2, with 5 and 3, gives /2/0:1;5.3~~. A shape that is not found gives an empty text,
// without even a tilde.
std::string make_shape_point_locator(picture* document, const shape_layer* shape, int16_t first, int16_t second) {
    std::vector<locator_step> path;
    if (document == nullptr || shape == nullptr || !find_shape_path(document, shape, path, false)) return {};
    std::string out;
    for (const locator_step& step : path)
        out += (step.child_shape ? ":" : "/") + std::to_string(step.position);
    out += ";" + std::to_string(first) + "." + std::to_string(second);
    end_text(out);
    return out;
}

// The results are set at the very end, so a failure leaves a null shape and -1 in both numbers.
// The owner moves down through layers until a step reaches a shape; from then on only child-shape
// steps are valid, and before it only layer steps.
bool parse_shape_point_locator(picture* document, const std::string& text, shape_layer** shape, int16_t* first,
                               int16_t* second) {
    *shape = nullptr;
    *first = *second = -1;
    if (document == nullptr) return false;
    reader r{document, text};
    layer_header* owner = document;
    shape_layer* found = nullptr;
    int depth = 0;
    // Layer levels, then child-shape levels once a shape is reached.
    while (r.peek() == '/' || r.peek() == ':') {
        if (++depth > kMostLevels) return r.fail(kErrorSyntax);
        const bool child_level = r.peek() == ':';
        ++r.at;
        int wanted = 0;
        if (!r.position(&wanted)) return false;
        layer_header* next = nullptr;
        int k = 0;
        if (child_level) {
            if (found == nullptr) return r.fail(kErrorSyntax);
            for_each_child_shape(found, [&](shape_layer* c) {
                if (k++ == wanted) next = c;
            });
        } else {
            if (found != nullptr) return r.fail(kErrorSyntax);
            list_node* head = layer_children(owner);
            if (head != nullptr && head->next != nullptr)
                for (list_node* n = head->next; n != head; n = n->next, ++k)
                    if (k == wanted) next = as_layer(n);
        }
        if (next == nullptr) return r.fail(kErrorMissingItem);
        if (next->kind == picture_kind_shape)
            found = as_shape(next);
        else if (child_level || layer_children(next) == nullptr)
            return r.fail(kErrorMissingItem);
        else
            owner = next;
    }
    int a = 0, b = 0;
    if (found == nullptr) return r.fail(kErrorMissingItem);
    if (!r.take(';') || !r.position(&a) || !r.take('.') || !r.position(&b) || r.peek() != '~')
        return r.fail(kErrorSyntax);
    // A number read can be as large as 999999, so the range is tested before narrowing: 40000
    // would become -25536 as an int16_t.
    if (a < INT16_MIN || a > INT16_MAX || b < INT16_MIN || b > INT16_MAX) return r.fail(kErrorSyntax);
    *shape = found;
    *first = int16_t(a);
    *second = int16_t(b);
    return true;
}

// Only parts 2 and 3 count as handles. A refusal, also for a null shape, is already reported here.
bool locator_names_handle(const shape_layer* shape, int16_t point, int16_t part) {
    if (shape != nullptr && point >= 0 && point < shape_anchor_count(shape) && (part == 2 || part == 3)) return true;
    report_error(kErrorMissingItem);
    return false;
}
