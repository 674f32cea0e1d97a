/*
 * Turns a layer's place in the current document into text and back. Writing climbs from the layer
 * to the document and collects list positions; reading descends from the document through the same
 * lists, so a text holds only while the layers keep their order. Both work on current_canvas and
 * give up without one.
 */
#include "Shapes/layer_paths.h"

#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"

namespace {

constexpr int16_t kErrorNoSuchLayer = 551;
// Deeper paths than the layer walk reaches name nothing.
constexpr size_t kMostLevels = 16;

// The head is a sentinel and not counted, so the first node after it has position 0.
int position_in(list_node* head, list_node* node) {
    int i = 0;
    for (list_node* n = head->next; n != head; n = n->next, ++i)
        if (n == node) return i;
    return -1;
}

} // namespace

std::string make_layer_path_text(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return {};
    if (layer == c) return "^";
    std::vector<int> positions;
    for (picture* l = layer; l != c;) {
        picture* parent = find_layer_parent(c, l);
        if (parent == nullptr || positions.size() > kMostLevels) return {};
        const int at = position_in(layer_children(parent), as_node(static_cast<layer_header*>(l)));
        if (at < 0) return {};
        // The climb meets the innermost level first; inserting in front puts the outermost
        // position first in the text.
        positions.insert(positions.begin(), at);
        l = parent;
    }
    std::string out;
    for (size_t i = 0; i < positions.size(); ++i) {
        out += '(';
        out += std::to_string(positions[i]);
        if (i + 1 < positions.size()) out += '*';
    }
    // For positions 2 and 0 the loop leaves "(2*(0" and this adds "))".
    out.append(positions.size(), ')');
    return out;
}

std::string list_head_path_text() {
    return "@";
}

bool path_names_list_head(const std::string& path) {
    return path == "@";
}

picture* find_layer_by_path_text(const std::string& path) {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    if (path == "^" || path == "@") return c;
    picture* owner = c;
    picture* found = nullptr;
    size_t i = 0, levels = 0;
    while (i < path.size() && path[i] == '(') {
        if (++levels > kMostLevels) break;
        ++i;
        size_t end = i;
        while (end < path.size() && path[end] >= '0' && path[end] <= '9')
            ++end;
        // One to five digits are accepted, which keeps atoi within range.
        if (end == i || end - i > 5) break;
        const int at = std::atoi(path.substr(i, end - i).c_str());
        list_node* head = layer_children(owner);
        if (head == nullptr || head->next == nullptr) break;
        list_node* n = head->next;
        for (int k = 0; k < at && n != head; ++k)
            n = n->next;
        // A position past the end of the list comes round to the head: with three layers, 3 stops
        // here and names nothing.
        if (n == head) break;
        picture* l = as_picture(as_layer(n));
        i = end;
        if (i < path.size() && path[i] == '*') {
            owner = l;
            ++i;
            continue;
        }
        // The rest must close every level opened.
        if (path.size() - i == levels && path.find_first_not_of(')', i) == std::string::npos) found = l;
        break;
    }
    if (found == nullptr) report_error(kErrorNoSuchLayer);
    return found;
}
