/*
 * Maps character codes to outlines, metrics, kerning and coverage through FreeType, and keeps the
 * list in which fonts are found by name. A TQXFont starts out as names, a file path and a face
 * index; the first call that needs glyph data opens the face, and CharacterOf then picks a
 * character the face has a glyph for. Those calls hold TQXFaceLock while they use the face, and
 * some take it again through CharacterOf, so the lock has to be re-entrant. TFontList owns its
 * fonts, listed and substituted alike, and callers only borrow the pointers.
 */
#include "Platform/Tollix/tollix_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/Display/western_text.h"
#include "Platform/Tollix/tollix_face_cache.h"

namespace {

// A Shift-JIS code (one byte, or lead × 256 + trail) as a Unicode character; 0 when it is none. Called
// under the face cache's lock, which also keeps the one converter to a single thread.
uint32_t shift_jis_character(uint16_t code) {
    // Opened once and kept for the life of the process. If iconv offers no such conversion, plain
    // ASCII codes still work and the others count as no character.
    static iconv_t converter = iconv_open("UTF-32LE", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return code < 0x80 ? code : 0;
    char in[2];
    size_t in_left = 0;
    if (code < 0x100) {
        in[0] = static_cast<char>(code);
        in_left = 1;
    } else {
        // Lead byte first: code 0x82A0 becomes the bytes 82 A0, which convert to U+3042, stored as
        // 42 30 00 00.
        in[0] = static_cast<char>(code >> 8);
        in[1] = static_cast<char>(code & 0xFF);
        in_left = 2;
    }
    unsigned char out[8] = {};
    char* in_ptr = in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    // Puts the converter back in its initial state, so that an earlier failed conversion can't
    // affect this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Exactly one character must come out: it takes 4 of the 8 bytes and leaves 4. A lead byte
    // without its trail makes iconv fail and ends as 0 too.
    if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
        out_left != 4)
        return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

// The result is what FindFont compares with a requested type; a format string not spelled exactly
// like one of these falls into the last kind.
int32_t kind_of(const std::string& format) {
    if (format == "TrueType") return kQXFontTypeTrueType;
    if (format == "CFF" || format == "Type 1" || format == "CID Type 1") return kQXFontTypePostScript;
    return kQXFontTypeOther;
}

// FT_Outline_Decompose's view of a build: the font's callbacks, whether a contour is open, and the first
// non-zero answer of a callback.
struct outline_walk {
    TQXOutlineMoveTo move_to;
    TQXOutlineLineTo line_to;
    TQXOutlineQuadTo quad_to;
    TQXOutlineCubicTo cubic_to;
    TQXOutlineClose close;
    void* context;
    bool open;
    int32_t result;
};

TQXFloatPoint point_of(const FT_Vector* v) {
    return {static_cast<float>(v->x), static_cast<float>(v->y)};
}

// FreeType stops decomposing on any non-zero answer and passes it back; the walk keeps the callback's
// own answer so that its full 32 bits reach the caller.
int stop(outline_walk* w, int32_t result) {
    w->result = result;
    return result ? 1 : 0;
}

// Closes the previous contour before starting the next. For two contours the callbacks see move,
// segments, close, move, segments; the last close is left to BuildOutline, as no further move
// triggers it.
int walk_move_to(const FT_Vector* to, void* user) {
    auto* w = static_cast<outline_walk*>(user);
    // FreeType has no close step: a contour ends where the next begins.
    if (w->open) {
        w->open = false;
        if (int32_t r = w->close(w->context)) return stop(w, r);
    }
    w->open = true;
    return stop(w, w->move_to(point_of(to), true, w->context));
}

int walk_line_to(const FT_Vector* to, void* user) {
    auto* w = static_cast<outline_walk*>(user);
    return stop(w, w->line_to(point_of(to), w->context));
}

int walk_conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<outline_walk*>(user);
    return stop(w, w->quad_to(point_of(control), point_of(to), w->context));
}

int walk_cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* w = static_cast<outline_walk*>(user);
    return stop(w, w->cubic_to(point_of(control1), point_of(control2), point_of(to), w->context));
}

} // namespace

void TQXFont::SetCallBacks(TQXOutlineMoveTo moveTo, TQXOutlineLineTo lineTo, TQXOutlineQuadTo quadTo,
                           TQXOutlineCubicTo cubicTo, TQXOutlineClose close) {
    fMoveTo = moveTo;
    fLineTo = lineTo;
    fQuadTo = quadTo;
    fCubicTo = cubicTo;
    fClose = close;
}

