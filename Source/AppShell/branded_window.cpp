#include "AppShell/branded_window.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "AppShell/app_startup.h"
#include "Controls/monitor_manager.h"
#include "Base/app_globals.h"
#include "FileFormats/jpeg_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Controls/alerts.h"
#include "Controls/string_lists.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int16_t kBrandingNames = 9880;
constexpr int16_t kBrandingFileName = 7;
constexpr int16_t kShellTexts = 400, kBrandingFolderName = 232;
constexpr OSType kBrandingFileType = four_cc("CBID"), kBrandingCreator = four_cc("RUVI");
constexpr OSErr kFileExists = -48;
constexpr int16_t kOutOfMemory = 11;
constexpr uint64_t kJpegReadReserve = 2u << 20;
constexpr float kSmallFontsLimit = 7.0f;
constexpr const char* kWindowClass = "Gessary9_BrandedWindow";
const unsigned char kBoxName[] = "\x1AGessary Branding Font Data";
const unsigned char kNoticeName[] = "\x16Gessary Copyright Data";
const unsigned char kSizeName[] = "\x21Gessary Splash Screen Information";
const unsigned char kPictureName[] = "\x15Gessary Splash Screen";

std::string list_string(int16_t list, int16_t index) {
    Str255 s{};
    get_indexed_pstring(s, list, index);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string application_folder() {
    TQXString1023 app;
    TQXFile::GetAppPath(app, false);
    std::string folder = app.StrGet();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void copy_text(char (&to)[256], ConstStringPtr from) {
    std::memcpy(to, from + 1, from[0]);
    to[from[0]] = 0;
}

// The current resource file is given back at the end of a scope.
struct current_file_keeper {
    int16_t saved = get_current_resource_file();
    ~current_file_keeper() {
        if (saved != -1) set_current_resource_file(saved);
    }
};

// A resource of the current file copied into place, only when it holds exactly the bytes expected.
bool read_fixed(ResType type, int16_t id, void* into, size_t size) {
    Handle h = get_resource(type, id);
    if (!h) return false;
    const bool ok = get_resource_size(h) == int32_t(size) && *h;
    if (ok) std::memcpy(into, *h, size);
    release_resource(h);
    return ok;
}

// Adds or replaces a resource of the current file with a copy of the bytes.
bool write_fixed(ResType type, int16_t id, ConstStringPtr name, const void* data, size_t size) {
    if (Handle old = get_resource(type, id)) delete_resource(old);
    Handle h = NewHandle(int32_t(size));
    if (!h) return false;
    std::memcpy(*h, data, size);
    AddResource(h, type, id, name);
    if (get_resource_error() != noErr) return false;
    write_resource(h);
    return get_resource_error() == noErr;
}

branded_text_box make_box(int16_t top, int16_t left, int16_t bottom, int16_t right, float size,
                          uint32_t colour) {
    return branded_text_box{top, left, bottom, right, size, colour, 0};
}

} // namespace

uint32_t premultiplied_pixel(uint32_t colour, uint32_t alpha_pixel) {
    const uint32_t a = alpha_pixel & 0xFF;
    return a << 24 | (((colour >> 16) & 0xFF) * a / 255) << 16 | (((colour >> 8) & 0xFF) * a / 255) << 8 |
           ((colour & 0xFF) * a / 255);
}

std::string branding_file_path() {
    return application_folder() + list_string(kBrandingNames, kBrandingFileName);
}

CBrandedWindow::CBrandedWindow()
    : m_notice_box(make_box(380, 35, 465, 605, 8.0f, 0xff000000)),
      m_box1(make_box(320, 380, 340, 530, 14.0f, 0)), m_box2(make_box(340, 380, 360, 530, 14.0f, 0)),
      m_box3(make_box(320, 530, 340, 605, 14.0f, 0)) {}

CBrandedWindow::~CBrandedWindow() {
    delete[] m_picture;
    delete[] m_notice;
    if (m_window && IsWindow(m_window)) SendMessageA(m_window, WM_CLOSE, 0, 0);
}

void CBrandedWindow::Load() {
    (void)ReadBrandingFile();
    if (unsigned char* version = make_version_text()) {
        copy_text(m_text3, version);
        free_ptr(reinterpret_cast<Ptr>(version));
    }
}

bool CBrandedWindow::SetStatus(ConstStringPtr text1, ConstStringPtr text2) {
    if (text1 && text1[0]) copy_text(m_text1, text1);
    if (text2 && text2[0]) copy_text(m_text2, text2);
    return Render(255);
}

void CBrandedWindow::SetPicture(uint32_t* pixels, int32_t width, int32_t height) {
    delete[] m_picture;
    m_picture = pixels;
    m_width = pixels ? width : 0;
    m_height = pixels ? height : 0;
}

void CBrandedWindow::FreePicture() {
    SetPicture(nullptr, 0, 0);
}

bool CBrandedWindow::Render(uint8_t alpha) {
    if (!m_picture || !m_window) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (memory && section && bits) {
        std::memcpy(bits, m_picture, size_t(m_width) * size_t(m_height) * 4);
        HGDIOBJ previous = SelectObject(memory, section);
        DrawTexts(memory);
        RECT r{};
        GetWindowRect(m_window, &r);
        POINT position{r.left, r.top}, origin{0, 0};
        SIZE size{m_width, m_height};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        ok = UpdateLayeredWindow(m_window, screen, &position, &size, memory, &origin, 0, &blend, ULW_ALPHA) !=
             FALSE;
        SelectObject(memory, previous);
    }
    if (section) DeleteObject(section);
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return ok;
}

namespace {

// The font of a box: the default GUI font's face at the box's size in whole points, smoothed when the
// system smooths text; below 7 points without smoothing, "Small Fonts" when the system has that face.
HFONT box_font(HDC dc, float size) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    const int height = -(int(size) * dpi / 72);
    const bool cleartype = is_cleartype_enabled();
    LOGFONTA gui{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    const DWORD quality = cleartype ? CLEARTYPE_QUALITY : NONANTIALIASED_QUALITY;
    if (!cleartype && size < kSmallFontsLimit) {
        HFONT small = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality, 0,
                                  "Small Fonts");
        if (small) {
            HGDIOBJ previous = SelectObject(dc, small);
            char face[LF_FACESIZE]{};
            GetTextFaceA(dc, sizeof face, face);
            SelectObject(dc, previous);
            if (std::strcmp(face, "Small Fonts") == 0) return small;
            DeleteObject(small); // another face stands in for it: the GUI face instead
        }
    }
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality, 0,
                       gui.lfFaceName);
}

