/*
 * Declares a control that hosts the system browser through COM, together with four small objects
 * that this browser calls back. A CWebControl is made for an owner window and a placement, then
 * told to Navigate and Show. The two sites, the UI handler and the event object each keep a
 * pointer to the control they were made for, through which a callback can reach it. Handlers given
 * to AddUrlHandlers belong to no single control, so a route added for one view is met by the
 * others too.
 */
#pragma once
// The embedded web view: the system's browser control in a borderless popup of its own over a part of
// another window. Every navigation is offered to the shared URL handler table first; a handler that
// answers non-zero cancels it. Local pages call back into the program that way.
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/web_browser.h"
#include "Platform/Win32/win32.h"

#include <cstdint>

class CWebControl;

// One row of the table passed to AddUrlHandlers. The prefix is stored in the row itself, so 255
// characters and the zero fill it exactly. The handler is a plain function without a context
// argument, so it has to find its state in globals.
struct CWebUrlHandler {
    char prefix[256]; // zero-terminated, at most 255 characters
    int (*handler)(const char* url);
};

// Answers the browser's questions about its container. The stubbed methods return E_NOTIMPL, so
// the browser gets no moniker, no container object and no saving through this site.
class CClientSite : public IOleClientSite {
  public:
    explicit CClientSite(CWebControl* control) : m_control(control) {}
    virtual ~CClientSite() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SaveObject() override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD, DWORD, void**) override { return E_NOTIMPL; }
    HRESULT GetContainer(void**) override { return E_NOTIMPL; }
    HRESULT ShowObject() override { return E_NOTIMPL; }
    HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  private:
    // A bare pointer: the destructor is defaulted and releases nothing, so the control has to
    // outlive any use of its site.
    CWebControl* m_control;
};

class CInPlaceSite : public IOleInPlaceSite {
  public:
    explicit CInPlaceSite(CWebControl* control) : m_control(control) {}
    virtual ~CInPlaceSite() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK lets the browser activate inside the host window; S_FALSE would refuse it, and the page
    // would not become live in place.
    HRESULT CanInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return S_OK; }
    HRESULT OnUIActivate() override { return S_OK; }
    HRESULT GetWindowContext(void** frame, void** document, RECT* position, RECT* clip,
                             OLEINPLACEFRAMEINFO* info) override;
    HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }
    HRESULT DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT OnPosRectChange(const RECT*) override { return S_OK; }

  private:
    CWebControl* m_control;
};

class CDocHostUIHandler : public IDocHostUIHandler {
  public:
    explicit CDocHostUIHandler(CWebControl* control) : m_control(control) {}
    virtual ~CDocHostUIHandler() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // S_OK: the page shows no context menu.
    HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT ShowUI(DWORD, void*, void*, void*, void*) override { return E_NOTIMPL; }
    HRESULT HideUI() override { return E_NOTIMPL; }
    HRESULT UpdateUI() override { return E_NOTIMPL; }
    HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
    HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    HRESULT ResizeBorder(const RECT*, void*, BOOL) override { return E_NOTIMPL; }
    HRESULT TranslateAccelerator(MSG*, const GUID*, DWORD) override { return E_NOTIMPL; }
    HRESULT GetOptionKeyPath(wchar_t**, DWORD) override { return E_NOTIMPL; }
    HRESULT GetDropTarget(void*, void**) override { return E_NOTIMPL; }
    // Scripts find no program object behind window.external, so a page reaches the program by
    // navigating to a handled URL instead.
    HRESULT GetExternal(IDispatch**) override { return E_NOTIMPL; }
    HRESULT TranslateUrl(DWORD, const wchar_t*, wchar_t**) override { return E_NOTIMPL; }
    HRESULT FilterDataObject(void*, void**) override { return E_NOTIMPL; }
    // 12 at construction: no 3D border, no scroll bars.
    DWORD m_flags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;

  private:
    CWebControl* m_control;
};

// Receives the browser's events as a late-bound sink. The event source calls Invoke with numeric
// ids it already knows, so type information and name lookup can stay unimplemented.
class CWebBrowserEventsHandler : public IDispatch {
  public:
    explicit CWebBrowserEventsHandler(CWebControl* control) : m_control(control) {}
    virtual ~CWebBrowserEventsHandler() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
    // COM passes the arguments in params in reverse order, last one first, which matters when an
    // event's URL or cancel flag is picked out.
    HRESULT Invoke(LONG id, REFIID, DWORD, WORD, DISPPARAMS* params, VARIANT*, void*, UINT*) override;

  private:
    CWebControl* m_control;
};

// Reference counted for COM, starting at one for its creator. The destructor is public as well,
// and the welcome screen ends its panes with delete, so no one else may still be using a control
// at that point.
class CWebControl : public IUnknown {
  public:
    CWebControl(HWND owner, const Rect& placement, bool show_scroll_bars, bool show_border);
    CWebControl(HWND owner, const Rect& placement);
    CWebControl();
    virtual ~CWebControl();

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    bool EnsureBrowser();
    bool Navigate(const char* url);
    bool Show(bool show);
    void Refresh();
    void Move(const Rect& placement, const Rect& clip);
    // entries must hold at least count rows; a smaller table would be read past its end.
    static void AddUrlHandlers(const CWebUrlHandler* entries, int count);
    // cancel is a VARIANT_BOOL, whose true value is VARIANT_TRUE, which is -1 and not 1.
    void OnBeforeNavigate(const VARIANT* url, VARIANT_BOOL* cancel);

    HWND host_window() const { return m_host; }
    // The shared handler table and the live objects (for tests).
    static int HandlerCount();
    static int ObjectCount();

  private:
    friend class CInPlaceSite;
    // Windows calls the window procedures as free functions, so they need friendship to reach the
    // private state.
    friend LRESULT CALLBACK web_window_proc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK browser_child_proc(HWND, UINT, WPARAM, LPARAM);
    bool CreateHostWindow();
    void HookBrowserChild();
    void Shutdown();

    Rect m_local{0, 0, 0, 0};
    Rect m_placement{0, 0, 0, 0};
    HWND m_owner = nullptr;
    HWND m_host = nullptr;
    uint8_t m_show_scroll_bars = 0;
    uint8_t m_show_border = 0;
    uint8_t m_keep_frame_active = 0;
    DWORD m_cookie = 0;
    int32_t m_refs = 1;
    IWebBrowser2* m_browser = nullptr;
    IOleObject* m_ole_object = nullptr;
    CClientSite* m_client_site = nullptr;
    CInPlaceSite* m_in_place_site = nullptr;
    CDocHostUIHandler* m_ui_handler = nullptr;
    CWebBrowserEventsHandler* m_events = nullptr;
    IConnectionPointContainer* m_container = nullptr;
    IConnectionPoint* m_connection = nullptr;
    WNDPROC m_saved_proc = nullptr;
    HWND m_hooked_child = nullptr;
    bool m_ole_counted = false;
};

// Installs, once, the desktop's browser as the place where web addresses that no handler took are opened,
// and the program's picture reader for pages; every web view does it when it makes its browser.
void web_view_install_services();
