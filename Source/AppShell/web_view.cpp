#include "AppShell/web_view.h"

#include "Base/app_globals.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int g_ole_count = 0;
int g_objects = 0;
std::vector<CWebUrlHandler>* g_handlers = nullptr;
constexpr const char* kHostClass = "Gessary9_WebWindow";
constexpr UINT_PTR kActivateTimer = 1;
constexpr int kMaxUrl = 1023;

// Pages show JPEG pictures through the program's reader.
bool read_page_picture(const char* path, uint32_t** pixels, int* width, int* height) {
    Handle h = nullptr;
    int32_t w = 0, ht = 0;
    if (read_jpeg_pixels(path, &h, &w, &ht, false) != 0 || !h) return false;
    size_t count = size_t(w) * size_t(ht);
    if (w <= 0 || ht <= 0 || get_handle_size(h) < int64_t(count * 4)) {
        free_handle(h);
        return false;
    }
    auto* out = static_cast<uint32_t*>(std::malloc(count * 4));
    if (!out) {
        free_handle(h);
        return false;
    }
    std::memcpy(out, *h, count * 4);
    free_handle(h);
    *pixels = out;
    *width = w;
    *height = ht;
    return true;
}

HWND innermost_child(HWND host) {
    POINT p{10, 10};
    HWND found = ChildWindowFromPoint(host, p);
    return found == host ? nullptr : found;
}

} // namespace

void web_view_install_services() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    win32_set_web_url_opener(&TQXPlatformUtilities::OpenURLInBrowser);
    win32_set_web_image_reader(&read_page_picture);
}

// ---- site objects: their IUnknown is the control's -------------------------------------------------
#define FORWARD_UNKNOWN(Class)                                                                               \
    HRESULT Class::QueryInterface(REFIID iid, void** out) {                                                  \
        return m_control ? m_control->QueryInterface(iid, out) : E_NOINTERFACE;                              \
    }                                                                                                        \
    ULONG Class::AddRef() {                                                                                  \
        return m_control ? m_control->AddRef() : 0xFFFFFFFFu;                                                \
    }                                                                                                        \
    ULONG Class::Release() {                                                                                 \
        return m_control ? m_control->Release() : 0xFFFFFFFFu;                                               \
    }
FORWARD_UNKNOWN(CClientSite)
FORWARD_UNKNOWN(CInPlaceSite)
FORWARD_UNKNOWN(CDocHostUIHandler)
FORWARD_UNKNOWN(CWebBrowserEventsHandler)
#undef FORWARD_UNKNOWN

HRESULT CInPlaceSite::GetWindow(HWND* window) {
    if (!window || !m_control) return E_NOTIMPL;
    *window = m_control->m_host;
    return S_OK;
}

