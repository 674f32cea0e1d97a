// What the Network palette's chat square and user list show: the line typed (its keys), the rows that fit
// the widgets' heights, the rows shown, and the refresh the idle work asks for. Outside a session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/session_chat_panel.h"
#include "Network/session_messages.h"

namespace {

struct session_chat_panel_test : ::testing::Test {
    void SetUp() override { clear(); }
    void TearDown() override {
        clear();
        set_chat_panel_refresher(nullptr);
    }
    static void clear() {
        reset_session_messages();
        chat_line_typing = false;
        chat_key_buffer.clear();
        chat_panel = {};
    }
    static void type(const std::string& keys) {
        for (char c : keys)
            (void)chat_panel_key(uint8_t(c));
    }
};

TEST_F(session_chat_panel_test, KeysGoToTheLineOnlyWhileItIsTyped) {
    EXPECT_FALSE(chat_panel_key('a')); // no line: the key goes on
    begin_chat_line();
    struct row {
        const char* name;
        std::string keys;
        std::string line;
        bool typing;
    };
    const row rows[] = {
        {"printable characters", "Hi there", "Hi there", true},
        {"backspace takes the last back", "abc\b", "ab", true},
        {"backspace on nothing", "\b\b", "", true},
        {"control characters are not kept",
         std::string("a\x01\x7F"
                     "b"),
         "ab", true},
        {"escape drops the line", "abc\x1B", "", false},
        {"return on an empty line ends it", "\r", "", false},
        // Without a running session the line cannot go: it stays, nothing typed is lost.
        {"return that cannot send keeps the line", "hello\r", "hello", true},
        {"enter as return", "x\x03", "x", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        chat_key_buffer.clear();
        begin_chat_line();
        type(r.keys);
        EXPECT_EQ(chat_key_buffer, r.line);
        EXPECT_EQ(chat_line_typing, r.typing);
    }
    begin_chat_line();
    EXPECT_FALSE(chat_panel_key(16)) << "a function key goes on to the other handlers";
    chat_key_buffer.clear();
    type(std::string(kChatKeyBufferSize + 20, 'k'));
    EXPECT_EQ(chat_key_buffer.size(), kChatKeyBufferSize);
}

TEST_F(session_chat_panel_test, RowsFitTheWidgetsAndTheListScrollsWithinItsUsers) {
    struct row {
        int16_t chat_height, list_height;
        int16_t chat_rows, user_rows;
    };
    // Rows of 13 pixels inside an inset of 2 at the top and the bottom.
    const row rows[] = {{-1, -1, 0, 0}, {0, 4, 0, 0}, {16, 17, 0, 1}, {30, 43, 2, 3}, {132, 132, 9, 9}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.chat_height);
        lay_out_chat_panel(r.chat_height, r.list_height);
        EXPECT_EQ(chat_panel.chat_rows, r.chat_rows);
        EXPECT_EQ(chat_panel.user_rows, r.user_rows);
    }
    for (uint16_t node = 0; node < 5; ++node)
        session_users[node] = "user" + std::to_string(node);
    lay_out_chat_panel(30, 43); // three rows of five users
    struct scroll {
        int16_t to, first;
    };
    for (const scroll& s : {scroll{1, 1}, scroll{2, 2}, scroll{3, 2}, scroll{-4, 0}, scroll{100, 2}}) {
        SCOPED_TRACE(s.to);
        scroll_user_list(s.to);
        EXPECT_EQ(chat_panel.first_user, s.first);
    }
    EXPECT_EQ(user_list_rows(), (std::vector<std::string>{"user2", "user3", "user4"}));
    // Taller, the list shows every user from the first.
    lay_out_chat_panel(30, 132);
    EXPECT_EQ(chat_panel.first_user, 0);
    EXPECT_EQ(user_list_count(), 5);
}

TEST_F(session_chat_panel_test, TheSquareShowsTheLatestLinesAboveTheTypedOne) {
    session_users[1] = "Ann";
    session_users[2] = ""; // a node that sent no name yet
    for (int i = 0; i < 5; ++i)
        session_chat.push_back({uint16_t(i % 2 ? 1 : 2), "line " + std::to_string(i)});
    lay_out_chat_panel(4 + 3 * kChatRowHeight, 0);
    EXPECT_EQ(chat_square_rows(), (std::vector<std::string>{"Ann: line 3", "user 2: line 4", ""}));
    begin_chat_line();
    type("ok");
    EXPECT_EQ(chat_square_rows().back(), "> ok_");
    lay_out_chat_panel(0, 0);
    EXPECT_TRUE(chat_square_rows().empty());
}

int chat_panel_refreshes = 0;
void count_chat_panel_refresh() {
    ++chat_panel_refreshes;
}

TEST_F(session_chat_panel_test, ThePanelIsRefreshedOnceAfterEachChange) {
    chat_panel_refreshes = 0;
    EXPECT_FALSE(refresh_chat_panel_if_changed() && chat_panel_refreshes > 0) << "no refresher yet";
    set_chat_panel_refresher(count_chat_panel_refresh);
    (void)refresh_chat_panel_if_changed();
    chat_panel_refreshes = 0;
    EXPECT_FALSE(refresh_chat_panel_if_changed());
    begin_chat_line();
    EXPECT_TRUE(refresh_chat_panel_if_changed());
    EXPECT_FALSE(refresh_chat_panel_if_changed());
    type("a");
    forget_session_node(3);
    EXPECT_TRUE(refresh_chat_panel_if_changed());
    EXPECT_EQ(chat_panel_refreshes, 2);
}

} // namespace
