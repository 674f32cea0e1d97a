/*
 * Posts events straight into the layer's queue and checks how they are filtered by mask, peeked
 * at, flushed, dropped and ordered, without a window or native input. The queue is shared by the
 * whole process, so the fixture empties it around each of its tests, and several tests walk its
 * linked list directly to see what is left. The tick tests compare the 60 Hz clock with the wall
 * clock, across its 32-bit wrap and for repeated stamps. The key table test maps native keys to
 * layer codes and back, and the last test runs a message filter over events already queued.
 */
#include "Platform/DAR32_14/dar_events.h"

#include "Platform/DAR32_14/dar_native.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

struct EventQueueTest : ::testing::Test {
    void SetUp() override { dar_input::clear_queue(); }
    void TearDown() override { dar_input::clear_queue(); }
};

// Packs a key message as the layer does: character in the low byte, key code in the next, so 'b'
// with code 0x0B is 0x0B62.
uintptr_t key_message(uint8_t character, uint8_t key_code) {
    return character | (uintptr_t(key_code) << 8);
}

// Lists the kinds from the oldest entry to the newest and removes nothing, so a test can call it
// between steps.
std::vector<int16_t> pending_kinds() {
    std::vector<int16_t> kinds;
    for (event_queue_entry* e = get_event_queue()->head; e; e = e->next)
        kinds.push_back(e->kind);
    return kinds;
}

TEST_F(EventQueueTest, GetNextEventTakesTheFirstEventTheMaskAccepts) {
    post_event(key_down_event, key_message('a', 0));
    post_event(mouse_down_event, 0);
    post_event(mouse_up_event, 0);
    post_event(key_down_event, key_message('b', 0x0B));

    // The steps use up one queue, so each depends on those before it. Once the release is taken,
    // the same mask finds nothing and must give a null event with message 0. The third mask
    // accepts both mouse kinds but only the press is left, and the two keys then come out in the
    // order they were posted.
    struct {
        uint16_t mask;
        bool found;
        uint16_t kind;
        uintptr_t message;
    } const steps[] = {
        {event_mask(mouse_up_event), true, mouse_up_event, 0},
        {event_mask(mouse_up_event), false, null_event, 0},
        {event_mask(mouse_down_event) | event_mask(mouse_up_event), true, mouse_down_event, 0},
        {event_mask(auto_key_event), false, null_event, 0},
        {event_mask(key_down_event), true, key_down_event, key_message('a', 0)},
        {every_event, true, key_down_event, key_message('b', 0x0B)},
        {every_event, false, null_event, 0},
    };
    for (const auto& s : steps) {
        event_record e{};
        EXPECT_EQ(get_next_event(s.mask, &e), s.found) << s.mask;
        EXPECT_EQ(e.kind, s.kind);
        EXPECT_EQ(e.message, s.message);
    }
}

TEST_F(EventQueueTest, EventAvailableLeavesTheEventQueued) {
    post_event(mouse_down_event, 0);
    event_record e{};
    EXPECT_TRUE(event_available(event_mask(mouse_down_event), &e));
    // The second look finds the same event, since looking does not take it.
    EXPECT_TRUE(event_available(event_mask(mouse_down_event), &e));
    EXPECT_EQ(pending_kinds().size(), 1u);
    EXPECT_FALSE(event_available(event_mask(key_down_event), &e));
    // A failed look still writes the record, so a caller never reads the event of an earlier call.
    EXPECT_EQ(e.kind, null_event);
}

// A long operation looks for Escape or Command-period by walking the queue without taking anything,
// then clears the user's pending input with mask 14.
TEST_F(EventQueueTest, AbortScanSeesTheQueueAndMask14ClearsInput) {
    post_event(mouse_down_event, 0);
    event_queue_entry* period = nullptr;
    post_event(key_down_event, key_message('.', 0x2F), &period);
    ASSERT_NE(period, nullptr);
    // post_event takes no modifiers, so they are set on the queued entry through the pointer it
    // handed back.
    period->modifiers = int16_t(command_key);
    post_event(auto_key_event, key_message('x', 0x07));

    bool found = false;
    for (event_queue_entry* e = get_event_queue()->head; e; e = e->next) {
        // Cuts the message down to its character: 0x2F2E & 0x7F is 0x2E, the period.
        uint8_t c = uint8_t(e->message & 0x7F);
        if (e->kind == key_down_event && (c == 27 || (c == '.' && (e->modifiers & command_key))))
            found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{1, 3, 5}));

    event_record e;
    // 14 is binary 1110, which accepts kinds 1, 2 and 3: mouse down, mouse up and key down. The
    // repeated key is kind 5 and stays.
    while (get_next_event(14, &e)) {
    }
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{5}));
    // With one entry left, both ends must point at it; taking entries from the front must not
    // leave the tail behind.
    EXPECT_EQ(get_event_queue()->tail, get_event_queue()->head);
}

