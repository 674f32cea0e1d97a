// The web browser control: COM plumbing, page loading and navigation, and litehtml's drawing surface over
// a view window's 32-bit surface with the system's text (the core library's face cache and rasteriser).
#include "Platform/Win32/web_browser.h"

#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_glyph_raster.h"
#include "Platform/Win32/win32.h"

#include <litehtml.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Shows local HTML pages inside a host's window behind the usual COM interfaces. CoCreateInstance
// makes the browser object, DoVerb gives it a child window, and Navigate2 leads through the host's
// event sink to either a file load or the outside opener. A loaded page becomes a litehtml
// document, which calls back into the same object for fonts, images, style sheets and drawing.
// Window messages find their object through one shared map from window handle to browser, so an
// entry must be gone before its browser is. OleInitialize has to come before the first creation.
bool IsEqualGUID(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// QueryInterface matches these by all sixteen bytes, so host and control must agree on every
// field, including the zero ones.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// This one and the in-place site below name interfaces of the host; the control's own
// QueryInterface answers neither.
const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07}};
const IID IID_IDocHostUIHandler = {
    0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
const IID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const IID DIID_DWebBrowserEvents2 = {
    0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
const CLSID CLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

namespace {

// Calls to OleInitialize not yet matched by OleUninitialize; CoCreateInstance refuses to create
// anything while this is zero.
int g_ole_count = 0;
// Raised in the constructor and lowered in the destructor, so a count above zero after a host has
// finished points to a reference it still holds.
int g_alive = 0;
// Receives http and https addresses. While it is null such a navigation still counts as handled,
// but nothing opens.
win32_url_opener g_opener = nullptr;
// Decodes image files for image_of. It hands over a pixel buffer that image_of gives to std::free,
// so the buffer must come from malloc or a relative of it.
win32_image_reader g_image_reader = nullptr;
constexpr const char* kViewClass = "WebBrowserView";

// UTF-8 <-> code points; bytes that are not UTF-8 pass as Latin-1.
std::u32string utf8_points(const char* s) {
    std::u32string out;
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    while (*p) {
        uint8_t b = *p;
        // The lead byte tells how many continuation bytes follow: 0 for ASCII, 1 to 3 for longer
        // sequences, and -1 for a byte that cannot start one.
        int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = b;
        bool ok = n > 0;
        if (n > 0) {
            // The mask keeps the payload bits of the lead byte. For E2 82 AC, n is 2 and the mask
            // 0x0F, so c goes from 2 to 0x82 and then to 0x20AC.
            c = b & (0x3Fu >> n);
            // The terminating zero is not a continuation byte, so a sequence cut short at the end
            // of the string stops here and the loop does not read past the terminator.
            for (int k = 1; k <= n && ok; ++k)
                if ((p[k] & 0xC0) != 0x80)
                    ok = false;
                else
                    c = (c << 6) | (p[k] & 0x3F);
        }
        if (ok) {
            out.push_back(c);
            p += n + 1;
        } else {
            // Only the lead byte is consumed on failure; the bytes after it are examined again as
            // possible starts of their own.
            out.push_back(b);
            ++p;
        }
    }
    return out;
}

// The inverse of utf8_points for one code point: the lead byte carries the top bits and each
// further byte six more. 0x20AC falls in the three-byte case and gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A null pointer gives an empty string, the same result as empty text.
std::string wide_to_utf8(const wchar_t* w) {
    std::string out;
    if (w)
        for (; *w; ++w)
            append_utf8(out, char32_t(*w));
    return out;
}

// A variant holding a string directly or by reference.
const wchar_t* variant_text(const VARIANT* v) {
    // The returned pointer is borrowed from the variant and lives no longer than its string. Null
    // means the variant holds no string, which Navigate2 reports as an invalid argument.
    if (!v) return nullptr;
    if (v->vt == VT_BSTR) return v->bstrVal;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal && v->pvarVal->vt == VT_BSTR)
        return v->pvarVal->bstrVal;
    return nullptr;
}

// Bytes pass through uint8_t because std::tolower is undefined for negative values, which a signed
// char above 0x7F would give.
bool starts_with_nocase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(uint8_t(s[i])) != std::tolower(uint8_t(prefix[i]))) return false;
    return true;
}

