// Alerts and error reports as the window layer's modal dialogs, answered by injected keys: the message
// alerts, the three runners with missing and short templates, silenced alerts, the filter's Escape press,
// code formats; and the nested progress window of long operations with its delay, marker and cancel.
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Controls/script_errors.h"

#include "Controls/monitor_manager.h"
#include "Base/byte_fields.h"
#include "Base/user_abort.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/evt_fixture.h"
#include "support/dialog_input.h"
#include "support/pstring.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Shared by the alert tests and, through the alias further down, by the progress tests. `files`
// and `paths` list what a test has opened and created, so that TearDown can undo it even when a
// failed ASSERT has left the test early.
struct AlertsTest : evt_test::LayerFixture {
    std::vector<int16_t> files;
    std::vector<std::string> paths;

    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        display::reset(display::make_headless(1280, 1000));
        // Rebuild has to follow the display reset, so that the monitor rectangle the centring
        // checks read belongs to the new 1280 by 1000 screen.
        MonitorManager::Instance().Rebuild();
        // The process id keeps test programs running at the same time from writing the same file.
        const std::string out = "/tmp/alerts_progress_" + std::to_string(getpid()) + ".rsr";
        ASSERT_TRUE(dialog_input::compile_resources(
            std::string(GESSARY_TEST_DATA) + "/resources/alert_tests.r", out));
        // Recorded before the file is opened, so that it is removed even if the opening fails.
        paths.push_back(out);
        files.push_back(open_resource_file_path(out, fsRdPerm));
        ASSERT_NE(files.back(), -1);
        set_alerts_silenced(false);
    }
    void TearDown() override {
        // A test that stopped halfway may leave several nested levels open, so they are closed
        // until the depth is zero.
        while (progress_depth() > 0)
            close_progress();
        progress_suppressed = 0;
        set_alerts_silenced(false);
        // Gives the running clock back after a test that pinned it with set_ticks_for_testing.
        dar_input::reset_ticks_for_testing();
        // The head of the list is fetched anew on each pass, because closing a window changes the
        // list. Dialogs need close_dialog, other windows dispose_window.
        while (WindowPtr w = get_window_list()) {
            if (is_dialog_window(w))
                close_dialog(w);
            else
                dispose_window(w);
        }
        // Closed newest first, the reverse of the order in which they were opened on top of each
        // other.
        for (auto it = files.rbegin(); it != files.rend(); ++it)
            close_resource_file(*it);
        for (const std::string& p : paths)
            std::remove(p.c_str());
        evt_test::LayerFixture::TearDown();
    }

    // A writable file on top of the chain holding a string list of one entry.
    void override_entry(int16_t list, int16_t index, const std::string& text) {
        const std::string path = "/tmp/alerts_override_" + std::to_string(getpid()) + ".rsr";
        std::remove(path.c_str());
        ASSERT_EQ(create_resource_file_path(path, 0x72737263, 0x52555649), noErr);
        paths.push_back(path);
        files.push_back(open_resource_file_path(path, fsRdWrPerm));
        ASSERT_NE(files.back(), -1);
        // A string list is a two-byte big-endian count followed by strings that each start with a
        // length byte. The high count byte is fixed at 0, so `index` must stay below 256, and so
        // must the length of the text. The entries before the wanted one are written empty: entry
        // 3 with a 17-character text gives 0 3, 0, 0, 17 and then the characters.
        std::vector<uint8_t> bytes = {0, uint8_t(index)};
        for (int16_t i = 1; i <= index; ++i) {
            const std::string entry = i == index ? text : std::string();
            bytes.push_back(uint8_t(entry.size()));
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        }
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        std::memcpy(*h, bytes.data(), bytes.size());
        // The handle is not freed here, since it is now the data of a resource in the file opened
        // last. That file is searched first, so its list hides one of the same number in the
        // compiled test resources.
        AddResource(h, 0x53545223, list, nullptr); // 'STR#'
    }

    // The text of the alert shown last. layer_alerts_shown fills the record and answers the
    // running count; the tests pass nullptr when they want the count alone.
    static std::string last_text() {
        layer_alert_record last;
        layer_alerts_shown(&last);
        return last.text;
    }
    // Reads the first four big-endian words of the template in the order top, left, bottom, right.
    // It reads the loaded resource, the same memory the alert run has moved, so it gives the
    // centred place. The casts to int16_t keep negative coordinates negative, which the template
    // larger than the monitor relies on.
    static Rect template_bounds(int16_t id) {
        Handle h = get_resource(kAlertTemplateType, id);
        const auto* p = reinterpret_cast<const uint8_t*>(*h);
        return Rect{int16_t(be_get16(p)), int16_t(be_get16(p + 2)), int16_t(be_get16(p + 4)),
                    int16_t(be_get16(p + 6))};
    }
};

