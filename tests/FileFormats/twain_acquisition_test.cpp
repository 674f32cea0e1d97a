// Scanning through the source manager over SANE's test devices: File > Acquire's work with Scan or Cancel
// pressed in the source's window by injected clicks, the new document against what scanimage gives for the
// same options (colour, grey, three passes read a few bytes at a time), a 16-bit grey scan refused, the
// selection dialog, two acquisitions in a row, and no device at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "ColorManagement/color_plugin_choice.h"
#include "FileFormats/acquired_image.h"
#include "FileFormats/twain_acquisition.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "doc_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"
#include "support/sane_test_devices.h"
#include "support/test_colour_plugin.h"

namespace {

// Item numbers in the source's window, handed to acquire() as the item to click.
constexpr int16_t kScan = 1, kCancel = 2;
// Item numbers in the selection dialog: items 1 and 2 are not devices, so the devices begin at
// item 3 and the second one is item 4.
constexpr int16_t kSelect = 1, kFirstDevice = 3;

// Copies the canvas's image plane row by row into one packed vector, so that whole pictures
// compare with ==. Row y starts at y * width: in a picture 39 pixels wide, row 2 starts at element
// 78.
std::vector<uint32_t> pixels_of(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
    return out;
}

class TwainAcquisition : public ::testing::Test {
  protected:
    // The count of open documents is taken last and only once per test. Both acquire() and
    // TearDown measure against it, so a test must not open documents of its own before acquiring.
    void SetUp() override {
        doctest::ensure_library();
        (void)sane_test_devices::folder();
        dialog_answers::clear();
        ASSERT_NO_FATAL_FAILURE(layer.start());
        before = open_document_list().size();
    }
    void TearDown() override {
        // These checks come before the clean-up below, because clearing the answers would also
        // drop the ones still waiting and hide a window that never appeared.
        EXPECT_FALSE(twain_manager_is_open()) << "the session is closed when the command ends";
        EXPECT_FALSE(twain_source_is_open());
        EXPECT_EQ(acquired_canvas(), nullptr);
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "a window the test answers was not shown";
        dialog_answers::clear();
        // Only documents opened since SetUp are closed, newest first. The pointer is fetched
        // before the window closes, since closing takes the document off the list and the layer
        // still has to be disposed of.
        while (open_document_list().size() > before) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        current_canvas = nullptr;
        dispose_all_windows();
        layer.stop();
    }
    // Acquires with the source's window answered by a click on the item; the new document or null, and
    // the message shown.
    canvas* acquire(int16_t press, int* message) {
        // The answer is registered before the command runs, because the source's window comes up
        // inside acquire_image() and nothing after that call could click in it. A message of 0
        // means that none was shown.
        dialog_answers::when_shown(0, [press](WindowPtr w) { dialog_input::click_item(w, press); });
        *message = numbered_messages::shown_by(strings(), [] { acquire_image(); });
        // The comparison is with the count from SetUp, not with the count before this call. After
        // one success, a later call that opens nothing would hand back the earlier document, so a
        // test acquiring twice has to compare the pointers.
        return open_document_list().size() > before ? open_document_list().back() : nullptr;
    }
    std::string strings() const { return sane_test_devices::folder() + "/strings.rsr"; }

    dialog_layer layer;
    size_t before = 0;
};

TEST_F(TwainAcquisition, ScannedPicturesEqualWhatScanimageGives) {
    // The last case makes reads end inside rows: at one byte a sample, a single pass has 39 bytes
    // a row, so 100 bytes are two rows and 22 bytes of the third.
    const struct {
        const char* name;
        std::string settings;
    } cases[] = {
        {"colour", "mode Color\n"},
        {"grey", "mode Gray\n"},
        {"three passes, read a few bytes at a time",
         "mode Color\nthree-pass true\nread-limit true\nread-limit-size 100\n"},
    };
    // Looked up once for all cases. Without the program the size, resolution and colour checks
    // still run, and only the comparison of pixels is left out.
    const bool have_scanimage = !image_tools::find_program("scanimage").empty();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        sane_test_devices::use(k.settings);
        int message = -1;
        canvas* c = acquire(kScan, &message);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(message, 0);
        EXPECT_EQ(c->width, 39);
        EXPECT_EQ(c->height, 78);
        EXPECT_FLOAT_EQ(c->resolution, 50.0f);
        const std::vector<uint32_t> ours = pixels_of(c);
        if (have_scanimage) {
            const sane_test_devices::pnm theirs = sane_test_devices::scanimage_picture();
            // The sizes are asserted first, so that a wrong size is reported as such and not as a
            // long difference between two pixel vectors.
            ASSERT_EQ(theirs.width, c->width);
            ASSERT_EQ(theirs.height, c->height);
            EXPECT_EQ(ours, theirs.pixels);
        }
        // A colour pattern has colours; a grey scan has none.
        bool coloured = false;
        // Only red and blue are compared. A grey sample is spread equally over the channels, so
        // one pixel whose two bytes differ proves colour; a pixel such as 0xFF208020 would not
        // count.
        for (uint32_t p : ours)
            coloured = coloured || ((p >> 16) & 0xFF) != (p & 0xFF);
        // The expectation comes from the settings text: "Color" occurs in the first and third case
        // and not in the grey one.
        EXPECT_EQ(coloured, k.settings.find("Color") != std::string::npos);
    }
    // The skip stands after the loop, so every case has run by then. A failure recorded earlier
    // still makes the test fail, as GoogleTest ranks it above a skip.
    if (!have_scanimage) GTEST_SKIP() << "scanimage (sane-utils) is not installed: pictures not compared";
}