// "%XX" escapes of a file URL's path.
std::string unescape_path(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the string and be hexadecimal; otherwise the percent sign is
        // copied as it stands. "a%20b" becomes "a b", while "50%" stays unchanged.
        if (s[i] == '%' && i + 2 < s.size() + 0 && std::isxdigit(uint8_t(s[i + 1])) &&
            std::isxdigit(uint8_t(s[i + 2]))) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Together with the loop's own step this skips the whole escape, so text is decoded
            // once only: "%2520" gives "%20", not a space.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The local path of a file page: "file://" URLs and absolute paths; "" for anything else.
std::string local_path_of(const std::string& url) {
    if (starts_with_nocase(url, "file://")) {
        std::string rest = url.substr(7);
        // Nine characters go, not ten, so the slash that makes the path absolute stays:
        // "localhost/tmp/a.htm" becomes "/tmp/a.htm". Another host name leaves no leading slash
        // and yields the empty result.
        if (starts_with_nocase(rest, "localhost/")) rest = rest.substr(9);
        return rest.empty() || rest[0] != '/' ? std::string() : unescape_path(rest);
    }
    // A plain path is taken literally; percent escapes are decoded only in the URL form above.
    if (!url.empty() && url[0] == '/') return url;
    return std::string();
}

// The result keeps its trailing slash so that a relative name can be appended directly:
// "/docs/a.htm" gives "/docs/". Without any slash the root folder is returned.
std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

// When the file cannot be opened, out keeps its former content, so callers must look at the
// result. An empty file succeeds with an empty string.
bool read_text_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The browser's own default style: what the elements look like before a page's CSS.
const char* const kBaseStyle = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, nav, article, aside, main { display: block }
li { display: list-item }
head, script, style, title, link, meta { display: none }
table { display: table; border-collapse: separate; border-spacing: 2px }
tr { display: table-row } thead { display: table-header-group } tbody { display: table-row-group }
td, th { display: table-cell; padding: 1px } th { font-weight: bold }
body { margin: 8px; font-family: sans-serif; font-size: 16px; color: black; line-height: normal }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold }
h4, h5, h6 { font-weight: bold; margin: 1em 0 }
p, ul, ol, dl { margin: 1em 0 }
ul, ol { padding-left: 40px } ul { list-style-type: disc } ol { list-style-type: decimal }
b, strong { font-weight: bold } i, em { font-style: italic }
a { color: #0645ad; text-decoration: underline; cursor: pointer }
img { display: inline-block }
hr { border: 1px inset #888; margin: .5em 0 }
pre { white-space: pre; font-family: monospace }
br { display: block }
)";

// Identifies one rendered glyph. Faces are ordered by address, so a face has to stay at its
// address for as long as cached glyphs refer to it.
struct glyph_key {
    TQXFace* face;
    int size;
    char32_t c;
    bool operator<(const glyph_key& o) const {
        if (face != o.face) return face < o.face;
        if (size != o.size) return size < o.size;
        return c < o.c;
    }
};
// One cache shared by all browsers in the process. Nothing here removes entries, so it grows with
// each new combination of face, size and character.
std::map<glyph_key, TQXGlyphCoverage>& glyph_cache() {
    static std::map<glyph_key, TQXGlyphCoverage> cache;
    return cache;
}

// What litehtml holds as an opaque font handle. create_font allocates it, text_width and draw_text
// cast the handle back, and delete_font frees it.
struct page_font {
    TQXFace* face = nullptr;
    int size = 16;
    bool underline = false;
    bool strike = false;
    int ascent = 12, descent = 4;
};

// Renders a glyph on first use and returns the stored one afterwards. The reference stays valid
// while other glyphs are added, because std::map does not move its elements. Measuring and drawing
// both come through here, so the width litehtml lays out equals the width drawn.
const TQXGlyphCoverage& glyph_of(TQXFace* face, int size, char32_t c) {
    glyph_key key{face, size, c};
    auto& cache = glyph_cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TQXGlyphCoverage g;
    if (face && TQXGlyphRaster::Render(face, uint32_t(c), float(size), 0, 0, TQXHinting::kHinted, true, g)) {
        // The advance arrives in 1/64 pixel and is rounded to whole pixels once, before caching:
        // 500 becomes 532 >> 6 = 8.
        g.advanceX = (g.advanceX + 32) >> 6;
    } else {
        // A failed render may have left something in g, so it is reset to no coverage. The
        // character then takes half the font size as blank space, and the failure is cached too.
        g = TQXGlyphCoverage();
        g.advanceX = size / 2;
    }
    return cache.emplace(key, std::move(g)).first->second;
}

// Where litehtml draws: the view's surface, its client rectangle and the clip boxes it asks for.
struct canvas {
    uint32_t* pixels;
    int stride;
    int origin_x, origin_y; // the client area's place in the surface
    int width, height;      // client size
    // Boxes in client coordinates that all apply at once: a pixel must lie inside every one of
    // them to be drawn.
    std::vector<litehtml::position> clips;

    // Intersects the wanted box with the client area and every active clip. A box from 0 to 100 in
    // an 80 pixel wide client with a clip from 10 to 50 comes out as x 10, width 40. When nothing
    // remains it returns false and leaves out untouched.
    bool clip_of(const litehtml::position& want, litehtml::position& out) const {
        int left = std::max(want.left(), 0), top = std::max(want.top(), 0);
        int right = std::min(want.right(), width), bottom = std::min(want.bottom(), height);
        for (const auto& c : clips) {
            left = std::max(left, c.left());
            top = std::max(top, c.top());
            right = std::min(right, c.right());
            bottom = std::min(bottom, c.bottom());
        }
        if (right <= left || bottom <= top) return false;
        out = litehtml::position(left, top, right - left, bottom - top);
        return true;
    }
    // Does no bounds check of its own: x and y are client coordinates that the caller has already
    // limited through clip_of. Coverage runs from 0 to 255 and is scaled by the colour's alpha.
    void blend(int x, int y, litehtml::web_color c, uint32_t coverage) {
        uint32_t a = coverage * c.alpha / 255;
        if (!a) return;
        uint32_t& d = pixels[size_t(origin_y + y) * size_t(stride) + size_t(origin_x + x)];
        uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        // Adding 127 rounds to nearest instead of down. Black at a = 128 over white gives (0 + 255
        // * 127 + 127) / 255 = 127. The sum cannot go negative because a is at most 255.
        dr = (c.red * a + dr * (255 - a) + 127) / 255;
        dg = (c.green * a + dg * (255 - a) + 127) / 255;
        db = (c.blue * a + db * (255 - a) + 127) / 255;
        // The top byte is set to full, so a drawn pixel is opaque whatever the surface held there
        // before.
        d = 0xFF000000u | (dr << 16) | (dg << 8) | db;
    }
    void fill(const litehtml::position& box, litehtml::web_color c) {
        litehtml::position r;
        if (!clip_of(box, r)) return;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                blend(x, y, c, 255);
    }
};

// A decoded picture, row by row without padding. Zero width marks a file that could not be read,
// which image_of remembers so as not to try again.
struct image_entry {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class WebBrowser;
// Maps each view window to its browser without holding a reference. DoVerb adds the entry and
// destroy_view, which the destructor also calls, takes it out.
std::map<HWND, WebBrowser*>& views() {
    static std::map<HWND, WebBrowser*> v;
    return v;
}
LRESULT CALLBACK view_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class WebBrowser final : public IWebBrowser2,
                         public IOleObject,
                         public IOleInPlaceObject,
                         public IConnectionPointContainer,
                         public IConnectionPoint,
                         public litehtml::document_container {
  public:
    WebBrowser() { ++g_alive; }
    ~WebBrowser() {
        --g_alive;
        // The view goes before the site and the sink are released, so window messages sent during
        // its destruction cannot reach a half-destroyed browser.
        destroy_view();
        if (site_) site_->Release();
        if (sink_) sink_->Release();
    }

    // IUnknown (one identity for every interface)
    HRESULT QueryInterface(REFIID iid, void** out) override {
        // Each base class sits at its own address inside the object, so every interface needs its
        // own cast before it is stored as void*. IUnknown always yields the same pointer, which
        // COM requires for comparing identities. On an unknown interface out is null and no
        // reference is added.
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) ||
            IsEqualGUID(iid, IID_IWebBrowser2))
            *out = static_cast<IWebBrowser2*>(this);
        else if (IsEqualGUID(iid, IID_IOleObject))
            *out = static_cast<IOleObject*>(this);
        else if (IsEqualGUID(iid, IID_IOleInPlaceObject) || IsEqualGUID(iid, IID_IOleWindow))
            *out = static_cast<IOleInPlaceObject*>(this);
        else if (IsEqualGUID(iid, IID_IConnectionPointContainer))
            *out = static_cast<IConnectionPointContainer*>(this);
        else if (IsEqualGUID(iid, IID_IConnectionPoint))
            *out = static_cast<IConnectionPoint*>(this);
        else
            return E_NOINTERFACE;
        ++refs_;
        return S_OK;
    }
    ULONG AddRef() override { return ULONG(++refs_); }
    ULONG Release() override {
        int left = --refs_;
        // The object must have been created with new and must not be touched after the last
        // Release; members may be read afterwards only by a caller that holds its own reference.
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IDispatch: the browser's automation by name is not offered.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
    HRESULT Invoke(LONG, REFIID, DWORD, WORD, DISPPARAMS*, VARIANT*, void*, UINT*) override {
        return E_NOTIMPL;
    }

    // IWebBrowser2
    HRESULT Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
        const wchar_t* text = variant_text(url);
        if (!text) return E_INVALIDARG;
        // Success also covers a navigation that the sink cancelled or that went to the outside
        // opener; failure means an unsupported address or an unreadable file.
        return navigate(wide_to_utf8(text)) ? S_OK : E_FAIL;
    }
    HRESULT Stop() override { return S_OK; }
    HRESULT Refresh() override {
        // Reloads straight from the file without asking the sink. Before the first successful load
        // there is nothing to do.
        if (!page_.empty()) load(page_);
        return S_OK;
    }
    // The four position setters store their value even without a view; DoVerb later overwrites all
    // of them with its own rectangle.
    HRESULT put_Left(LONG v) override {
        rect_.left = v;
        return place();
    }
    HRESULT put_Top(LONG v) override {
        rect_.top = v;
        return place();
    }
    HRESULT put_Width(LONG v) override {
        width_ = v;
        return place();
    }
    HRESULT put_Height(LONG v) override {
        height_ = v;
        return place();
    }
    HRESULT put_RegisterAsDropTarget(VARIANT_BOOL v) override {
        drop_target_ = v != VARIANT_FALSE;
        return S_OK;
    }

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override {
        // The new site is referenced before the old one is released, so setting the same site
        // again cannot drop its last reference in between. A null site just detaches.
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    HRESULT DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND parent, const RECT* position) override {
        if (verb != OLEIVERB_SHOW) return E_NOTIMPL;
        if (!parent || !IsWindow(parent) || !position) return E_INVALIDARG;
        // A site given with the verb replaces the stored one; a null one leaves the stored site in
        // place.
        if (site && site != site_) SetClientSite(site);
        rect_.left = position->left;
        rect_.top = position->top;
        width_ = position->right - position->left;
        height_ = position->bottom - position->top;
        // Showing a second time keeps the existing window and only moves it; the parent given then
        // is checked but not applied.
        if (!view_) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = view_proc;
            wc.lpszClassName = kViewClass;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            RegisterClassA(&wc); // refused when registered already: the class stays as it is
            view_ = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE, rect_.left, rect_.top, width_,
                                    height_, parent, nullptr, nullptr, nullptr);
            if (!view_) return E_FAIL;
            // The map entry comes after creation, so messages sent while the window is being
            // created go to DefWindowProcA.
            views()[view_] = this;
        }
        return place();
    }
    // Only the window is given up. The loaded document, site and sink remain, and a later DoVerb
    // can show the same page in a new window.
    HRESULT Close(DWORD) override {
        destroy_view();
        return S_OK;
    }

    // IOleInPlaceObject
    HRESULT GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = view_;
        return view_ ? S_OK : E_FAIL;
    }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT SetObjectRects(const RECT* position, const RECT*) override {
        if (!position) return E_INVALIDARG;
        rect_.left = position->left;
        rect_.top = position->top;
        width_ = position->right - position->left;
        height_ = position->bottom - position->top;
        return place();
    }

    // IConnectionPointContainer, IConnectionPoint: one sink for the browser's events.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualGUID(iid, DIID_DWebBrowserEvents2)) return E_NOINTERFACE;
        *out = static_cast<IConnectionPoint*>(this);
        // The browser is its own connection point, so the reference handed out keeps the whole
        // browser alive until the host releases it.
        ++refs_;
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        IDispatch* d = nullptr;
        // The reference obtained here becomes the one sink_ owns, so no further AddRef follows. It
        // is fetched before the old sink is released, and a sink without IDispatch leaves the old
        // one connected.
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))) || !d)
            return E_NOINTERFACE;
        if (sink_) sink_->Release();
        sink_ = d;
        *cookie = ++cookie_;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        // A cookie from a connection that a later Advise replaced no longer matches and is
        // refused, so its former owner cannot cut off the new sink.
        if (!sink_ || cookie != cookie_) return CONNECT_E_NOCONNECTION;
        sink_->Release();
        sink_ = nullptr;
        return S_OK;
    }

    // Navigation: BeforeNavigate2 first; then a file page loads here and a web address goes outside.
    bool navigate(const std::string& url) {
        // The sink is asked before the address is examined, so it also sees schemes that cannot be
        // opened here and may handle them by cancelling. A cancelled navigation counts as handled
        // and returns true.
        if (before_navigate(url)) return true;
        std::string path = local_path_of(url);
        if (!path.empty()) return load(path);
        if (starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://")) {
            if (g_opener) g_opener(url.c_str());
            return true;
        }
        return false;
    }
    // True when the sink cancelled.
    bool before_navigate(const std::string& url) {
        if (!sink_) return false;
        std::u32string points = utf8_points(url.c_str());
        std::wstring wide(points.begin(), points.end());
        VARIANT url_text, url_ref, cancel, empty[4];
        // The string belongs to the local wide, so the sink may read it only during the call and
        // must copy what it wants to keep.
        url_text.vt = VT_BSTR;
        url_text.bstrVal = wide.c_str();
        url_ref.vt = VT_BYREF | VT_VARIANT;
        url_ref.pvarVal = &url_text;
        VARIANT_BOOL cancelled = VARIANT_FALSE;
        cancel.vt = VT_BYREF | VT_BOOL;
        cancel.pboolVal = &cancelled;
        VARIANT browser;
        // Automation passes arguments last to first: the cancel flag, the event's last parameter,
        // is args[0], and the address, its second, is args[5] of the seven.
        VARIANT args[7] = {cancel, empty[0], empty[1], empty[2], empty[3], url_ref, browser};
        DISPPARAMS params{args, nullptr, 7, 0};
        IDispatch* sink = sink_;
        // The handler may call Unadvise or Advise while it runs, which releases sink_; the extra
        // reference keeps the sink alive until Invoke has returned.
        sink->AddRef();
        sink->Invoke(DISPID_BEFORENAVIGATE2, IID_IUnknown, 0, 1, &params, nullptr, nullptr, nullptr);
        sink->Release();
        // The sink cancels by writing through the VARIANT_BOOL pointer; left alone, the flag is
        // still false and navigation goes on.
        return cancelled != VARIANT_FALSE;
    }
    bool load(const std::string& path) {
        std::string html;
        // Reading comes first, so a missing file leaves the current page, its folder and its
        // document as they were.
        if (!read_text_file(path, html)) return false;
        page_ = path;
        // The folder must be set before the document is built, because litehtml asks for linked
        // style sheets while parsing and import_css resolves them against it.
        base_ = folder_of(path);
        // The context with the default style is parsed once and shared by all later pages of this
        // browser.
        if (!context_) {
            context_ = std::make_unique<litehtml::context>();
            context_->load_master_stylesheet(kBaseStyle);
        }
        document_ = litehtml::document::createFromString(html.c_str(), this, context_.get());
        layout();
        if (view_) InvalidateRect(view_, nullptr, FALSE);
        return document_ != nullptr;
    }
    void layout() {
        // A page loaded before the control has a width is not laid out yet; place() calls this
        // again once DoVerb has set the size.
        if (document_ && width_ > 0) document_->render(width_);
    }

    void paint() {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint bracket everything, even when no surface is available, since an
        // update region left unvalidated would bring WM_PAINT back again and again.
        BeginPaint(view_, &ps);
        win32_surface s;
        if (win32_get_surface(view_, &s)) {
            canvas c{s.pixels, s.stride, s.client_x, s.client_y, s.client_width, s.client_height, {}};
            // White goes down first, so a page without a background of its own does not show the
            // previous frame.
            c.fill(litehtml::position(0, 0, c.width, c.height), litehtml::web_color(255, 255, 255));
            if (document_) {
                litehtml::position clip(0, 0, c.width, c.height);
                // litehtml's clip callbacks get no drawing handle, so they find the canvas through
                // active_. It points to a local variable and must be cleared before this block
                // ends.
                active_ = &c;
                // Drawing at offset 0, 0 makes page and client coordinates the same, which mouse()
                // and link_rect rely on.
                document_->draw(reinterpret_cast<litehtml::uint_ptr>(&c), 0, 0, &clip);
                active_ = nullptr;
            }
        }
        EndPaint(view_, &ps);
    }
    void mouse(UINT message, int x, int y) {
        if (!document_) return;
        litehtml::position::vector redraw;
        // Drops whatever an earlier event may have left, so only a click made during this event
        // can navigate.
        pending_.clear();
        if (message == WM_LBUTTONDOWN)
            document_->on_lbutton_down(x, y, x, y, redraw);
        else if (message == WM_LBUTTONUP)
            document_->on_lbutton_up(x, y, x, y, redraw);
        else
            document_->on_mouse_over(x, y, x, y, redraw);
        if (!redraw.empty()) InvalidateRect(view_, nullptr, FALSE);
        if (!pending_.empty()) {
            // The click handler merely notes the address, and navigation starts here, after the
            // document has returned from its event call. Loading inside that call would replace
            // document_ while its code is still running. The copy lets pending_ be cleared first.
            std::string url = pending_;
            pending_.clear();
            navigate(url);
        }
    }
    void context_menu(int x, int y) {
        // The host decides; this control has no menu of its own to show.
        IDocHostUIHandler* ui = nullptr;
        // The handler is asked for anew at each click, so a changed site takes effect at once; the
        // reference gained is returned after the call.
        if (site_ && SUCCEEDED(site_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&ui))) &&
            ui) {
            POINT p{x, y};
            ui->ShowContextMenu(0, &p, nullptr, nullptr);
            ui->Release();
        }
    }
    const std::string& page() const { return page_; }
    // Finds the first link, in document order, whose href contains part and which has a visible
    // box. Before layout the boxes are empty and the search finds nothing.
    bool link_rect(const char* part, RECT* out) const {
        if (!document_) return false;
        return find_link(document_->root(), part, out);
    }

    // litehtml's drawing surface
    litehtml::uint_ptr create_font(const char* face_name, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        std::string family = face_name ? face_name : "sans-serif";
        // Only the first family of a CSS list is used: "'Open Sans', Arial" becomes "Open Sans"
        // after the quotes and outer blanks are removed.
        family = family.substr(0, family.find(','));
        family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
        family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
        litehtml::trim(family);
        if (family.empty()) family = "sans-serif";
        std::string pattern = family;
        // CSS weights collapse to two steps: 600 and above ask for a bold face, anything lighter
        // for the regular one.
        if (weight >= 600) pattern += ":bold";
        if (italic == litehtml::fontStyleItalic) pattern += ":italic";
        auto* f = new page_font;
        f->face = TQXFaceCache::MatchFace(pattern.c_str());
        // The second attempt drops the weight and slant as well. The face can still be null
        // afterwards, and glyph_of and the metrics below allow for that.
        if (!f->face) f->face = TQXFaceCache::MatchFace("sans-serif");
        f->size = std::max(size, 1);
        f->underline = decoration & litehtml::font_decoration_underline;
        f->strike = decoration & litehtml::font_decoration_linethrough;
        int32_t asc = 0, desc = 0;
        if (f->face && TQXGlyphRaster::LineMetrics(f->face, float(f->size), TQXHinting::kHinted, asc, desc)) {
            f->ascent = int((asc + 32) >> 6);
            // The descent comes as a negative distance below the baseline in 1/64 pixel, so it is
            // negated before rounding: -250 gives 282 >> 6 = 4.
            f->descent = int((-desc + 32) >> 6);
        } else {
            // Without metrics the size is split three to one, with the descent taking the rounding
            // remainder: size 18 gives 13 and 5, which still add up to 18.
            f->ascent = f->size * 3 / 4;
            f->descent = f->size - f->ascent;
        }
        if (fm) {
            fm->ascent = f->ascent;
            fm->descent = f->descent;
            fm->height = f->ascent + f->descent;
            fm->x_height = f->size / 2;
            // Spaces must be drawn when a decoration is set, or an underline would break between
            // words.
            fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration;
        }
        return reinterpret_cast<litehtml::uint_ptr>(f);
    }
    void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<page_font*>(font); }
    int text_width(const char* text, litehtml::uint_ptr font) override {
        auto* f = reinterpret_cast<page_font*>(font);
        int w = 0;
        for (char32_t c : utf8_points(text))
            w += glyph_of(f->face, f->size, c).advanceX;
        return w;
    }
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override {
        auto* c = reinterpret_cast<canvas*>(hdc);
        auto* f = reinterpret_cast<page_font*>(font);
        litehtml::position r;
        // The box is wider than the measured text so that glyphs leaning past their advance are
        // not cut: x 20, width 50 and size 16 give 18 to 88. Nothing is drawn if none of it is
        // visible.
        if (!c->clip_of(litehtml::position(pos.x - 2, pos.y, pos.width + 4 + f->size, pos.height), r)) return;
        int x = pos.x, baseline = pos.y + f->ascent;
        for (char32_t ch : utf8_points(text)) {
            const TQXGlyphCoverage& g = glyph_of(f->face, f->size, ch);
            for (int gy = 0; gy < g.rows; ++gy) {
                // top is the distance from the baseline up to the glyph's first row: with the
                // baseline at 115 and top 11, row 0 lands on 104. Rows and columns outside the
                // clip are skipped because blend does not check them.
                int py = baseline - g.top + gy;
                if (py < r.top() || py >= r.bottom()) continue;
                for (int gx = 0; gx < g.width; ++gx) {
                    int px = x + g.left + gx;
                    if (px < r.left() || px >= r.right()) continue;
                    c->blend(px, py, color, g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)]);
                }
            }
            x += g.advanceX;
        }
        // By now x has moved by the sum of all advances, so the lines span exactly the drawn text,
        // spaces included.
        if (f->underline) c->fill(litehtml::position(pos.x, baseline + 1, x - pos.x, 1), color);
        if (f->strike) c->fill(litehtml::position(pos.x, baseline - f->ascent / 3, x - pos.x, 1), color);
    }
    // At 96 pixels and 72 points to the inch, 12 points give 16 pixels; fractions are cut off.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        auto* c = reinterpret_cast<canvas*>(hdc);
        // Every marker is a filled square of half the box width, at least 2 pixels, centred in its
        // box. A 10 pixel box gives side 5 with 2 pixels to its left.
        int side = std::max(2, marker.pos.width / 2);
        c->fill(litehtml::position(marker.pos.x + (marker.pos.width - side) / 2,
                                   marker.pos.y + (marker.pos.height - side) / 2, side, side),
                marker.color);
    }
    void load_image(const char* src, const char* baseurl, bool) override { image_of(src, baseurl); }
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
        const image_entry* img = image_of(src, baseurl);
        sz.width = img ? img->width : 0;
        sz.height = img ? img->height : 0;
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        auto* c = reinterpret_cast<canvas*>(hdc);
        if (bg.image.empty()) {
            // The border box serves as a temporary clip, so the colour covers only where it
            // overlaps the clip box. The push and pop must stay paired, or later drawing would be
            // cut to this box.
            c->clips.push_back(bg.border_box);
            c->fill(bg.clip_box, bg.color);
            c->clips.pop_back();
            return;
        }
        const image_entry* img = image_of(bg.image.c_str(), bg.baseurl.c_str());
        if (!img || img->width <= 0 || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        litehtml::position r;
        if (!c->clip_of(bg.clip_box, r)) return;
        // Drawn once at its place, scaled to the size the layout gives it (nearest pixel).
        litehtml::position place(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
        for (int y = std::max(r.top(), place.top()); y < std::min(r.bottom(), place.bottom()); ++y)
            for (int x = std::max(r.left(), place.left()); x < std::min(r.right(), place.right()); ++x) {
                // Maps a screen pixel back to the source: with a 100 pixel wide image shown 50
                // wide, offset 10 reads column 20. The offset is below the shown width, so the
                // index stays inside the image.
                int sx = (x - place.x) * img->width / place.width,
                    sy = (y - place.y) * img->height / place.height;
                uint32_t p = img->pixels[size_t(sy) * size_t(img->width) + size_t(sx)];
                // The image's own top byte is ignored and its pixels are drawn opaque.
                c->blend(x, y, litehtml::web_color(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)), 255);
            }
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& box,
                      bool) override {
        auto* c = reinterpret_cast<canvas*>(hdc);
        auto visible = [](const litehtml::border& e) {
            return e.width > 0 && e.style != litehtml::border_style_none &&
                   e.style != litehtml::border_style_hidden;
        };
        // Each visible edge is one solid bar, whatever its line style or corner radius. The side
        // bars run the full height and come last, so opaque side colours win in the corners.
        if (visible(b.top)) c->fill(litehtml::position(box.x, box.y, box.width, b.top.width), b.top.color);
        if (visible(b.bottom))
            c->fill(litehtml::position(box.x, box.bottom() - b.bottom.width, box.width, b.bottom.width),
                    b.bottom.color);
        if (visible(b.left))
            c->fill(litehtml::position(box.x, box.y, b.left.width, box.height), b.left.color);
        if (visible(b.right))
            c->fill(litehtml::position(box.right() - b.right.width, box.y, b.right.width, box.height),
                    b.right.color);
    }
    void set_caption(const char*) override {}
    void set_base_url(const char* base_url) override {
        if (base_url && *base_url) base_ = folder_of(resolve(base_url, base_) + "x");
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char* url, const litehtml::element::ptr&) override {
        // Runs inside litehtml's mouse handling; mouse() picks the address up afterwards.
        if (url) pending_ = resolve(url, base_);
    }
    void set_cursor(const char*) override {}
    // Works byte by byte, so in the default C locale only ASCII letters change and multi-byte
    // characters stay intact. Other transforms, such as capitalising, leave the text as it is.
    void transform_text(std::string& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase)
            for (auto& ch : text)
                ch = char(std::toupper(uint8_t(ch)));
        else if (tt == litehtml::text_transform_lowercase)
            for (auto& ch : text)
                ch = char(std::tolower(uint8_t(ch)));
    }
    void import_css(std::string& text, const std::string& url, std::string& baseurl) override {
        // Only style sheets on this machine are read; a page never fetches from the network.
        std::string path = local_path_of(resolve(url, baseurl.empty() ? base_ : baseurl));
        // A sheet that is not local or cannot be read becomes empty text, and the page goes on
        // without it.
        if (path.empty() || !read_text_file(path, text)) text.clear();
        // Handed back to litehtml so that addresses inside the sheet resolve beside the sheet, not
        // beside the page.
        baseurl = folder_of(path);
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        // Outside paint() there is no canvas and the request is ignored; del_clip applies the same
        // test, so pushes and pops stay matched.
        if (active_) active_->clips.push_back(pos);
    }
    void del_clip() override {
        if (active_ && !active_->clips.empty()) active_->clips.pop_back();
    }
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, width_, height_);
    }
    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to create its standard element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = width_;
        media.height = height_;
        media.device_width = width_;
        media.device_height = height_;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(std::string& language, std::string& culture) const override {
        language = "en";
        culture = "";
    }

  private:
    // An address relative to the page's folder becomes a file URL; absolute URLs stay as they are.
    static std::string resolve(const std::string& url, const std::string& base) {
        if (url.find("://") != std::string::npos || url.empty()) return url;
        if (url[0] == '/') return "file://" + url;
        if (url[0] == '#') return url;
        return "file://" + base + url;
    }
    const image_entry* image_of(const char* src, const char* baseurl) {
        if (!src || !*src) return nullptr;
        std::string path = local_path_of(resolve(src, baseurl && *baseurl ? folder_of(baseurl) : base_));
        if (path.empty()) return nullptr;
        auto it = images_.find(path);
        // A hit also covers files that failed before, stored with zero width, so a broken image
        // costs one attempt and not one per paint.
        if (it != images_.end()) return it->second.width > 0 ? &it->second : nullptr;
        image_entry e;
        uint32_t* pixels = nullptr;
        if (g_image_reader && g_image_reader(path.c_str(), &pixels, &e.width, &e.height) && pixels &&
            e.width > 0 && e.height > 0) {
            // The pixels are copied, so the reader's buffer can be freed below on both paths;
            // freeing null does nothing.
            e.pixels.assign(pixels, pixels + size_t(e.width) * size_t(e.height));
        } else {
            e.width = e.height = 0;
        }
        std::free(pixels);
        // The returned pointer refers to the map's own entry, which stays in place when other
        // images are added.
        auto& stored = images_[path] = std::move(e);
        return stored.width > 0 ? &stored : nullptr;
    }
    // An inline link has no box of its own: its place is the union of its words' boxes.
    static void union_boxes(const litehtml::element::ptr& el, litehtml::position& box) {
        litehtml::position p = el->get_placement();
        if (p.width > 0 && p.height > 0) {
            // An empty box means nothing has been collected yet, so the first real one is taken
            // whole; merging with it would stretch the result to the origin.
            if (box.width <= 0 || box.height <= 0) {
                box = p;
            } else {
                int left = std::min(box.left(), p.left()), top = std::min(box.top(), p.top());
                int right = std::max(box.right(), p.right()), bottom = std::max(box.bottom(), p.bottom());
                box = litehtml::position(left, top, right - left, bottom - top);
            }
        }
        for (size_t i = 0; i < el->get_children_count(); ++i)
            union_boxes(el->get_child(int(i)), box);
    }
    static bool find_link(const litehtml::element::ptr& el, const char* part, RECT* out) {
        if (!el) return false;
        const char* tag = el->get_tagName();
        if (tag && std::strcmp(tag, "a") == 0) {
            const char* href = el->get_attr("href");
            if (href && std::strstr(href, part)) {
                litehtml::position p(0, 0, 0, 0);
                union_boxes(el, p);
                // A matching link without any visible box is passed over, and the search goes on
                // into its children and the elements after it.
                if (p.width > 0 && p.height > 0) {
                    *out = RECT{p.left(), p.top(), p.right(), p.bottom()};
                    return true;
                }
            }
        }
        for (size_t i = 0; i < el->get_children_count(); ++i)
            if (find_link(el->get_child(int(i)), part, out)) return true;
        return false;
    }
    // Applies the stored position to the window and lays the page out again for the new width.
    // Without a view the values simply wait. Negative sizes become zero for the window.
    HRESULT place() {
        if (view_) {
            MoveWindow(view_, rect_.left, rect_.top, std::max<LONG>(width_, 0), std::max<LONG>(height_, 0),
                       TRUE);
            layout();
        }
        return S_OK;
    }
    void destroy_view() {
        if (!view_) return;
        // Leaves the map before the window is destroyed, so messages sent on the way out no longer
        // find this browser.
        views().erase(view_);
        // Destroying the host window takes its children along, so the view may be gone already.
        if (IsWindow(view_)) DestroyWindow(view_);
        view_ = nullptr;
    }

    // Starts at one for the creator, which CoCreateInstance gives up once QueryInterface has added
    // the caller's.
    int refs_ = 1;
    IOleClientSite* site_ = nullptr;
    IDispatch* sink_ = nullptr;
    DWORD cookie_ = 0;
    HWND view_ = nullptr;
    // Only left and top are used; the size is kept in width_ and height_.
    RECT rect_{0, 0, 0, 0};
    LONG width_ = 0, height_ = 0;
    bool drop_target_ = true;
    std::string page_, base_, pending_;
    // Declared before the document, so it outlives it when the members are destroyed in reverse
    // order.
    std::unique_ptr<litehtml::context> context_;
    litehtml::document::ptr document_;
    // Keyed by local path and kept for the browser's lifetime, across pages; Refresh reads the
    // HTML again but takes known images from here.
    std::map<std::string, image_entry> images_;
    canvas* active_ = nullptr; // while painting
};

