// The browser control: its creation through COM, BeforeNavigate2 for every navigation and link click, a
// file page loading in place, a web address going to the desktop's browser, and a cancel stopping both.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Win32/web_browser.h"
#include "win32_test_support.h"

namespace {

// The addresses handed to record_open. The opener is a plain function with no object to keep them
// in, so the list is global, and SetUp empties it for each test.
std::vector<std::string> g_opened;
// Copies the address into the list and opens nothing, so a test can check what would have gone to
// the desktop.
int32_t record_open(const char* url) {
    g_opened.emplace_back(url);
    return 0;
}

// An event sink that records each BeforeNavigate2 and cancels those whose URL contains a text.
class Sink final : public IDispatch {
  public:
    // Answers for IDispatch and IUnknown alone and counts a reference for each success. A query
    // for the event interface's own identifier fails, so events reach this object as a plain
    // IDispatch.
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, IID_IUnknown)) {
            *out = this;
            ++refs;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ULONG(++refs); }
    // Never deletes the object: the sink is a member of the fixture, which owns it, and the count
    // is only kept.
    ULONG Release() override { return ULONG(--refs); }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
    HRESULT Invoke(LONG id, REFIID, DWORD, WORD, DISPPARAMS* params, VARIANT*, void*, UINT*) override {
        // COM passes arguments last first. Of the seven of BeforeNavigate2 the URL, which is the
        // second, is therefore at index 5, and the cancel flag, which is the last, at index 0.
        if (id != DISPID_BEFORENAVIGATE2 || params->cArgs != 7) return E_NOTIMPL;
        const VARIANT& url = params->rgvarg[5];
        char text[1024];
        // The length of -1 converts up to and including the terminating zero, so text is ready to
        // use as a string. The URL comes as a reference to another VARIANT, hence the step through
        // pvarVal.
        WideCharToMultiByte(CP_ACP, 0, url.pvarVal->bstrVal, -1, text, sizeof text, nullptr, nullptr);
        seen.emplace_back(text);
        // The URL is recorded before the decision, so seen lists cancelled navigations too. The
        // check for an empty cancel_when is needed because an empty text is found in every string
        // and would cancel everything.
        if (!cancel_when.empty() && seen.back().find(cancel_when) != std::string::npos)
            *params->rgvarg[0].pboolVal = VARIANT_TRUE;
        // The same code is returned after a cancel, so the browser has to go by the flag and not
        // by this result.
        return E_NOTIMPL;
    }
    // Starts at 1 for the fixture's own hold on the sink.
    int refs = 1;
    std::vector<std::string> seen;
    std::string cancel_when;
};

// Gives each test an owner window, a folder with two linked pages and an opener that only records.
// COM is not initialised here, because one test checks that creation fails without it; the others
// call OleInitialize before make_browser and OleUninitialize after close.
class WebBrowserTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Owner");
        owner = CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
        char pattern[] = "/tmp/gessary_pages_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        // One link for each way a click can go: a file beside the page, a web address, and a
        // scheme of the program's own.
        std::ofstream(folder + "first.html") << "<html><body><p><a href=\"second.html\">next page</a></p>"
                                                "<p><a href=\"https://example.org/x\">on the web</a></p>"
                                                "<p><a href=\"app://route/\">a route</a></p></body></html>";
        std::ofstream(folder + "second.html") << "<html><body><p>Second</p></body></html>";
        g_opened.clear();
        win32_set_web_url_opener(record_open);
    }
    void TearDown() override {
        win32_set_web_url_opener(nullptr);
        std::filesystem::remove_all(folder);
        Win32Test::TearDown();
    }
    // A browser in the owner, its events advised to the sink.
    IWebBrowser2* make_browser() {
        // Returns null only when the creation fails. Otherwise the caller holds the single
        // reference left and must end with close, which checks that it was the last.
        IWebBrowser2* browser = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                                    reinterpret_cast<void**>(&browser))))
            return nullptr;
        IOleObject* ole = nullptr;
        browser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
        RECT r{0, 0, 400, 300};
        // Places the browser in the owner window, where win32_web_view_of then finds its view.
        EXPECT_EQ(ole->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, owner, &r), S_OK);
        IConnectionPointContainer* container = nullptr;
        ole->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        IConnectionPoint* point = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point), S_OK);
        EXPECT_EQ(point->Advise(&sink, &cookie), S_OK);
        // Each interface obtained on the way is given back here; one left over would make the
        // final Release in close return more than 0.
        point->Release();
        container->Release();
        ole->Release();
        return browser;
    }
    bool navigate(IWebBrowser2* browser, const std::string& url) {
        // Widens character by character, which is right for ASCII addresses only. The VARIANT
        // borrows the buffer of wide, which lives until Navigate2 has returned, so nothing is
        // freed here.
        std::wstring wide(url.begin(), url.end());
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = wide.c_str();
        return SUCCEEDED(browser->Navigate2(&v, nullptr, nullptr, nullptr, nullptr));
    }
    // Aims at the middle of the link's rectangle in the view: edges at 10 and 50 give x = 30.
    // SendMessageA returns after the message is handled, so tests can check the outcome on the
    // next line without pumping. If the link is not found, the assertion leaves only this function
    // and the test goes on.
    void click(const char* href) {
        HWND view = win32_web_view_of(owner);
        RECT r{};
        ASSERT_TRUE(win32_web_view_link_rect(view, href, &r)) << href;
        LPARAM at = MAKELPARAM(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2));
        SendMessageA(view, WM_MOUSEMOVE, 0, at);
        SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(view, WM_LBUTTONUP, 0, at);
    }
    void close(IWebBrowser2* browser) {
        IOleObject* ole = nullptr;
        browser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
        ole->Close(OLECLOSE_NOSAVE);
        ole->Release();
        EXPECT_EQ(browser->Release(), 0u);
    }
    std::string page() { return win32_web_view_page(win32_web_view_of(owner)); }

    HWND owner = nullptr;
    std::string folder;
    Sink sink;
    DWORD cookie = 0;
};

