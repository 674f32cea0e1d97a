// The welcome screen's routes, the texts it decodes and writes for its pages, and the web view's URL
// handler table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AppShell/recent_documents.h"
#include "AppShell/web_view.h"
#include "AppShell/welcome_screen.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Each row gives a URL and what welcome_route_action records for it. The handler is recorded and
// compared here, not run, so no dialog or document is needed. The page number differs among the
// mode 1 rows: whatsnew has page 0 where color, tracking and color_tutor have page 1.
TEST(WelcomeRoutes, UrlToHandlerModeAndPage) {
    struct row {
        const char* url;
        int (*handler)(const char*);
        int32_t mode;
        int16_t page;
    };
    const row rows[] = {
        {"gessary://new/", welcome_new_route, 2, 0},
        {"gessary://open/", welcome_open_route, 2, 0},
        {"gessary://open/C:%5Ca.rif", welcome_open_route, 2, 0},
        {"gessary://template/3", welcome_template_route, 2, 0},
        {"gessary://color/", welcome_no_action_route, 1, 1},
        {"gessary://tracking/", welcome_tracking_route, 1, 1},
        {"gessary://color_tutor/", welcome_color_tutor_route, 1, 1},
        {"gessary://whatsnew/", welcome_whatsnew_route, 1, 0},
        {"gessary://mru/2", welcome_mru_route, 2, 0},
    };
    for (const row& r : rows) {
        welcome_action a;
        ASSERT_TRUE(welcome_route_action(r.url, &a)) << r.url;
        EXPECT_EQ(a.handler, r.handler) << r.url;
        EXPECT_EQ(a.mode, r.mode) << r.url;
        EXPECT_EQ(a.page, r.page) << r.url;
        EXPECT_STREQ(a.url, r.url);
    }
    // Routes that work at once, a prefix cut short and other schemes record nothing.
    for (const char* url :
         {"gessary://close/", "gessary://check/true", "gessary://right/x.html", "gessary://pageloaded/left",
          "gessary://new", "gessary://newer/", "https://new/", "file:///tmp/gessary://new/"}) {
        welcome_action a;
        EXPECT_FALSE(welcome_route_action(url, &a)) << url;
    }
}

TEST(WelcomeRoutes, AnActionKeepsAtMost1023Characters) {
    // The route takes 15 characters, so this URL has 2015. The first 1023 are kept, which is the
    // route and 1008 of the letters; the rest is dropped and the action is still recorded.
    const std::string url = "gessary://open/" + std::string(2000, 'a');
    welcome_action a;
    ASSERT_TRUE(welcome_route_action(url.c_str(), &a));
    EXPECT_EQ(std::string(a.url), url.substr(0, 1023));
}

TEST(WelcomeRoutes, TheCheckRouteAnswersOnlyAnOpenWelcomeScreen) {
    // No welcome screen: another page sharing the handler table cannot change the start-up setting.
    general_prefs.set_u8(prefs_offset::show_welcome, 1);
    // The answer is 1 even though the setting stays as it was, so a caller can't tell from the
    // return value whether the check was applied.
    EXPECT_EQ(welcome_check_route("gessary://check/false"), 1);
    EXPECT_EQ(general_prefs.u8(prefs_offset::show_welcome), 1);
}

TEST(WelcomeTexts, PercentDecoding) {
    struct row {
        const char* rest;
        const char* decoded;
    };
    // A decoded character is 16 times the first digit plus the second. With "%5c" the "c" counts
    // 0, giving 5 * 16 + 0 = 80, which is "P". With "%%41" the digits are "%" and "4", giving 0 *
    // 16 + 4 = 4, and the "1" stays as text. The expected string is split in two because "\x041"
    // would be read as one longer hex escape.
    const row rows[] = {
        {"C:%5CPictures%5Ca%20b.rif", "C:\\Pictures\\a b.rif"},
        {"%5c", "P"}, // a lower-case digit counts 0
        {"%41%42", "AB"},
        {"a%", "a%"}, // a "%" without two characters after it stays
        {"a%4", "a%4"},
        {"%4", "%4"},
        {"%%41", "\x04"
                 "1"}, // the second "%" is a digit of the first
        {"/tmp/plain.rif", "/tmp/plain.rif"},
        {"", ""},
    };
    for (const row& r : rows) {
        std::string out;
        EXPECT_TRUE(decode_welcome_path(r.rest, out)) << r.rest;
        EXPECT_EQ(out, r.decoded) << r.rest;
    }
    std::string out;
    // 255 characters is the longest text accepted; one more makes the call return false.
    EXPECT_TRUE(decode_welcome_path(std::string(255, 'a'), out));
    EXPECT_FALSE(decode_welcome_path(std::string(256, 'a'), out)) << "no room for the terminator";
    // This text has 252 characters before decoding and 244 after it, both within the limit of 255.
    EXPECT_TRUE(decode_welcome_path(std::string(200, 'a') + std::string(40, 'b') + "%20%20%20%20", out));
}

