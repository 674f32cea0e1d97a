#pragma once
// Basic types of the in-process window system, with the names and shapes the program's Windows code
// uses. Handles are opaque pointers whose values are small ids (they fit in 32 bits), so records with
// a 32-bit handle field can store them and turn them back without a table.
#include <cstddef>
#include <cstdint>

#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using INT = int;
using SHORT = int16_t;
using USHORT = uint16_t;
using LONG = int32_t; // 32 bits, as on the original platform
using ULONG = uint32_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = WORD;
using COLORREF = DWORD;
using CHAR = char;
using LPSTR = char*;
using HFILE = int;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define GESSARY_DECLARE_HANDLE(name)                                                                         \
    struct name##__;                                                                                         \
    using name = name##__*
GESSARY_DECLARE_HANDLE(HWND);
GESSARY_DECLARE_HANDLE(HINSTANCE);
GESSARY_DECLARE_HANDLE(HMENU);
GESSARY_DECLARE_HANDLE(HACCEL);
GESSARY_DECLARE_HANDLE(HICON);
GESSARY_DECLARE_HANDLE(HBRUSH);
GESSARY_DECLARE_HANDLE(HDC);
GESSARY_DECLARE_HANDLE(HDROP);
GESSARY_DECLARE_HANDLE(HBITMAP);
GESSARY_DECLARE_HANDLE(HMONITOR);
GESSARY_DECLARE_HANDLE(HFONT);
#undef GESSARY_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;
using HGDIOBJ = HANDLE;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using FARPROC = intptr_t (*)();

struct POINT {
    LONG x, y;
};
struct SIZE {
    LONG cx, cy;
};
// How UpdateLayeredWindow mixes a layered window's picture over what lies beneath.
struct BLENDFUNCTION {
    BYTE BlendOp;             // AC_SRC_OVER
    BYTE BlendFlags;          // 0
    BYTE SourceConstantAlpha; // 255 keeps the picture's own alpha
    BYTE AlphaFormat;         // AC_SRC_ALPHA: premultiplied pixels with their alpha in the top byte
};
// right and bottom lie outside the rectangle.
struct RECT {
    LONG left, top, right, bottom;
};
using LPRECT = RECT*;

// A display monitor's whole area and its work area (the part task bars leave free); 40 bytes.
struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
using LPPOINT = POINT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Creation record of the "mdiclient" class, passed as CreateWindowEx's parameter.
struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
};

// What WM_MDICREATE receives; also the lpCreateParams of an MDI child's CREATESTRUCTA.
struct MDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x, y, cx, cy;
    DWORD style;
    LPARAM lParam;
};

// The header of a CF_HDROP block. The block is a byte layout: it is read and written field by field at
// the DROPFILES_* offsets below (little-endian), never through this struct's in-memory layout.
struct DROPFILES {
    DWORD pFiles; // offset of the file list from the start of the block
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
constexpr size_t DROPFILES_OFFSET_PFILES = 0;
constexpr size_t DROPFILES_OFFSET_PT_X = 4;
constexpr size_t DROPFILES_OFFSET_PT_Y = 8;
constexpr size_t DROPFILES_OFFSET_FNC = 12;
constexpr size_t DROPFILES_OFFSET_FWIDE = 16;
constexpr size_t DROPFILES_HEADER_SIZE = 20;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

// Device-independent bitmap header (40 bytes, all fields 32-bit or 16-bit, naturally aligned).
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows bottom-up
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14 &&
              offsetof(BITMAPINFOHEADER, biClrImportant) == 36);
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// Helpers of the original platform's headers.
constexpr WORD LOWORD(uintptr_t v) {
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v) {
    return WORD((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(uintptr_t v) {
    return BYTE(v & 0xFF);
}
constexpr BYTE HIBYTE(uintptr_t v) {
    return BYTE((v >> 8) & 0xFF);
}
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return LONG(DWORD(lo) | (DWORD(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return LPARAM(MAKELONG(lo, hi));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return WPARAM(DWORD(MAKELONG(lo, hi)));
}
constexpr int GET_X_LPARAM(LPARAM lp) {
    return int(SHORT(LOWORD(uintptr_t(lp))));
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return int(SHORT(HIWORD(uintptr_t(lp))));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}
// A resource named by number instead of by text: the number sits in the pointer's low 16 bits.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)

// Fonts (EnumFontFamiliesExA).
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
struct NEWTEXTMETRICA {
    TEXTMETRICA tm; // the text metrics, then the outline font's own
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};
// Called per face found: the face as an ENUMLOGFONTEXA, its metrics as a NEWTEXTMETRICEXA, its font type;
// 0 stops the enumeration.
using FONTENUMPROCA = int(CALLBACK*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD font_type,
                                     LPARAM data);
