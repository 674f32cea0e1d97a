// The splash screen and the branded window under it: the branding file written and read back, damaged
// branding files refused without a read past their data, and the splash shown over the frame during
// start-up (a picture of it is written into the build folder as splash_screen.png).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/splash_screen.h"
#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "Controls/monitor_manager.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/layer_frame.h"

namespace {

// Drives CSplashScreen through three routes to its picture and texts: the branding file, the loose
// source files it can be built from, and direct assignment by subclasses declared here. The
// branding tests share a fixture that puts a string list in an open resource file, and that list
// must stay open for as long as branding_file_path() is asked for. The window tests build a
// headless display and a frame, then compare composed frames taken before, during and after the
// splash. Tests that expect an alert queue Return before the call that shows it.
const ResType kSpla = four_cc("SPLA");

// A splash screen whose loaded data a test sets directly.
struct test_splash : CSplashScreen {
    // Puts known data in place of a load. Each pixel differs, for example pixel 1 is 0x80000000 |
    // 977 = 0x800003D1, so a lost or reordered pixel shows up in a byte comparison. Box 2 is left
    // as the constructor made it.
    void Fill(int32_t width, int32_t height, const char* notice) {
        auto* pixels = new uint32_t[size_t(width) * size_t(height)];
        for (int32_t i = 0; i < width * height; ++i)
            pixels[i] = 0x80000000u | uint32_t(i * 977);
        SetPicture(pixels, width, height);
        // The old notice is freed with delete[], so its replacement has to come from new[] too.
        // The extra byte holds the terminator, which makes "Notice text" 11 + 1 = 12 bytes.
        delete[] m_notice;
        m_notice = new char[std::strlen(notice) + 1];
        std::strcpy(m_notice, notice);
        // The first four numbers are top, left, bottom and right, then come the text size, the
        // colour and the extra field.
        m_box1 = branded_text_box{1, 2, 3, 4, 9.5f, 0x00112233, 0};
        m_box3 = branded_text_box{5, 6, 7, 8, 6.5f, 0x00445566, 0};
    }
};

// String list 9880 naming the branding file: a file of its own in the build folder for each test run.
struct BrandingFile : ::testing::Test {
    // The process id in both names keeps test runs going on at the same time from sharing a file.
    // names_file stays -1 until the file is open, and TearDown relies on that.
    std::string names_path, branding_name;
    int16_t names_file = -1;

