// What a layer group holds: each predicate over trees of groups written as text, "(" opening a group and
// ")" closing it, s a shape, p a pixel layer, w a watercolour layer, u a plug-in layer, "[" after a pixel
// layer opening its own members and "]" closing them, "!" marking the layer or group before it as refusing
// edits.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Pictures/group_queries.h"

namespace group_queries_test {

struct layer_tree {
    std::deque<picture> nodes;

    picture* make(int16_t kind) {
        picture& p = nodes.emplace_back();
        p.kind = kind;
        list_init(&p.children);
        return &p;
    }
    // The tree the text names; its first character opens the outermost layer.
    picture* parse(const std::string& text) {
        size_t at = 0;
        return parse_one(text, at);
    }
    picture* parse_one(const std::string& text, size_t& at) {
        const char c = text[at++];
        picture* p = nullptr;
        if (c == '(') {
            p = make(picture_kind_group);
            while (text[at] != ')') {
                picture* child = parse_one(text, at);
                list_insert_after(p->children.prev, reinterpret_cast<list_node*>(child));
            }
            ++at;
        } else {
            p = make(c == 's' ? picture_kind_shape : c == 'w' ? picture_kind_water_color
                                                 : c == 'u' ? picture_kind_plugin : picture_kind_pixel);
            if (at < text.size() && text[at] == '[') {
                ++at;
                while (text[at] != ']') {
                    picture* child = parse_one(text, at);
                    list_insert_after(p->children.prev, reinterpret_cast<list_node*>(child));
                }
                ++at;
            }
        }
        if (at < text.size() && text[at] == '!') {
            p->flags |= layer_flag_locked;
            ++at;
        }
        return p;
    }
};

TEST(GroupQueries, EachPredicateLooksThroughTheWholeGroup) {
    struct tree_case {
        const char* tree; // empty: no layer at all
        bool shape_group, all_pixel, all_plugin, has_shape, has_pixel, has_plugin, has_locked;
        bool tree_has_shape; // asked of any layer, not only of groups
    } cases[] = {
        {"", false, false, false, false, false, false, false, false},
        {"p", false, false, false, false, false, false, false, false},
        {"s", false, false, false, false, false, false, false, false},
        // An empty group holds nothing but shapes, and nothing but pixel or plug-in layers.
        {"()", true, true, true, false, false, false, false, false},
        {"(())", true, true, true, false, false, false, false, false},
        {"(ss)", true, false, false, true, false, false, false, true},
        {"((s)(s()))", true, false, false, true, false, false, false, true},
        // The first member, a group without shapes, does not answer for the shape after it.
        {"((p)s)", false, false, false, true, true, false, false, true},
        {"(((p))(p(s)))", false, false, false, true, true, false, false, true},
        {"(p(pp))", false, true, false, false, true, false, false, false},
        {"(pw)", false, false, false, false, true, false, false, false},
        {"(w)", false, false, false, false, false, false, false, false},
        {"(()u!)", false, false, true, false, false, true, true, false},
        {"((p!))", false, true, false, false, true, false, true, false},
        // Only a layer that is not a group refuses edits.
        {"((p)!)", false, true, false, false, true, false, false, false},
        {"(p!)", false, true, false, false, true, false, true, false},
        // A pixel layer's own members belong to the group it lies in.
        {"p[s]", false, false, false, false, false, false, false, true},
        {"(p[s])", false, false, false, true, true, false, false, true},
        {"(p[(s)])", false, false, false, true, true, false, false, true},
        {"(p[p])", false, true, false, false, true, false, false, false},
        {"(p[u])", false, false, false, false, true, true, false, false},
        {"(p[p!])", false, true, false, false, true, false, true, false},
    };
    for (const tree_case& k : cases) {
        SCOPED_TRACE(k.tree);
        layer_tree t;
        picture* p = *k.tree ? t.parse(k.tree) : nullptr;
        EXPECT_EQ(is_shape_group(p), k.shape_group);
        EXPECT_EQ(group_all_pixel_layers(p), k.all_pixel);
        EXPECT_EQ(group_all_plugin_layers(p), k.all_plugin);
        EXPECT_EQ(group_has_shape(p), k.has_shape);
        EXPECT_EQ(group_has_pixel_layer(p), k.has_pixel);
        EXPECT_EQ(group_has_plugin_layer(p), k.has_plugin);
        EXPECT_EQ(group_has_locked_layer(p), k.has_locked);
        EXPECT_EQ(tree_has_shape_layer(p), k.tree_has_shape);
    }
}

} // namespace group_queries_test