TEST_F(EventQueueTest, PostedEntryCanBeAdjusted) {
    event_queue_entry* entry = nullptr;
    ASSERT_EQ(post_event(key_down_event, 0x51, &entry), noErr);
    entry->modifiers = int16_t(command_key);
    event_record e{};
    ASSERT_TRUE(get_next_event(every_event, &e));
    EXPECT_EQ(e.message, 0x51u);
    EXPECT_EQ(e.modifiers, command_key);
}

TEST_F(EventQueueTest, AFullQueueDropsTheOldestInput) {
    // Numbers the messages 0 to 499, so that those which survive show which ones were dropped.
    for (uintptr_t i = 0; i < 500; ++i)
        post_event(key_down_event, i);
    std::vector<uintptr_t> messages;
    for (event_queue_entry* e = get_event_queue()->head; e; e = e->next)
        messages.push_back(e->message);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), 499u);
    // Consecutive numbers ending in 499 mean that entries were lost from the old end only. The
    // check does not depend on how many the queue holds.
    for (size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(messages[i], messages[i - 1] + 1);
}

TEST_F(EventQueueTest, TheEventMaskRefusesKinds) {
    // The second mask decides what may be posted; here it refuses key_up_event and nothing else.
    layer_set_masks(every_event, uint16_t(every_event & ~event_mask(key_up_event)));
    // A pointer that is neither null nor valid, so the check below proves that a refused post sets
    // it to null. It is never followed.
    event_queue_entry* entry = reinterpret_cast<event_queue_entry*>(intptr_t(1));
    EXPECT_EQ(post_event(key_up_event, 0, &entry), 1);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(post_event(key_down_event, 0, &entry), noErr);
    EXPECT_NE(entry, nullptr);
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{key_down_event}));
    // Puts the full mask back, and the post after it shows that key releases are accepted again.
    layer_set_masks(every_event, every_event);
    EXPECT_EQ(post_event(key_up_event, 0), noErr);
}

TEST_F(EventQueueTest, FlushEventsRemovesOnlyMaskedKinds) {
    post_event(mouse_down_event, 0);
    post_event(key_down_event, 1);
    post_event(mouse_up_event, 0);
    post_event(key_down_event, 2);
    // Removes the second and the last of four entries. The post that follows must then link behind
    // the mouse release, which works only if the flush also moved the tail.
    flush_events(event_mask(key_down_event));
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{1, 2}));
    post_event(key_down_event, 3);
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(EventQueueTest, ActivateEventsComeFirstDeactivationBeforeActivation) {
    // Made-up addresses that serve only to tell two windows apart; the test compares them and
    // never reads through them.
    auto* a = reinterpret_cast<layer_window*>(intptr_t(0x100));
    auto* b = reinterpret_cast<layer_window*>(intptr_t(0x200));
    event_record e{};
    dar_input::post_activate(b, true);
    // This activation has to be delivered first. Left pending, it would be cancelled by the
    // deactivation of b below, and there would be no deactivate event to check.
    ASSERT_TRUE(get_next_event(event_mask(activate_event), &e));
    post_event(mouse_down_event, 0);
    dar_input::post_activate(b, false);
    dar_input::post_activate(a, true);
    // The mouse press was posted before both activate events, yet it comes out last.
    ASSERT_TRUE(get_next_event(every_event, &e));
    EXPECT_EQ(e.kind, activate_event);
    EXPECT_EQ(event_window(e), b);
    // Both directions share one kind; a clear active_flag means that the window was deactivated.
    EXPECT_EQ(e.modifiers & active_flag, 0);
    ASSERT_TRUE(get_next_event(every_event, &e));
    EXPECT_EQ(event_window(e), a);
    EXPECT_EQ(e.modifiers & active_flag, active_flag);
    ASSERT_TRUE(get_next_event(every_event, &e));
    EXPECT_EQ(e.kind, mouse_down_event);
}