void draw_box_text(HDC target, const branded_text_box& box, const char* text) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0 || !text || !*text) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC memory = CreateCompatibleDC(target);
    void* bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (section && bits) {
        HGDIOBJ previous = SelectObject(memory, section);
        BitBlt(memory, 0, 0, w, h, target, box.left, box.top, SRCCOPY);
        HFONT font = box_font(memory, box.size);
        HGDIOBJ previous_font = font ? SelectObject(memory, font) : nullptr;
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, box.colour & 0xFFFFFF);
        RECT r{0, 0, w, h};
        DrawTextA(memory, text, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        auto* pixels = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            pixels[i] |= 0xFF000000u;
        BitBlt(target, box.left, box.top, w, h, memory, 0, 0, SRCCOPY);
        if (font) {
            SelectObject(memory, previous_font);
            DeleteObject(font);
        }
        SelectObject(memory, previous);
    }
    if (section) DeleteObject(section);
    if (memory) DeleteDC(memory);
}

} // namespace

void CBrandedWindow::DrawTexts(HDC dc) {
    draw_box_text(dc, m_box1, m_text1);
    draw_box_text(dc, m_box2, m_text2);
    draw_box_text(dc, m_box3, m_text3);
    if (m_notice) draw_box_text(dc, m_notice_box, m_notice);
}

