// Stored formulas: a formula's block gives back the same tokens (names, values, palettes; none selected);
// damaged and mutated blocks are refused or read within their bytes; formulas are saved to and loaded from
// the user folder's writable support file (never the main resource file), replacing only when the user
// says so; the shipped ones are there in its first copy; the names list in ascending byte order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Color/colour_formula.h"
#include "Color/colour_formula_history.h"
#include "Color/colour_formula_store.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "AppShell/resource_byte_order.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "formula_support_file.h"
#include "formula_token_lists.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"

namespace {

using namespace formula_test;

// A comparable copy of a token's contents without its list links, so that lists at different
// addresses can be compared. The defaulted equality covers all five members, selected included,
// which is why tests set selected to 0 in what they expect after a read.
struct token_view {
    int16_t code, value;
    uint8_t list, selected;
    std::string name;
    bool operator==(const token_view&) const = default;
};

std::vector<token_view> tokens_of(const list_node* list) {
    std::vector<token_view> out;
    for (const list_node* n = list->next; n != list; n = n->next) {
        const auto* t = reinterpret_cast<const formula_token*>(n);
        out.push_back({t->code, t->value, t->list, t->selected, pstring_text(t->name)});
    }
    return out;
}

// Frees its tokens on scope exit, also when an ASSERT leaves the test early. The head must stay
// where it was initialised, because the walk over the list ends by comparing with the head's
// address.
struct owned_list {
    list_node head;
    owned_list() { list_init(&head); }
    ~owned_list() { free_formula_tokens(&head); }
};

// Replaces the current formula. Every token gets the same palette number and is selected, so a
// test can see whether the palette survives storing and whether the selection is dropped. The name
// is cut to the field's size by the limit given to set_pstring.
void fill_current(std::initializer_list<tok> tokens, uint8_t list = 0) {
    clear_formula();
    for (const tok& t : tokens) {
        formula_token token{};
        token.code = t.code;
        token.value = t.value;
        token.list = list;
        token.selected = 1;
        set_pstring(token.name, t.name, kFormulaNameBytes);
        ASSERT_TRUE(append_formula_token(current_formula(), &token));
    }
}

TEST(StoredFormulaBytes, ABlockGivesBackTheSameTokensNoneSelected) {
    // The number's value is 2/3 in units of 1/4096: 4096 * 2 / 3 = 2730.67, rounded to 2731.
    // Palette 3 is used because a lost palette could pass unseen if it were 0.
    fill_current({{kRed, 0, "Red"},
                  {formula_assign, 0, "="},
                  {formula_number, 2731, "2/3"},
                  {formula_user_variable, 0, "Var 1"}},
                 3);
    const std::vector<uint8_t> bytes = stored_formula_bytes(current_formula());
    // A block is a two-byte count followed by 46 bytes for each token, here 2 + 46 * 4 = 186
    // bytes. A change to the token's stored size shows up here first.
    ASSERT_EQ(bytes.size(), 2u + 46u * 4u);
    owned_list read;
    ASSERT_TRUE(read_stored_formula(bytes.data(), int32_t(bytes.size()), &read.head));
    std::vector<token_view> expected = tokens_of(current_formula());
    for (token_view& t : expected)
        t.selected = 0;
    EXPECT_EQ(tokens_of(&read.head), expected);
    clear_formula();
}

TEST(StoredFormulaBytes, DamagedBlocksAreRefusedOrCut) {
    fill_current({{kRed, 0, "Red"}, {formula_assign, 0, "="}, {kGreen, 0, "Green"}});
    const std::vector<uint8_t> good = stored_formula_bytes(current_formula());
    clear_formula();
    // Every truncation short of the whole block is refused.
    for (size_t size = 0; size < good.size(); ++size) {
        // Three tokens make a block of 140 bytes, so sizes 0 to 139 are tried, including those
        // that cut the count itself and those that end exactly between two tokens. A refused block
        // must leave the list empty, not holding the tokens read before the cut.
        owned_list read;
        EXPECT_FALSE(read_stored_formula(good.data(), int32_t(size), &read.head)) << size;
        EXPECT_TRUE(list_is_empty(&read.head)) << size;
    }
    // One overwrite of a good block: bytes are written from offset at, read is whether the block
    // is still accepted, and tokens is how many tokens come out. The block's size does not change.
    struct damage {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        bool read;
        size_t tokens;
    };
    // A count of 32767 would need 2 + 46 * 32767 = 1507284 bytes, far past the 140 there are. A
    // count of 0 is accepted although token bytes follow it: bytes beyond the counted tokens are
    // no error.
    const int16_t minus_one = -1, huge = 32767, none = 0;
    auto raw = [](int16_t v) {
        std::vector<uint8_t> b(2);
        std::memcpy(b.data(), &v, 2);
        return b;
    };
    // The first token starts at byte 2. Its palette is at byte 9 of the token and its name's
    // length at byte 14, which leaves 32 bytes of the 46 for the length and up to 31 characters.
    // Damage in these fields is limited on reading and does not refuse the block, so all three
    // tokens still come back.
    const damage damages[] = {
        {"negative count", 0, raw(minus_one), false, 0},
        {"count past the block", 0, raw(huge), false, 0},
        {"no tokens", 0, raw(none), true, 0},
        {"a name length past its field", 2 + 14, {200}, true, 3},
        {"a palette past the five", 2 + 9, {77}, true, 3},
    };
    for (const damage& d : damages) {
        std::vector<uint8_t> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + long(d.at));
        owned_list read;
        EXPECT_EQ(read_stored_formula(bytes.data(), int32_t(bytes.size()), &read.head), d.read) << d.name;
        const std::vector<token_view> got = tokens_of(&read.head);
        EXPECT_EQ(got.size(), d.tokens) << d.name;
        // The length of 200 must come back as at most 31 and the palette 77 as at most 4, since
        // later code uses both as sizes or indexes into fixed ranges.
        for (const token_view& t : got) {
            EXPECT_LE(t.name.size(), 31u) << d.name;
            EXPECT_LE(t.list, 4) << d.name;
        }
    }
}