TEST(WelcomeTexts, ScriptStringEscaping) {
    struct row {
        const char* text;
        const char* escaped;
    };
    // The result goes inside a quoted script string, so quotes, backslashes and control characters
    // are escaped. "</" becomes "<\/" because an HTML parser ends a script block at "</script"
    // even inside a string, while script reads "\/" as a plain slash. Other angle brackets pass
    // unchanged.
    const row rows[] = {
        {"plain name", "plain name"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"Bob's", "Bob\\'s"},
        {"C:\\art", "C:\\\\art"},
        {"two\nlines\r\t", "two\\nlines\\r\\t"},
        {"bell\x07", "bell\\x07"},
        {"</script><script>alert(1)", "<\\/script><script>alert(1)"},
        {"a<b>c", "a<b>c"},
        {"", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(escape_script_text(r.text), r.escaped) << r.text;
}

TEST(WelcomeTexts, ShortenMiddle) {
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // The dots take 3 of the 25 characters and the other 22 are split evenly, 11 from the start
    // and 11 from the end. With a limit of 18 there are 15 to split, and the odd one goes to the
    // start.
    EXPECT_EQ(shorten_middle(thirty, 25), "abcdefghijk...tuvwxyz0123");
    EXPECT_EQ(shorten_middle(thirty, 25).size(), 25u);
    EXPECT_EQ(shorten_middle(thirty, 30), thirty);
    EXPECT_EQ(shorten_middle(thirty, 17), thirty) << "17 or less leaves any text";
    EXPECT_EQ(shorten_middle(thirty, 18), "abcdefgh...xyz0123"); // k = 7, first 8
    EXPECT_EQ(shorten_middle("short", 25), "short");
}

TEST(WelcomeTexts, ChannelValuesAreHttpsUrlsOrWelcomeFiles) {
    const std::string folder = "/home/u/Welcome/";
    struct row {
        const char* value;
        std::string kept;
    };
    // An empty result means the value is dropped. An https URL is kept as it is, and a bare file
    // name gets the welcome folder in front. Names with a slash or a leading dot are dropped, so a
    // value can't point outside that folder. A double quote is refused even in an https URL,
    // because kept values are written between double quotes in a script.
    const row rows[] = {
        {"https://example.org/left.html", "https://example.org/left.html"},
        {"Offline.html", folder + "Offline.html"},
        {"http://example.org/", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"../secret.html", ""},
        {"sub/page.html", ""},
        {".hidden", ""},
        {"https://x.org/\"onload", ""},
        {"", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(welcome_channel_value(r.value, folder), r.kept) << r.value;
}

TEST(WelcomeScripts, ArtistsPageGoesRound) {
    // The arguments are the current page and the page count. Page 4 of 4 goes back to 1, and a
    // count of 0 also gives 1, so the result is a usable page number in each case.
    EXPECT_EQ(next_artists_page(3, 4), 4);
    EXPECT_EQ(next_artists_page(4, 4), 1);
    EXPECT_EQ(next_artists_page(5, 0), 1) << "no artists folder";
}

// Gives each test its own new temporary folder, so scripts written by one test can't be read by
// another. The folder path ends in a slash because file names are appended to it directly.
class WelcomeScriptFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/gessary_welcome_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
    }
    // Also removes the Templates and Artists folders that the tests make below it.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Returns the whole file as one string. A file that can't be opened gives an empty string, so
    // a script that was not written shows up as a failed comparison.
    std::string read(const std::string& name) {
        std::ifstream in(folder + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string folder;
};

TEST_F(WelcomeScriptFiles, TemplateListNamesOnlyNativePicturesEscaped) {
    const std::string templates = folder + "Templates/";
    std::filesystem::create_directory(templates);
    auto write = [&](const std::string& name, const char* bytes) {
        std::ofstream(templates + name) << bytes;
    };
    // The files are made in a different order from the expected list, which is sorted by name.
    // ".RIFF" and ".rif" are cut from the shown names, while "Other.RIX" keeps its ending.
    write("Sketch.RIFF", "RIFF....");
    write("Study.rif", "RIFF....");
    write("Other.RIX", "RIFF....");
    write("Bob's \"best\" \\ <b>.rif", "RIFF....");
    // The extension alone is not enough: this file is left out for its content, the next one for
    // the "?" in its name although its content fits, and "Folder.rif" because it is a directory.
    write("Note.rif", "text, not a picture");
    write("What?.rif", "RIFF....");
    std::filesystem::create_directory(templates + "Folder.rif");
    ASSERT_TRUE(write_template_list_script(folder, templates));
    // The prompt is entry 0 of the array, so the pictures count from 1.
    EXPECT_EQ(read("template_list.js"), "var template_files =\n"
                                        "\t[\n"
                                        "\t\t\"New from a template...\",\n"
                                        "\t\t\"Bob\\'s \\\"best\\\" \\\\ <b>\",\n"
                                        "\t\t\"Other.RIX\",\n"
                                        "\t\t\"Sketch\",\n"
                                        "\t\t\"Study\"\n"
                                        "\t]\n");
}

TEST_F(WelcomeScriptFiles, RecentListStartsWithItsOpenEntryAndEndsWithASemicolon) {
    clear_recent_documents();
    ASSERT_TRUE(write_mru_list_script(folder));
    EXPECT_EQ(read("mru_list.js"), "var mru_files =\n"
                                   "\t[\n"
                                   "\t\t\"Open a picture...\"\n"
                                   "\t];\n");
    EXPECT_FALSE(write_mru_list_script(folder + "missing/"));
}

TEST_F(WelcomeScriptFiles, TemplateNumbersOutsideTheListOpenNothing) {
    const std::string templates = folder + "Templates/";
    std::filesystem::create_directory(templates);
    std::ofstream(templates + "Only.rif") << "RIFF....";
    ASSERT_TRUE(write_template_list_script(folder, templates));
    // With one template in the list, 0 is the prompt and 2 is past the end. The others are a
    // missing number, a negative one and a text that is no number.
    for (const char* url : {"gessary://template/0", "gessary://template/2", "gessary://template/",
                            "gessary://template/-1", "gessary://template/x"}) {
        // The route still answers 1, the value that stops the web view from navigating to the URL,
        // so a bad number leaves the page where it is.
        EXPECT_EQ(welcome_template_route(url), 1) << url;
        EXPECT_EQ(current_canvas, nullptr) << url;
    }
}

TEST_F(WelcomeScriptFiles, WelcomeScriptWritesTheGloryOnceAndAdvancesTheArtistsPage) {
    // Two folders below Artists make a page count of 2.
    std::filesystem::create_directories(folder + "Artists/one");
    std::filesystem::create_directories(folder + "Artists/two");
    general_prefs.set_u8(prefs_offset::show_welcome, 0);
    general_prefs.set_u8(prefs_offset::welcome_glory, 1);
    general_prefs.set_u16(prefs_offset::artists_page, 1);
    ASSERT_TRUE(write_welcome_script(folder));
    EXPECT_EQ(read("welcome.js"), "var global_checkbox_value = false;\n"
                                  "var global_glory_index = -1;\n"
                                  "var global_artists_page = \"02\";\n");
    // Only show_welcome is set between the two writes. The page number therefore comes from what
    // the first write stored: it went from 1 to 2, and page 2 of 2 now goes back to 1.
    general_prefs.set_u8(prefs_offset::show_welcome, 1);
    ASSERT_TRUE(write_welcome_script(folder));
    EXPECT_EQ(read("welcome.js"), "var global_checkbox_value = true;\n"
                                  "var global_glory_index = 0;\n"
                                  "var global_artists_page = \"01\";\n");
    EXPECT_FALSE(write_welcome_script(folder + "missing/")) << "a file that cannot be made is skipped";
}

// ---- the web view's handler table -------------------------------------------------------------------
std::string g_handled;
int take(const char* url) {
    // The handler's name is stored with the URL, so a test sees which entry ran and that it was
    // given the whole URL, not just the part after the prefix.
    g_handled = std::string("take:") + url;
    return 1;
}
int other(const char* url) {
    g_handled = std::string("other:") + url;
    return 1;
}
// Answers 0, which lets the navigation go on even though the handler has run.
int pass(const char* url) {
    g_handled = std::string("pass:") + url;
    return 0;
}

// BeforeNavigate2 hands the URL as a string by reference; the answer is the cancel flag.
bool cancelled(CWebControl& control, const char* url, VARIANT_BOOL start = VARIANT_TRUE) {
    // The wide string owns the characters that bstrVal points at, so it has to live until
    // OnBeforeNavigate returns. Each byte becomes one wide character, which is right for the ASCII
    // URLs used here.
    std::wstring wide(url, url + std::strlen(url));
    VARIANT text, ref;
    text.vt = VT_BSTR;
    text.bstrVal = wide.c_str();
    ref.vt = VT_BYREF | VT_VARIANT;
    ref.pvarVal = &text;
    VARIANT_BOOL cancel = start;
    control.OnBeforeNavigate(&ref, &cancel);
    return cancel != VARIANT_FALSE;
}

TEST(WebViewHandlers, FirstWholePrefixWinsAndZeroLetsTheNavigationGoOn) {
    auto* control = new CWebControl();
    // Routes another part of the program registered earlier in this process stay ahead of these.
    const int before = CWebControl::HandlerCount();
    const CWebUrlHandler entries[] = {
        {"app://take/", take}, {"app://take/more/", other}, {"app://pass/", pass}};
    CWebControl::AddUrlHandlers(entries, 3);
    EXPECT_EQ(CWebControl::HandlerCount(), before + 3);
    struct row {
        const char* url;
        bool cancel;
        const char* handled;
    };
    const row rows[] = {
        {"app://take/", true, "take:app://take/"},
        {"app://take/more/x", true, "take:app://take/more/x"}, // the earlier entry wins
        {"app://pass/y", false, "pass:app://pass/y"},
        {"app://tak", false, ""}, // only part of a prefix
        {"https://take/", false, ""},
    };
    for (const row& r : rows) {
        g_handled.clear();
        // The flag starts as false, so a true result has to come from the handler's answer.
        EXPECT_EQ(cancelled(*control, r.url, VARIANT_FALSE), r.cancel) << r.url;
        EXPECT_EQ(g_handled, r.handled) << r.url;
    }
    // A matching entry clears a cancel flag that came set; a URL that is not a string matches nothing.
    g_handled.clear();
    EXPECT_FALSE(cancelled(*control, "app://pass/", VARIANT_TRUE));
    VARIANT number;
    number.vt = 3;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    control->OnBeforeNavigate(&number, &cancel);
    EXPECT_EQ(cancel, VARIANT_FALSE);
    // Release returns the references left. At 0 the control is gone, so it must not be used or
    // deleted afterwards.
    EXPECT_EQ(control->Release(), 0u);
    // The count drops to 0 and not back to the earlier count, so entries added before this test go
    // as well. This needs no other control to be alive in the process.
    EXPECT_EQ(CWebControl::HandlerCount(), 0) << "the last control frees the table";
    // A new control starts with an empty table; handlers have to be added again once the last
    // control has gone.
    auto* later = new CWebControl();
    EXPECT_EQ(CWebControl::HandlerCount(), 0);
    g_handled.clear();
    EXPECT_FALSE(cancelled(*later, "app://take/", VARIANT_FALSE));
    EXPECT_EQ(g_handled, "");
    later->Release();
}

TEST(WebViewHandlers, LongPrefixesAreCutTo255Characters) {
    auto* control = new CWebControl();
    CWebUrlHandler entry{};
    std::memset(entry.prefix, 'p', sizeof entry.prefix); // no terminator within the field
    entry.handler = take;
    CWebControl::AddUrlHandlers(&entry, 1);
    // Character 256 of the URL is "x" while the prefix field holds "p" throughout, so the match
    // works only if the stored prefix ends after 255 characters.
    const std::string url = std::string(255, 'p') + "x";
    g_handled.clear();
    EXPECT_TRUE(cancelled(*control, url.c_str(), VARIANT_FALSE));
    control->Release();
}

TEST(WebViewSites, QueryInterfaceAndTheSitesIdentity) {
    auto* control = new CWebControl();
    // Starts as a non-null value, so the null check below proves that a refused query clears the
    // pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(control->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    EXPECT_EQ(control->QueryInterface(IID_IOleClientSite, &out), E_NOINTERFACE)
        << "no sites before the browser";
    EXPECT_EQ(out, nullptr);
    // A successful query adds a reference. The Release below gives it back and leaves 1, which the
    // last line of the test releases.
    ASSERT_EQ(control->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(control));
    EXPECT_EQ(control->Release(), 1u);
    EXPECT_FALSE(control->EnsureBrowser()) << "no owner window";
    // This handler is built on the stack without a control behind it. AddRef then answers
    // 0xFFFFFFFF and QueryInterface refuses, but the host information is still given.
    CDocHostUIHandler orphan(nullptr);
    EXPECT_EQ(orphan.AddRef(), 0xFFFFFFFFu);
    EXPECT_EQ(orphan.QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
    // Zeroed first, so both values checked below were written by the call.
    DOCHOSTUIINFO info{};
    EXPECT_EQ(orphan.GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 12u);
    EXPECT_EQ(orphan.GetHostInfo(nullptr), S_OK);
    // S_OK tells the browser that the host has dealt with the menu, so it shows none of its own.
    EXPECT_EQ(orphan.ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK) << "no context menu";
    control->Release();
}

} // namespace