TEST_F(AlertsTest, ReportErrorShowsItsMessageCentredAndEscapePressesCancelForEightTicks) {
    // The count keeps running from one alert to the next, so the tests compare it with the value
    // read beforehand and not with a fixed number.
    const int shown = layer_alerts_shown(nullptr);
    // The key must be queued before the call: the alert is modal and report_error returns only
    // once it has ended.
    dialog_input::press_escape();
    const uint32_t before = get_ticks();
    EXPECT_EQ(report_error(message_out_of_memory), 2);
    EXPECT_GE(ticks_between(before, get_ticks()), 8) << "the press of Cancel shows for 8 ticks";
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1);
    EXPECT_EQ(last_text(), "There is not enough memory to complete this operation.");

    // Centred on the monitor in use, in the loaded template itself.
    const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    ASSERT_NE(monitor, nullptr);
    const Rect b = template_bounds(6);
    EXPECT_EQ(b.right - b.left, 400);
    EXPECT_EQ(b.bottom - b.top, 140);
    // The 400 by 140 template is centred with integer division. On a monitor of 1280 by 1000 at
    // the origin this gives left (1280 - 400) / 2 = 440 and top (1000 - 140) / 2 = 430.
    EXPECT_EQ(b.left, monitor->left + (monitor->right - monitor->left - 400) / 2);
    EXPECT_EQ(b.top, monitor->top + (monitor->bottom - monitor->top - 140) / 2);
    // The last frame shown holds the alert with its Cancel button pressed.
    const Rect shot{int16_t(b.top - 30), int16_t(b.left - 8), int16_t(b.bottom + 8), int16_t(b.right + 8)};
    // The picture is for looking at; the test itself checks only that a file was written.
    EXPECT_FALSE(dialog_input::write_screen_png(shot, "alert_report_error.png").empty());

    dialog_input::press_return();
    EXPECT_EQ(report_error(message_out_of_memory), 1) << "Return takes the first button";
    EXPECT_EQ(current_alert_window(), nullptr) << "the alert is closed";
    EXPECT_EQ(get_window_list(), nullptr);
}

// Clicks the alert's second button once, at the first event it filters; armed again by each test.
struct clicker {
    // The filter is passed as a plain function pointer and cannot carry captured state, so the
    // flag is static. It outlives a test, which is why it must be cleared before each run.
    static inline bool clicked = false;
    static bool filter(WindowPtr dialog, event_record* e, int16_t* item) {
        // The filter is called for event after event, including those of its own click. The flag
        // is set before clicking so that only one click is ever queued.
        if (!clicked) {
            clicked = true;
            dialog_input::click_item(dialog, 2);
        }
        // Each event still goes through the program's own filter, whose answer decides whether the
        // alert ends here.
        return alert_event_filter(dialog, e, item);
    }
};

TEST_F(AlertsTest, AClickOnAButtonEndsTheAlertWithItsItem) {
    // The alert's second button, Cancel, sits left of OK along the bottom of the centred window.
    clicker::clicked = false;
    // An idle event first gives the filter the window; its click follows.
    display::inject_mouse_move(1, 1, 0, 0);
    EXPECT_EQ(run_alert_first_kind(6, clicker::filter), 2);
}

// The program's filter leaves Escape to the window layer there, whose alert takes it as its only button.
TEST_F(AlertsTest, EscapeInAnAlertWithoutASecondButtonIsLeftToTheWindowLayer) {
    set_param_texts(P("One"), nullptr, nullptr, nullptr);
    dialog_input::press_escape();
    // Item 1 and not 2: in alert 6 Escape presses Cancel, the second button, but this alert has
    // just one.
    EXPECT_EQ(run_alert(147), 1) << "the window layer ends the alert with its only button";
}

