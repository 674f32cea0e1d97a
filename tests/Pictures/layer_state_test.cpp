// Clearing the selection marks of layers: which marks go with and without a current layer, and the
// variant that clears every mark under a layer.
#include <string>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"

using namespace pictest;

namespace {

// Document list: P (a pixel layer holding Q), O (open group holding X), K (closed group holding Y).
class SelectionMarks : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        c = make_canvas(32, 32);
        current_canvas = c;
        P = make_layer(8, 8, 0, 0);
        Q = make_layer(8, 8, 0, 0);
        X = make_layer(8, 8, 0, 0);
        Y = make_layer(8, 8, 0, 0);
        O = make_group(true);
        K = make_group(false);
        append(c, P);
        append(P, Q);
        append(c, O);
        append(O, X);
        append(c, K);
        append(K, Y);
        for (picture* l : {P, Q, O, X, K, Y})
            l->selected = 1;
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
    }
    std::string marked() {
        std::string out;
        const char* names = "PQOXKY";
        int i = 0;
        for (picture* l : {P, Q, O, X, K, Y}) {
            if (l->selected) out += names[i];
            ++i;
        }
        return out;
    }
    canvas* c = nullptr;
    picture *P, *Q, *O, *X, *K, *Y;
};

TEST_F(SelectionMarks, ClearingLeavesMarksInsideClosedGroupsOnlyWithoutACurrentLayer) {
    clear_layer_selection_marks();
    EXPECT_EQ(marked(), "Y");
    EXPECT_EQ(c->current_layer, nullptr);
}

TEST_F(SelectionMarks, WithACurrentLayerEveryMarkGoesAndNothingStaysCurrent) {
    set_current_layer(c, X);
    clear_layer_selection_marks();
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(c->current_layer, nullptr);
}

TEST_F(SelectionMarks, ClearSelectedBytesEntersClosedGroupsToo) {
    clear_selected_bytes(c);
    EXPECT_EQ(marked(), "");
    P->selected = Q->selected = 1;
    clear_selected_bytes(P);
    EXPECT_EQ(marked(), "P") << "only what lies under the owner";
}

} // namespace
