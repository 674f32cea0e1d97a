/*
 * Runs a screen whose content is two local web pages, and turns the links clicked there into
 * program actions. Load writes small script files next to the pages; Run then creates the window
 * and both panes and, when modal, pumps messages until the window is gone. A route called during
 * navigation either acts at once or records its action in g_pending and posts a close message. The
 * recorded action runs after the screen has been deleted, and may show the screen again. g_welcome
 * is the one live screen, and routes, timer and close function test it before use.
 */
#include "AppShell/welcome_screen.h"

#include "AppShell/branded_window.h"
#include "Controls/contents_manager.h"
#include "AppShell/document_commands.h"
#include "AppShell/help_pages.h"
#include "Base/menu_state.h"
#include "Controls/monitor_manager.h"
#include "AppShell/mouse_down.h"
#include "Base/general_prefs.h"
#include "AppShell/preferences_dialog.h"
#include "AppShell/quit.h"
#include "AppShell/recent_documents.h"
#include "AppShell/web_view.h"
#include "Controls/window_record.h"
#include "AppShell/window_title.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "FileFormats/jpeg_files.h"
#include "Palettes/quick_guide.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Win32/win32_shell_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

// Asks for update events alone, so this loop does not consume input meant for others. Run calls it
// whenever its own message queue is empty.
void welcome_idle() {
    // Without this the palettes behind stay blank until the screen closes.
    event_record update{};
    while (get_next_event(event_mask(update_event), &update))
        modal_dialog_filter(&update, nullptr, 0, nullptr);
}

