#pragma once
// The kit's fonts: a CFont turns the characters of a core library font into trees of the kit's own
// contours (CShape, in em units with y downward), keeps them per character, and draws them either from
// small coverage bitmaps rendered at sub-pixel pen positions and cached per size, or by filling the
// contours each time.
//
// Two regimes, fixed when a font is made: on a system that is not Japanese codes are 8-bit, the glyphs
// sit in one table of 256 and are drawn from cached bitmaps, with kerning from the core font; on a
// Japanese system codes are 16-bit, glyphs sit in pages of 256 made on demand, are drawn from their
// outlines, and nothing kerns.
//
// Sizes are em sizes in 16.16 pixels; pens are 16.16 pixel positions, read and advanced.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "DrawKit/kit_queue.h"

class CFont;
class CPixmap;
class CScaledBitmapCache;
class CScanConverter;
class FontManager;
class TQXFont;

// A coverage bitmap of one glyph at one size and pen phase: a kit block holding this header and then
// height rows of width bytes, top row first (0 none, 255 full). The links hold it in its font's bitmap
// list, oldest rendering first.
struct GlyphBitmap : CQueue {
    CScaledBitmapCache* cache; // whose slot holds it; null while it is being rendered
    int16_t phase;             // its slot in that cache
    int16_t capacity;          // coverage bytes in the block: width x height rounded up to 16
    LongRect rect;             // the pixels it covers, relative to the pen's whole pixel

    uint8_t* Coverage() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// The bitmaps of one glyph at one size, one slot per sub-pixel phase of the pen.
class CScaledBitmapCache : public CQueue {
  public:
    explicit CScaledBitmapCache(int32_t em_size) : size(em_size) {}

    int32_t size; // 16.16 pixels per em
    GlyphBitmap* slots[8] = {};
};

// A size the font's users draw at; the last user of a size frees its bitmaps.
struct FontSizeEntry : CQueue {
    int32_t size;
    int32_t users;
};

// One character of a font; records come in blocks of 256 so that a code finds its record by indexing.
struct GlyphRecord {
    CFont* font = nullptr;
    uint8_t built = 0;
    uint8_t reserved_byte = 0;
    int16_t reserved_word = 0;
    CQueue contours;         // top-level CShapes; contours nested in one hang below it
    int32_t metrics[4] = {}; // 0, 0, advance h, advance v: 16.16 em units
    LongRect bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; // 16.16 em units, y down
    CQueue sizes;                                                   // CScaledBitmapCaches
};

// A font holds at most this many bitmaps; the next one reuses or frees the oldest.
constexpr int32_t kFontBitmapLimit = 1000;
// The largest coverage a glyph bitmap holds: its capacity, rounded up to 16, must stay a positive 16-bit
// number. Larger glyphs are drawn from their outlines.
constexpr int32_t kGlyphBitmapMaxBytes = 0x7ff0;

class CFont : public CQueue {
  public:
    // An empty font over a core font the caller keeps alive; the regime follows QXIsJapanSystem now.
    CFont(TQXFont* core, CScanConverter* converter, FontManager* owner);
    // Frees every glyph's bitmaps and contours, the tables and the size entries.
    ~CFont() override;

    // The glyph of a code, its outline built on first need; null when the code has no record (memory
    // short).
    GlyphRecord* GetGlyph(uint16_t c);
    // Makes the table, or the page table and the code's page, on first need, then builds the outline
    // unless built; false when a block cannot be had.
    bool BuildGlyph(uint16_t c);
    // Four zeros, or the empty bounds, when there is no glyph.
    void GetGlyphMetrics(uint16_t c, int32_t out[4]);
    void GetGlyphBounds(uint16_t c, LongRect& out);
    // The head of the glyph's list of top-level contours, or null.
    CQueue* GetGlyphOutline(uint16_t c);
    bool HasNoOutline(uint16_t c);
    // Callers call it after drawing a glyph's outline; the outline stays built.
    void ReleaseGlyph(uint16_t c) { (void)c; }

    // The kerning of a pair in em units (16.16), rounded to nearest: 0 on a Japanese font and for a font
    // without kerning pairs. Callers scale it by the size and add it to the pen before the second
    // character.
    int32_t GetKerning(uint16_t first, uint16_t second);

