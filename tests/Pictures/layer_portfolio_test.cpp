// Storing a layer in the image portfolio with its naming dialog answered by typed keys: stored and gone
// from the document, a refused store keeping the layer where it was, names of 32 characters refused, a
// name already there replaced or kept by the alert's answer, and selections that are not pixel layers
// refused with their messages.
#include <string>

#include "support/dialog_fixture.h"
#include "pictures_test_support.h"

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Libraries/image_portfolio.h"
#include "Pictures/layer_portfolio.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"

using namespace pictest;

namespace {

struct Portfolio : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ensure_library();
        set_alerts_silenced(true);
        clear_image_portfolio();
        c = make_canvas(64, 64);
        current_canvas = c;
        A = make_layer(10, 10, 0, 0);
        B = make_layer(10, 10, 20, 20);
        append(c, A);
        append(c, B);
        B->selected = 1;
        set_current_layer(c, B);
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        clear_image_portfolio();
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
    bool in_document(picture* l) {
        for (list_node* n = c->children.next; n != &c->children; n = n->next)
            if (as_picture(as_layer(n)) == l) return true;
        return false;
    }
    canvas* c = nullptr;
    picture *A, *B;
};

const unsigned char kSky[] = "\003Sky";

TEST_F(Portfolio, AStoredLayerLeavesTheDocumentForThePortfolio) {
    dialog_input::type_text("Sky");
    dialog_input::press_return();
    EXPECT_EQ(store_layer_in_portfolio(c, B), 1);
    EXPECT_FALSE(in_document(B));
    EXPECT_EQ(portfolio_item(image_portfolio_data(), kSky), B);
    EXPECT_EQ(c->current_layer, nullptr);
}

TEST_F(Portfolio, ARefusedStoreKeepsTheLayerWhereItWas) {
    refuse_next_portfolio_store();
    dialog_input::type_text("Sky");
    dialog_input::press_return();
    EXPECT_EQ(store_layer_in_portfolio(c, B), 2);
    EXPECT_TRUE(in_document(B));
    EXPECT_EQ(as_picture(as_layer(c->children.prev)), B); // still on top, after A
    EXPECT_EQ(c->current_layer, B);
    EXPECT_EQ(portfolio_item_count(image_portfolio_data()), 0);
}

TEST_F(Portfolio, NamesOf32CharactersAreRefusedAndCancelStoresNothing) {
    const uint32_t beeps = beep_count();
    dialog_input::type_text(std::string(32, 'n'));
    dialog_input::press_return();
    dialog_input::press_escape();
    EXPECT_EQ(store_layer_in_portfolio(c, B), 0);
    EXPECT_GT(beep_count(), beeps); // message 335
    EXPECT_TRUE(in_document(B));
    dialog_input::type_text(std::string(31, 'n'));
    dialog_input::press_return();
    EXPECT_EQ(store_layer_in_portfolio(c, B), 1);
}

TEST_F(Portfolio, ANameAlreadyThereIsReplacedOnlyWhenTheAlertSaysSo) {
    dialog_input::type_text("Sky");
    dialog_input::press_return();
    ASSERT_EQ(store_layer_in_portfolio(c, B), 1);
    A->selected = 1;
    set_current_layer(c, A);
    // Silenced, the alert takes its first answer: Replace.
    dialog_input::type_text("Sky");
    dialog_input::press_return();
    EXPECT_EQ(store_layer_in_portfolio(c, A), 1);
    EXPECT_EQ(portfolio_item(image_portfolio_data(), kSky), A);
    EXPECT_EQ(portfolio_item_count(image_portfolio_data()), 1);
}

TEST_F(Portfolio, SelectionsThatAreNotPixelLayersAreRefused) {
    picture* G = make_group(false);
    append(c, G);
    picture* T = make_layer(4, 4, 0, 0, picture_kind_water_color);
    append(G, T);
    G->selected = 1;
    const uint32_t beeps = beep_count();
    EXPECT_EQ(store_layer_in_portfolio(c, B), 0);
    EXPECT_GT(beep_count(), beeps);
    EXPECT_TRUE(in_document(B));
}

} // namespace