TEST_F(TwainAcquisition, RefusedLayoutsAndCancelEndTheSession) {
    sane_test_devices::use("mode Gray\ndepth 16\n");
    int message = 0;
    // Scan is pressed here too, so the refusal comes from the layout of the picture and not from a
    // cancelled window. TearDown then checks that the session was closed on this path as well.
    EXPECT_EQ(acquire(kScan, &message), nullptr);
    EXPECT_EQ(message, kMessageScanLayoutRefused);

    sane_test_devices::use("mode Color\n");
    EXPECT_EQ(acquire(kCancel, &message), nullptr);
    // Cancel is silent: no document and no message.
    EXPECT_EQ(message, 0);
}

TEST_F(TwainAcquisition, TwoAcquisitionsInARow) {
    sane_test_devices::use("mode Color\n");
    // The counter runs on from earlier tests, so only its growth by two is compared, not its
    // value.
    const int32_t openings = twain_manager_openings();
    int message = 0;
    canvas* first = acquire(kScan, &message);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(twain_manager_is_open());
    canvas* second = acquire(kScan, &message);
    ASSERT_NE(second, nullptr);
    // Different pointers show that the second command opened a document of its own, since
    // acquire() returns the last one in the list.
    EXPECT_NE(first, second);
    EXPECT_EQ(pixels_of(first), pixels_of(second));
    EXPECT_EQ(twain_manager_openings(), openings + 2) << "the manager is opened and closed each time";
}

TEST_F(TwainAcquisition, TheSelectionDialogListsTheDevices) {
    sane_test_devices::use("mode Color\n");
    int16_t listed = 0;
    // The count stays 0 if the dialog never appears, so the later check for 2 also proves that it
    // was shown. With two devices the dialog has four items.
    dialog_answers::when_shown(0, [&listed](WindowPtr w) {
        listed = int16_t(count_dialog_items(w) - 2);
        // The device is clicked before Select, because Select confirms whatever is chosen at that
        // moment.
        dialog_input::click_item(w, kFirstDevice + 1);
        dialog_input::click_item(w, kSelect);
    });
    select_twain_source();
    EXPECT_EQ(listed, 2);
    int message = 0;
    EXPECT_NE(acquire(kScan, &message), nullptr) << "the chosen device scans";
}

// Without a scanner both commands say so, and nothing opens: no picture, no empty choice of sources.
TEST_F(TwainAcquisition, WithoutADeviceTheCommandsSaySo) {
    sane_test_devices::use("", false);
    // Static, so that the lambda can set it without a capture. It is reset on the next line
    // because a static keeps its value when the test is repeated in one process.
    static bool shown = false;
    shown = false;
    dialog_answers::when_titled("Select Source", [](WindowPtr) { shown = true; });
    EXPECT_EQ(numbered_messages::shown_by(strings(), [] { select_twain_source(); }), kMessageNoScanner);
    EXPECT_EQ(numbered_messages::shown_by(strings(), [] { acquire_image(); }), kMessageNoScanner);
    EXPECT_EQ(open_document_list().size(), before);
    EXPECT_FALSE(shown) << "an empty choice of sources was shown";
    // The answer for "Select Source" was never used, which is the point of the test. It has to be
    // removed here, or TearDown would count it as unanswered.
    dialog_answers::clear();
    // The manager stays open after no source could be opened; the next command closes it again.
    select_twain_source();
    EXPECT_FALSE(twain_manager_is_open());
}

} // namespace

