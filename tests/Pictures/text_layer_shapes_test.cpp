// A text layer turned into shape groups for output: refused while the text has no outlines, leaving no
// undo step behind and nothing in the target; other layer kinds are refused too.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/text_layer_shapes.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Text/text_layer.h"

using namespace pictest;

namespace {

TEST(TextLayerShapes, WithoutOutlinesNothingIsPlacedAndNoUndoStepRemains) {
    ensure_library();
    reset_undo_pool_for_testing();
    canvas* c = make_canvas(40, 40);
    current_canvas = c;
    text_layer* text = create_text_layer(5 << 16, 5 << 16, c);
    ASSERT_NE(text, nullptr);
    append(c, as_picture(text));
    picture* target = make_group(true);
    append(c, target);
    picture* plain = make_layer(8, 8, 0, 0);
    append(c, plain);
    struct row {
        const char* what;
        picture* layer;
        picture* into;
    } rows[] = {
        {"a text layer without outlines", as_picture(text), target},
        {"a pixel layer", plain, target},
        {"no target", as_picture(text), nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(convert_text_layer_to_shapes(r.layer, r.into));
        EXPECT_EQ(newest_undo_record(), nullptr);
        EXPECT_TRUE(list_is_empty(&static_cast<layer_group*>(static_cast<layer_header*>(target))->children));
    }
    current_canvas = nullptr;
    dispose_layer(c);
    reset_undo_pool_for_testing();
}

} // namespace
