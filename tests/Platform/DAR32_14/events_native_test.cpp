/*
 * Injects mouse and keyboard input through the display layer, or changes the clipboard, and checks
 * what reaches the event calls, the event queue, the key map, the platform callback and the scrap.
 * The fixture opens one window and drains the input its creation caused, so that a test can count
 * exact numbers of events. Tests then inject, and either take events, which lets the input in, or
 * pump the native messages first when they read the mouse or the key map directly. Callbacks are
 * plain functions without a context argument of the test's own, so they record into vectors at
 * namespace scope that a test clears before use.
 */
#include "support/evt_fixture.h"

#include "Platform/DAR32_14/dar_ports.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using evt_test::LayerFixture;

// The window's content starts at (200, 150), which the local coordinate test counts on. A failed
// assertion in SetUp keeps the test body from running, so the bodies use w without checking it.
struct EventsNativeTest : LayerFixture {
    WindowPtr w = nullptr;
    void SetUp() override {
        LayerFixture::SetUp();
        w = make_window(200, 150, 500, 400);
        ASSERT_NE(w, nullptr);
        drain();
    }
};

// Takes events with a sleep of 0 until a call returns false, so it ends at the first moment with
// nothing pending and leaves out the null event that this last call fills in.
std::vector<event_record> take_all() {
    std::vector<event_record> out;
    event_record e;
    while (wait_next_event(every_event, &e, 0, nullptr))
        out.push_back(e);
    return out;
}

TEST_F(EventsNativeTest, InjectedInputArrivesInOrder) {
    display::inject_mouse_down(250, 200);
    display::inject_mouse_up(260, 210);
    display::inject_key_down('A', 'a');
    display::inject_key_up('A');
    std::vector<event_record> got = take_all();
    // Four injections give three records: the release of the key is not delivered, even though
    // take_all asks with every_event.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, mouse_down_event);
    EXPECT_EQ(got[0].where.h, 250);
    EXPECT_EQ(got[0].where.v, 200);
    EXPECT_EQ(got[0].modifiers & button_up_flag, 0);
    EXPECT_EQ(got[1].kind, mouse_up_event);
    EXPECT_EQ(got[1].where.h, 260);
    EXPECT_EQ(got[1].where.v, 210);
    EXPECT_EQ(got[1].modifiers & button_up_flag, button_up_flag);
    EXPECT_EQ(got[2].kind, key_down_event);
    // The key code belongs in bits 8 and up, but that of the A key is 0, so the whole message is
    // just the character, 0x61.
    EXPECT_EQ(got[2].message, uintptr_t('a'));
    EXPECT_LE(got[0].when, got[2].when);
}

TEST_F(EventsNativeTest, KeysCarryCharacterAndKeyCode) {
    // The expected message is the character in the low byte and the layer's key code above it:
    // Escape is 27 | 0x35 << 8 = 0x351B. F4 and the up arrow are injected with character 0, so
    // their low bytes 0x10 and 0x1E have to come from the layer's own key table.
    struct {
        const char* name;
        int vk;
        uint32_t character;
        uintptr_t message;
    } const keys[] = {
        {"letter", 'A', 'a', 'a'},
        {"shifted letter", 'A', 'A', 'A'},
        {"digit 3", '3', '3', '3' | (0x14 << 8)},
        {"escape", VK_ESCAPE, 27, 27 | (0x35 << 8)},
        {"return", VK_RETURN, 13, 13 | (0x24 << 8)},
        {"F4", VK_F4, 0, 0x10 | (0x76 << 8)},
        {"up arrow", VK_UP, 0, 0x1E | (0x7E << 8)},
        {"delete", VK_DELETE, 0x7F, 0x7F | (0x75 << 8)},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        display::inject_key_down(k.vk, k.character);
        display::inject_key_up(k.vk);
        std::vector<event_record> got = take_all();
        // One record for a press and a release, again because the release is not delivered.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, key_down_event);
        EXPECT_EQ(got[0].message, k.message);
    }
}

TEST_F(EventsNativeTest, CommandKeyGivesTheKeysOwnCharacter) {
    display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
    // With Control held, the native character of Q is the control code 0x11. The layer must report
    // the plain letter instead, 0x71 with key code 0x0C above it, which makes 0x0C71.
    display::inject_key_down('Q', 0x11, display::modifier_control);
    std::vector<event_record> got = take_all();
    // The press of Control alone makes no event; it shows up only as command_key in the modifiers
    // of Q.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, uintptr_t('q' | (0x0C << 8)));
    EXPECT_EQ(got[0].modifiers & command_key, command_key);
    display::inject_key_up('Q', display::modifier_control);
    display::inject_key_up(VK_CONTROL);
    take_all();
}

// A right press arrives as an ordinary mouse_down_event, and control_key in its modifiers is the
// only thing checked here that tells it from a left press.
TEST_F(EventsNativeTest, RightButtonPressesCarryTheContextBit) {
    display::inject_mouse_down(250, 200, display::button_right);
    display::inject_mouse_up(250, 200, display::button_right);
    std::vector<event_record> got = take_all();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, mouse_down_event);
    EXPECT_EQ(got[0].modifiers & control_key, control_key);
}

