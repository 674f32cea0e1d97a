// The formula history: the last eight formulas remembered, Tab exchanging the formula with the slot at the
// cursor and moving to the next older, a recalled formula losing its end token.
#include <gtest/gtest.h>

#include <vector>

#include "Color/colour_formula_history.h"
#include "formula_token_lists.h"

namespace {

using namespace formula_test;

// Returns void because ASSERT_TRUE can only return from a void function; a failed append ends this
// helper, not the calling test. Each token starts selected, so a later check for 0 shows that the
// selection was really cleared.
void set_formula(std::initializer_list<int16_t> codes) {
    clear_formula();
    for (int16_t code : codes) {
        formula_token t{};
        t.code = code;
        t.selected = 1;
        ASSERT_TRUE(append_formula_token(current_formula(), &t));
    }
}

// The list is circular with its head as the end mark, so the walk stops on coming back to the head
// and an empty formula gives no codes. The cast needs the list node to lie at the start of the
// token.
std::vector<int16_t> formula_codes() {
    std::vector<int16_t> codes;
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        codes.push_back(reinterpret_cast<formula_token*>(n)->code);
    return codes;
}

class FormulaHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_formula();
        clear_formula_history();
    }
    // The formula and its history outlive the fixture object, so both are emptied again for
    // whatever test comes next.
    void TearDown() override { SetUp(); }
};

TEST_F(FormulaHistory, NinePushesKeepTheLastEight) {
    for (int16_t i = 0; i < 9; ++i) {
        set_formula({int16_t(formula_target_channels + i)});
        push_formula_history();
    }
    EXPECT_EQ(formula_history_count(), 8);
    clear_formula();
    reset_formula_history_cursor();
    // Newest first, each Tab one older; after the oldest (the second pushed) the newest comes again.
    std::vector<int16_t> seen;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(recall_formula_history());
        // -1 marks a recall that left no tokens, where indexing [0] would read past an empty
        // vector.
        seen.push_back(formula_codes().empty() ? int16_t(-1) : formula_codes()[0]);
        clear_formula();
    }
    // The nine codes run from 16 to 24; the first pushed, 16, has made room for the ninth.
    const std::vector<int16_t> expected{24, 23, 22, 21, 20, 19, 18, 17};
    EXPECT_EQ(seen, expected);
}

TEST_F(FormulaHistory, TabAlternatesWithOneStoredFormulaAndDropsItsEndToken) {
    set_formula({kRed, formula_assign, kGreen, formula_end});
    push_formula_history();
    set_formula({kBlue});
    reset_formula_history_cursor();
    ASSERT_TRUE(recall_formula_history());
    EXPECT_EQ(formula_codes(), (std::vector<int16_t>{kRed, formula_assign, kGreen}));
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        EXPECT_EQ(reinterpret_cast<formula_token*>(n)->selected, 0);
    // With one slot, each Tab trades the two formulas: Blue went into the slot on the first Tab
    // and comes back on this one.
    ASSERT_TRUE(recall_formula_history());
    EXPECT_EQ(formula_codes(), (std::vector<int16_t>{kBlue}));
    ASSERT_TRUE(recall_formula_history());
    EXPECT_EQ(formula_codes(), (std::vector<int16_t>{kRed, formula_assign, kGreen}));
}

TEST_F(FormulaHistory, AnEmptyFormulaIsNotRememberedAndAnEmptyHistoryRecallsNothing) {
    push_formula_history();
    EXPECT_EQ(formula_history_count(), 0);
    set_formula({kRed});
    reset_formula_history_cursor();
    EXPECT_FALSE(recall_formula_history());
    EXPECT_EQ(formula_codes(), (std::vector<int16_t>{kRed}));
}

} // namespace