bool CBrandedWindow::CreateLayeredWindow(bool show) {
    if (!m_picture) return false;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = g_shell.instance;
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    m_window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT, kWindowClass, "", WS_POPUP, 0, 0, m_width,
                               m_height, g_shell.frame_window, nullptr, g_shell.instance, nullptr);
    bool ok = m_window != nullptr && Render(255);
    if (ok) {
        int16_t left = 0, top = 0;
        if (const Rect* monitor = MonitorManager::Instance().GetCurrentMonitorRect()) {
            left = int16_t(monitor->left + int16_t(monitor->right - monitor->left - m_width) / 2);
            top = int16_t(monitor->top + int16_t(monitor->bottom - monitor->top - m_height) / 2);
        }
        SetWindowPos(m_window, g_shell.frame_window, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
    }
    UnregisterClassA(kWindowClass, g_shell.instance);
    return ok;
}

std::string CBrandedWindow::GetBrandingFolder() {
    return application_folder() + list_string(kShellTexts, kBrandingFolderName) + "/";
}

std::string CBrandedWindow::SourcePath(int kind) {
    const int16_t index = SourceIndex(kind);
    if (index < 0) return std::string();
    return GetBrandingFolder() + list_string(kBrandingNames, index);
}

bool CBrandedWindow::ReadBrandingFile() {
    current_file_keeper keeper;
    const int16_t file = open_resource_file_path(branding_file_path(), fsRdPerm);
    if (file == -1) return false;
    const ResType type = ResourceType();
    bool ok = read_fixed(type, kBrandingBox1, &m_box1, sizeof m_box1) &&
              read_fixed(type, kBrandingBox2, &m_box2, sizeof m_box2) &&
              read_fixed(type, kBrandingBox3, &m_box3, sizeof m_box3) &&
              read_fixed(type, kBrandingNoticeBox, &m_notice_box, sizeof m_notice_box);
    if (ok) {
        // The notice: 1 to the stored size, copied within the block and ended with a zero byte.
        Handle h = get_resource(type, kBrandingNotice);
        const int32_t stored = h ? get_resource_size(h) : 0;
        const uint32_t n = m_notice_box.extra;
        ok = h && *h && n >= 1 && int64_t(n) <= int64_t(stored);
        if (ok) {
            char* notice = new (std::nothrow) char[n];
            ok = notice != nullptr;
            if (ok) {
                std::memcpy(notice, *h, n);
                notice[n - 1] = 0;
                delete[] m_notice;
                m_notice = notice;
            }
        }
        if (h) release_resource(h);
    }
    int32_t size[2] = {0, 0};
    ok = ok && read_fixed(type, kBrandingPictureSize, size, sizeof size);
    if (ok) {
        // width x height x 4 must be the picture resource's size exactly, computed without overflow.
        Handle h = get_resource(type, kBrandingPicture);
        const int64_t bytes = size[0] > 0 && size[1] > 0 ? int64_t(size[0]) * int64_t(size[1]) * 4 : -1;
        ok = h && *h && bytes > 0 && bytes == int64_t(get_resource_size(h));
        uint32_t* pixels = ok ? new (std::nothrow) uint32_t[size_t(bytes / 4)] : nullptr;
        ok = ok && pixels;
        if (ok) {
            std::memcpy(pixels, *h, size_t(bytes));
            SetPicture(pixels, size[0], size[1]);
        }
        if (h) release_resource(h);
    }
    close_resource_file(file);
    return ok;
}

bool CBrandedWindow::WriteBrandingFile(bool replace, std::string* path) {
    const std::string file_path = branding_file_path();
    if (replace) std::remove(file_path.c_str());
    const OSErr made = create_resource_file_path(file_path, kBrandingFileType, kBrandingCreator);
    if (path) *path = file_path;
    if (made != noErr && made != kFileExists) return false;
    current_file_keeper keeper;
    const int16_t file = open_resource_file_path(file_path, fsRdWrPerm);
    if (file == -1) return false;
    set_current_resource_file(file);
    const ResType type = ResourceType();
    m_notice_box.extra = m_notice ? uint32_t(std::strlen(m_notice) + 1) : 1;
    static const char kEmpty[1] = {0};
    const char* notice = m_notice ? m_notice : kEmpty;
    bool ok = write_fixed(type, kBrandingBox1, kBoxName, &m_box1, sizeof m_box1) &&
              write_fixed(type, kBrandingBox2, kBoxName, &m_box2, sizeof m_box2) &&
              write_fixed(type, kBrandingBox3, kBoxName, &m_box3, sizeof m_box3) &&
              write_fixed(type, kBrandingNoticeBox, kBoxName, &m_notice_box, sizeof m_notice_box) &&
              write_fixed(type, kBrandingNotice, kNoticeName, notice, m_notice_box.extra);
    if (ok && m_picture) {
        const int32_t size[2] = {m_width, m_height};
        ok = write_fixed(type, kBrandingPictureSize, kSizeName, size, sizeof size) &&
             write_fixed(type, kBrandingPicture, kPictureName, m_picture,
                         size_t(m_width) * size_t(m_height) * 4);
    }
    close_resource_file(file);
    return ok && get_resource_error() == noErr;
}