namespace {

constexpr int16_t kBrandingNames = 9880;
constexpr int16_t kPictureName = 16, kAlphaName = 17, kWelcomeFolder = 19, kTemplatesFolder = 20,
                  kArtistsFolder = 23, kWhatsNewPage = 24, kOpenEntry = 26, kTemplateEntry = 27;
constexpr UINT kCloseMessage = WM_USER + 123;
constexpr int kListNameLength = 25;

// The string is length-prefixed: s[0] holds the length and the text starts at s[1], so the copy
// does not depend on a closing zero.
std::string list_string(int16_t index) {
    Str255 s{};
    get_indexed_pstring(s, kBrandingNames, index);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// An empty folder stays empty, since a lone "/" would name the root.
std::string with_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string application_folder() {
    TQXString1023 app;
    TQXFile::GetAppPath(app, false);
    return with_separator(app.StrGet());
}

// Returns an empty string when the contents manager or its file object does not exist;
// install_welcome_folder tests for that before it copies anything.
std::string user_folder() {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->fileObject) return std::string();
    TQXString1023 path;
    contents->fileObject->GetFullPath(path);
    return with_separator(path.StrGet());
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// A name in a script list: shortened, then made safe inside a double-quoted string (apostrophes included).
std::string list_name(const std::string& name) {
    // Shortening comes before escaping: the limit is meant for visible characters, and a later cut
    // could split an escape in half. The escaped result may therefore be longer than 25.
    return escape_script_text(shorten_middle(name, kListNameLength));
}

// Writes a script array with one quoted entry per line and a comma after each but the last,
// because the loop adds one while i + 1 is below the size. Entries are printed as they stand, so
// the caller must have escaped them.
bool write_list_script(const std::string& path, const char* first_line,
                       const std::vector<std::string>& entries, const char* last_line) {
    std::FILE* f = std::fopen(path.c_str(), "wt");
    if (!f) return false;
    std::fprintf(f, "%s\n\t[\n", first_line);
    for (size_t i = 0; i < entries.size(); ++i)
        std::fprintf(f, "\t\t\"%s\"%s\n", entries[i].c_str(), i + 1 < entries.size() ? "," : "");
    std::fprintf(f, "%s\n", last_line);
    // Buffered text may reach the disk only at the close, so a write error can first show up in
    // this result.
    return std::fclose(f) == 0;
}

// Filled by welcome_route_dispatch while the screen is up and consumed by
// run_pending_welcome_action once it is gone, so it has to live outside the dialog object.
welcome_action g_pending;
// Element n - 1 is the file behind template number n. It must survive the dialog, because the
// template route runs after the screen has closed.
std::vector<std::string> g_template_paths;
void (*g_shown_hook)() = nullptr;

class CWelcomeDialog;
CWelcomeDialog* g_welcome = nullptr;

// The page-load watch: when the online pages do not both report within the time, the offline pages
// take their place.
class CIFrameCallback {
  public:
    explicit CIFrameCallback(CWelcomeDialog* owner) : m_owner(owner) {}
    virtual ~CIFrameCallback() { Stop(); }
    void Init(bool start, int32_t expected, int32_t seconds);
    void Start(int32_t seconds);
    void Stop();
    void OnPageLoaded();
    CWelcomeDialog* owner() const { return m_owner; }

  private:
    CWelcomeDialog* m_owner;
    int32_t m_loaded = 0;
    int32_t m_expected = 0;
    UINT_PTR m_timer = 0;
};

// The welcome screen's picture, its window and their drawing are the branded window's; its texts are the
// pages in the two web views, so it draws none of its own.
class CWelcomeDialog : public CBrandedWindow {
  public:
    CWelcomeDialog() {
        set_modal_menu_state(true);
        m_iframe_watch = std::make_unique<CIFrameCallback>(this);
        // A choice left from an earlier screen must not run when this one is closed without a
        // click.
        g_pending.mode = 0;
        // The Quick Guide's pane is a web view too: it waits while the welcome pages are up.
        get_quick_guide()->disable_browser(false);
    }
    ~CWelcomeDialog() override {
        delete m_right;
        delete m_left;
        // Stopping the timer needs the owner's window, so the watch goes while the base part of
        // the object still exists.
        m_iframe_watch.reset();
        get_quick_guide()->enable_browser(true);
    }

    // Writes the scripts into the welcome folder before Run sends the panes to the pages there.
    // The results are dropped on purpose of the casts, so a script that could not be written does
    // not keep the screen from opening.
    void Load() override {
        (void)ReadPictureSources();
        const std::string folder = welcome_folder_path();
        (void)write_mru_list_script(folder);
        (void)write_template_list_script(
            folder, with_separator(application_folder() + list_string(kTemplatesFolder)));
        (void)write_welcome_script(folder);
    }
    // Shows nothing and answers false; visibility goes through PumpAndShow, which takes the panes
    // along.
    bool Show(bool) override { return false; }
    std::string GetBrandingFolder() override { return welcome_folder_path(); }
    bool ReadNoticeSource() override { return true; }
    bool ReadTextBoxSources(bool) override { return true; }
    void DrawTexts(HDC) override {}
    int16_t SourceIndex(int kind) override {
        if (kind == 3) return kPictureName;
        if (kind == 4) return kAlphaName;
        show_text_alert("Unknown file type.");
        return -1;
    }
    uint32_t ResourceType() override { return 0; }

    bool Run(int32_t page, bool modal);
    void PumpAndShow(bool show) {
        if (!m_window) return;
        SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        // The panes are popups of their own, so showing or hiding the main window does not do it
        // for them.
        if (m_right) m_right->Show(show);
        if (m_left) m_left->Show(show);
    }
    CWebControl* pane(bool left) const { return left ? m_left : m_right; }
    CIFrameCallback* iframe_watch() const { return m_iframe_watch.get(); }
    void SetChannelPages(const std::string& left_online, const std::string& left_offline, bool left_flag,
                         const std::string& right_online, const std::string& right_offline, bool right_flag);
    void WriteIFrameScript(bool online) const;
    void RefreshPanes() {
        if (m_left) m_left->Refresh();
        if (m_right) m_right->Refresh();
    }

  private:
    CWebControl* m_right = nullptr;
    CWebControl* m_left = nullptr;
    // The page strings feed the online script and the offline strings the fallback script. A side
    // that has just an offline page uses it in both.
    std::string m_left_page, m_left_offline, m_right_page, m_right_offline;
    bool m_has_left_page = false, m_has_left_offline = false, m_has_right_page = false,
         m_has_right_offline = false;
    uint8_t m_left_prefix = 1, m_right_prefix = 1;
    std::unique_ptr<CIFrameCallback> m_iframe_watch;
};

// The timer id is the watch's own address. It is compared with the live screen's watch before
// anything is read through it, because a timer message already queued can still arrive after
// KillTimer.
void CALLBACK iframe_timer_proc(HWND, UINT, UINT_PTR id, DWORD) {
    auto* watch = reinterpret_cast<CIFrameCallback*>(id);
    if (!g_welcome || watch != g_welcome->iframe_watch()) return;
    // The script has to be rewritten before the refresh, as the reloaded pages are to find the
    // offline addresses in it. The timer would repeat, so the watch is stopped to make this happen
    // once.
    g_welcome->WriteIFrameScript(false);
    g_welcome->RefreshPanes();
    watch->Stop();
}

// The count of loaded pages restarts here, so reports from an earlier pair of pages do not count
// towards the new one.
void CIFrameCallback::Init(bool start, int32_t expected, int32_t seconds) {
    m_expected = expected;
    m_loaded = 0;
    if (start) Start(seconds);
}

void CIFrameCallback::Start(int32_t seconds) {
    // An earlier timer is stopped first, and without a window none is set. The interval is in
    // milliseconds: 5 seconds become 5000.
    Stop();
    if (!m_owner->window()) return;
    m_timer = SetTimer(m_owner->window(), reinterpret_cast<UINT_PTR>(this), UINT(seconds * 1000),
                       iframe_timer_proc);
}

void CIFrameCallback::Stop() {
    if (m_timer && m_owner->window()) KillTimer(m_owner->window(), m_timer);
    m_timer = 0;
}

// With two pages expected, the first report leaves the timer running and the second stops it.
// Later reports call Stop again, which then finds no timer and does nothing.
void CIFrameCallback::OnPageLoaded() {
    if (++m_loaded >= m_expected) Stop();
}

LRESULT CALLBACK welcome_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_LBUTTONUP:
        // A click runs PumpAndShow again, which raises the window to the top and then shows both
        // panes anew.
        if (g_welcome && g_welcome->window() == window) g_welcome->PumpAndShow(true);
        break;
    case kCloseMessage:
        // This deletes the dialog object, so nothing after it may use the dialog; the case returns
        // at once.
        close_welcome_dialog();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Declared ahead because Run needs the table, whose rows name handlers defined further down.
const CWebUrlHandler* route_table();
// Must match the rows of kRoutes: with fewer rows the array would end in empty entries, and more
// would not compile.
constexpr int kRouteCount = 13;

bool CWelcomeDialog::Run(int32_t page, bool modal) {
    if (!CreateLayeredWindow(false)) return false;
    // Kept in a local because the loop still needs the handle after closing has deleted this
    // object.
    const HWND window = m_window;
    // The two panes differ in the second and fourth numbers, 440 to 770 here against 40 to 370 for
    // the left one. Each is 330 wide and 462 high, with a gap of 70 between them.
    m_right = new CWebControl(window, Rect{20, 440, 482, 770}, false, false);
    m_left = new CWebControl(window, Rect{20, 40, 482, 370}, false, false);
    // The routes are registered before the first Navigate, so that a page which calls back while
    // it loads already finds its handler.
    CWebControl::AddUrlHandlers(route_table(), kRouteCount);
    static const char* const pages[3][2] = {{"WelcomeLeft.html", "WelcomeRight.html"},
                                            {"SetupLeft.html", "SetupRight.html"},
                                            {"ContentLeft.html", "ContentRight.html"}};
    // A page number outside 0 to 2 falls back to the welcome pair, so the table is never indexed
    // out of range.
    const int p = page >= 0 && page <= 2 ? page : 0;
    const std::string folder = welcome_folder_path();
    m_left->Navigate((folder + pages[p][0]).c_str());
    m_right->Navigate((folder + pages[p][1]).c_str());
    wait_ticks(10);
    // A non-modal caller gets the screen back still open and without having been shown here; the
    // window keeps its own procedure then.
    if (!modal) return true;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&welcome_window_proc));
    PumpAndShow(true);
    // The loop runs while the window exists; closing deletes this object, so nothing below touches it.
    MSG msg;
    while (IsWindow(window)) {
        if (g_shown_hook) {
            // The hook is cleared before the call, so it runs once and may set a new one. The loop
            // then starts over, because the hook may have closed the window.
            auto hook = g_shown_hook;
            g_shown_hook = nullptr;
            hook();
            continue;
        }
        if (terminate_requested()) {
            close_welcome_dialog(); // the main loop ends the program
            break;
        }
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // With nothing queued, the loop repaints what lies behind and sleeps for at most 100
            // milliseconds, so a hook or a request to end the program is noticed even without
            // input.
            welcome_idle();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // PeekMessage has removed the quit message, so it is posted again with the same exit
            // code for the outer loop to see.
            PostQuitMessage(int(msg.wParam));
            close_welcome_dialog();
            break;
        }
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_CANCEL)) {
            // Escape goes through the same posted message as the close route. The key is not
            // dispatched, so the pages do not receive it.
            PostMessageA(window, kCloseMessage, 0, 0);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void CWelcomeDialog::WriteIFrameScript(bool online) const {
    std::FILE* f = std::fopen((welcome_folder_path() + "iframe.js").c_str(), "wt");
    if (!f) return;
    auto side = [&](const char* name, bool has, const std::string& url, bool prefix) {
        if (!has) return;
        std::fprintf(f, "var %s=\"%s%s\";", name, prefix ? "https://" : "", escape_script_text(url).c_str());
    };
    if (online) {
        side("left_frame", m_has_left_page, m_left_page, m_left_prefix);
        side("right_frame", m_has_right_page, m_right_page, m_right_prefix);
    } else {
        side("left_frame", m_has_left_offline, m_left_offline, false);
        side("right_frame", m_has_right_offline, m_right_offline, false);
    }
    std::fprintf(f, "\n");
    std::fclose(f);
}

// The host of a URL: after "://" (when the URL is written without its prefix) up to the first "/".
std::string url_host(const std::string& url, bool prefixed) {
    std::string rest = url;
    if (!prefixed) {
        size_t at = url.find("://");
        if (at == std::string::npos) return std::string();
        rest = url.substr(at + 3);
    }
    return rest.substr(0, rest.find('/'));
}

void CWelcomeDialog::SetChannelPages(const std::string& left_online, const std::string& left_offline,
                                     bool left_flag, const std::string& right_online,
                                     const std::string& right_offline, bool right_flag) {
    // The left page decides when it is there, otherwise the right one. The host serves merely as a
    // sign that a web address was given: when it is empty, the network is not asked and the
    // offline script is written.
    std::string host = !left_online.empty()
                           ? url_host(left_online, left_flag)
                           : (!right_online.empty() ? url_host(right_online, right_flag) : "");
    bool online = false;
    DWORD kind = 0;
    if (!host.empty() && IsNetworkAlive(&kind)) {
        online = true;
        // The watch starts before the script is written: two pages have 5 seconds to report, or
        // iframe_timer_proc switches to the offline pair.
        m_iframe_watch->Init(true, 2, 5);
    }
    m_has_left_page = m_has_left_offline = m_has_right_page = m_has_right_offline = false;
    if (!left_offline.empty()) {
        // The offline page also becomes the online script's page, without a prefix, and an online
        // page given below then replaces it. The order matters: reversed, the offline page would
        // win.
        m_left_offline = m_left_page = left_offline;
        m_has_left_offline = m_has_left_page = true;
        m_left_prefix = 0;
    }
    if (!left_online.empty()) {
        m_left_page = left_online;
        m_has_left_page = true;
        m_left_prefix = left_flag;
    }
    if (!right_offline.empty()) {
        m_right_offline = m_right_page = right_offline;
        m_has_right_offline = m_has_right_page = true;
        m_right_prefix = 0;
    }
    if (!right_online.empty()) {
        m_right_page = right_online;
        m_has_right_page = true;
        m_right_prefix = right_flag;
    }
    WriteIFrameScript(online);
}

// Routes answer only pages of the welcome folder: a page from anywhere else cannot start the program's
// actions.
bool welcome_pages_trusted() {
    if (!g_welcome) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(welcome_folder_path(), ec);
    bool any = false;
    for (bool left : {true, false}) {
        CWebControl* pane = g_welcome->pane(left);
        HWND view = pane && pane->host_window() ? win32_web_view_of(pane->host_window()) : nullptr;
        const std::string page = view ? win32_web_view_page(view) : "";
        if (page.empty()) continue;
        const std::filesystem::path place = std::filesystem::weakly_canonical(page, ec).parent_path();
        // A page directly in the folder gives the relative path "." and one in a subfolder that
        // subfolder's name. A path beginning with ".." lies outside, and an empty one means that
        // the two places share no root.
        if (ec || place.lexically_relative(folder).string().rfind("..", 0) == 0 ||
            place.lexically_relative(folder).empty())
            return false;
        any = true;
    }
    return any;
}

// Returns an empty string when the key or value is missing, the value is not REG_SZ, or it does
// not fit the 1024 bytes, since the query then fails.
std::string registry_text(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ombrant\\Gessary Sparlite\\3.0", &key) != ERROR_SUCCESS)
        return {};
    char buffer[1024];
    DWORD type = 0, size = sizeof buffer;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0) return {};
    // The size counts the stored zero: "abc" comes back as 4 bytes, so index 3 is set to zero. The
    // test for size 0 above keeps the index from going below the buffer.
    buffer[std::min<size_t>(size, sizeof buffer) - 1] = 0;
    return buffer;
}