TEST_F(WebBrowserTest, CreationNeedsComAndTheBrowsersClass) {
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2, &out),
              E_FAIL)
        << "COM is not initialised";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // An interface's identifier serves as a class nobody registered. out must be null afterwards,
    // so that a caller never uses a stale pointer.
    EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    IWebBrowser2* browser = make_browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(win32_web_browsers_alive(), 1);
    close(browser);
    EXPECT_EQ(win32_web_browsers_alive(), 0);
    OleUninitialize();
}

TEST_F(WebBrowserTest, LinksRaiseBeforeNavigateThenLoadOrGoOutside) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    IWebBrowser2* browser = make_browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(navigate(browser, folder + "first.html"));
    EXPECT_EQ(page(), folder + "first.html");

    // A route the sink cancels: nothing loads, nothing opens.
    sink.cancel_when = "app://";
    click("app://route/");
    EXPECT_EQ(sink.seen.back(), "app://route/");
    EXPECT_EQ(page(), folder + "first.html");
    EXPECT_TRUE(g_opened.empty());

    // A web address goes to the desktop's browser; the page stays.
    click("https://example.org/x");
    EXPECT_EQ(sink.seen.back(), "https://example.org/x");
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], "https://example.org/x");
    EXPECT_EQ(page(), folder + "first.html");

    // A cancelled web address opens nothing.
    sink.cancel_when = "example.org";
    click("https://example.org/x");
    EXPECT_EQ(g_opened.size(), 1u);

    // A relative file link loads in place, as a file URL.
    sink.cancel_when.clear();
    click("second.html");
    EXPECT_EQ(sink.seen.back(), "file://" + folder + "second.html");
    EXPECT_EQ(page(), folder + "second.html");

    // A page that cannot be read fails and leaves the page shown.
    EXPECT_FALSE(navigate(browser, folder + "missing.html"));
    EXPECT_EQ(page(), folder + "second.html");
    close(browser);
    OleUninitialize();
}

// Reads one picture only, as 2 by 2 red pixels, and reports failure for any other path. The pixels
// come from malloc and are not freed here or in the test, so they pass to the caller.
bool red_picture(const char* path, uint32_t** pixels, int* width, int* height) {
    if (!std::strstr(path, "red.jpg")) return false;
    *pixels = static_cast<uint32_t*>(std::malloc(4 * sizeof(uint32_t)));
    for (int i = 0; i < 4; ++i)
        (*pixels)[i] = 0xFF0000;
    *width = *height = 2;
    return true;
}

TEST_F(WebBrowserTest, PagesDrawTheirPicturesAndText) {
    win32_set_web_image_reader(red_picture);
    std::ofstream(folder + "picture.html")
        << "<html><body style=\"margin:0\"><img src=\"red.jpg\" width=\"20\" height=\"10\">"
           "<img src=\"missing.jpg\" width=\"20\" height=\"10\"><p>Words</p></body></html>";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    IWebBrowser2* browser = make_browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(navigate(browser, folder + "picture.html"));
    HWND view = win32_web_view_of(owner);
    // Makes the view paint now, so that the surface read below already shows the page.
    UpdateWindow(view);
    win32_surface s{};
    ASSERT_TRUE(win32_get_surface(view, &s));
    auto at = [&](int x, int y) {
        // Turns a point of the client area into an index: rows are stride pixels apart and the
        // client area starts at client_x, client_y. The mask drops the top byte, which is not part
        // of the colour.
        return s.pixels[size_t(s.client_y + y) * size_t(s.stride) + size_t(s.client_x + x)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(5, 5), 0xFF0000u) << "the picture, scaled to its box";
    EXPECT_EQ(at(25, 5), 0xFFFFFFu) << "an unreadable picture draws nothing";
    // The paragraph's words put dark pixels somewhere below the pictures.
    int dark = 0;
    // Only the low byte is tested, and that is 0 for the red picture as well. The scan therefore
    // starts at row 10, the pictures' height, and not at the top.
    for (int y = 10; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if ((at(x, y) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 20);
    close(browser);
    OleUninitialize();
    // The reader is set for the whole process, and the fixture does not take it back.
    win32_set_web_image_reader(nullptr);
}

} // namespace