// A window activated and deactivated before anyone looked gives no events at all.
TEST_F(EventQueueTest, ActivationTakenBackBeforeDeliveryVanishes) {
    auto* a = reinterpret_cast<layer_window*>(intptr_t(0x100));
    dar_input::post_activate(a, true);
    dar_input::post_activate(a, false);
    event_record e{};
    EXPECT_FALSE(get_next_event(event_mask(activate_event), &e));
}

TEST_F(EventQueueTest, TicksRunAtSixtyPerSecond) {
    // Measured against the wall clock around the wait, so that a loaded machine that sleeps longer
    // still sees ticks that match the time that passed.
    using clock = std::chrono::steady_clock;
    // The outer times enclose both tick readings, while the inner span starts after the first one.
    // The inner span therefore gives the lower bound on the ticks and the outer span the upper
    // one.
    const auto outer_start = clock::now();
    uint32_t before = get_ticks();
    const auto inner_start = clock::now();
    uint32_t after = 0;
    wait_ticks(6, &after);
    const auto inner_end = clock::now();
    const auto outer_end = clock::now();
    auto ms = [](clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    EXPECT_GE(after - before, 6u);
    // Whole ticks can fall one short of the time passed, depending on where in a tick the wait
    // began, hence the 1 added here and in the upper bound.
    EXPECT_GE(int64_t(after - before) + 1, ms(inner_end - inner_start) * 60 / 1000);
    EXPECT_LE(int64_t(after - before), ms(outer_end - outer_start) * 60 / 1000 + 1);
}

TEST(TickClock, ComparesAcrossTheWrap) {
    // The difference is taken modulo 2^32 and read as signed: from 0xFFFFFFFE to 0 is 2, not a
    // huge step back. The last row crosses 0x80000000, where a plain signed comparison of the two
    // values would go wrong.
    struct {
        uint32_t earlier, later;
        int32_t between;
    } cases[] = {
        {0, 2, 2},  {0xFFFFFFFEu, 0, 2},  {0xFFFFFFFFu, 1, 2},
        {5, 3, -2}, {0, 0xFFFFFFFEu, -2}, {0x7FFFFFF0u, 0x80000010u, 0x20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticks_between(c.earlier, c.later), c.between) << c.earlier << " " << c.later;
        // ticks_reached takes the current tick first and the target second, the reverse of
        // ticks_between.
        EXPECT_EQ(ticks_reached(c.later, c.earlier), c.between >= 0) << c.earlier << " " << c.later;
    }
    // Sets the clock to the last value before the wrap. It is reset right after the one reading,
    // so that later tests see the normal clock.
    dar_input::set_ticks_for_testing(0xFFFFFFFFu);
    const uint32_t near_wrap = get_ticks();
    dar_input::reset_ticks_for_testing();
    // It reads the value set, or a little later on the far side of the wrap (a second at most, however
    // loaded the machine).
    EXPECT_LT(near_wrap - 0xFFFFFFFFu, 60u) << near_wrap;
}

// The tablet's packet and the click of one press ask for the tick of the same stamp at different
// moments. The answers must agree: a click a tick before its own packet leaves the packets of an earlier
// press in front of the stroke, which then starts there and ends at once.
TEST(TickClock, AnEventsTickDependsOnItsStampAlone) {
    constexpr uint32_t kStamps = 1000;
    // The stamps count back from one fixed reading, so the later rounds ask for exactly the same
    // ones.
    const uint32_t newest = display::clock_ms();
    std::vector<uint32_t> first;
    for (uint32_t k = 0; k < kStamps; ++k)
        first.push_back(ticks_at(newest - k));
    // Asked again while the clock runs on through every phase of its milliseconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
    // Runs at least three rounds and at least 25 ms, which is longer than one tick of about 16.7
    // ms, so the clock passes a tick boundary between questions.
    for (int round = 0; round < 3 || std::chrono::steady_clock::now() < until; ++round)
        for (uint32_t k = 0; k < kStamps; ++k)
            ASSERT_EQ(ticks_at(newest - k), first[k]) << "stamp " << k << " ms back, round " << round;
    // Older stamps, earlier ticks, 60 a second; the newest is no later than now.
    for (uint32_t k = 1; k < kStamps; ++k)
        ASSERT_LE(ticks_between(first[k], first[k - 1]), 1) << k;
    // 999 ms at 0.06 ticks each are 59.94 ticks, and rounding at the two ends may shift the whole
    // number by up to one.
    EXPECT_NEAR(double(ticks_between(first[kStamps - 1], first[0])), (kStamps - 1) * 0.06, 1.0);
    EXPECT_GE(ticks_between(first[0], get_ticks()), -1);
}

TEST(KeyTable, NativeKeysMapToLayerCodesAndBack) {
    // A character of 0 means that the table gives none, as for letters, digits and Shift. The
    // extended flag tells the two Return keys apart: 0x24 with character 0x0D, and 0x4C with 0x03.
    struct {
        int vk;
        bool extended;
        uint8_t code, character;
    } const keys[] = {
        {VK_F1, false, 0x7A, 0x10},     {VK_F4, false, 0x76, 0x10},      {VK_F12, false, 0x6F, 0x10},
        {VK_TAB, false, 0x30, 0x09},    {VK_BACK, false, 0x33, 0x08},    {VK_DELETE, false, 0x75, 0x7F},
        {VK_HOME, false, 0x73, 0x01},   {VK_END, false, 0x77, 0x04},     {VK_PRIOR, false, 0x74, 0x0B},
        {VK_NEXT, false, 0x79, 0x0C},   {VK_UP, false, 0x7E, 0x1E},      {VK_DOWN, false, 0x7D, 0x1F},
        {VK_LEFT, false, 0x7B, 0x1C},   {VK_RIGHT, false, 0x7C, 0x1D},   {VK_SPACE, false, 0x31, 0x20},
        {VK_ESCAPE, false, 0x35, 0x1B}, {VK_RETURN, false, 0x24, 0x0D},  {VK_RETURN, true, 0x4C, 0x03},
        {'A', false, 0x00, 0},          {'1', false, 0x12, 0},           {'3', false, 0x14, 0},
        {VK_SHIFT, false, 0x38, 0},     {VK_OEM_PERIOD, false, 0x2F, 0},
    };
    for (const auto& k : keys) {
        // Starts from a value that no row expects, so an output left unwritten fails the
        // comparison.
        uint8_t code = 0xEE, character = 0xEE;
        ASSERT_TRUE(layer_key_of_native(k.vk, k.extended, &code, &character)) << k.vk;
        EXPECT_EQ(code, k.code) << k.vk;
        EXPECT_EQ(character, k.character) << k.vk;
        // Both Return codes lead back to VK_RETURN, so the way back loses the extended flag.
        EXPECT_EQ(native_key_of_key_code(code), k.vk) << k.vk;
    }
    // An unknown key is reported by the return value, not by a code, because code 0 is a real key,
    // the A.
    EXPECT_FALSE(layer_key_of_native(0xFF, false, nullptr, nullptr));
    EXPECT_EQ(native_key_of_key_code(0x7F), 0);
}

} // namespace