TEST(StoredFormulaBytes, MutatedBlocksReadWithinTheirBytesAndCompileOrNameAnError) {
    fill_current({{kRed, 0, "Red"},
                  {formula_assign, 0, "="},
                  {formula_mix, 0, "Mix"},
                  {formula_open_paren, 0, "("},
                  {kGreen, 0, "G"},
                  {formula_argument_separator, 0, ","},
                  {formula_number, 4096, "1"},
                  {formula_argument_separator, 0, ","},
                  {formula_column_position, 0, "x"},
                  {formula_close_paren, 0, ")"}});
    const std::vector<uint8_t> good = stored_formula_bytes(current_formula());
    clear_formula();
    const bool silenced = alerts_silenced();
    set_alerts_silenced(true);
    // A fixed seed gives the same 2000 blocks on each run, so a failing round can be repeated.
    std::mt19937 random(113);
    for (int round = 0; round < 2000; ++round) {
        // The block is copied into a buffer of exactly its size, so a read past it is caught.
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + int(random() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] = uint8_t(random());
        // Every fifth round also cuts the block, to between 0 and 461 of its 462 bytes, so damaged
        // counts meet short blocks too.
        if (round % 5 == 0) bytes.resize(random() % bytes.size());
        // A cut to 0 bytes still allocates one, while the size handed to the reader stays 0.
        Ptr exact = alloc_ptr(int32_t(std::max<size_t>(bytes.size(), 1)));
        std::memcpy(exact, bytes.data(), bytes.size());
        owned_list read;
        // Three outcomes are allowed: the block is refused and the list stays empty, it compiles,
        // or it fails with a recorded error. The alerts are silenced around the loop because many
        // rounds end in such an error.
        if (read_stored_formula(reinterpret_cast<uint8_t*>(exact), int32_t(bytes.size()), &read.head)) {
            const formula_instruction* code = nullptr;
            int16_t count = 0;
            if (!compile_formula(&read.head, &code, &count)) {
                ASSERT_GT(formula_error_count(), 0);
                const formula_error_record& e = formula_errors()[0];
                // A compile error points at a token, unlike a run error, whose index is -1. The
                // index may equal the token count, which is the place just after the last token.
                EXPECT_GE(e.token_index, 0);
                EXPECT_LE(e.token_index, int32_t(list_count(&read.head)));
            }
        } else {
            EXPECT_TRUE(list_is_empty(&read.head));
        }
        free_ptr(exact);
    }
    set_alerts_silenced(silenced);
}