TEST_F(AlertsTest, SilencedAlertsOnlyBeepAndTakeTheFirstButton) {
    set_alerts_silenced(true);
    const int shown = layer_alerts_shown(nullptr);
    // The lambdas capture nothing, so each converts to a plain function pointer, and calls with
    // different parameters fit one table.
    const struct {
        const char* what;
        int32_t (*call)();
    } calls[] = {
        {"report_error", [] { return report_error(11); }},
        {"show_message_alert", [] { return show_message_alert(1, 11); }},
        {"show_code_alert", [] { return show_code_alert(8, kNotImplemented, nullptr); }},
        {"report_error_with_alert", [] { return report_error_with_alert(11, 146); }},
        {"report_error_first_kind", [] { return report_error_first_kind(11); }},
        {"report_error_third_kind", [] { return report_error_third_kind(11); }},
        {"report_error_alert146", [] { return report_error_alert146(11); }},
        {"run_alert", [] { return run_alert(6); }},
        {"run_error_alert", [] { return run_error_alert(6); }},
        {"run_alert_variant3", [] { return run_alert_variant3(6); }},
    };
    for (const auto& c : calls) {
        // Read again for each row, so that exactly one beep is required of each call and none can
        // make up for another.
        const uint32_t beeps = win32_message_beeps();
        EXPECT_EQ(c.call(), 1) << c.what;
        EXPECT_EQ(win32_message_beeps(), beeps + 1) << c.what;
    }
    EXPECT_EQ(layer_alerts_shown(nullptr), shown) << "nothing was shown";
    // The literal and script alerts are shown all the same.
    EXPECT_EQ(show_text_alert("Plain"), 0);
    EXPECT_EQ(last_text(), "Plain");
    EXPECT_EQ(show_script_alert(2), 0);
    EXPECT_EQ(last_text(), "The script library is damaged.");
    // Only the two alerts above were added; the ten silenced calls left the count alone.
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 2);
}

// Answer 2 is the item number of Cancel, so a caller that tests for Cancel takes a template it
// cannot use as a refusal. The two kinds of runner differ in how they tell the user: run_alert and
// run_alert_variant3 show a replacement alert, run_error_alert only beeps.
TEST_F(AlertsTest, MissingOrShortTemplatesEndAtOnceWithCancel) {
    const struct {
        const char* what;
        int32_t (*call)();
        // Chooses which of the two outcomes the row is checked for: the replacement text, or one
        // beep with no alert.
        bool not_found_shown;
    } cases[] = {
        {"run_alert, no template", [] { return run_alert(999); }, true},
        {"run_alert_variant3, no template", [] { return run_alert_variant3(999); }, true},
        {"run_error_alert, no template", [] { return run_error_alert(999); }, false},
        {"run_alert, a template cut in its bounds", [] { return run_alert(148); }, true},
        {"run_error_alert, a template cut in its bounds", [] { return run_error_alert(148); }, false},
    };
    for (const auto& c : cases) {
        const int shown = layer_alerts_shown(nullptr);
        // A different counter from the win32_message_beeps of the silenced test.
        const uint32_t beeps = beep_count();
        EXPECT_EQ(c.call(), 2) << c.what;
        if (c.not_found_shown) {
            EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1) << c.what;
            EXPECT_EQ(last_text(), "ALRT not found") << c.what;
        } else {
            EXPECT_EQ(layer_alerts_shown(nullptr), shown) << c.what;
            EXPECT_EQ(beep_count(), beeps + 1) << c.what;
        }
    }
}

TEST_F(AlertsTest, ATemplateLargerThanTheMonitorStartsAboveAndLeftOfIt) {
    // No key or click was queued, and the run then answers 0, which is no button's item number.
    // The tests below that queue no input expect the same 0.
    EXPECT_EQ(run_alert(149), 0);
    const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    ASSERT_NE(monitor, nullptr);
    const Rect b = template_bounds(149);
    // The template is 1500 wide, so the centred offset turns negative: on a monitor 1280 wide it
    // is (1280 - 1500) / 2 = -110. It is not moved back to the monitor's edge.
    EXPECT_EQ(b.left, monitor->left + (monitor->right - monitor->left - 1500) / 2);
    EXPECT_LT(b.left, monitor->left);
    EXPECT_LT(b.top, monitor->top);
}

TEST_F(AlertsTest, MessageEntriesTakeTheTextsSetBeforeThem) {
    // The name is the second of the four texts and must be set before the call, which fills it
    // into the entry when it shows the message.
    set_param_texts(nullptr, P("Paper.tif"), nullptr, nullptr);
    EXPECT_EQ(report_error(12), 0);
    EXPECT_EQ(last_text(), "The file \"Paper.tif\" could not be read.");
    EXPECT_EQ(report_error(999), 0) << "a missing entry shows an empty text";
    EXPECT_EQ(last_text(), "");
}

