/*
 * Checks how check_user_abort turns queued key events into a cancel. A command-period or Escape
 * makes it return true, while other keys leave the answer false. The event queue and the abort
 * latch outlive a test, so the fixture clears both before and after each one.
 */
#include <gtest/gtest.h>

#include "Base/user_abort.h"
#include "Platform/DAR32_14/dar_events.h"

namespace {

struct UserAbort : ::testing::Test {
    void SetUp() override {
        dar_input::clear_queue();
        set_user_abort_latched(false);
    }
    void TearDown() override {
        dar_input::clear_queue();
        set_user_abort_latched(false);
    }
};

TEST_F(UserAbort, CommandPeriodCancelsAndClearsMouseAndKeys) {
    post_event(mouse_down_event, 0);
    // The modifier is set on the queued entry itself, so this has to happen before
    // check_user_abort reads the queue.
    event_queue_entry* entry = nullptr;
    post_event(key_down_event, '.', &entry);
    ASSERT_NE(entry, nullptr);
    entry->modifiers = command_key;
    post_event(key_down_event, 'a');
    EXPECT_TRUE(check_user_abort());
    event_record e{};
    EXPECT_FALSE(event_available(event_mask(mouse_down_event) | event_mask(mouse_up_event) | event_mask(key_down_event), &e));
    // The latch holds with an empty queue until the operation clears it.
    EXPECT_TRUE(check_user_abort());
    set_user_abort_latched(false);
    EXPECT_FALSE(check_user_abort());
}

TEST_F(UserAbort, OtherKeysStayQueued) {
    // A period alone differs from the cancelling one just by its modifiers.
    post_event(key_down_event, '.'); // no command key
    post_event(key_down_event, 'q');
    EXPECT_FALSE(check_user_abort());
    event_record e{};
    EXPECT_TRUE(event_available(event_mask(key_down_event), &e));
}

TEST_F(UserAbort, EscapeCancels) {
    post_event(key_down_event, 27);
    EXPECT_TRUE(check_user_abort());
}

} // namespace