// The build's support file copied into a folder of the test's own and made the program's support file,
// as the user folder's writable copy is; the main resource file open as the program has it.
class StoredFormulas : public ::testing::Test {
  protected:
    // The main file is opened for reading only and its bytes are kept before anything else runs,
    // so the comparison in TearDown covers the whole test. Alerts stay silenced except while
    // save_as is saving.
    void SetUp() override {
        set_alerts_silenced(true);
        main_ = open_resource_file_path(main_file(), fsRdPerm);
        ASSERT_GE(main_, 0);
        main_before_ = file_bytes(main_file());
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        support_ = open_own_support_copy("formula_support", &support_path_);
        ASSERT_GE(support_, 0);
        clear_formula();
        clear_formula_history();
    }
    // Runs even when SetUp stopped at a failed ASSERT, hence the test of main_ against -1 before
    // closing. The support copy is closed while the dialog layer is still up, and the answers are
    // cleared so that none waits for a dialog of the next test.
    void TearDown() override {
        dialog_answers::clear();
        clear_formula();
        clear_formula_history();
        close_own_support_copy();
        layer_.stop();
        EXPECT_EQ(file_bytes(main_file()), main_before_) << "the main resource file is never written";
        if (main_ >= 0) close_resource_file(main_);
        set_alerts_silenced(false);
    }
    static std::string main_file() {
        return std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr";
    }
    // Reads the file on disk through a stream of its own, not through the open resource file, so
    // the comparison sees what was really written. A file that cannot be opened gives an empty
    // vector.
    static std::vector<char> file_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool load(const char* name) {
        Str255 n{};
        set_pstring(n, name);
        return load_formula(n);
    }
    // Saves the current formula under the name typed into dialog 187; the replace alert, when it shows,
    // is answered with its first (Replace) or second (Cancel) button.
    static bool save_as(const char* name, int replace_answer = 0) {
        // The answers are registered before save_formula is called, because the dialogs run inside
        // that call and the test gets control back only when they are closed. The lambda keeps the
        // pointer to name, so the text must live until then.
        dialog_answers::when_shown(187, [name](WindowPtr) {
            dialog_input::type_text(name);
            dialog_input::press_return();
        });
        if (replace_answer == 1)
            dialog_answers::when_shown(0, [](WindowPtr d) { dialog_input::click_item(d, 1); });
        if (replace_answer == 2)
            dialog_answers::when_shown(0, [](WindowPtr d) { dialog_input::click_item(d, 2); });
        // Alerts are let through just for the save, since the replace question has to appear to be
        // answered.
        set_alerts_silenced(false);
        const bool saved = save_formula();
        set_alerts_silenced(true);
        // Catches an answer whose dialog never came, for example a replace answer given for a name
        // that was still free.
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        return saved;
    }
    dialog_layer layer_;
    int16_t main_ = -1, support_ = -1;
    std::string support_path_;
    std::vector<char> main_before_;
};

TEST_F(StoredFormulas, TheShippedFormulasAreInTheFirstCopy) {
    const std::vector<std::string> names = stored_formula_names();
    EXPECT_EQ(names, (std::vector<std::string>{"Fade in from White", "Gray", "Swap Red and Blue"}));
    ASSERT_TRUE(load("Swap Red and Blue"));
    std::vector<int16_t> codes;
    for (const token_view& t : tokens_of(current_formula()))
        codes.push_back(t.code);
    // The shipped formula is a call with two arguments, six tokens in all; the separator and both
    // parentheses are stored as tokens of their own.
    EXPECT_EQ(codes, (std::vector<int16_t>{formula_swap, formula_open_paren, kRed, formula_argument_separator,
                                           kBlue, formula_close_paren}));
    // Each shipped formula compiles.
    for (const std::string& name : names) {
        ASSERT_TRUE(load(name.c_str())) << name;
        const formula_instruction* code = nullptr;
        int16_t count = 0;
        EXPECT_TRUE(compile_formula(current_formula(), &code, &count))
            << name << ": error " << formula_errors()[0].error << " at " << formula_errors()[0].token_index;
        EXPECT_GT(count, 0) << name;
    }
}

TEST_F(StoredFormulas, SavedAndLoadedTheTokensComeBackAndTheOldFormulaIsRemembered) {
    // Selected tokens in palette 2, with 1/3 as 1365 (4096 / 3 = 1365.33), so that each stored
    // field differs from an empty token's.
    fill_current({{kBlue, 0, "Blue"}, {formula_subtract_assign, 0, "-="}, {formula_number, 1365, "1/3"}}, 2);
    const std::vector<token_view> saved = tokens_of(current_formula());
    ASSERT_TRUE(save_as("Less Blue"));
    // Replacing asks first: Cancel keeps the old formula, Replace stores the new one.
    fill_current({{kGreen, 0, "Green"}});
    // Green is current when the save is cancelled. The load that follows must bring back the Blue
    // formula, which shows that Cancel wrote nothing.
    EXPECT_FALSE(save_as("Less Blue", 2));
    ASSERT_TRUE(load("Less Blue"));
    std::vector<token_view> expected = saved;
    for (token_view& t : expected)
        t.selected = 0;
    EXPECT_EQ(tokens_of(current_formula()), expected);
    // Two saves were tried and one load made by now, so a count of 1 also shows that saving adds
    // nothing to the history.
    EXPECT_EQ(formula_history_count(), 1) << "the formula before the load is remembered";

    fill_current({{kGreen, 0, "Green"}});
    EXPECT_TRUE(save_as("Less Blue", 1));
    ASSERT_TRUE(load("Less Blue"));
    ASSERT_EQ(tokens_of(current_formula()).size(), 1u);
    EXPECT_EQ(tokens_of(current_formula())[0].code, kGreen);

    // The formula is in the support file on disk: a new opening of the file has it.
    ContentsManager::Instance()->supportFile.SetRefNum(-1, true);
    // Opens the file again by its path, so the formula has to come from what was written and not
    // from the earlier opening.
    support_ = open_resource_file_path(support_path_, fsRdWrPerm);
    ASSERT_GE(support_, 0);
    // load_formula is given only a name and looks in the program's support file, so the new
    // reference has to be set before the load.
    ContentsManager::Instance()->supportFile.SetRefNum(support_, false);
    ASSERT_TRUE(load("Less Blue"));
    EXPECT_EQ(tokens_of(current_formula())[0].name, "Green");
}

