// The kit's fonts: glyph records and their outlines, uses and sizes, kerning.
#include "DrawKit/font.h"

#include <new>

#include "DrawKit/float_rounding.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/shape.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int32_t kRecordsPerBlock = 256;

// Makes a kit block of 256 empty glyph records; null when it cannot be had.
GlyphRecord* new_record_block() {
    void* block = kit_alloc_block(sizeof(GlyphRecord) * kRecordsPerBlock);
    if (block == nullptr) return nullptr;
    auto* records = static_cast<GlyphRecord*>(block);
    for (int32_t i = 0; i < kRecordsPerBlock; ++i)
        new (&records[i]) GlyphRecord();
    return records;
}

void free_record_block(GlyphRecord* records) {
    if (records == nullptr) return;
    for (int32_t i = 0; i < kRecordsPerBlock; ++i)
        records[i].~GlyphRecord();
    kit_free_block(records);
}

// What the outline callbacks build into.
struct OutlineContext {
    CShape* contour; // the contour in progress, or null
    float last_x, last_y;
    CQueue* contours;
    float scale; // 1 / em
};

// A point in font units, y up, as 16.16 em units with y down.
FixedPoint em_point(const OutlineContext& o, float x, float y) {
    return FixedPoint{round_to_int32(x * o.scale * 65536.0f), round_to_int32(-y * o.scale * 65536.0f)};
}

// Puts a closed contour into a list of contours so that the filled areas and the holes alternate by
// containment; parity 0 runs clockwise on the screen, as the scan converter fills outer outlines best.
void nest_contour(CQueue* list, CShape* contour, int16_t parity) {
    for (CQueue* n = list->next; n != list; n = n->next) {
        auto* r = static_cast<CShape*>(n);
        if (contour->IsInside(*r)) {
            nest_contour(&r->children, contour, static_cast<int16_t>(1 - parity));
            r->SetOrientation(parity);
            return;
        }
    }
    list->Append(contour);
    for (CQueue* n = list->next; n != list;) {
        auto* s = static_cast<CShape*>(n);
        n = n->next;
        if (s != contour && s->IsInside(*contour)) {
            s->Unlink();
            nest_contour(&contour->children, s, static_cast<int16_t>(1 - parity));
        }
    }
    contour->SetOrientation(parity);
}

int32_t outline_move_to(const TQXFloatPoint& point, bool new_contour, void* context) {
    (void)new_contour;
    auto& o = *static_cast<OutlineContext*>(context);
    delete o.contour; // one never closed
    o.contour = new (std::nothrow) CShape;
    if (o.contour != nullptr) {
        o.contour->BeginPath();
        o.contour->attribute_b = 1;
        o.contour->MoveTo(em_point(o, point.x, point.y));
    }
    o.last_x = point.x;
    o.last_y = point.y;
    return 0;
}

void add_cubic(OutlineContext& o, float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (o.contour != nullptr)
        o.contour->CurveTo(em_point(o, c1x, c1y), em_point(o, c2x, c2y), em_point(o, x, y));
    o.last_x = x;
    o.last_y = y;
}

int32_t outline_line_to(const TQXFloatPoint& point, void* context) {
    auto& o = *static_cast<OutlineContext*>(context);
    add_cubic(o, o.last_x, o.last_y, point.x, point.y, point.x, point.y);
    return 0;
}

int32_t outline_quad_to(const TQXFloatPoint& control, const TQXFloatPoint& end, void* context) {
    auto& o = *static_cast<OutlineContext*>(context);
    constexpr float kTwoThirds = 2.0f / 3.0f;
    add_cubic(o, o.last_x + kTwoThirds * (control.x - o.last_x),
              o.last_y + kTwoThirds * (control.y - o.last_y), end.x + kTwoThirds * (control.x - end.x),
              end.y + kTwoThirds * (control.y - end.y), end.x, end.y);
    return 0;
}

int32_t outline_cubic_to(const TQXFloatPoint& c1, const TQXFloatPoint& c2, const TQXFloatPoint& end,
                         void* context) {
    auto& o = *static_cast<OutlineContext*>(context);
    add_cubic(o, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    return 0;
}

int32_t outline_close(void* context) {
    auto& o = *static_cast<OutlineContext*>(context);
    if (o.contour == nullptr) return 0;
    o.contour->Finish();
    nest_contour(o.contours, o.contour, 0);
    o.contour = nullptr;
    return 0;
}

} // namespace

CFont::CFont(TQXFont* core, CScanConverter* converter, FontManager* owner)
    : core_font(core), japanese(QXIsJapanSystem() ? 1 : 0), manager(owner), scan_converter(converter) {}