TEST_F(AlertsTest, CodeFormatsAreUsedOnlyWithExactlyTheirFourCharacters) {
    // The detail is joined straight onto the formatted text, so any space between them has to come
    // from one of the two. Entries 1, 2 and 4 hold a %s, three %c and an extra %d; none of them
    // asks for exactly four characters, so they appear unformatted. The doubled reading of a
    // percent sign shows in entry 3, whose text comes out with a single one.
    const struct {
        int16_t index;
        const char* detail;
        const char* shown;
    } cases[] = {
        {8, nullptr, "Error 'PMI!': "},  {8, "more", "Error 'PMI!': more"},
        {8, "", "Error 'PMI!': "},       {3, nullptr, "100% done: PMI!"},
        {1, nullptr, "Code %s."},        {2, " x", "Code %c%c%c. x"},
        {4, nullptr, "Code %c%c%c%c%d"}, {9, "only", "only"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show_code_alert(c.index, kNotImplemented, c.detail), 0) << c.index;
        EXPECT_EQ(last_text(), c.shown) << c.index;
    }
}

TEST_F(AlertsTest, UnimplementedFunctionsAreNamedAndAnswerNotImplemented) {
    EXPECT_EQ(report_unimplemented_function(8, kNotImplemented, "ReadPixels"), kNotImplemented);
    EXPECT_EQ(last_text(), "Error 'PMI!': The function ReadPixels is not available.");
    EXPECT_EQ(report_unimplemented_callback(), kNotImplemented);
    EXPECT_EQ(last_text(), "Error 'PMI!': The function CALLBACK is not available.");
    // return_not_implemented gives the same code as the two reports above but must show nothing,
    // hence the count on both sides of it.
    const int shown = layer_alerts_shown(nullptr);
    EXPECT_EQ(return_not_implemented(), kNotImplemented);
    EXPECT_EQ(layer_alerts_shown(nullptr), shown);
    // A message format with other conversions is shown as it stands, never given arguments it lacks.
    override_entry(kFunctionMessageList, 3, "%s needs %d bytes");
    EXPECT_EQ(report_unimplemented_function(8, kNotImplemented, "ReadPixels"), kNotImplemented);
    EXPECT_EQ(last_text(), "Error 'PMI!': %s needs %d bytes");
}

// ---- Progress ------------------------------------------------------------------------------------------

using ProgressTest = AlertsTest;

// The progress message lives in the last of the four alert texts, which all levels share. That is
// why a nested level has to save the outer message and put it back.
std::string message_shown() {
    return get_param_text(3);
}

// The window appears from within set_progress, never from start_progress alone, and only if more
// than the delay has passed and less than three quarters is done. Of 65536, three quarters is
// 0xC000, so 0xBFFF is the last value that still shows it.
TEST_F(ProgressTest, ADelayedProgressShowsItsWindowOnlyAfterNinetyTicks) {
    const struct {
        const char* what;
        uint32_t after;
        uint16_t value;
        bool shown;
    } cases[] = {
        {"at once", 0, 1000, false},
        {"sixty ticks on", 60, 1000, false},
        {"ninety-one ticks on", 91, 1000, true},
        {"ninety-one ticks on, three quarters done", 91, 0xC000, false},
        {"ninety-one ticks on, just under three quarters", 91, 0xBFFF, true},
    };
    for (const auto& c : cases) {
        // The clock is pinned before start_progress, as the delay counts from the start of the
        // level. Moving it by `after` stands in for the waiting.
        dar_input::set_ticks_for_testing(100000);
        start_progress(P("Filtering"));
        EXPECT_EQ(progress_window(), nullptr) << c.what;
        dar_input::set_ticks_for_testing(100000 + c.after);
        EXPECT_FALSE(set_progress(c.value, false)) << c.what;
        EXPECT_EQ(progress_window() != nullptr, c.shown) << c.what;
        close_progress();
        EXPECT_EQ(progress_depth(), 0) << c.what;
        EXPECT_EQ(get_window_list(), nullptr) << c.what << ": the window is closed";
    }
}