HRESULT CInPlaceSite::GetWindowContext(void** frame, void** document, RECT* position, RECT* clip,
                                       OLEINPLACEFRAMEINFO* info) {
    if (!m_control) return E_NOTIMPL;
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    RECT client{0, 0, 0, 0};
    if (m_control->m_host) GetClientRect(m_control->m_host, &client);
    if (position) *position = client;
    if (clip) *clip = client;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_control->m_host;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT CDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return S_OK;
    info->cbSize = 20;
    info->dwFlags = m_flags;
    info->dwDoubleClick = 0;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

HRESULT CWebBrowserEventsHandler::Invoke(LONG id, REFIID, DWORD, WORD, DISPPARAMS* params, VARIANT*, void*,
                                         UINT*) {
    // BeforeNavigate2's arguments arrive last first: the URL is the sixth from the end, the cancel flag the
    // last.
    if (id == DISPID_BEFORENAVIGATE2 && m_control && params && params->cArgs == 7 && params->rgvarg) {
        VARIANT& cancel = params->rgvarg[0];
        VARIANT_BOOL* flag = cancel.vt == (VT_BYREF | VT_BOOL) ? cancel.pboolVal : nullptr;
        if (flag) m_control->OnBeforeNavigate(&params->rgvarg[5], flag);
    }
    return E_NOTIMPL;
}

// ---- the control ------------------------------------------------------------------------------------
CWebControl::CWebControl(HWND owner, const Rect& placement, bool show_scroll_bars, bool show_border)
    : m_placement(placement), m_owner(owner), m_show_scroll_bars(show_scroll_bars),
      m_show_border(show_border), m_keep_frame_active(show_border) {
    m_local =
        Rect{0, 0, int16_t(placement.bottom - placement.top), int16_t(placement.right - placement.left)};
    ++g_objects;
}

CWebControl::CWebControl(HWND owner, const Rect& placement) : CWebControl(owner, placement, false, false) {}

CWebControl::CWebControl() : CWebControl(nullptr, Rect{0, 0, 0, 0}, false, false) {}

CWebControl::~CWebControl() {
    // The browser still holds the sites, whose counts are this control's: what it gives back while it
    // shuts down must not delete the control a second time.
    m_refs = INT32_MAX / 2;
    Shutdown();
}

HRESULT CWebControl::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown))
        found = this;
    else if (IsEqualGUID(iid, IID_IOleClientSite))
        found = m_client_site;
    else if (IsEqualGUID(iid, IID_IOleInPlaceSite) || IsEqualGUID(iid, IID_IOleWindow))
        found = m_in_place_site;
    else if (IsEqualGUID(iid, IID_IDocHostUIHandler))
        found = m_ui_handler;
    else if (IsEqualGUID(iid, IID_IDispatch))
        found = m_events;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}

ULONG CWebControl::AddRef() {
    return ULONG(++m_refs);
}

ULONG CWebControl::Release() {
    int32_t left = --m_refs;
    if (left == 0) delete this;
    return ULONG(left);
}

LRESULT CALLBACK browser_child_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure saved for this child lives with the control of the nearest host window.
    CWebControl* control = nullptr;
    char name[64];
    for (HWND w = GetParent(window); w; w = GetParent(w))
        if (GetClassNameA(w, name, sizeof name) && std::strcmp(name, kHostClass) == 0) {
            control = reinterpret_cast<CWebControl*>(GetWindowLongPtrA(w, GWLP_USERDATA));
            break;
        }
    if (message == WM_MOUSELEAVE) EnableWindow(window, FALSE); // no keys while the mouse is elsewhere
    if (control && control->m_hooked_child == window && control->m_saved_proc)
        return CallWindowProcA(control->m_saved_proc, window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK web_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<CWebControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (control) {
        bool button_down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
        switch (message) {
        case WM_MOUSEACTIVATE:
            // A click in the page leaves the active window as it is: the view takes no activation.
            return MA_NOACTIVATE;
        case WM_SETCURSOR:
            if (control->m_hooked_child) EnableWindow(control->m_hooked_child, TRUE);
            control->HookBrowserChild();
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && button_down && control->m_keep_frame_active)
                SetTimer(window, kActivateTimer, 100, nullptr);
            break;
        case WM_TIMER:
            if (wParam == kActivateTimer && !button_down) {
                if (control->m_keep_frame_active && g_shell.frame_window)
                    SetActiveWindow(g_shell.frame_window);
                control->HookBrowserChild();
                KillTimer(window, kActivateTimer);
            }
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CWebControl::HookBrowserChild() {
    if (!m_host) return;
    HWND child = innermost_child(m_host);
    if (child == m_hooked_child) return;
    if (m_hooked_child && m_saved_proc && IsWindow(m_hooked_child))
        SetWindowLongPtrA(m_hooked_child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_saved_proc));
    m_hooked_child = child;
    m_saved_proc = nullptr;
    if (child)
        m_saved_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&browser_child_proc)));
}