template <typename F> void CFont::ForEachRecord(F f) const {
    if (glyph_table != nullptr)
        for (int32_t i = 0; i < kRecordsPerBlock; ++i)
            f(glyph_table[i]);
    if (glyph_pages != nullptr)
        for (int32_t p = 0; p < kRecordsPerBlock; ++p)
            if (glyph_pages[p] != nullptr)
                for (int32_t i = 0; i < kRecordsPerBlock; ++i)
                    f(glyph_pages[p][i]);
}

CFont::~CFont() {
    ForEachRecord([this](GlyphRecord& g) {
        FreeCaches(g, 0);
        while (!g.contours.IsEmpty()) {
            CQueue* contour = g.contours.next;
            contour->Unlink();
            delete contour;
        }
    });
    // Every bitmap sits in a cache slot; one left behind by a failed store goes too.
    while (!bitmaps.IsEmpty())
        FreeBitmap(static_cast<GlyphBitmap*>(bitmaps.next));
    free_record_block(glyph_table);
    if (glyph_pages != nullptr) {
        for (int32_t p = 0; p < kRecordsPerBlock; ++p)
            free_record_block(glyph_pages[p]);
        kit_free_block(glyph_pages);
    }
    while (!sizes.IsEmpty()) {
        auto* entry = static_cast<FontSizeEntry*>(sizes.next);
        entry->Unlink();
        entry->~FontSizeEntry();
        kit_free_block(entry);
    }
    if (kerning_slots != nullptr) kit_free_block(kerning_slots);
}

GlyphRecord* CFont::RecordOf(uint16_t c) const {
    if (!japanese) return glyph_table != nullptr && c < kRecordsPerBlock ? &glyph_table[c] : nullptr;
    if (glyph_pages == nullptr || glyph_pages[c >> 8] == nullptr) return nullptr;
    return &glyph_pages[c >> 8][c & 0xff];
}

bool CFont::BuildGlyph(uint16_t c) {
    if (!japanese) {
        // Codes of a font that is not Japanese are 8-bit; the high byte is none of the font's.
        if (c >= kRecordsPerBlock) return false;
        if (glyph_table == nullptr && (glyph_table = new_record_block()) == nullptr) return false;
    } else {
        if (glyph_pages == nullptr) {
            glyph_pages =
                static_cast<GlyphRecord**>(kit_alloc_block_zeroed(sizeof(GlyphRecord*) * kRecordsPerBlock));
            if (glyph_pages == nullptr) return false;
        }
        GlyphRecord*& page = glyph_pages[c >> 8];
        if (page == nullptr && (page = new_record_block()) == nullptr) return false;
    }
    GlyphRecord& glyph = *RecordOf(c);
    if (!glyph.built) BuildOutline(glyph, c);
    return true;
}

void CFont::BuildOutline(GlyphRecord& glyph, uint16_t c) {
    glyph.font = this;
    while (!glyph.contours.IsEmpty()) {
        CQueue* contour = glyph.contours.next;
        contour->Unlink();
        delete contour;
    }
    // A font without an em size (a damaged file) gives every point at the origin rather than dividing by 0.
    const float em = core_font->GetEmSize();
    OutlineContext o{nullptr, 0, 0, &glyph.contours, em > 0 ? 1.0f / em : 0.0f};
    core_font->SetCallBacks(outline_move_to, outline_line_to, outline_quad_to, outline_cubic_to,
                            outline_close);
    TQXCharacterMetrics metrics;
    static_cast<void>(core_font->BuildOutline(c, metrics, &o));
    delete o.contour; // a contour the core font never closed
    glyph.metrics[0] = 0;
    glyph.metrics[1] = 0;
    glyph.metrics[2] = round_to_int32(metrics.fMetrics[1] * o.scale * 65536.0f);
    glyph.metrics[3] = round_to_int32(-metrics.fMetrics[2] * o.scale * 65536.0f);
    glyph.bounds.SetEmptyBounds();
    for (CQueue* n = glyph.contours.next; n != &glyph.contours; n = n->next)
        glyph.bounds.Union(static_cast<CShape*>(n)->bounds);
    glyph.built = 1;
}

GlyphRecord* CFont::GetGlyph(uint16_t c) {
    return BuildGlyph(c) ? RecordOf(c) : nullptr;
}

void CFont::GetGlyphMetrics(uint16_t c, int32_t out[4]) {
    const GlyphRecord* g = GetGlyph(c);
    for (int32_t i = 0; i < 4; ++i)
        out[i] = g != nullptr ? g->metrics[i] : 0;
}

void CFont::GetGlyphBounds(uint16_t c, LongRect& out) {
    if (const GlyphRecord* g = GetGlyph(c)) {
        out = g->bounds;
    } else {
        out.SetEmptyBounds();
    }
}

CQueue* CFont::GetGlyphOutline(uint16_t c) {
    GlyphRecord* g = GetGlyph(c);
    return g != nullptr ? &g->contours : nullptr;
}

bool CFont::HasNoOutline(uint16_t c) {
    const GlyphRecord* g = GetGlyph(c);
    return g == nullptr || g->contours.IsEmpty();
}