namespace {

// The rows a source delivers, stored straight into the received picture.
class AcquiredRows : public ::testing::Test {
  protected:
    void SetUp() override { doctest::ensure_library(); }
    // Drops a picture that a failed assertion left open. It also runs after tests that ended
    // theirs, so ending with no picture begun must be harmless.
    void TearDown() override { end_acquired_picture(false); }
    // Valid only between begin_acquired_picture() and end_acquired_picture(), while there is a
    // canvas to read.
    std::vector<uint32_t> pixels() { return pixels_of(acquired_canvas()); }
};

TEST_F(AcquiredRows, ResolutionsOfTheSource) {
    // Resolutions are 16.16 fixed point: 300 << 16 is 300, and (150 << 16) | 0x8000 is 150.5. Zero
    // and 1 << 15, which is one half, both give 72.
    const struct {
        int32_t resolution;
        float dpi;
    } cases[] = {{300 << 16, 300.0f}, {1 << 15, 72.0f}, {0, 72.0f}, {(150 << 16) | 0x8000, 150.5f}};
    for (const auto& k : cases) {
        ASSERT_TRUE(begin_acquired_picture(3, 2, k.resolution));
        EXPECT_FLOAT_EQ(acquired_canvas()->resolution, k.dpi);
        end_acquired_picture(false);
        EXPECT_EQ(acquired_canvas(), nullptr);
    }
    // A picture without columns is refused, and nothing is begun.
    EXPECT_FALSE(begin_acquired_picture(0, 5, 72 << 16));
}

TEST_F(AcquiredRows, GreyChunkyAndPlanarRows) {
    ASSERT_TRUE(begin_acquired_picture(3, 2, 72 << 16));
    // Each row has three samples and one padding byte, 0xEE. The row length of 4 passed below must
    // step over it, or the second row would start with 0xEE.
    const std::vector<uint8_t> grey = {0x80, 0x81, 0x82, 0xEE, 0x10, 0x20, 0x30, 0xEE};
    put_acquired_plane_rows(3, 0, 2, 0, 4, grey.data(), kAcquiredGrey);
    EXPECT_EQ(pixels(), (std::vector<uint32_t>{0xFF808080, 0xFF818181, 0xFF828282, 0xFF101010, 0xFF202020,
                                               0xFF303030}));
    const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6};
    // Two pixels from column 1 of row 1, so in a picture three wide they land at 1 * 3 + 1 = 4 and
    // at 5.
    put_acquired_rgb_rows(2, 1, 1, 1, 6, rgb.data());
    EXPECT_EQ(pixels()[4], 0xFF010203u);
    EXPECT_EQ(pixels()[5], 0xFF040506u);
    // A plane replaces its sample only; rows and columns outside the picture are not stored.
    const std::vector<uint8_t> red = {0xAA, 0xBB, 0xCC, 0xDD};
    // Four samples for three columns: 0xDD falls on column 3 and is dropped. The next call
    // addresses row 2 of a two-row picture and stores nothing. The last one starts at column 2 of
    // row 1, so 0xAA becomes the blue of pixel 5 and 0xBB is dropped.
    put_acquired_plane_rows(4, 0, 1, 0, 4, red.data(), kAcquiredRed);
    put_acquired_plane_rows(4, 0, 1, 2, 4, red.data(), kAcquiredRed);
    put_acquired_plane_rows(2, 2, 1, 1, 2, red.data(), kAcquiredBlue);
    EXPECT_EQ(pixels(), (std::vector<uint32_t>{0xFFAA8080, 0xFFBB8181, 0xFFCC8282, 0xFF101010, 0xFF010203,
                                               0xFF0405AA}));
}

// A colour plug-in for the correction: it logs its selectors and swaps red and blue of each row, refusing
// the selector the case names at the call it names.
struct colour_plugin_log {
    std::vector<std::string> selectors;
    std::vector<int32_t> counts, channels, bytes_per_pixel;
    const char* refused = nullptr;
    int refused_at = 0; // from 1
    int calls = 0;
};
// The entry point is a plain function with no pointer to the test, so both sides share this one
// log. Each case replaces it before it starts.
colour_plugin_log& colour_plugin() {
    static colour_plugin_log log;
    return log;
}
int32_t colour_plugin_entry(const char* selector, void* message) {
    colour_plugin_log& log = colour_plugin();
    // The host's own loading and unloading is not the correction's.
    if (std::string(selector) != kSelectorPrepareAcquiredTransform &&
        std::string(selector) != kSelectorColourCorrectAcquired)
        return 0;
    log.selectors.push_back(selector);
    auto* m = static_cast<acquired_transform_message*>(message);
    // The selector is logged before this test, so a refused call still appears in the expected
    // lists. The && chain counts only calls of the named selector: refusing the correction at 2
    // lets the first row through and stops the second, before anything is written.
    if (log.refused && log.selectors.back() == log.refused && ++log.calls == log.refused_at) return 1;
    if (log.selectors.back() == kSelectorColourCorrectAcquired) {
        log.counts.push_back(m->count);
        // Two numbers packed in one: 33 is three channels in the source and three in the
        // destination.
        log.channels.push_back(m->source.channels * 10 + m->destination.channels);
        log.bytes_per_pixel.push_back(m->source.bytes_per_pixel * 10 + m->destination.bytes_per_pixel);
        const auto* in = static_cast<const uint32_t*>(m->source.pixels);
        auto* out = static_cast<uint32_t*>(m->destination.pixels);
        // Red and blue change places while the top byte and green stay: 0xFF102030 becomes
        // 0xFF302010. Each pixel is read completely before it is written, so source and
        // destination may be the same buffer.
        for (int32_t i = 0; i < m->count; ++i)
            out[i] = (in[i] & 0xFF00FF00u) | (in[i] >> 16 & 0xFF) | (in[i] & 0xFF) << 16;
    }
    return 0;
}