// Each value of a channel URL runs from after its key to the next ";" or the end.
std::string channel_value(const std::string& url, const char* key) {
    size_t at = url.find(key);
    if (at == std::string::npos) return {};
    at += std::strlen(key);
    return url.substr(at,
                      url.find(';', at) == std::string::npos ? std::string::npos : url.find(';', at) - at);
}

// Reads up to six values from one URL. The online and offline ones go to SetChannelPages as a set,
// while plain left and right pages are loaded into their panes directly. It returns 1 in each
// case, so the calling navigation is cancelled.
int welcome_channel_route(const char* url) {
    if (!welcome_pages_trusted()) return 1;
    const std::string u = url, folder = welcome_folder_path();
    auto value = [&](const char* key) { return welcome_channel_value(channel_value(u, key), folder); };
    std::string left_online = value("gessary://leftonline/"), left_offline = value("gessary://leftoffline/");
    std::string right_online = value("gessary://rightonline/"),
                right_offline = value("gessary://rightoffline/");
    const std::string right = value("gessary://right/"), left = value("gessary://left/");
    if (!left_online.empty() || !left_offline.empty() || !right_online.empty() || !right_offline.empty()) {
        bool left_flag = true, right_flag = true;
        // Searched for rather than compared, because welcome_channel_value has already put the
        // folder in front of a plain name. The registry value replaces it and passes the same
        // checks; its flag is cleared because it keeps its own scheme.
        if (left_online.find("channeltag") != std::string::npos) {
            left_online = welcome_channel_value(registry_text("LeftWelcome"), folder);
            left_flag = false;
        }
        if (right_online.find("channeltag") != std::string::npos) {
            right_online = welcome_channel_value(registry_text("RightWelcome"), folder);
            right_flag = false;
        }
        // An online page is written with "https://" in front when its flag is set: keep the value's own
        // scheme out of it then.
        auto strip = [](std::string& s, bool flag) {
            if (flag && starts_with(s, "https://")) s = s.substr(8);
        };
        strip(left_online, left_flag);
        strip(right_online, right_flag);
        g_welcome->SetChannelPages(left_online, left_offline, left_flag, right_online, right_offline,
                                   right_flag);
    }
    if (!right.empty() && g_welcome->pane(false)) g_welcome->pane(false)->Navigate(right.c_str());
    if (!left.empty() && g_welcome->pane(true)) g_welcome->pane(true)->Navigate(left.c_str());
    return 1;
}