int32_t CFont::GetKerning(uint16_t first, uint16_t second) {
    if (japanese) return 0;
    const uint32_t pair = uint32_t{first} << 16 | second;
    // Text asks for the same pairs again and again, and the core font answers each through its face
    // lock and character lookups: the answers are kept, two pairs to a set of slots, the newer first and
    // a new pair pushing out the older, so that two pairs of one set used in turn do not push each other
    // out. Without the table's block every pair is asked afresh.
    if (kerning_slots == nullptr && pair != kNoKerningPair) {
        kerning_slots = static_cast<KerningSlot*>(kit_alloc_block(sizeof(KerningSlot) * kKerningSlots));
        if (kerning_slots != nullptr)
            for (int32_t i = 0; i < kKerningSlots; ++i)
                kerning_slots[i] = KerningSlot{kNoKerningPair, 0};
    }
    KerningSlot* slot = kerning_slots != nullptr && pair != kNoKerningPair
                            ? &kerning_slots[((pair * 0x9E3779B1u) >> 23) * 2]
                            : nullptr;
    if (slot != nullptr) {
        if (slot[0].pair == pair) return slot[0].kerning;
        if (slot[1].pair == pair) return slot[1].kerning;
        slot[1] = slot[0];
    }
    int32_t kerning = 0;
    if (!core_font->HasNoKerning()) {
        const float em = core_font->GetEmSize();
        if (em > 0) kerning = round_to_int32(core_font->FindKerning(first, second) / em * 65536.0f);
    }
    if (slot != nullptr) *slot = KerningSlot{pair, kerning};
    return kerning;
}

void CFont::FreeBitmap(GlyphBitmap* bitmap) {
    if (bitmap->cache != nullptr) bitmap->cache->slots[bitmap->phase] = nullptr;
    bitmap->Unlink();
    --bitmap_count;
    bitmap->~GlyphBitmap();
    kit_free_block(bitmap);
}

void CFont::FreeCaches(GlyphRecord& glyph, int32_t size) {
    for (CQueue* n = glyph.sizes.next; n != &glyph.sizes;) {
        auto* cache = static_cast<CScaledBitmapCache*>(n);
        n = n->next;
        if (size != 0 && cache->size != size) continue;
        for (GlyphBitmap* bitmap : cache->slots)
            if (bitmap != nullptr) FreeBitmap(bitmap);
        cache->Unlink();
        delete cache;
    }
}

int32_t CFont::Release() {
    if (--use_count > 0 || !sizes.IsEmpty()) return use_count;
    Unlink();
    delete this;
    return 0;
}

int32_t CFont::UseSize(int32_t size) {
    for (CQueue* n = sizes.next; n != &sizes; n = n->next) {
        auto* entry = static_cast<FontSizeEntry*>(n);
        if (entry->size == size) return ++entry->users;
    }
    void* block = kit_alloc_block(sizeof(FontSizeEntry));
    // Without an entry the size is drawn all the same; its bitmaps then stay until the font goes.
    if (block == nullptr) return 0;
    auto* entry = new (block) FontSizeEntry();
    entry->size = size;
    entry->users = 1;
    sizes.Append(entry);
    return 1;
}

void CFont::ReleaseSize(int32_t size) {
    FontSizeEntry* found = nullptr;
    for (CQueue* n = sizes.next; n != &sizes && found == nullptr; n = n->next)
        if (static_cast<FontSizeEntry*>(n)->size == size) found = static_cast<FontSizeEntry*>(n);
    if (found == nullptr || --found->users > 0) return;
    found->Unlink();
    found->~FontSizeEntry();
    kit_free_block(found);
    // Size 0 would mean every size to FreeCaches; no bitmap is ever made at size 0.
    if (size != 0) ForEachRecord([this, size](GlyphRecord& g) { FreeCaches(g, size); });
    if (sizes.IsEmpty() && use_count <= 0) {
        Unlink();
        delete this;
    }
}

void CFont::GetCacheStats(int32_t& uses, int32_t& size_entries, int32_t& glyphs, int32_t& caches,
                          int32_t& bitmaps_out, int32_t& bytes) {
    uses = use_count;
    size_entries = 0;
    for (CQueue* n = sizes.next; n != &sizes; n = n->next)
        ++size_entries;
    glyphs = caches = 0;
    ForEachRecord([&](GlyphRecord& g) {
        if (g.built) ++glyphs;
        for (CQueue* n = g.sizes.next; n != &g.sizes; n = n->next)
            ++caches;
    });
    bitmaps_out = bytes = 0;
    for (CQueue* n = bitmaps.next; n != &bitmaps; n = n->next) {
        ++bitmaps_out;
        bytes += static_cast<GlyphBitmap*>(n)->capacity + static_cast<int32_t>(sizeof(GlyphBitmap));
    }
}