TQXFace* TQXFont::Face() {
    if (!fOpened) {
        // Set before the result is known, so a file that can't be opened is tried once and later
        // calls get null at once. Callers hold the face lock, which guards both fields.
        fOpened = true;
        fFace = TQXFaceCache::OpenFace(fFile.StrGet(), fFaceIndex);
    }
    return fFace;
}

// A non-zero result has been checked against the face, so callers may pass it to FT_Get_Char_Index
// and expect a real glyph. Code 0x41 in a symbol font without U+0041 is tried as 0xF041, then as
// 0x41.
uint32_t TQXFont::CharacterOf(uint16_t code) {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(Face());
    if (!face) return 0;
    if (fJapanese) {
        const uint32_t c = shift_jis_character(code);
        return c && FT_Get_Char_Index(face, c) ? c : 0;
    }
    if (code > 0xFF) return 0;
    const uint32_t c = code < 0x100 ? display::western_character(uint8_t(code)) : code;
    if (c && FT_Get_Char_Index(face, c)) return c;
    // A symbol font's table puts its 8-bit codes at 0xF000 and up, or keeps them as they stand.
    if (FT_Get_Char_Index(face, 0xF000u + code)) return 0xF000u + code;
    if (code && FT_Get_Char_Index(face, code)) return code;
    return 0;
}

// The callbacks run with the face lock held, because they are fed straight from the face's glyph
// slot, which another load would overwrite.
int32_t TQXFont::BuildOutline(uint16_t code, TQXCharacterMetrics& metrics, void* context) {
    metrics = TQXCharacterMetrics();
    if (!fMoveTo || !fLineTo || !fQuadTo || !fCubicTo || !fClose) return kQXFontErrNoCallbacks;
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(Face());
    if (!face) return kQXFontErrFile;
    const uint32_t character = CharacterOf(code);
    if (!character) return kQXFontErrNoGlyph;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE) != 0) return kQXFontErrFile;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return kQXFontErrFile;
    // Filled before the outline is sent, so the metrics stay set when a callback stops the build.
    // A space has an advance but no contours: no callback runs and the result is success.
    metrics.fMetrics[0] = static_cast<float>(slot->metrics.horiBearingX);
    metrics.fMetrics[1] = static_cast<float>(slot->advance.x);
    metrics.fMetrics[2] = static_cast<float>(slot->advance.y);
    // The two trailing zeros are FreeType's shift and delta: points arrive unchanged, in font
    // units.
    const FT_Outline_Funcs funcs = {walk_move_to, walk_line_to, walk_conic_to, walk_cubic_to, 0, 0};
    outline_walk walk = {fMoveTo, fLineTo, fQuadTo, fCubicTo, fClose, context, false, 0};
    const FT_Error error = FT_Outline_Decompose(&slot->outline, &funcs, &walk);
    // Tested before error, since a stopped walk also makes FreeType report an error, and that
    // would hide the callback's own value.
    if (walk.result) return walk.result;
    if (error) return kQXFontErrFile;
    if (walk.open) return fClose(context);
    return kQXFontNoError;
}

// An unreadable face, a missing character and a pair without kerning all give 0, so the result can
// be added to an advance unchecked. Only the horizontal part is returned.
float TQXFont::FindKerning(uint16_t first, uint16_t second) {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(Face());
    if (!face || !FT_HAS_KERNING(face)) return 0;
    const uint32_t a = CharacterOf(first), b = CharacterOf(second);
    if (!a || !b) return 0;
    FT_Vector kerning = {0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_UNSCALED,
                       &kerning) != 0)
        return 0;
    return static_cast<float>(kerning.x);
}

int32_t TQXFont::RenderGlyph(uint16_t code, float pixelSize, float originX, float originY,
                             TQXGlyphCoverage& out) {
    out = TQXGlyphCoverage();
    TQXFaceLock lock;
    TQXFace* face = Face();
    if (!face) return kQXFontErrFile;
    const uint32_t character = CharacterOf(code);
    if (!character) return kQXFontErrNoGlyph;
    // The missing-glyph box is switched off here; a character the font lacks was already answered
    // with kQXFontErrNoGlyph.
    if (!TQXGlyphRaster::Render(face, character, pixelSize, originX, originY, TQXHinting::kUnhinted, false,
                                out))
        return kQXFontErrFile;
    return kQXFontNoError;
}