TEST_F(EventsNativeTest, NullEventAfterTheSleepWithoutSpinning) {
    const uint32_t turns_before = dar_input::wait_loop_turns();
    const auto start = std::chrono::steady_clock::now();
    event_record e{};
    // A kind that no event has, so the check below proves that the call writes null_event even
    // when it returns false.
    e.kind = 99;
    EXPECT_FALSE(wait_next_event(every_event, &e, 12, nullptr)); // 200 ms
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.kind, null_event);
    // Twelve ticks at 60 a second are 200 ms; the bound leaves 5 ms for rounding between ticks and
    // the clock.
    EXPECT_GE(elapsed, std::chrono::milliseconds(195));
    // A busy loop would turn thousands of times; a sleeping wait turns once or a few times.
    EXPECT_LE(dar_input::wait_loop_turns() - turns_before, 5u);

    // A sleep of 0 must come back without waiting for input.
    const auto start0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait_next_event(every_event, &e, 0, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start0, std::chrono::milliseconds(100));
}

TEST_F(EventsNativeTest, InputEndsTheSleepAtOnce) {
    display::inject_mouse_down(250, 200);
    const auto start = std::chrono::steady_clock::now();
    event_record e;
    // The sleep allows 600 ticks, which is ten seconds, so returning within half a second shows
    // that the pending press ended it.
    EXPECT_TRUE(wait_next_event(every_event, &e, 600, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    display::inject_mouse_up(250, 200);
    take_all();
}

TEST_F(EventsNativeTest, MouseMovedOnlyWhenLeavingTheCursorRegion) {
    RgnHandle cursor = new_region();
    set_rect_region(cursor, 0, 0, 400, 400);
    // The steps share one mouse history, so their order matters. An event needs a position outside
    // the region that differs from the last one: resting at (600, 500) gives none. Coming back
    // inside gives none either, but it makes the next step outside count again.
    struct {
        const char* name;
        int x, y;
        bool moved_event;
    } const steps[] = {
        {"inside", 100, 100, false},       {"leaves", 600, 500, true},     {"rests outside", 600, 500, false},
        {"moves outside", 700, 500, true}, {"back inside", 50, 50, false}, {"leaves again", 700, 500, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        display::inject_mouse_move(s.x, s.y);
        event_record e;
        bool got = wait_next_event(every_event, &e, 0, cursor);
        EXPECT_EQ(got, s.moved_event);
        if (got) {
            EXPECT_EQ(e.kind, os_event);
            // os_event alone does not say what happened; the top byte of the message does, and
            // 0xFA stands for the moved mouse. Bits 24 to 31 are compared after a plain shift, so
            // stray bits above them would fail the check too.
            EXPECT_EQ(e.message >> 24, 0xFAu);
            EXPECT_EQ(e.where.h, s.x);
            EXPECT_EQ(e.where.v, s.y);
        }
    }
    // Without a cursor region the mouse never makes events.
    display::inject_mouse_move(10, 10);
    event_record e;
    EXPECT_FALSE(wait_next_event(every_event, &e, 0, nullptr));
    // A mask without operating-system events leaves them out too.
    display::inject_mouse_move(900, 700);
    // The pointer has just gone from inside the region to outside it, which would make an event
    // under the full mask. The cast is needed because ~ widens the mask to int.
    EXPECT_FALSE(wait_next_event(uint16_t(every_event & ~event_mask(os_event)), &e, 0, cursor));
    dispose_region(cursor);
}

TEST_F(EventsNativeTest, StillDownSeesThePendingRelease) {
    display::inject_mouse_down(250, 200);
    EXPECT_TRUE(is_mouse_button_down());
    EXPECT_TRUE(is_mouse_still_down());
    display::inject_mouse_up(250, 200);
    // The answer turns false while the release is still waiting to be taken, so a tracking loop
    // can end on it without consuming the event.
    EXPECT_FALSE(is_mouse_still_down());
    EXPECT_FALSE(is_mouse_button_down());
    // The release waits in the queue for whoever follows the press.
    event_record e;
    EXPECT_TRUE(get_next_event(event_mask(mouse_up_event), &e));
}

// Asking whether the mouse is down lets pending input into the queue, where an abort check finds it.
TEST_F(EventsNativeTest, PendingEscapeIsVisibleInTheQueue) {
    display::inject_key_down(VK_ESCAPE, 27);
    display::inject_key_up(VK_ESCAPE);
    // Called for its side effect alone: it moves the injected keys into the queue, and the answer
    // is of no interest.
    is_mouse_still_down();
    // Reads the queue in place. The key is at the head because the fixture drained whatever came
    // before it.
    event_queue_entry* head = get_event_queue()->head;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->kind, key_down_event);
    // The mask strips the key code: 0x351B & 0x7F is 0x1B, which is 27.
    EXPECT_EQ(head->message & 0x7F, 27u);
}

TEST_F(EventsNativeTest, MouseInLocalCoordinates) {
    display::inject_mouse_move(230, 170);
    // The injected move has to be taken in before the position is asked for.
    pump_native_messages();
    saved_port keep;
    set_port(w);
    Point local;
    // The answer is relative to the current port, here w: 230 - 200 = 30 and 170 - 150 = 20.
    get_mouse(&local);
    EXPECT_EQ(local.h, 30);
    EXPECT_EQ(local.v, 20);
}

TEST_F(EventsNativeTest, KeyMapFollowsHeldKeys) {
    display::inject_key_down(VK_SHIFT, 0, display::modifier_shift);
    pump_native_messages();
    // Sixteen bytes hold one bit for each of 128 key codes. Code 0x38, Shift, is byte 0x38 >> 3 =
    // 7, bit 0x38 & 7 = 0.
    uint8_t keys[16];
    get_key_map(keys);
    EXPECT_TRUE(keys[0x38 >> 3] & (1 << (0x38 & 7)));
    EXPECT_TRUE(is_key_code_down(0x38));
    EXPECT_EQ(get_current_modifiers() & shift_key, shift_key);
    display::inject_key_up(VK_SHIFT);
    pump_native_messages();
    get_key_map(keys);
    EXPECT_FALSE(keys[0x38 >> 3] & (1 << (0x38 & 7)));
    take_all();
}

std::vector<int16_t> callback_kinds;
std::vector<intptr_t> callback_args;
uint8_t record_callback(int16_t kind, intptr_t a, void*, Handle, uint32_t, void*, int32_t*) {
    callback_kinds.push_back(kind);
    callback_args.push_back(a);
    return 1;
}

TEST_F(EventsNativeTest, ApplicationActivationReachesThePlatformCallback) {
    layer_start_record r;
    r.frame = frame;
    r.client = client;
    r.child_class = "EvtChild";
    r.platform_callback = record_callback;
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    // Cleared after the layer has started, so that only the two activation calls below are
    // counted.
    callback_kinds.clear();
    callback_args.clear();
    layer_activate_application(false);
    layer_activate_application(true);
    // Kind 3 answers the deactivation and kind 4 the activation, in the order of the calls.
    EXPECT_EQ(callback_kinds, (std::vector<int16_t>{3, 4}));
    EXPECT_EQ(callback_args[1], 1); // resuming re-reads the clipboard
}

TEST_F(EventsNativeTest, BeepsAreCounted) {
    uint32_t before = beep_count();
    beep();
    beep(3);
    // The count goes up once for each call, whatever its argument: beep(3) adds one, not three.
    EXPECT_EQ(beep_count() - before, 2u);
}

std::vector<intptr_t> measured_kinds;
// Keeps only the calls of kind 2, whose first argument is the clipboard format to measure, and
// accepts whatever it is asked by returning 1.
uint8_t measure_callback(int16_t kind, intptr_t a, void*, Handle, uint32_t, void*, int32_t*) {
    if (kind == 2) measured_kinds.push_back(a);
    return 1;
}

// A clipboard change is measured into the program's scrap: pictures by the program's callback (DIB
// before bitmap), text by the layer itself.
TEST_F(EventsNativeTest, ClipboardChangesReachTheScrap) {
    layer_start_record r;
    r.frame = frame;
    r.client = client;
    r.child_class = "EvtChild";
    r.platform_callback = measure_callback;
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    scrap_globals scrap{0, 0, 0, 0};
    drawing_globals_record dg;
    dg.scrap = &scrap;
    ASSERT_EQ(init_drawing_globals(&dg), layer_start_ok);

    // Puts one block on the clipboard as its only content. The clipboard needs a movable block,
    // and SetClipboardData hands the block over to the system, so it is not freed here.
    auto put = [&](UINT format, const char* bytes, size_t n) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
        std::memcpy(GlobalLock(block), bytes, n);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(frame));
        EmptyClipboard();
        SetClipboardData(format, block);
        CloseClipboard();
    };
    measured_kinds.clear();
    put(CF_TEXT, "hello", 6);
    layer_clipboard_changed();
    EXPECT_TRUE(measured_kinds.empty());
    // Six bytes were put, but the terminating zero is not part of the text, so the scrap holds
    // five.
    EXPECT_EQ(scrap.size, 5);
    EXPECT_EQ(scrap.change_count, 1);
    EXPECT_EQ(scrap.state, 1);

    // Only the first byte is set, which on a little-endian machine makes the leading 32-bit size
    // field 40, the size of a bitmap info header.
    char dib[40] = {40};
    put(CF_DIB, dib, sizeof dib);
    layer_clipboard_changed();
    // 8 is CF_DIB. A single entry means that no other format was asked for once the callback had
    // accepted this one.
    EXPECT_EQ(measured_kinds, (std::vector<intptr_t>{8}));
}

} // namespace
