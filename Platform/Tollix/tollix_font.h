#pragma once
// The core library's fonts: TQXFont is one face of an installed font file read by FreeType (outlines,
// advances, kerning), TFontList every scalable face Fontconfig knows, and the look-up of a font by name
// with Fontconfig's substitute when no font has that name.
//
// Character codes: on a Japanese system (QXIsJapanSystem, read when a font is made) codes are Shift-JIS
// (a double-byte character as lead byte × 256 + trail byte); elsewhere they are 8-bit codes of the
// Windows Western code page (1252); a code the face lacks there is looked for in a symbol font's own
// table, at 0xF000 and up or as it stands.
#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/Tollix/tollix_glyph_raster.h"
#include "Platform/Tollix/tollix_string.h"

struct TQXFace;
struct TQXFaceInfo;

// Results of the font calls.
constexpr int32_t kQXFontNoError = 0;
constexpr int32_t kQXFontErrNotFound = static_cast<int32_t>(0x80014001u); // no font at all
constexpr int32_t kQXFontErrNoGlyph = static_cast<int32_t>(0x80014002u);  // the font lacks the character
constexpr int32_t kQXFontErrFile = static_cast<int32_t>(0x80014003u);     // FreeType cannot read the font
constexpr int32_t kQXFontErrNoCallbacks =
    static_cast<int32_t>(0x80014004u); // BuildOutline before SetCallBacks
// What an outline callback answers when it cannot go on (memory short); BuildOutline stops and passes on
// whatever non-zero result a callback gives.
constexpr int32_t kQXFontErrOutlineAborted = static_cast<int32_t>(0x80014005u);

// A point of an outline in font units, y upwards.
struct TQXFloatPoint {
    float x;
    float y;
};

// The five outline callbacks; each answers 0 to go on.
using TQXOutlineMoveTo = int32_t (*)(const TQXFloatPoint& point, bool newContour, void* context);
using TQXOutlineLineTo = int32_t (*)(const TQXFloatPoint& point, void* context);
using TQXOutlineQuadTo = int32_t (*)(const TQXFloatPoint& control, const TQXFloatPoint& end, void* context);
using TQXOutlineCubicTo = int32_t (*)(const TQXFloatPoint& control1, const TQXFloatPoint& control2,
                                      const TQXFloatPoint& end, void* context);
using TQXOutlineClose = int32_t (*)(void* context);

// A character's metrics in font units: the left side bearing, then the advance (x, y upwards).
struct TQXCharacterMetrics {
    float fMetrics[3] = {0, 0, 0};
};

// Kinds of font by their outlines.
enum QXFontType : int32_t {
    kQXFontTypeAny = -1,       // in a request: any kind
    kQXFontTypeTrueType = 0,   // quadratic outlines
    kQXFontTypePostScript = 1, // cubic outlines (CFF, Type 1)
    kQXFontTypeOther = 2,      // other scalable formats
};

class TQXFont {
  public:
    TQXFont(const TQXFont&) = delete;
    TQXFont& operator=(const TQXFont&) = delete;

    // The callbacks BuildOutline calls, in this order: move-to, line-to, quadratic, cubic, close.
    void SetCallBacks(TQXOutlineMoveTo moveTo, TQXOutlineLineTo lineTo, TQXOutlineQuadTo quadTo,
                      TQXOutlineCubicTo cubicTo, TQXOutlineClose close);
    // Sends the character's outline, unscaled and unhinted, to the callbacks (every contour a move, its
    // segments, a close) and fills the metrics. 0 on success; a callback's non-zero answer stops the build
    // and is returned; kQXFontErrNoGlyph for a character the font lacks (metrics all 0).
    int32_t BuildOutline(uint16_t code, TQXCharacterMetrics& metrics, void* context);
    // The kerning of a pair in font units (negative brings them closer); 0 when the font has none.
    float FindKerning(uint16_t first, uint16_t second);
    // The character rendered by the one glyph rasteriser (unhinted) at a pixel size with the pen at a
    // fraction of a pixel; kQXFontErrNoGlyph for a character the font lacks.
    int32_t RenderGlyph(uint16_t code, float pixelSize, float originX, float originY, TQXGlyphCoverage& out);

    // The full name ("DejaVu Sans Bold").
    const TQXString& GetName() const { return fName; }
    // Copies the name with its terminator, cut to fit capacity bytes (capacity > 0).
    void CopyName(char* out, int32_t capacity) const;
    const TQXString& GetFamilyName() const { return fFamilyName; }
    const TQXString& GetStyleName() const { return fStyleName; }
    int32_t GetKind() const { return fKind; }
    // Outline units per em.
    float GetEmSize();
    // The Windows character set of the font's own language coverage.
    uint8_t GetCharSet() const { return fCharSet; }
    // True when the font carries no kerning pairs.
    bool HasNoKerning();
    // The font file and face index.
    const char* GetFile() const;
    int32_t GetFaceIndex() const { return fFaceIndex; }

  private:
    friend class TFontList;
    TQXFont() = default;
    ~TQXFont() = default;
    // Opens the face on first need; null when FreeType cannot read the file.
    TQXFace* Face();
    // The face's character for a code; 0 when there is none.
    uint32_t CharacterOf(uint16_t code);

    TQXString255 fName;
    TQXString255 fFamilyName;
    TQXString255 fStyleName;
    TQXString1023 fFile;
    int32_t fFaceIndex = 0;
    int32_t fKind = kQXFontTypeTrueType;
    uint8_t fCharSet = 0;
    bool fJapanese = false;
    bool fOpened = false;
    TQXFace* fFace = nullptr;
    TQXOutlineMoveTo fMoveTo = nullptr;
    TQXOutlineLineTo fLineTo = nullptr;
    TQXOutlineQuadTo fQuadTo = nullptr;
    TQXOutlineCubicTo fCubicTo = nullptr;
    TQXOutlineClose fClose = nullptr;
};

class TFontList {
  public:
    // The process's list, made on first call from every scalable face Fontconfig lists, sorted by family
    // then style; it lives until the process ends.
    static TFontList* GetFontList();
    // A list of its own from the faces the current Fontconfig configuration lists (tests).
    TFontList();
    ~TFontList();
    TFontList(const TFontList&) = delete;
    TFontList& operator=(const TFontList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(fFonts.size()); }
    // The fonts in list order; GetCount() of them.
    TQXFont* const* GetFonts() const { return fFonts.data(); }

    // The font named name, ignoring letter case; else Fontconfig's substitute for the name (the listed
    // font of that file when there is one, else one font per substituted file kept by the list). The type
    // (kQXFontTypeAny or a kind) limits the exact match; the reserved words are not read. 0 and the font,
    // or kQXFontErrNotFound and null.
    int32_t FindFont(const TQXString& name, QXFontType type, int32_t reserved1, int32_t reserved2,
                     TQXFont*& font, int32_t reserved3);

  private:
    static TQXFont* MakeFont(const TQXFaceInfo& info);

    std::recursive_mutex fLock;
    std::vector<TQXFont*> fFonts;
    std::vector<TQXFont*> fSubstitutes; // fonts of substituted files that are not in the list
};