int welcome_close_route(const char*) {
    // Posted rather than closed directly: the route runs inside a pane's navigation, and closing
    // deletes that pane.
    if (g_welcome && welcome_pages_trusted()) PostMessageA(g_welcome->window(), kCloseMessage, 0, 0);
    return 1;
}

// Counts reports that name a side and contain "iframe"; other page-loaded calls are cancelled
// without touching the watch.
int welcome_page_loaded_route(const char* url) {
    if (!g_welcome || !welcome_pages_trusted()) return 1;
    const std::string u = url;
    if ((u.find("gessary://pageloaded/left") != std::string::npos ||
         u.find("gessary://pageloaded/right") != std::string::npos) &&
        u.find("iframe") != std::string::npos)
        g_welcome->iframe_watch()->OnPageLoaded();
    return 1;
}

// Records the action and asks the screen to close; the handler itself runs later, from
// run_pending_welcome_action. Without a screen it returns 0 and leaves the navigation alone. An
// unknown route is cancelled but records nothing and keeps the screen open.
int welcome_route_dispatch(const char* url) {
    welcome_action action;
    std::strncpy(action.url, url, sizeof action.url - 1);
    action.url[sizeof action.url - 1] = 0;
    action.mode = 2;
    action.page = 0;
    if (!g_welcome) return 0;
    if (!welcome_pages_trusted()) return 1;
    if (!welcome_route_action(url, &action)) return 1;
    g_pending = action;
    PostMessageA(g_welcome->window(), kCloseMessage, 0, 0);
    return 1;
}