namespace {

// The filter is a lambda without captures, so it records what it saw here.
std::vector<uintptr_t> g_filtered;

// The filter a scanner's source installs while it is enabled: it sees every queued event once, takes what
// is its own, and leaves the rest where they were.
TEST_F(EventQueueTest, TheMessageFilterTakesItsEventsAndLeavesTheRestInOrder) {
    post_event(key_down_event, key_message('a', 0));
    post_event(key_down_event, key_message('b', 0));
    post_event(mouse_down_event, 0);
    post_event(key_down_event, key_message('c', 0));
    g_filtered.clear();
    // Returning true takes the event out of the queue; false leaves it in its place.
    set_message_filter([](event_record* e) {
        g_filtered.push_back(e->message);
        return e->message == key_message('b', 0) || e->kind == mouse_down_event;
    });
    // The pump is what runs the filter, here over events that were queued before it was installed.
    pump_native_messages();
    EXPECT_EQ(g_filtered,
              (std::vector<uintptr_t>{key_message('a', 0), key_message('b', 0), 0, key_message('c', 0)}));
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{key_down_event, key_down_event}));
    event_record e{};
    ASSERT_TRUE(get_next_event(every_event, &e));
    EXPECT_EQ(e.message, key_message('a', 0));
    // Without the filter a 'b' stays queued. It joins the 'c' left from before, which makes the
    // two key events counted at the end.
    set_message_filter(nullptr);
    g_filtered.clear();
    post_event(key_down_event, key_message('b', 0));
    pump_native_messages();
    EXPECT_TRUE(g_filtered.empty());
    EXPECT_EQ(pending_kinds(), (std::vector<int16_t>{key_down_event, key_down_event}));
}

} // namespace