void TQXFont::CopyName(char* out, int32_t capacity) const {
    if (!out || capacity <= 0) return;
    // One byte is reserved for the terminator: with capacity 8, "DejaVu Sans" (11 bytes) is copied
    // as its first 7 bytes and a zero.
    const int32_t n = fName.Length() < capacity - 1 ? fName.Length() : capacity - 1;
    std::memcpy(out, fName.StrGet(), static_cast<size_t>(n));
    out[n] = 0;
}

float TQXFont::GetEmSize() {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(Face());
    // A font that cannot be read still answers a usable em, so callers never divide by zero.
    return face && face->units_per_EM ? static_cast<float>(face->units_per_EM) : 1000.0f;
}

bool TQXFont::HasNoKerning() {
    TQXFaceLock lock;
    FT_Face face = TQXFaceCache::FreeTypeFace(Face());
    // An unreadable face counts as having no kerning, in line with the 0 that FindKerning gives
    // for it.
    return !face || !FT_HAS_KERNING(face);
}

const char* TQXFont::GetFile() const {
    return fFile.StrGet();
}

TQXFont* TFontList::MakeFont(const TQXFaceInfo& info) {
    auto* font = new (std::nothrow) TQXFont;
    if (!font) return nullptr;
    font->fName.FromCPtr(info.fullName.c_str());
    font->fFamilyName.FromCPtr(info.family.c_str());
    font->fStyleName.FromCPtr(info.style.c_str());
    font->fFile.FromCPtr(info.file.c_str());
    font->fFaceIndex = info.index;
    font->fKind = kind_of(info.format);
    // The first character set reported stands for the whole font; a face that reports none is
    // treated as a symbol font.
    font->fCharSet = info.charSets.empty() ? uint8_t(kQXCharSetSymbol) : info.charSets.front();
    font->fJapanese = QXIsJapanSystem();
    return font;
}

TFontList* TFontList::GetFontList() {
    // Allocated once and never deleted, so fonts handed out from this list stay valid until the
    // process ends.
    static TFontList* list = new TFontList;
    return list;
}

TFontList::TFontList() {
    // A face whose font object can't be allocated is left out, so the list holds no null pointers.
    for (const TQXFaceInfo& info : TQXFaceCache::ListScalableFaces())
        if (TQXFont* font = MakeFont(info)) fFonts.push_back(font);
    // In the order of the library's names, family first, so that the faces of a family follow each other.
    std::stable_sort(fFonts.begin(), fFonts.end(), [](const TQXFont* a, const TQXFont* b) {
        if (a->fFamilyName.IsLess(b->fFamilyName)) return true;
        if (b->fFamilyName.IsLess(a->fFamilyName)) return false;
        return a->fStyleName.IsLess(b->fStyleName);
    });
}

TFontList::~TFontList() {
    for (TQXFont* font : fFonts)
        delete font;
    for (TQXFont* font : fSubstitutes)
        delete font;
}

// Tries the exact name first, then asks Fontconfig for a substitute and reuses an existing font
// for that face if there is one. The type is not applied to a substitute, so a request for
// PostScript may return a TrueType font.
int32_t TFontList::FindFont(const TQXString& name, QXFontType type, int32_t reserved1, int32_t reserved2,
                            TQXFont*& font, int32_t reserved3) {
    (void)reserved1;
    (void)reserved2;
    (void)reserved3;
    font = nullptr;
    std::lock_guard<std::recursive_mutex> guard(fLock);
    for (TQXFont* listed : fFonts)
        if ((type == kQXFontTypeAny || listed->fKind == type) &&
            name.IsEqualNotCaseSensitive(listed->fName)) {
            font = listed;
            return kQXFontNoError;
        }
    TQXFaceInfo info;
    if (name.Length() == 0 || !TQXFaceCache::MatchFamily(name.StrGet(), info)) return kQXFontErrNotFound;
    // File and index together identify a face, as one collection file can hold several.
    auto same_file = [&info](const TQXFont* f) {
        return info.file == f->fFile.StrGet() && info.index == f->fFaceIndex;
    };
    for (TQXFont* listed : fFonts)
        if (same_file(listed)) {
            font = listed;
            return kQXFontNoError;
        }
    for (TQXFont* kept : fSubstitutes)
        if (same_file(kept)) {
            font = kept;
            return kQXFontNoError;
        }
    TQXFont* made = MakeFont(info);
    if (!made) return kQXFontErrNotFound;
    // Kept apart from fFonts, so the count, the order and the array from GetFonts don't change
    // after construction. The next request that resolves to this face finds it here.
    fSubstitutes.push_back(made);
    font = made;
    return kQXFontNoError;
}