const CWebUrlHandler kRoutes[kRouteCount] = {
    {"gessary://new/", welcome_route_dispatch},      {"gessary://open/", welcome_route_dispatch},
    {"gessary://close/", welcome_close_route},       {"gessary://right/", welcome_channel_route},
    {"gessary://left/", welcome_channel_route},      {"gessary://template/", welcome_route_dispatch},
    {"gessary://check/", welcome_check_route},       {"gessary://color/", welcome_route_dispatch},
    {"gessary://tracking/", welcome_route_dispatch}, {"gessary://color_tutor/", welcome_route_dispatch},
    {"gessary://whatsnew/", welcome_route_dispatch}, {"gessary://pageloaded/", welcome_page_loaded_route},
    {"gessary://mru/", welcome_route_dispatch},
};

const CWebUrlHandler* route_table() {
    return kRoutes;
}

struct later_route {
    const char* prefix;
    int (*handler)(const char*);
    // 1 runs the handler and then shows the welcome screen again; 2 runs the handler and leaves
    // the screen closed. 0, used in g_pending, means that nothing is waiting.
    int32_t mode;
    // The page pair shown on return in mode 1; run_pending_welcome_action does not use it in mode
    // 2.
    int16_t page;
};
const later_route kLaterRoutes[] = {
    {"gessary://new/", welcome_new_route, 2, 0},
    {"gessary://open/", welcome_open_route, 2, 0},
    {"gessary://template/", welcome_template_route, 2, 0},
    {"gessary://color/", welcome_no_action_route, 1, 1},
    {"gessary://tracking/", welcome_tracking_route, 1, 1},
    {"gessary://color_tutor/", welcome_color_tutor_route, 1, 1},
    {"gessary://whatsnew/", welcome_whatsnew_route, 1, 0},
    {"gessary://mru/", welcome_mru_route, 2, 0},
};