TEST_F(AcquiredRows, ColourManagementCorrectsTheRowsThroughTheColourPlugIn) {
    constexpr char kModule[] = "colour correction test module";
    const test_colour_plugin colour(kModule, colour_plugin_entry);
    ASSERT_NE(colour.plugin(), nullptr);
    const int16_t number = colour.number();
    const std::vector<uint32_t> received = {0xFF102030, 0xFF405060, 0xFF708090,
                                            0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    const std::vector<uint32_t> swapped = {0xFF302010, 0xFF605040, 0xFF908070,
                                           0xFFC0B0A0, 0xFFF0E0D0, 0xFF030201};
    std::vector<uint32_t> first_row_only = swapped;
    // The second row starts at element 3, so this is row 0 corrected and row 1 as received: rows
    // already corrected are kept when a later one is refused.
    std::copy(received.begin() + 3, received.end(), first_row_only.begin() + 3);
    const std::string prepare = kSelectorPrepareAcquiredTransform, correct = kSelectorColourCorrectAcquired;
    struct correction_case {
        const char* what;
        int16_t plugin_index; // -1: the test's plug-in
        const char* refused;
        int refused_at;
        std::vector<std::string> selectors;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"colour management off", 0, nullptr, 0, {}, received},
        {"no plug-in of that number", 99, nullptr, 0, {}, received},
        {"every row corrected", -1, nullptr, 0, {prepare, correct, correct}, swapped},
        {"no transform prepared", -1, kSelectorPrepareAcquiredTransform, 1, {prepare}, received},
        {"the second row refused",
         -1,
         kSelectorColourCorrectAcquired,
         2,
         {prepare, correct, correct},
         first_row_only},
    };
    for (const correction_case& k : cases) {
        SCOPED_TRACE(k.what);
        colour_plugin() = colour_plugin_log{};
        colour_plugin().refused = k.refused;
        colour_plugin().refused_at = k.refused_at;
        ASSERT_TRUE(begin_acquired_picture(3, 2, 72 << 16));
        std::vector<uint8_t> rgb;
        for (uint32_t p : received)
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        put_acquired_rgb_rows(3, 0, 2, 0, 9, rgb.data());
        // The number is set only around the correction and put back to 0, so neither the next case
        // nor another test runs with this plug-in chosen.
        color_plugin_number = k.plugin_index < 0 ? number : k.plugin_index;
        colour_correct_acquired_image();
        color_plugin_number = 0;
        EXPECT_EQ(colour_plugin().selectors, k.selectors);
        EXPECT_EQ(pixels(), k.pixels);
        // Runs once for each accepted correction: twice when every row is corrected, once when the
        // second is refused, and not at all in the other cases.
        for (size_t i = 0; i < colour_plugin().counts.size(); ++i) {
            EXPECT_EQ(colour_plugin().counts[i], 3) << "a row of the picture's width";
            EXPECT_EQ(colour_plugin().channels[i], 33) << "three channels each way";
            EXPECT_EQ(colour_plugin().bytes_per_pixel[i], 44) << "four bytes a pixel each way";
        }
        end_acquired_picture(false);
    }
}

TEST_F(AcquiredRows, APlaneThatNeverArrivesStaysWhite) {
    // The picture starts out white, so a blue plane that is never stored leaves 0xFF: red and
    // green of 0x11 give 0xFF1111FF.
    ASSERT_TRUE(begin_acquired_picture(2, 1, 72 << 16));
    const std::vector<uint8_t> plane = {0x11, 0x22};
    put_acquired_plane_rows(2, 0, 1, 0, 2, plane.data(), kAcquiredRed);
    put_acquired_plane_rows(2, 0, 1, 0, 2, plane.data(), kAcquiredGreen);
    EXPECT_EQ(pixels(), (std::vector<uint32_t>{0xFF1111FF, 0xFF2222FF}));
}

} // namespace
