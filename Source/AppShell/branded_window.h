#pragma once
// Branded windows: borderless windows over the desktop that show a premultiplied 32-bit picture with
// per-pixel alpha and up to four text boxes over it (three short texts and a notice). The picture, the
// boxes and the notice come from the branding file in the application folder, which is built from
// readable sources (two JPEG files, a box definition text and a notice text) in the branding folder.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32.h"

// Where and how one text is drawn: 20 bytes as stored in the branding file.
struct branded_text_box {
    int16_t top, left, bottom, right; // window coordinates
    float size;                       // points
    uint32_t colour;                  // 0x00BBGGRR
    uint32_t extra;                   // the notice box: the notice text's length, terminator included
};
static_assert(sizeof(branded_text_box) == 20);

// Ids of the branding file's resources (of the window's resource type).
enum BrandingResource : int16_t {
    kBrandingNoticeBox = 0,
    kBrandingBox1 = 2,
    kBrandingBox2 = 3,
    kBrandingBox3 = 4,
    kBrandingPictureSize = 5,
    kBrandingPicture = 6,
    kBrandingNotice = 8,
};

class CBrandedWindow {
  public:
    CBrandedWindow();
    virtual ~CBrandedWindow();
    CBrandedWindow(const CBrandedWindow&) = delete;
    CBrandedWindow& operator=(const CBrandedWindow&) = delete;

    // Reads the branding file and sets the version as the third text.
    virtual void Load();
    virtual bool Show(bool visible) = 0;
    // Copies each non-empty length-prefixed text into text 1 or 2, then redraws at full opacity.
    virtual bool SetStatus(ConstStringPtr text1, ConstStringPtr text2);
    // Redraws the window with the constant alpha; false without a picture or window.
    virtual bool Render(uint8_t alpha);
    // Writes the branding file from what is loaded (replace: delete the old file first); out the path.
    virtual bool WriteBrandingFile(bool replace, std::string* path);
    // Reads the branding file; the data read before a failure stays.
    virtual bool ReadBrandingFile();
    virtual std::string GetBrandingFolder();
    // The picture from the two JPEG sources (colour, and alpha in the lowest byte).
    virtual bool ReadPictureSources();
    virtual void FreePicture();
    virtual bool ReadNoticeSource();
    // The box definitions: up to four lines, boxes 1 to 3 then the notice box.
    virtual bool ReadTextBoxSources(bool close);
    // Draws the non-empty texts into the picture's pixels (top-down, width x height) through a memory
    // context holding them.
    virtual void DrawTexts(HDC dc);
    // The string of list 9880 naming the source file of a kind (0 box definitions, 2 notice, 3 picture,
    // 4 picture alpha); -1 for an unknown kind.
    virtual int16_t SourceIndex(int kind) = 0;
    virtual uint32_t ResourceType() = 0;

    // Makes the layered window over the frame, centred on the current monitor; false without a picture.
    bool CreateLayeredWindow(bool show);

    const char* text(int which) const { return which == 1 ? m_text1 : which == 2 ? m_text2 : m_text3; }
    const char* notice() const { return m_notice; }
    const branded_text_box& box(int which) const {
        return which == 1 ? m_box1 : which == 2 ? m_box2 : which == 3 ? m_box3 : m_notice_box;
    }
    const uint32_t* picture() const { return m_picture; }
    HWND window() const { return m_window; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    // The path of a kind's source file in the branding folder ("" for an unknown kind).
    std::string SourcePath(int kind);

  protected:
    // Takes a picture of width x height premultiplied pixels made with new[] (null: none).
    void SetPicture(uint32_t* pixels, int32_t width, int32_t height);

    char m_text1[256]{};
    char m_text2[256]{};
    char m_text3[256]{};
    char* m_notice = nullptr;
    branded_text_box m_notice_box;
    branded_text_box m_box1, m_box2, m_box3;
    uint32_t* m_picture = nullptr;
    HWND m_window = nullptr;
    int32_t m_width = 0, m_height = 0;
};

// Premultiplies a colour pixel by the lowest byte of an alpha pixel: alpha in the top byte.
uint32_t premultiplied_pixel(uint32_t colour, uint32_t alpha_pixel);
// The path of the branding file in the application folder.
std::string branding_file_path();