// Opens a decoded path; for_open false marks a template.
bool open_welcome_file_url(const char* url, const char* prefix, bool for_open) {
    const std::string u = url, p = prefix;
    if (u.size() <= p.size() + 1 && for_open) return open_file_document(nullptr, true);
    std::string rest = u.substr(std::min(p.size(), u.size()), 255);
    std::string path;
    if (!decode_welcome_path(rest, path) || path.empty()) return false;
    FSSpec file{};
    if (path_to_fsspec(path, &file) != 0) return false;
    return open_file_document(&file, for_open);
}

// The URL must begin with the prefix, or substr could throw for a shorter one. 0 stands for no
// number, which callers reject because their lists count from 1. Digits end at the first other
// character: "12/" gives 12.
int route_number(const char* url, const char* prefix) {
    std::string rest = std::string(url).substr(std::strlen(prefix), 255);
    if (rest.empty() || !std::isdigit(uint8_t(rest[0]))) return 0;
    // Nine digits are at most 999999999, which fits a 32-bit int, so the conversion cannot
    // overflow.
    return std::atoi(rest.substr(0, 9).c_str());
}

void run_pending_welcome_action() {
    // The action is copied and the global cleared before the handler runs, so the same action
    // cannot run twice, even if the handler or the reopened screen comes back here.
    welcome_action action = g_pending;
    g_pending.mode = 0;
    if (action.mode != 0 && action.handler) {
        action.handler(action.url);
        if (action.mode == 1) {
            // The reopened screen does its own closing work, including its pending action, so this
            // call returns without touching the menus again.
            show_welcome_dialog(action.page, 1);
            return;
        }
    }
    set_modal_menu_state(false);
}

} // namespace

// ---- routes -----------------------------------------------------------------------------------------
bool welcome_route_action(const char* url, welcome_action* out) {
    if (!url || !out) return false;
    for (const later_route& r : kLaterRoutes)
        if (std::strncmp(url, r.prefix, std::strlen(r.prefix)) == 0) {
            std::strncpy(out->url, url, sizeof out->url - 1);
            out->url[sizeof out->url - 1] = 0;
            out->handler = r.handler;
            out->mode = r.mode;
            out->page = r.page;
            return true;
        }
    return false;
}

const welcome_action& pending_welcome_action() {
    return g_pending;
}

int welcome_new_route(const char*) {
    new_document(false);
    return 1;
}

int welcome_open_route(const char* url) {
    open_welcome_file_url(url, "gessary://open/", true);
    return 1;
}

int welcome_template_route(const char* url) {
    int n = route_number(url, "gessary://template/");
    if (n < 1 || n > int(g_template_paths.size())) return 1;
    // Template n is the n-th file listed after the first entry of the list.
    canvas* before = current_canvas;
    const WindowPtr front_before = front_document_window();
    open_welcome_file_url(g_template_paths[size_t(n - 1)].c_str(), "", false);
    canvas* c = current_canvas;
    if (!c || c == before || front_document_window() == front_before) return 1;
    // The template itself stays as it is: the document is a new, unchanged, untitled one in the user folder.
    unsigned char name[64] = {};
    make_untitled_name(name);
    std::memcpy(c->file_name, name, sizeof c->file_name);
    copy_pstring(c->name, name, sizeof c->name);
    ContentsManager* contents = ContentsManager::Instance();
    if (contents && contents->IsInitialised()) {
        c->file_volume = contents->GetFolderVolume(2);
        c->file_directory = contents->GetFolderDirID(2);
    }
    c->thumbnails_dirty = 0;
    c->changed = 0;
    // Comes after the renaming, so that c is passed on with its untitled name already in place.
    if (c->window) update_window_title(static_cast<layer_window*>(c->window), c);
    return 1;
}

int welcome_no_action_route(const char*) {
    return 1;
}

int welcome_tracking_route(const char*) {
    run_preferences_dialog(2);
    return 1;
}

int welcome_color_tutor_route(const char*) {
    show_help_document(601, 6);
    return 1;
}

int welcome_whatsnew_route(const char*) {
    show_help_document(kBrandingNames, kWhatsNewPage);
    return 1;
}