TEST_F(ProgressTest, TheMarkerMovesForwardOnlyAndNestedLevelsGetTheirMessageBack) {
    // Unlike start_progress, this call has its window at once, with no delay to wait for.
    open_progress(P("Saving the document"), false);
    WindowPtr outer = progress_window();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(outer->native, GWLP_USERDATA), LONG_PTR(0x45524247));
    Rect track{};
    get_dialog_item(outer, kProgressTrackItem, nullptr, nullptr, &track);
    // The marker has 201 places, 0 to 200, starting 5 pixels inside the track: place = value * 201
    // >> 16. For 2000 that is 402000 >> 16 = 6, for 32768 it is 100 and for 65535 it is 200. The
    // value 1000 would give 3, but the marker stays at 6 because it does not move back.
    const struct {
        uint16_t value;
        int16_t marker;
    } steps[] = {
        {0, int16_t(track.left + 5)},
        {2000, int16_t(track.left + 5 + ((2000 * 201) >> 16))},
        {1000, int16_t(track.left + 5 + ((2000 * 201) >> 16))},
        {32768, int16_t(track.left + 5 + 100)},
        {65535, int16_t(track.left + 5 + 200)},
    };
    for (const auto& s : steps) {
        set_progress(s.value, false);
        // For the value 0 the report is only sent; the marker's place is not compared.
        if (s.value) {
            EXPECT_EQ(progress_marker_position(), s.marker) << s.value;
        }
    }
    open_progress(P("Compressing"), false);
    WindowPtr inner = progress_window();
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(message_shown(), "Compressing");
    // The inner level counts from zero, although the outer one already stands at 65535.
    EXPECT_EQ(progress_value(), 0);
    set_progress(30000, false);
    dialog_input::write_window_png(inner, "progress_nested.png");
    close_progress();
    // Closing the inner level must bring back everything the outer one had: window, message, value
    // and marker.
    EXPECT_EQ(progress_window(), outer);
    EXPECT_EQ(message_shown(), "Saving the document");
    EXPECT_EQ(progress_value(), 65535);
    EXPECT_EQ(progress_marker_position(), track.left + 205);
    set_progress(65535, false);
    EXPECT_FALSE(dialog_input::write_window_png(outer, "progress_window.png").empty());
    close_progress();
    EXPECT_EQ(get_window_list(), nullptr);
}

TEST_F(ProgressTest, EscapeStopsTheOperationUnlessProgressIsSuppressed) {
    open_progress(P("Filtering"), false);
    dialog_input::press_escape();
    // A call that does not test for a cancel must not swallow the key either: the next one, which
    // does test, still finds it.
    EXPECT_FALSE(set_progress(100, false)) << "asked without testing for a cancel";
    EXPECT_TRUE(set_progress(200, true));
    close_progress();
    EXPECT_EQ(get_window_list(), nullptr);

    start_progress(P("Filtering"));
    // The Escape above was latched when it stopped the operation, and it would stop the next one
    // at once if opening a level did not clear the latch.
    EXPECT_FALSE(user_abort_latched()) << "a new level forgets an earlier Escape";
    close_progress();

    progress_suppressed = 1;
    open_progress(P("Hidden"), false);
    // While progress is suppressed no level is counted, so this open needs no close_progress to
    // match it.
    EXPECT_EQ(progress_depth(), 0);
    dialog_input::press_escape();
    EXPECT_FALSE(set_progress(100, true));
    progress_suppressed = 0;
}

TEST_F(ProgressTest, LevelsPastFifteenSaveAndReplaceNothingAndLeaveNoWindowOpen) {
    for (int i = 1; i <= 18; ++i)
        open_progress(P("Level " + std::to_string(i)), false);
    // The depth counts the levels past fifteen as well, so that each open still pairs with one
    // close.
    EXPECT_EQ(progress_depth(), 18);
    EXPECT_EQ(message_shown(), "Level 15") << "the deeper levels replaced nothing";
    for (int i = 18; i >= 1; --i) {
        // Asked before each close: levels 16 to 18 have a window to answer too, although they
        // replaced no message.
        EXPECT_NE(progress_window(), nullptr) << i;
        close_progress();
    }
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(get_window_list(), nullptr) << "every shown window was closed";
    EXPECT_EQ(message_shown(), "");
}

// Every comparison with a NaN is false, so a clamp made only of "below 0" and "above 1" would let
// it through, and turning it into an integer is undefined. It must come out as the full 65535.
TEST_F(ProgressTest, FractionsAreClampedAndANumberThatIsNoneCountsAsOne) {
    const struct {
        double fraction;
        uint16_t value;
    } cases[] = {{1.5, 65535},
                 {-0.2, 0},
                 {0.5, 32768},
                 {std::numeric_limits<double>::quiet_NaN(), 65535},
                 {0.25, 16384}};
    for (const auto& c : cases) {
        open_progress(P("Fractions"), true);
        set_progress_fraction(c.fraction, false);
        // Compares the value asked for, not the marker, so the result does not depend on where
        // anything is drawn.
        EXPECT_EQ(progress_last_requested(), c.value) << c.fraction;
        close_progress();
    }
}

} // namespace
