#pragma once
// The system's web browser control and the few COM services that host it: OleInitialize,
// CoCreateInstance of the browser's class, and the interfaces the host and the control trade
// (IWebBrowser2, IOleObject, IOleInPlaceObject, the site interfaces, the event connection through
// IDispatch). The control lays out HTML and CSS with litehtml and draws it into a child window of the
// window it is activated in, with the system's text; it runs no script. A link click, like every
// navigation, raises BeforeNavigate2 (dispatch id 250) on the advised event sink; when nobody cancels,
// a file page (a "file://" URL or an absolute path) loads in place and an http or https URL goes to the
// desktop's browser through the opener the program installs (win32_set_web_url_opener).
#include "Platform/Win32/win32_shell_services.h"
#include "Platform/Win32/win32_types.h"

#include <cstdint>

using VARIANT_BOOL = int16_t;
using BSTR = const wchar_t*;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200u);
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}

struct GUID {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
bool IsEqualGUID(const GUID& a, const GUID& b);

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IOleClientSite;
extern const IID IID_IOleWindow;
extern const IID IID_IOleInPlaceSite;
extern const IID IID_IDocHostUIHandler;
extern const IID IID_IOleObject;
extern const IID IID_IOleInPlaceObject;
extern const IID IID_IWebBrowser2;
extern const IID IID_IConnectionPointContainer;
extern const IID IID_IConnectionPoint;
extern const IID DIID_DWebBrowserEvents2;
extern const CLSID CLSID_WebBrowser; // {8856F961-340A-11D0-A96B-00C04FD705A2}

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr int DISPID_BEFORENAVIGATE2 = 250;
constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;
constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x8;

enum : uint16_t { VT_EMPTY = 0, VT_BSTR = 8, VT_BOOL = 11, VT_VARIANT = 12, VT_BYREF = 0x4000 };
struct VARIANT {
    uint16_t vt = VT_EMPTY;
    union {
        BSTR bstrVal;
        VARIANT* pvarVal;
        VARIANT_BOOL* pboolVal;
        LONG lVal;
    };
    VARIANT() : bstrVal(nullptr) {}
};
struct DISPPARAMS {
    VARIANT* rgvarg; // arguments in reverse order
    LONG* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};
struct DOCHOSTUIINFO {
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
    const wchar_t* pchHostCss;
    const wchar_t* pchHostNS;
};
struct OLEINPLACEFRAMEINFO {
    UINT cb;
    BOOL fMDIApp;
    HWND hwndFrame;
    void* haccel;
    UINT cAccelEntries;
};

// Interfaces. Destruction goes through Release.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};
struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, const wchar_t** names, UINT count, DWORD locale, LONG* ids) = 0;
    virtual HRESULT Invoke(LONG id, REFIID iid, DWORD locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                           void* exception, UINT* arg_error) = 0;

  protected:
    ~IDispatch() = default;
};
struct IOleClientSite : IUnknown {
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, void** moniker) = 0;
    virtual HRESULT GetContainer(void** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

  protected:
    ~IOleClientSite() = default;
};
struct IOleWindow : IUnknown {
    virtual HRESULT GetWindow(HWND* window) = 0;
    virtual HRESULT ContextSensitiveHelp(BOOL enter) = 0;

  protected:
    ~IOleWindow() = default;
};
struct IOleInPlaceSite : IOleWindow {
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT GetWindowContext(void** frame, void** document, RECT* position, RECT* clip,
                                     OLEINPLACEFRAMEINFO* info) = 0;
    virtual HRESULT Scroll(SIZE extent) = 0;
    virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    virtual HRESULT DiscardUndoState() = 0;
    virtual HRESULT DeactivateAndUndo() = 0;
    virtual HRESULT OnPosRectChange(const RECT* position) = 0;

  protected:
    ~IOleInPlaceSite() = default;
};
struct IDocHostUIHandler : IUnknown {
    virtual HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) = 0;
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
    virtual HRESULT ShowUI(DWORD id, void* active, void* target, void* frame, void* document) = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(BOOL enable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
    virtual HRESULT ResizeBorder(const RECT* border, void* window, BOOL frame_window) = 0;
    virtual HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD id) = 0;
    virtual HRESULT GetOptionKeyPath(wchar_t** key, DWORD reserved) = 0;
    virtual HRESULT GetDropTarget(void* drop_target, void** out) = 0;
    virtual HRESULT GetExternal(IDispatch** out) = 0;
    virtual HRESULT TranslateUrl(DWORD translate, const wchar_t* url, wchar_t** out) = 0;
    virtual HRESULT FilterDataObject(void* object, void** out) = 0;

  protected:
    ~IDocHostUIHandler() = default;
};
struct IOleObject : IUnknown {
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                           const RECT* position) = 0;
    virtual HRESULT Close(DWORD save_option) = 0;

  protected:
    ~IOleObject() = default;
};
struct IOleInPlaceObject : IOleWindow {
    virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;

  protected:
    ~IOleInPlaceObject() = default;
};
struct IConnectionPoint : IUnknown {
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;

  protected:
    ~IConnectionPoint() = default;
};
struct IConnectionPointContainer : IUnknown {
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};
struct IWebBrowser2 : IDispatch {
    virtual HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post_data,
                              VARIANT* headers) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Refresh() = 0;
    virtual HRESULT put_Left(LONG value) = 0;
    virtual HRESULT put_Top(LONG value) = 0;
    virtual HRESULT put_Width(LONG value) = 0;
    virtual HRESULT put_Height(LONG value) = 0;
    virtual HRESULT put_RegisterAsDropTarget(VARIANT_BOOL value) = 0;

  protected:
    ~IWebBrowser2() = default;
};

HRESULT OleInitialize(void* reserved);
void OleUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

// Code page conversions; the system code page is UTF-8 here. Counts include the terminator when the
// source length is -1; 0 on failure (a buffer too small).
constexpr UINT CP_ACP = 0;
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* text, int length, wchar_t* out,
                        int out_size);
int WideCharToMultiByte(UINT code_page, DWORD flags, const wchar_t* text, int length, char* out, int out_size,
                        const char* default_char, BOOL* used_default);

// ---- This system's own additions -----------------------------------------------------------------
// Where an http or https URL that nobody cancelled goes (the program installs the desktop's opener).
using win32_url_opener = int32_t (*)(const char* url);
void win32_set_web_url_opener(win32_url_opener opener);
// Where images of pages are read: 32-bit 0x00RRGGBB pixels, row by row; false when unreadable.
using win32_image_reader = bool (*)(const char* path, uint32_t** pixels, int* width, int* height);
void win32_set_web_image_reader(win32_image_reader reader);
// The browser control's view window inside a host window (null when none), for tests and hooks.
HWND win32_web_view_of(HWND host);
// The page shown in a view ("" when none) and the rectangle, in the view's client coordinates, of the
// first link whose address contains the text; false when there is none.
const char* win32_web_view_page(HWND view);
BOOL win32_web_view_link_rect(HWND view, const char* href_part, RECT* out);
// Live browser objects (tests check that every one was released).
int win32_web_browsers_alive();