int welcome_mru_route(const char* url) {
    int n = route_number(url, "gessary://mru/");
    if (n >= 1 && n <= recent_document_count()) open_recent_document(int16_t(n - 1));
    return 1;
}

int welcome_check_route(const char* url) {
    if (!welcome_pages_trusted()) return 1;
    const char* rest = url + std::strlen("gessary://check/");
    if (std::strlen(url) < std::strlen("gessary://check/") || std::strlen(rest) < 2) return 1;
    // Takes effect at once and leaves the screen open. Only the first four characters are
    // compared, so "true/" also counts as true; other texts of two or more characters store 0.
    general_prefs.set_u8(prefs_offset::show_welcome, std::strncmp(rest, "true", 4) == 0 ? 1 : 0);
    return 1;
}

// ---- texts ------------------------------------------------------------------------------------------
bool decode_welcome_path(const std::string& rest, std::string& out) {
    static const char digits[] = "0123456789ABCDEF";
    auto value = [](char c) {
        // The test for zero is needed because strchr also finds the string's closing zero and
        // would return 16 for it.
        const char* at = c ? std::strchr(digits, c) : nullptr;
        return at ? int(at - digits) : 0;
    };
    out.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        // Both digits must be there: in "a%2" the percent sign is copied as it stands.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            out += char(16 * value(rest[i + 1]) + value(rest[i + 2]));
            i += 2;
        } else {
            out += rest[i];
        }
    }
    return out.size() + 1 <= 256;
}

// Makes text fit for a script string in either kind of quotes.
std::string escape_script_text(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a signed char of 0x80 or more would be negative, pass the test below
        // 0x20 and be written as a control character.
        const auto c = uint8_t(text[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
                // "</" becomes "<\/", which means the same inside a script string but cannot end a
                // script element. The slash has been written here, so the index skips it.
                out += "<\\/";
                ++i;
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

// For n = 25, k is 11: 11 leading characters, three dots and 11 trailing ones make 25. For an even
// n the start gets the extra character: 26 gives 12, 3 and 11. A limit of 17 or less leaves the
// text as it is.
std::string shorten_middle(const std::string& text, int n) {
    if (n <= 17 || int(text.size()) <= n) return text;
    const int k = (n - 3) / 2;
    return text.substr(0, size_t(n - k - 3)) + "..." + text.substr(text.size() - size_t(k));
}

std::string welcome_channel_value(const std::string& value, const std::string& welcome_folder) {
    if (value.empty()) return {};
    if (starts_with(value, "https://")) {
        for (char c : value)
            if (uint8_t(c) < 0x20 || c == '"' || c == '\\') return {};
        return value;
    }
    // Separators, a colon or a leading dot could lead out of the welcome folder, so "news.html"
    // passes while "../news.html" and "C:news.html" do not.
    if (value.find("://") != std::string::npos || value.find('/') != std::string::npos ||
        value.find('\\') != std::string::npos || value[0] == '.' || value.find(':') != std::string::npos)
        return {};
    for (char c : value)
        if (uint8_t(c) < 0x20) return {};
    return welcome_folder + value;
}

// ---- folders and scripts ----------------------------------------------------------------------------
std::string welcome_folder_path() {
    return with_separator(user_folder() + list_string(kWelcomeFolder));
}

std::string welcome_source_folder_path() {
    return with_separator(application_folder() + list_string(kWelcomeFolder));
}

bool write_mru_list_script(const std::string& folder) {
    // The open entry takes list position 0, so the first recent document stands at 1, in step with
    // the numbers welcome_mru_route accepts.
    std::vector<std::string> entries{escape_script_text(list_string(kOpenEntry))};
    for (int16_t i = 0; i < recent_document_count(); ++i)
        if (const recent_document* d = recent_document_at(i))
            entries.push_back(list_name(std::string(reinterpret_cast<const char*>(d->name + 1), d->name[0])));
    return write_list_script(folder + "mru_list.js", "var mru_files =", entries, "\t];");
}

// Fills g_template_paths together with the script's list: each listed file is added to both, after
// the opening entry. A filter that skipped just one of them would make template numbers open the
// wrong file. A folder that cannot be read leaves the opening entry alone.
bool write_template_list_script(const std::string& folder, const std::string& templates_folder) {
    g_template_paths.clear();
    std::vector<std::string> entries{escape_script_text(list_string(kTemplateEntry))};
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(templates_folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting gives the list a stable order. The comparison is
    // by character code, which puts capitals before small letters.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.find('?') != std::string::npos) continue;
        const std::string path = templates_folder + name;
        if (path.size() >= 260) continue;
        // Only pictures of the program's own file kind are listed.
        std::ifstream in(path, std::ios::binary);
        char magic[4] = {};
        if (!in.read(magic, 4) || std::memcmp(magic, "RIFF", 4) != 0) continue;
        g_template_paths.push_back(path);
        std::string shown = name;
        std::string upper = shown;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return char(std::toupper(uint8_t(c))); });
        // "House.riff" is listed as "House". The length test keeps a name that consists of nothing
        // but the extension from becoming empty, and one extension at most is removed.
        for (const char* ext : {".RIFF", ".RIF"})
            if (upper.size() > std::strlen(ext) &&
                upper.compare(upper.size() - std::strlen(ext), std::string::npos, ext) == 0) {
                shown.resize(shown.size() - std::strlen(ext));
                break;
            }
        entries.push_back(list_name(shown));
    }
    return write_list_script(folder + "template_list.js", "var template_files =", entries, "\t]");
}

// Goes round from 1: with 3 folders, 1, 2 and 3 lead to 2, 3 and 1. With no folders the result is
// 1.
int16_t next_artists_page(int16_t current, int folders) {
    return current < folders ? int16_t(current + 1) : int16_t(1);
}

bool write_welcome_script(const std::string& folder) {
    int folders = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder + list_string(kArtistsFolder), ec))
        if (entry.is_directory(ec)) ++folders;
    // The advanced page is stored straight away, so each writing of the script moves on by one
    // folder, even if the file then cannot be opened.
    const int16_t page = next_artists_page(int16_t(general_prefs.u16(prefs_offset::artists_page)), folders);
    general_prefs.set_u16(prefs_offset::artists_page, uint16_t(page));
    // Read before it is cleared, so the setting affects a single writing of the script: -1 this
    // time and 0 afterwards, until it is set again.
    const bool glory = general_prefs.u8(prefs_offset::welcome_glory) != 0;
    general_prefs.set_u8(prefs_offset::welcome_glory, 0);
    std::FILE* f = std::fopen((folder + "welcome.js").c_str(), "wt");
    if (!f) return false;
    std::fprintf(f, "var global_checkbox_value = %s;\n",
                 general_prefs.u8(prefs_offset::show_welcome) ? "true" : "false");
    std::fprintf(f, "var global_glory_index = %s;\n", glory ? "-1" : "0");
    std::fprintf(f, "var global_artists_page = \"%02d\";\n", int(page));
    return std::fclose(f) == 0;
}