bool CBrandedWindow::ReadPictureSources() {
    const std::string picture_path = SourcePath(3), alpha_path = SourcePath(4);
    if (picture_path.empty() || alpha_path.empty()) return false;
    Handle picture = nullptr, alpha = nullptr;
    int32_t pw = 0, ph = 0, aw = 0, ah = 0;
    auto read = [&](const std::string& path, Handle* pixels, int32_t* w, int32_t* h) {
        if (!RIP_instance().GetTileManager().memory_prep(kJpegReadReserve)) {
            report_error(kOutOfMemory);
            return false;
        }
        return read_jpeg_pixels(path.c_str(), pixels, w, h, false) == 0 && *pixels;
    };
    bool ok = read(picture_path, &picture, &pw, &ph) && read(alpha_path, &alpha, &aw, &ah);
    // Pictures of unequal sizes give no picture rather than a read past the smaller one.
    ok = ok && pw == aw && ph == ah && aw > 0 && ah > 0 && get_handle_size(picture) >= int64_t(pw) * ph * 4 &&
         get_handle_size(alpha) >= int64_t(aw) * ah * 4;
    uint32_t* pixels = ok ? new (std::nothrow) uint32_t[size_t(aw) * size_t(ah)] : nullptr;
    if (pixels) {
        const auto* colour = reinterpret_cast<const uint32_t*>(*picture);
        const auto* mask = reinterpret_cast<const uint32_t*>(*alpha);
        for (size_t i = 0; i < size_t(aw) * size_t(ah); ++i)
            pixels[i] = premultiplied_pixel(colour[i], mask[i]);
        SetPicture(pixels, aw, ah);
    }
    free_handle(picture);
    free_handle(alpha);
    return pixels != nullptr;
}

bool CBrandedWindow::ReadNoticeSource() {
    const std::string path = SourcePath(2);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stored text in the core library's array block, converted to the display character set there.
    auto* stored = static_cast<char*>(QXnewArrayMalloc(static_cast<unsigned long>(text.size()) + 1));
    if (!stored) return false;
    std::memcpy(stored, text.data(), text.size());
    stored[text.size()] = 0;
    const bool converted = convert_text_for_display(&stored);
    const size_t length = std::strlen(stored);
    char* notice = converted ? new (std::nothrow) char[length + 1] : nullptr;
    if (notice) {
        std::memcpy(notice, stored, length + 1);
        delete[] m_notice;
        m_notice = notice;
    }
    QXdeleteArrayFree(stored);
    return notice != nullptr;
}

bool CBrandedWindow::ReadTextBoxSources(bool) {
    const std::string path = SourcePath(0);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    branded_text_box* boxes[4] = {&m_box1, &m_box2, &m_box3, &m_notice_box};
    char line[512];
    for (branded_text_box* box : boxes) {
        if (!std::fgets(line, sizeof line, f)) break;
        char word[256];
        float size = 0;
        int16_t top = 0, left = 0, bottom = 0, right = 0;
        unsigned short red = 0, green = 0, blue = 0;
        if (std::sscanf(line, "%255s %f %hd %hd %hd %hd %hu %hu %hu", word, &size, &top, &left, &bottom,
                        &right, &red, &green, &blue) != 9)
            continue;
        box->size = size;
        box->top = top;
        box->left = left;
        box->bottom = bottom;
        box->right = right;
        box->colour = uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
    }
    std::fclose(f);
    return true;
}