    void SetUp() override {
        names_path = "/tmp/branding_names_" + std::to_string(getpid()) + ".rsr";
        branding_name = "branding_test_" + std::to_string(getpid()) + ".rsr";
        std::remove(names_path.c_str());
        ASSERT_EQ(create_resource_file_path(names_path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        names_file = open_resource_file_path(names_path, fsRdWrPerm);
        ASSERT_NE(names_file, -1);
        // A string list starts with its count as two bytes, high byte first, here 7. Each string
        // follows as a length byte and its characters. Strings 1 to 6 are empty and take one byte
        // each, so a 21-character name gives 2 + 6 + 1 + 21 = 30 bytes. The name has to stay
        // within 255 characters to fit its length byte.
        std::vector<uint8_t> list{0, 7};
        for (int i = 1; i <= 7; ++i) {
            const std::string s = i == 7 ? branding_name : std::string();
            list.push_back(uint8_t(s.size()));
            list.insert(list.end(), s.begin(), s.end());
        }
        Handle h = NewHandle(int32_t(list.size()));
        ASSERT_NE(h, nullptr);
        std::memcpy(*h, list.data(), list.size());
        AddResource(h, four_cc("STR#"), 9880, nullptr);
        write_resource(h);
        // Confirms that the program's own path lookup finds the list just added. Without this the
        // tests could write and remove a branding file other than their own.
        ASSERT_EQ(branding_file_path().substr(branding_file_path().size() - branding_name.size()),
                  branding_name);
    }
    void TearDown() override {
        // The branding file goes first, because its path is looked up through the list in the
        // names file, which is closed next. TearDown also runs when an assertion in SetUp failed,
        // hence the check for -1.
        std::remove(branding_file_path().c_str());
        if (names_file != -1) close_resource_file(names_file);
        std::remove(names_path.c_str());
    }
    // Replaces one resource of the written branding file with the given bytes.
    void damage(int16_t id, const std::vector<uint8_t>& bytes) {
        // The current resource file is program-wide state, so it is saved here and put back at the
        // end. The branding file is made current in between so that the lookup and the added
        // resource both apply to it.
        const int16_t saved = get_current_resource_file();
        const int16_t f = open_resource_file_path(branding_file_path(), fsRdWrPerm);
        ASSERT_NE(f, -1);
        set_current_resource_file(f);
        // The old resource is deleted before the new one is added, so the file does not hold two
        // with the same type and id.
        if (Handle old = get_resource(kSpla, id)) delete_resource(old);
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, kSpla, id, nullptr);
        write_resource(h);
        close_resource_file(f);
        set_current_resource_file(saved);
    }
};

// Copies a value's memory as it lies, in the machine's byte order and with any padding. Use it
// only for plain records and arrays, which can be copied byte by byte.
template <typename T> std::vector<uint8_t> bytes_of(const T& value) {
    std::vector<uint8_t> b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

TEST(BrandedPixels, ColoursArePremultipliedByTheAlphaFilesLowestByte) {
    struct row {
        uint32_t colour, alpha, expected;
    };
    // Each channel is colour * alpha / 255, rounded down. In the last row alpha is 0x40 = 64: 200
    // gives 50 (0x32), 100 gives 25 (0x19), and 10 gives 2.5, stored as 2. Rounding to nearest
    // would store 3 and fail the row.
    const row rows[] = {
        {0x00FFFFFF, 0x00000000, 0x00000000}, // alpha 0 is fully transparent whatever the colour
        {0x00FF0000, 0x00808080, 0x80800000}, // alpha 128 and red 255 store red 128
        {0x00123456, 0x00FFFFFF, 0xFF123456},
        {0x00C8640A, 0x00FFFF40, 0x40321902}, // only the lowest byte of the alpha pixel counts
    };
    for (const row& r : rows)
        EXPECT_EQ(premultiplied_pixel(r.colour, r.alpha), r.expected)
            << std::hex << r.colour << " " << r.alpha;
}

TEST_F(BrandingFile, WrittenAndReadBackItKeepsBoxesNoticeAndPicture) {
    test_splash written;
    written.Fill(3, 2, "Notice text");
    std::string path;
    ASSERT_TRUE(written.WriteBrandingFile(true, &path));
    EXPECT_EQ(path, branding_file_path());
    CSplashScreen read;
    ASSERT_TRUE(read.ReadBrandingFile());
    ASSERT_NE(read.picture(), nullptr);
    EXPECT_EQ(read.width(), 3);
    EXPECT_EQ(read.height(), 2);
    // 3 x 2 pixels of 4 bytes each, 24 bytes in all.
    EXPECT_EQ(std::memcmp(read.picture(), written.picture(), 3 * 2 * 4), 0);
    ASSERT_NE(read.notice(), nullptr);
    EXPECT_STREQ(read.notice(), "Notice text");
    EXPECT_EQ(read.box(0).extra, 12u) << "the notice box holds the notice's length with its terminator";
    // Whole records are compared, so box 2, which Fill never sets, must also survive the round
    // trip with its initial values.
    for (int b : {1, 2, 3}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(std::memcmp(&read.box(b), &written.box(b), sizeof(branded_text_box)), 0);
    }
    EXPECT_EQ(read.box(3).size, 6.5f);
    EXPECT_EQ(read.box(1).colour, 0x00112233u);
}

TEST_F(BrandingFile, DamagedFilesGiveNoPictureOrNoNoticeAndNothingIsReadPastTheirData) {
    struct row {
        const char* what;
        int16_t id;
        std::vector<uint8_t> bytes;
        bool notice_kept, picture_kept;
    };
    // The last field is the notice length. 400 is far beyond the 12 bytes stored for "Notice
    // text", and 0 leaves no room even for a terminator.
    branded_text_box long_notice{380, 35, 465, 605, 8.0f, 0, 400};
    branded_text_box no_notice{380, 35, 465, 605, 8.0f, 0, 0};
    // Each pair gets past a careless check. 4 x 2 is plausible but needs 32 bytes where 24 are
    // stored. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. -3 x -2 is 6, the same product
    // as the true size 3 x 2, so the signs have to be checked as well.
    const int32_t wrong_size[2] = {4, 2}, overflowing[2] = {65536, 65536}, negative[2] = {-3, -2};
    // The ids are those of the resources: 0 is the notice's box, 2 the second text box, 5 the
    // picture's size and 6 its pixels. The expected flags also fix the reading order: a bad box
    // stops the read before the notice is kept, while a bad size or picture comes later and leaves
    // the notice loaded although the read reports failure.
    const row rows[] = {
        {"a notice length beyond its resource", 0, bytes_of(long_notice), false, false},
        {"a notice length of 0", 0, bytes_of(no_notice), false, false},
        {"a short box record", 2, std::vector<uint8_t>(19, 0), false, false},
        {"a size that does not match the picture", 5, bytes_of(wrong_size), true, false},
        {"a size whose product overflows", 5, bytes_of(overflowing), true, false},
        {"a negative size", 5, bytes_of(negative), true, false},
        {"a short size record", 5, std::vector<uint8_t>(7, 0), true, false},
        {"a picture one byte short", 6, std::vector<uint8_t>(23, 0), true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test_splash written;
        written.Fill(3, 2, "Notice text");
        // The file is written anew for each row, so the damage of one row does not carry over to
        // the next.
        ASSERT_TRUE(written.WriteBrandingFile(true, nullptr));
        damage(r.id, r.bytes);
        CSplashScreen read;
        EXPECT_FALSE(read.ReadBrandingFile());
        EXPECT_EQ(read.notice() != nullptr, r.notice_kept);
        EXPECT_EQ(read.picture() != nullptr, r.picture_kept);
        EXPECT_FALSE(read.CreateLayeredWindow(false)) << "no window without a picture";
    }
    // With the file gone altogether the read must fail in the same quiet way and leave no picture.
    std::remove(branding_file_path().c_str());
    CSplashScreen missing;
    EXPECT_FALSE(missing.ReadBrandingFile());
    EXPECT_EQ(missing.picture(), nullptr);
}

TEST(SplashSources, KindsNameTheirStringsAndAnUnknownKindIsRefused) {
    layer_frame frame;
    frame.start(1024, 768);
    const int16_t main_file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(main_file, -1);
    CSplashScreen splash;
    // Indexed by kind, 0 to 4. The numbers do not follow the order of the kinds, so adding a kind
    // means checking this mapping as well.
    const int16_t expected[] = {2, 8, 1, 3, 4};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(splash.SourceIndex(kind), expected[kind]) << kind;
    // Alerts are counted relative to this value, since earlier tests in the same process may have
    // shown some. Return is queued before the call because the alert opens and is answered inside
    // SourceIndex.
    const int shown = layer_alerts_shown(nullptr);
    dialog_input::press_return();
    EXPECT_EQ(splash.SourceIndex(5), -1);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), shown + 1);
    EXPECT_STREQ(last.text, "Unknown file type.");
    EXPECT_EQ(splash.SourcePath(7), "");
    close_resource_file(main_file);
    frame.stop();
}

// Presents first, so that the pixels include the latest window changes, and returns a copy that
// later presents cannot alter. The result is empty when there is no frame, and the width comes
// back through the pointer.
std::vector<uint32_t> composed(int* width) {
    win32_present();
    int w = 0, h = 0;
    const uint32_t* f = win32_frame_pixels(&w, &h);
    *width = w;
    return f ? std::vector<uint32_t>(f, f + size_t(w) * size_t(h)) : std::vector<uint32_t>();
}

TEST(SplashScreen, ShowsOverTheFrameCentredWithItsStatusAndGoesWithoutATrace) {
    display::reset(display::make_headless(1024, 768));
    layer_frame frame;
    frame.start(1024, 768);
    g_shell.frame_window = frame.frame;
    // The monitor list is rebuilt after the display is replaced, so that the splash is centred on
    // the 1024 x 768 display and not on an earlier one.
    MonitorManager::Instance().Rebuild();
    const int16_t main_file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(main_file, -1);
    int width = 0;
    // Taken before the splash exists. It is the reference both for what shows through the corner
    // and for the frame after closing.
    const std::vector<uint32_t> before = composed(&width);
    ASSERT_FALSE(before.empty());

    show_splash_screen();
    CSplashScreen* splash = current_splash_screen();
    ASSERT_NE(splash, nullptr) << "the branding file is built beside the program";
    ASSERT_NE(splash->window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(splash->window()));
    EXPECT_STREQ(splash->text(3), "3.0.0 ");
    RECT r{};
    GetWindowRect(splash->window(), &r);
    EXPECT_EQ(r.right - r.left, splash->width());
    EXPECT_EQ(r.bottom - r.top, splash->height());
    const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect();
    ASSERT_NE(monitor, nullptr);
    // Half of the space left over, offset by the monitor's origin. A picture 600 wide on a monitor
    // 1024 wide would start at (1024 - 600) / 2 = 212.
    EXPECT_EQ(r.left, monitor->left + (monitor->right - monitor->left - splash->width()) / 2);
    EXPECT_EQ(r.top, monitor->top + (monitor->bottom - monitor->top - splash->height()) / 2);

    // Status lines: a null or empty text leaves its line as it was.
    struct row {
        const char* one;
        const char* two;
        const char* expect_one;
        const char* expect_two;
    };
    // The inputs are Pascal strings whose first byte is the length: 0x0e is 14 for "Starting
    // up...". The length stands in a literal of its own because a hex escape takes in every hex
    // digit after it, and the B of "Brush Tracker.x" would otherwise become part of the number.
    const row rows[] = {
        {"\x0e"
         "Starting up...",
         nullptr, "Starting up...", ""},
        {nullptr,
         "\x0a"
         "Papers.pap",
         "Starting up...", "Papers.pap"},
        {"", "", "Starting up...", "Papers.pap"},
        {"\x12"
         "Loading brushes...",
         "\x0f"
         "Brush Tracker.x",
         "Loading brushes...", "Brush Tracker.x"},
    };
    // The rows build on each other and must run in this order: the second row expects the first
    // line that the first row set.
    for (const row& s : rows) {
        splash_screen_status(reinterpret_cast<ConstStringPtr>(s.one),
                             reinterpret_cast<ConstStringPtr>(s.two));
        EXPECT_STREQ(splash->text(1), s.expect_one);
        EXPECT_STREQ(splash->text(2), s.expect_two);
    }

    const std::vector<uint32_t> shown = composed(&width);
    // Both frames are indexed with the one width, so they must be equal in size before any pixel
    // is compared.
    ASSERT_EQ(shown.size(), before.size());
    auto at = [&](const std::vector<uint32_t>& f, int x, int y) {
        return f[size_t(y) * size_t(width) + size_t(x)];
    };
    // The rounded corner lets the frame through; the picture covers its middle; the status line is drawn.
    EXPECT_EQ(at(shown, r.left, r.top) & 0xFFFFFF, at(before, r.left, r.top) & 0xFFFFFF);
    // The top byte is masked off so that only the visible colour decides.
    EXPECT_NE(at(shown, r.left + 320, r.top + 120) & 0xFFFFFF,
              at(before, r.left + 320, r.top + 120) & 0xFFFFFF);
    // The box is relative to the splash window, so the window's corner is added to reach frame
    // coordinates. A pixel counts as ink when its lowest byte is below 0x90, and more than 20 are
    // asked for so that a few dark picture pixels do not pass as text.
    const branded_text_box& line = splash->box(1);
    int inked = 0;
    for (int y = line.top; y < line.bottom; ++y)
        for (int x = line.left; x < line.right; ++x)
            if ((at(shown, r.left + x, r.top + y) & 0xFF) < 0x90) ++inked;
    EXPECT_GT(inked, 20) << "the first status line shows";
    const std::string png = std::string(GESSARY_BUILD_DIR) + "/splash_screen.png";
    EXPECT_TRUE(display::write_png_file(png, shown.data(), width, int(shown.size() / size_t(width)), width))
        << png;

    // The handle is kept before closing, because afterwards there is no current splash to ask for
    // it.
    const HWND window = splash->window();
    close_splash_screen();
    EXPECT_EQ(current_splash_screen(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(composed(&width) == before) << "the frame shows as it did before the splash";
    splash_screen_status(reinterpret_cast<ConstStringPtr>("\x01x"), nullptr); // nothing without a splash
    close_resource_file(main_file);
    // The global is cleared before the frame stops, so that it does not go on naming this test's
    // window in later tests.
    g_shell.frame_window = nullptr;
    frame.stop();
}

TEST(SplashScreen, AMessageAlertClosesItFirstSoThatItCannotCoverTheAlert) {
    display::reset(display::make_headless(1024, 768));
    layer_frame frame;
    frame.start(1024, 768);
    g_shell.frame_window = frame.frame;
    MonitorManager::Instance().Rebuild();
    const int16_t main_file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(main_file, -1);
    show_splash_screen();
    ASSERT_NE(current_splash_screen(), nullptr);
    const int shown = layer_alerts_shown(nullptr);
    dialog_input::press_return();
    // The test never closes the splash itself, so a null current splash afterwards shows that
    // reporting the error did it. One alert more than before shows that the message still
    // appeared.
    report_error(11);
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1);
    EXPECT_EQ(current_splash_screen(), nullptr);
    close_resource_file(main_file);
    g_shell.frame_window = nullptr;
    frame.stop();
}

// Sources in a folder of the test's own, under the names the main resource file gives them.
struct source_splash : CSplashScreen {
    // Must end with a slash, as the test sets it. It is empty until then, so no source path should
    // be asked for earlier.
    std::string folder;
    std::string GetBrandingFolder() override { return folder; }
};

TEST(SplashSources, PicturesOfUnequalSizesGiveNoPictureAndBoxLinesThatDoNotReadKeepTheirBoxes) {
    const int16_t main_file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(main_file, -1);
    source_splash splash;
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/splash_sources_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    splash.folder = std::string(pattern) + "/";
    struct row {
        const char* what;
        int32_t picture_width, alpha_width;
        bool made;
    };
    // Both directions of mismatch are tried, so a check that only asks whether one picture is
    // large enough for the other would fail one of the rows.
    const row rows[] = {
        {"equal sizes", 4, 4, true}, {"a wider alpha", 4, 5, false}, {"a wider picture", 6, 5, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint32_t> colour(size_t(r.picture_width) * 3, 0xFF0000),
            alpha(size_t(r.alpha_width) * 3, 0x808080);
        ASSERT_EQ(write_rgb_jpeg_file(splash.SourcePath(3).c_str(), r.picture_width, 3, colour.data()), 0);
        ASSERT_EQ(write_rgb_jpeg_file(splash.SourcePath(4).c_str(), r.alpha_width, 3, alpha.data()), 0);
        // The first row leaves a picture behind. Without freeing it the later rows could not tell
        // a refused pair from an old picture still in place.
        splash.FreePicture();
        EXPECT_EQ(splash.ReadPictureSources(), r.made);
        EXPECT_EQ(splash.picture() != nullptr, r.made);
        if (!r.made) continue;
        EXPECT_EQ(splash.width(), r.alpha_width);
        const uint32_t p = splash.picture()[0];
        // JPEG is lossy, so the values are compared with a margin. Red 255 at alpha 128 is
        // premultiplied to 255 * 128 / 255 = 128, which is why both channels expect the same
        // number.
        EXPECT_NEAR(int(p >> 24), 128, 3) << "alpha from the alpha file";
        EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 4) << "red premultiplied by it";
    }
    // Box lines: the second does not read and keeps its box; a missing fourth line keeps the notice box.
    {
        std::FILE* f = std::fopen(splash.SourcePath(0).c_str(), "w");
        ASSERT_NE(f, nullptr);
        // A line holds a word, the size, then top, left, bottom, right and red, green, blue. Its
        // position picks the box: the third line sets box 3 even though the second could not be
        // read.
        std::fputs("status 10.5 1 2 3 4 255 16 1\nbroken line\nversion 9 5 6 7 8 1 2 3\n", f);
        std::fclose(f);
    }
    // Copies taken before the read, to show that these two boxes come through it unchanged.
    const branded_text_box box2 = splash.box(2), notice = splash.box(0);
    // The read succeeds as a whole even with an unreadable line and a missing one.
    ASSERT_TRUE(splash.ReadTextBoxSources(true));
    EXPECT_EQ(splash.box(1).size, 10.5f);
    EXPECT_EQ(splash.box(1).top, 1);
    EXPECT_EQ(splash.box(1).right, 4);
    // 255 is 0xFF, 16 is 0x10 shifted to 0x1000, and 1 is shifted to 0x010000, together 0x0110FF.
    EXPECT_EQ(splash.box(1).colour, 0x0110FFu) << "red | green << 8 | blue << 16";
    EXPECT_EQ(std::memcmp(&splash.box(2), &box2, sizeof box2), 0);
    EXPECT_EQ(splash.box(3).left, 6);
    EXPECT_EQ(std::memcmp(&splash.box(0), &notice, sizeof notice), 0);
    {
        std::FILE* f = std::fopen(splash.SourcePath(2).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("A notice\non two lines", f);
        std::fclose(f);
    }
    ASSERT_TRUE(splash.ReadNoticeSource());
    EXPECT_STREQ(splash.notice(), "A notice\non two lines");
    // rmdir removes only an empty folder, so each source written above goes first. The main
    // resource file is closed after this because the source names come from it.
    for (int kind : {0, 2, 3, 4})
        std::remove(splash.SourcePath(kind).c_str());
    rmdir(pattern);
    close_resource_file(main_file);
}

// Texts of the boxes: drawn smoothed while the system smooths text, in two colours only when it does not
// (a small box then asks for "Small Fonts", which this system stands in for with the GUI face); an empty
// text draws nothing.
TEST(BrandedTexts, BoxesAreDrawnSmoothedOnlyWhileTheSystemSmoothsText) {
    struct row {
        const char* what;
        bool cleartype;
        float size;
        const char* text;
        bool inked, smoothed;
    };
    const row rows[] = {{"smoothed text", true, 14.0f, "Loading", true, true},
                        {"small smoothed text", true, 6.5f, "Loading", true, true},
                        {"small text without smoothing", false, 6.5f, "Loading", true, false},
                        {"large text without smoothing", false, 14.0f, "Loading", true, false},
                        {"an empty text", true, 14.0f, "", false, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        set_cleartype_enabled_for_testing(r.cleartype);
        // A local subclass reaches the protected fields, so that one box can be tested without a
        // file or a window. The third text is emptied to keep it from adding ink of its own.
        struct boxed : CSplashScreen {
            void Set(float size, const char* text) {
                m_box1 = branded_text_box{4, 4, 36, 196, size, 0x000000, 0};
                std::snprintf(m_text1, sizeof m_text1, "%s", text);
                m_text3[0] = 0;
            }
        } splash;
        splash.Set(r.size, r.text);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 200;
        // A negative height makes the bitmap top-down, so row y starts at pixel y * 200, as the
        // loops below assume.
        info.bmiHeader.biHeight = -40;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        auto* pixels = static_cast<uint32_t*>(bits);
        // The alpha starts at 0x80 so that a pixel made opaque can be told from one left alone,
        // even where it stays white.
        for (int i = 0; i < 200 * 40; ++i)
            pixels[i] = 0x80FFFFFF; // half-transparent white
        SelectObject(dc, section);
        splash.DrawTexts(dc);
        // Black text on white gives only the levels 0 and 0xFF when drawn in two colours. A level
        // in between can come only from smoothing, so between tells the two ways of drawing apart.
        int inked = 0, between = 0, opaque_box = 0, outside_changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t p = pixels[y * 200 + x];
                const bool in_box = x >= 4 && x < 196 && y >= 4 && y < 36;
                if (!in_box) {
                    if (p != 0x80FFFFFF) ++outside_changed;
                    continue;
                }
                if ((p >> 24) == 0xFF) ++opaque_box;
                const uint32_t level = p & 0xFF;
                if (level < 0xFF) ++inked;
                if (level > 0 && level < 0xFF) ++between;
            }
        EXPECT_EQ(outside_changed, 0);
        EXPECT_EQ(inked > 0, r.inked);
        EXPECT_EQ(between > 0, r.smoothed);
        // The box runs from 4 to 196 across and 4 to 36 down, 192 * 32 = 6144 pixels. All of them
        // must turn opaque when text is drawn, not just the inked ones, and none when the text is
        // empty.
        EXPECT_EQ(opaque_box, r.inked ? 192 * 32 : 0) << "a drawn box is made opaque";
        SelectObject(dc, dc);
        DeleteObject(section);
        DeleteDC(dc);
    }
    // The setting outlives the loop, whose rows switch it on and off, so it is turned on again for
    // the tests that follow.
    set_cleartype_enabled_for_testing(true);
}

} // namespace