// ---- the screen -------------------------------------------------------------------------------------
void show_welcome_dialog(int32_t page, int32_t flag) {
    // A second call while a screen is up does nothing, so there is one set of panes and one
    // pending action.
    if (g_welcome) return;
    g_welcome = new CWelcomeDialog;
    g_welcome->Load();
    g_welcome->Run(page, flag != 0);
    // Closing deletes the object during a modal Run, so the global is tested again here instead of
    // a saved pointer. A non-modal screen that is still open skips the pending action.
    if (!g_welcome || !g_welcome->window()) {
        // Closed (or never shown): the recorded action runs now.
        run_pending_welcome_action();
    }
    // Has to follow the pending action, because the template route looks its file up in this list.
    g_template_paths.clear();
}

bool close_welcome_dialog() {
    // Only the welcome screen's own hold on the menus is given back: a dialog's stays.
    if (!g_welcome) return false;
    set_modal_menu_state(false);
    CWelcomeDialog* w = g_welcome;
    // Cleared before the delete, so that a route, timer or repeated close arriving during
    // destruction finds no screen and does not reach a half-destroyed object.
    g_welcome = nullptr;
    delete w;
    return true;
}

bool welcome_dialog_shown() {
    return g_welcome != nullptr;
}

void install_welcome_folder() {
    const std::string target = welcome_folder_path(), source = welcome_source_folder_path();
    std::error_code ec;
    // An existing folder is left as it is, so files changed there are kept. The test for an empty
    // user folder comes first because the target would otherwise be a relative path.
    if (user_folder().empty() || std::filesystem::exists(target, ec)) return;
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive, ec);
}

// The pane stays owned by the dialog and is deleted with it, so the pointer must not be kept past
// closing.
CWebControl* welcome_pane(bool left) {
    return g_welcome ? g_welcome->pane(left) : nullptr;
}

// Stores one hook, replacing any earlier one. The modal loop calls it from its next turn, with the
// window already shown.
void set_welcome_shown_hook(void (*hook)()) {
    g_shown_hook = hook;
}

// Becomes null once the modal loop has taken the hook, which tells a waiting hook from one that
// has been started.
welcome_hook welcome_shown_hook() {
    return g_shown_hook;
}