    // Draws one character into a 32-bit map at the pen in the colour (0x00RRGGBB) with the amount (16.16)
    // and composite method, within the map and the clip (none: the whole map), and advances the pen by the
    // character's advance. A glyph too large for the bitmap cache is filled from its outline. When a
    // bitmap cannot be had (no glyph, memory short) nothing is drawn and the pen stays.
    void DrawChar(CPixmap& dst, uint16_t c, int32_t size, FixedPoint& pen, uint32_t color, int32_t amount,
                  int16_t method, const LongRect* clip);
    // The cached bitmap of a character at a size for the pen's h (16.16), rendered on first need, and the
    // pen's whole pixel it is placed from; null when there is no glyph, memory is short or the glyph is
    // too large for the cache.
    GlyphBitmap* GetScaledBitmap(uint16_t c, int32_t size, int32_t pen_h, int32_t& whole_pixel);
    // A new bitmap of the character at the size, moved right by phase / 2^shift pixels; it takes a block
    // of its own or reuses one of the font's oldest once the font holds kFontBitmapLimit.
    GlyphBitmap* RenderBitmap(uint16_t c, int32_t size, int16_t phase, int16_t shift);
    // True when every phase of the glyph's bitmap at the size fits kGlyphBitmapMaxBytes.
    bool FitsBitmapCache(const GlyphRecord& glyph, int32_t size) const;

    // Whether the font can show text of a keyboard script (-1 the system's, -2 the keyboard's), and the
    // script of the font's character set.
    bool SupportsScript(int16_t script);
    int16_t GetScript() const;

    int32_t Retain() { return ++use_count; }
    // One use less; at none, with no size in use, the font leaves its manager's list and is deleted
    // (0 is returned then).
    int32_t Release();
    // A user of the size, and one user less; the last user's release frees the size's bitmaps and, when
    // nothing uses the font any more, deletes it.
    int32_t UseSize(int32_t size);
    void ReleaseSize(int32_t size);
    // Use count, size entries, built glyphs, size caches, bitmaps and the bytes the bitmaps hold (their
    // capacity and header each).
    void GetCacheStats(int32_t& uses, int32_t& size_entries, int32_t& glyphs, int32_t& caches,
                       int32_t& bitmaps, int32_t& bytes);

    // Fields in the order other code relies on.
    TQXFont* core_font;
    GlyphRecord* glyph_table = nullptr; // not Japanese: 256 records
    uint8_t japanese;
    GlyphRecord** glyph_pages = nullptr; // Japanese: 256 page pointers, each null or 256 records
    FontManager* manager;
    CScanConverter* scan_converter;
    CQueue bitmaps; // GlyphBitmaps, oldest rendering first
    int32_t bitmap_count = 0;
    int32_t use_count = 0;
    CQueue sizes; // FontSizeEntries

  private:
    // A kerning pair asked for before and its answer (em units, 16.16).
    struct KerningSlot {
        uint32_t pair; // first code << 16 | second code; kNoKerningPair in an empty slot
        int32_t kerning;
    };
    static constexpr uint32_t kNoKerningPair = 0xFFFFFFFFu;
    static constexpr int32_t kKerningSlots = 1024; // in sets of two, indexed by the pair's top 9 bits of a hash
    KerningSlot* kerning_slots = nullptr;          // a kit block, made on the first pair asked for

    // The record of a code, or null while its table or page is missing.
    GlyphRecord* RecordOf(uint16_t c) const;
    void BuildOutline(GlyphRecord& glyph, uint16_t c);
    // Frees a glyph's caches of one size (every size when size is 0) with their bitmaps.
    void FreeCaches(GlyphRecord& glyph, int32_t size);
    void FreeBitmap(GlyphBitmap* bitmap);
    // Calls f on every record of the table or of every page.
    template <typename F> void ForEachRecord(F f) const;
    // Draws a glyph by filling its contours at the pen.
    void FillOutline(GlyphRecord& glyph, CPixmap& dst, int32_t size, const FixedPoint& pen, uint32_t color,
                     int32_t amount, int16_t method, const LongRect& clip);
    void Advance(const int32_t metrics[4], int32_t size, FixedPoint& pen) const;
};

// The code page tables behind SupportsScript: 1252 for an unknown script, 0 for an unknown character
// set, character set 1 and script 0 for an unknown code page.
int32_t script_to_code_page(int16_t script);
int16_t code_page_to_script(int32_t code_page);
int32_t charset_to_code_page(int32_t charset);
int32_t code_page_to_charset(int32_t code_page);