LRESULT CALLBACK view_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = views().find(window);
    // Messages may arrive before the map entry exists or after it is gone; they get the default
    // handling.
    WebBrowser* b = it == views().end() ? nullptr : it->second;
    if (b) {
        // The casts keep the sign: during capture the mouse can be left of or above the view, and
        // 0xFFFB must be read as -5, not 65531.
        int x = int(int16_t(LOWORD(lParam))), y = int(int16_t(HIWORD(lParam)));
        switch (message) {
        case WM_PAINT:
            b->paint();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            // A press keeps the mouse until its release, so the click ends on the page it started on.
            if (message == WM_LBUTTONDOWN) SetCapture(window);
            if (message == WM_LBUTTONUP && GetCapture() == window) ReleaseCapture();
            // A click can navigate, and the host may release its last reference from the event;
            // this one keeps the browser alive until mouse() has returned.
            b->AddRef();
            b->mouse(message, x, y);
            b->Release();
            return 0;
        case WM_RBUTTONUP:
            b->context_menu(x, y);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HRESULT OleInitialize(void*) {
    // Only the first call reports S_OK; later ones report S_FALSE, which is still a success and
    // needs its own OleUninitialize.
    return g_ole_count++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (g_ole_count > 0) --g_ole_count;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return E_INVALIDARG;
    if (!IsEqualGUID(clsid, CLSID_WebBrowser) || !(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)))
        return REGDB_E_CLASSNOTREG;
    if (g_ole_count <= 0) return E_FAIL; // COM is not initialised on this thread
    auto* b = new WebBrowser;
    // On success the count goes from 1 to 2 and the Release below leaves the caller's one. If the
    // interface is unknown, that Release takes it from 1 to 0 and deletes the object.
    HRESULT hr = b->QueryInterface(iid, out);
    b->Release();
    return hr;
}

// The code page and flags are ignored: input is read as UTF-8 with the Latin-1 fallback of
// utf8_points.
int MultiByteToWideChar(UINT, DWORD, const char* text, int length, wchar_t* out, int out_size) {
    if (!text) return 0;
    std::string s = length < 0 ? std::string(text) : std::string(text, size_t(length));
    std::u32string points = utf8_points(s.c_str());
    // A negative length means zero-terminated text, and the terminator is then counted and
    // written: the two bytes C3 A9 need 2 places with length -1, but 1 with length 2.
    int needed = int(points.size()) + (length < 0 ? 1 : 0);
    if (out_size == 0) return needed;
    // A buffer that is too small gets nothing at all, not a shortened text, and the result is 0.
    if (!out || out_size < needed) return 0;
    for (size_t i = 0; i < points.size(); ++i)
        out[i] = wchar_t(points[i]);
    if (length < 0) out[points.size()] = 0;
    return needed;
}

int WideCharToMultiByte(UINT, DWORD, const wchar_t* text, int length, char* out, int out_size, const char*,
                        BOOL* used_default) {
    // UTF-8 output needs no replacement character, so the flag is cleared in every case, even when
    // the text is null.
    if (used_default) *used_default = FALSE;
    if (!text) return 0;
    std::wstring w = length < 0 ? std::wstring(text) : std::wstring(text, size_t(length));
    std::string s = wide_to_utf8(w.c_str());
    int needed = int(s.size()) + (length < 0 ? 1 : 0);
    // Size zero asks only for the space needed, in bytes and including the terminator if the
    // length was negative; out may then be null.
    if (out_size == 0) return needed;
    if (!out || out_size < needed) return 0;
    std::memcpy(out, s.data(), s.size());
    if (length < 0) out[s.size()] = 0;
    return needed;
}

void win32_set_web_url_opener(win32_url_opener opener) {
    g_opener = opener;
}

void win32_set_web_image_reader(win32_image_reader reader) {
    g_image_reader = reader;
}

// Looks only at direct children of host. If there are several, the one with the lowest handle in
// map order is returned.
HWND win32_web_view_of(HWND host) {
    for (auto& [view, browser] : views())
        if (GetParent(view) == host) return view;
    return nullptr;
}

// The pointer leads into the browser's own string and is good only until the next page load or the
// browser's end. An unknown view gives an empty string, not null.
const char* win32_web_view_page(HWND view) {
    auto it = views().find(view);
    return it == views().end() ? "" : it->second->page().c_str();
}

// The rectangle is in the view's client coordinates and is written only when the result is TRUE.
BOOL win32_web_view_link_rect(HWND view, const char* href_part, RECT* out) {
    auto it = views().find(view);
    if (it == views().end() || !href_part || !out) return FALSE;
    return it->second->link_rect(href_part, out) ? TRUE : FALSE;
}

int win32_web_browsers_alive() {
    return g_alive;
}