bool CWebControl::CreateHostWindow() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = web_window_proc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(intptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc); // already registered by an earlier control: fine
    POINT corner{m_placement.left, m_placement.top};
    ClientToScreen(m_owner, &corner);
    m_host =
        CreateWindowExA(0, kHostClass, "", WS_POPUP, corner.x, corner.y, m_placement.right - m_placement.left,
                        m_placement.bottom - m_placement.top, m_owner, nullptr, g_shell.instance, nullptr);
    if (!m_host) return false;
    SetWindowLongPtrA(m_host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool CWebControl::EnsureBrowser() {
    if (m_browser) return true;
    if (!m_owner) return false;
    if (!m_host && !CreateHostWindow()) return false;
    web_view_install_services();
    if (!m_ole_counted) {
        HRESULT hr = g_ole_count == 0 ? OleInitialize(nullptr) : S_OK;
        if (FAILED(hr)) return false;
        ++g_ole_count;
        m_ole_counted = true;
    }
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser))) ||
        !m_browser)
        return false;
    if (FAILED(m_browser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_ole_object)))) {
        m_browser->Release();
        m_browser = nullptr;
        return false;
    }
    m_client_site = new CClientSite(this);
    m_in_place_site = new CInPlaceSite(this);
    m_ui_handler = new CDocHostUIHandler(this);
    m_events = new CWebBrowserEventsHandler(this);
    if (m_show_scroll_bars) m_ui_handler->m_flags &= ~DOCHOSTUIFLAG_SCROLL_NO;
    if (m_show_border) m_ui_handler->m_flags &= ~DOCHOSTUIFLAG_NO3DBORDER;

    RECT local{m_local.left, m_local.top, m_local.right, m_local.bottom};
    if (FAILED(m_ole_object->SetClientSite(m_client_site))) return false;
    if (FAILED(m_ole_object->DoVerb(OLEIVERB_SHOW, nullptr, m_client_site, 0, m_host, &local))) return false;
    m_browser->put_Left(local.left);
    m_browser->put_Top(local.top);
    m_browser->put_Width(local.right - local.left);
    m_browser->put_Height(local.bottom - local.top);
    IOleInPlaceObject* in_place = nullptr;
    if (FAILED(m_browser->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&in_place))))
        return false;
    in_place->SetObjectRects(&local, &local);
    in_place->Release();
    if (FAILED(m_browser->put_RegisterAsDropTarget(VARIANT_FALSE))) return false;
    if (FAILED(m_ole_object->QueryInterface(IID_IConnectionPointContainer,
                                            reinterpret_cast<void**>(&m_container))))
        return false;
    if (FAILED(m_container->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_connection))) return false;
    if (FAILED(m_connection->Advise(m_events, &m_cookie))) return false;
    return true;
}

bool CWebControl::Navigate(const char* url) {
    if (!EnsureBrowser()) return true;
    if (!url) return false;
    wchar_t wide[261];
    std::string text(url, strnlen(url, 260));
    if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 261) == 0) return false;
    if (FAILED(m_browser->Stop())) return false;
    VARIANT address, empty;
    address.vt = VT_BSTR;
    address.bstrVal = wide;
    if (FAILED(m_browser->Navigate2(&address, &empty, &empty, &empty, &empty))) return false;
    if (m_keep_frame_active) SetTimer(m_host, kActivateTimer, 100, nullptr);
    return true;
}

bool CWebControl::Show(bool show) {
    EnsureBrowser();
    if (m_host) {
        if (show) {
            ShowWindow(m_host, SW_SHOWNA);
            // An owned window stays above its owner.
            SetWindowPos(m_host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            UpdateWindow(m_host);
            if (m_keep_frame_active) SetTimer(m_host, kActivateTimer, 100, nullptr);
        } else {
            ShowWindow(m_host, SW_HIDE);
        }
    }
    return show;
}

void CWebControl::Refresh() {
    if (m_browser) m_browser->Refresh();
}

void CWebControl::Move(const Rect& placement, const Rect& clip) {
    Rect visible{std::max(placement.top, clip.top), std::max(placement.left, clip.left),
                 std::min(placement.bottom, clip.bottom), std::min(placement.right, clip.right)};
    if (visible.bottom < visible.top) visible.bottom = visible.top;
    if (visible.right < visible.left) visible.right = visible.left;
    m_placement = placement;
    m_local = Rect{int16_t(placement.top - visible.top), int16_t(placement.left - visible.left),
                   int16_t(placement.bottom - visible.top), int16_t(placement.right - visible.left)};
    if (!m_host) return;
    POINT corner{visible.left, visible.top};
    ClientToScreen(m_owner, &corner);
    SetWindowPos(m_host, nullptr, corner.x, corner.y, visible.right - visible.left,
                 visible.bottom - visible.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    IOleInPlaceObject* in_place = nullptr;
    if (m_browser &&
        SUCCEEDED(m_browser->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&in_place)))) {
        RECT local{m_local.left, m_local.top, m_local.right, m_local.bottom};
        in_place->SetObjectRects(&local, &local);
        in_place->Release();
    }
    UpdateWindow(m_host);
}