TEST_F(StoredFormulas, AnEmptyFormulaAndAMissingName) {
    clear_formula();
    // An empty formula can be stored, although the history does not remember one. Loading it
    // succeeds and empties the current formula; a missing name returns false and leaves the
    // formula alone, so the result tells the two apart.
    ASSERT_TRUE(save_as("Nothing"));
    fill_current({{kRed, 0, "Red"}});
    ASSERT_TRUE(load("Nothing"));
    EXPECT_TRUE(list_is_empty(current_formula()));
    fill_current({{kRed, 0, "Red"}});
    EXPECT_FALSE(load("No Such Formula"));
    EXPECT_EQ(tokens_of(current_formula()).size(), 1u) << "a name no formula has loads nothing";
}

TEST_F(StoredFormulas, NamesListInAscendingByteOrder) {
    // Saved out of order on purpose. No replace answer is given, so "B" after "b" must count as a
    // new name and not as the same one in other letters.
    for (const char* name : {"b", "ab", "a", "B", "a b"}) {
        fill_current({{kRed, 0, "Red"}});
        ASSERT_TRUE(save_as(name)) << name;
    }
    std::vector<std::string> names = stored_formula_names();
    // Keeps names of at most three bytes, which leaves out the shipped ones; the shortest of
    // those, "Gray", has four. In the expected order "a b" comes before "ab" because a space (32)
    // is less than 'b' (98).
    std::vector<std::string> ours;
    for (const std::string& n : names)
        if (n.size() <= 3) ours.push_back(n);
    // Bytes compare as they are (capitals before small letters); a name follows its prefixes.
    EXPECT_EQ(ours, (std::vector<std::string>{"B", "a", "a b", "ab", "b"}));
}

TEST_F(StoredFormulas, TheLoadDialogLoadsTheChosenName) {
    // The names sort as "Fade in from White", "Gray", "Swap Red and Blue": the second row is Gray.
    static auto row_point = [](WindowPtr d, int row) {
        // Item 4 is the list's box. Rows are 16 high below a one-pixel edge, and the 8 aims at the
        // middle of a row: row 1 is clicked at top + 25, row 2 at top + 41. The helper is static
        // so that the dialog lambdas can use it without a capture.
        const Rect box = dialog_item_box(d, 4);
        return Point{int16_t(box.top + 1 + 16 * row + 8), int16_t(box.left + 20)};
    };
    fill_current({{kRed, 0, "Red"}});
    dialog_answers::when_shown(189, [](WindowPtr d) {
        // The first click only picks the row; item 1 then confirms it, and item 2 in the next case
        // cancels.
        dialog_input::click_at(d, row_point(d, 1));
        dialog_input::click_item(d, 1);
    });
    choose_formula_to_load();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    // Three tokens starting with saturation identify Gray; the Red formula set before the dialog
    // has one token.
    ASSERT_EQ(tokens_of(current_formula()).size(), 3u);
    EXPECT_EQ(tokens_of(current_formula())[0].code, kSat);

    // Cancel loads nothing.
    fill_current({{kRed, 0, "Red"}});
    dialog_answers::when_shown(189, [](WindowPtr d) {
        dialog_input::click_at(d, row_point(d, 2));
        dialog_input::click_item(d, 2);
    });
    choose_formula_to_load();
    // A row was picked before Cancel, so the single Red token shows that picking alone loads
    // nothing.
    EXPECT_EQ(tokens_of(current_formula()).size(), 1u);

    // A double click loads at once.
    dialog_answers::when_shown(189, [](WindowPtr d) {
        // Two clicks at the same point, with no button after them, so the dialog has to close on
        // the second click itself.
        dialog_input::click_at(d, row_point(d, 2));
        dialog_input::click_at(d, row_point(d, 2));
    });
    choose_formula_to_load();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    ASSERT_EQ(tokens_of(current_formula()).size(), 6u);
    EXPECT_EQ(tokens_of(current_formula())[0].code, formula_swap);
}

} // namespace