void CWebControl::AddUrlHandlers(const CWebUrlHandler* entries, int count) {
    if (!entries || count <= 0) return;
    if (!g_handlers) g_handlers = new std::vector<CWebUrlHandler>;
    for (int i = 0; i < count; ++i) {
        CWebUrlHandler e{};
        std::strncpy(e.prefix, entries[i].prefix, 255);
        e.prefix[255] = 0;
        e.handler = entries[i].handler;
        g_handlers->push_back(e);
    }
}

void CWebControl::OnBeforeNavigate(const VARIANT* url, VARIANT_BOOL* cancel) {
    const wchar_t* text = nullptr;
    if (url && url->vt == VT_BSTR)
        text = url->bstrVal;
    else if (url && url->vt == (VT_BYREF | VT_VARIANT) && url->pvarVal && url->pvarVal->vt == VT_BSTR)
        text = url->pvarVal->bstrVal;
    if (!text || !g_handlers) return;
    // Addresses up to 1023 characters are matched whole; the handlers copy what they keep.
    char address[kMaxUrl + 1];
    std::wstring wide(text);
    if (wide.size() > kMaxUrl) wide.resize(kMaxUrl);
    if (WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, address, sizeof address, nullptr, nullptr) == 0)
        return;
    for (const CWebUrlHandler& e : *g_handlers) {
        size_t n = std::strlen(e.prefix);
        if (std::strncmp(address, e.prefix, n) != 0) continue;
        if (cancel) *cancel = VARIANT_FALSE;
        if (e.handler && e.handler(address) != 0 && cancel) *cancel = VARIANT_TRUE;
        return;
    }
}

int CWebControl::HandlerCount() {
    return g_handlers ? int(g_handlers->size()) : 0;
}

int CWebControl::ObjectCount() {
    return g_objects;
}

void CWebControl::Shutdown() {
    if (m_ole_object) {
        if (m_connection) {
            m_connection->Unadvise(m_cookie);
            m_connection->Release();
            m_connection = nullptr;
        }
        if (m_container) {
            m_container->Release();
            m_container = nullptr;
        }
        m_ole_object->Close(OLECLOSE_NOSAVE);
        m_ole_object->SetClientSite(nullptr);
        m_ole_object->Release();
        m_ole_object = nullptr;
    }
    if (m_hooked_child && m_saved_proc && IsWindow(m_hooked_child))
        SetWindowLongPtrA(m_hooked_child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_saved_proc));
    m_hooked_child = nullptr;
    m_saved_proc = nullptr;
    // The sites forward their counts to this control, which is going: cut them loose first.
    delete m_client_site;
    delete m_in_place_site;
    delete m_ui_handler;
    delete m_events;
    m_client_site = nullptr;
    m_in_place_site = nullptr;
    m_ui_handler = nullptr;
    m_events = nullptr;
    if (m_browser) {
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_host && IsWindow(m_host)) SetWindowLongPtrA(m_host, GWLP_USERDATA, 0);
    if (m_ole_counted) {
        m_ole_counted = false;
        if (--g_ole_count == 0) OleUninitialize();
    }
    if (--g_objects == 0) {
        delete g_handlers;
        g_handlers = nullptr;
    }
}
