// The caret and the selection of a text being edited: the blink, the arrow keys, clicks, double clicks
// and drags of the mouse, and the clipboard's cut, copy, paste and clear. Each change redraws exactly
// what changed: the old and new caret or highlight, and the whole text when its bounds moved.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DrawKit/kit_arithmetic.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Selections/clipboard_sync.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_script_tokens.h"

namespace {

constexpr int32_t kEditBlinkTicks = 34;
constexpr float kDoubleClickDistance = 3.0f;
constexpr uint16_t kShiftModifier = 0x200;
constexpr int16_t kCutStep = 316, kPasteStep = 317, kClearStep = 318;
constexpr uint32_t kEditLineBreak = 13;

// Punctuation isn't a separator, so a full stop is selected together with the word it follows.
bool is_word_separator(uint32_t code) {
    return code == ' ' || code == kEditLineBreak;
}

bool same_rect(const float_rect& a, const float_rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

float point_distance(float_point a, const float p[2]) {
    return std::hypot(a.x - p[0], a.y - p[1]);
}

// One code through the program's character table; a code without a counterpart becomes a blank.
uint32_t translated(uint32_t code, int32_t direction) {
    // The table covers single bytes, so two-byte codes pass unchanged. A result of 0 can't be kept
    // because it would end the byte strings built from these codes. Direction 0 is used on the way
    // to the clipboard and 1 on the way from it.
    if (code >= 256) return code;
    const uint8_t t = TQXString::TranslateCharacter(static_cast<uint8_t>(code), direction);
    return t == 0 ? ' ' : t;
}

text_layer* edited_layer(const CTextPlacement* p) {
    return p->owner != nullptr ? p->owner->layer : nullptr;
}

} // namespace

// In mode 2 every glyph is mapped about its own anchor; in the others, and for a text without an
// owner, all share the layout origin.
int32_t CTextPlacement::curve_mode() const {
    return owner != nullptr ? owner->curve_mode : 0;
}

placement_mapper CTextPlacement::origin_mapper() const {
    return placement_mapper{this, {0, 0}, {layout_origin[0], layout_origin[1]}};
}

placement_mapper CTextPlacement::glyph_mapper(uint32_t i) const {
    // An index past the last glyph has no anchor of its own and falls back to the layout origin.
    if (curve_mode() != 2 || i >= glyph_array.count) return origin_mapper();
    float anchor[2];
    glyph_anchor(Glyph(i), anchor);
    return placement_mapper{this, {0, 0}, {anchor[0], anchor[1]}};
}

void CTextPlacement::mark_bounds(float_rect& out) {
    if (sel_start == sel_end)
        GetCaretBounds(out);
    else
        GetRangeBounds(sel_start, sel_end, out);
}

// Measures the old mark and the whole text before touching the selection, since afterwards the old
// places are no longer known. Both ends are held to the glyph count: in a text of 5, an end of 9
// becomes 5. Their order isn't checked, so callers pass the smaller first.
void CTextPlacement::change_selection(uint32_t start, uint32_t end) {
    float_rect old_mark, old_total, new_mark, new_total;
    mark_bounds(old_mark);
    GetBounds(old_total);
    sel_start = std::min(start, glyph_array.count);
    sel_end = std::min(end, glyph_array.count);
    // Has to run before the new mark is measured, so that a caret is measured at its new place.
    UpdateCaretPosition();
    mark_bounds(new_mark);
    GetBounds(new_total);
    if (!same_rect(old_total, new_total)) {
        union_float_rect(old_mark, old_total);
        union_float_rect(old_mark, new_total);
    }
    union_float_rect(old_mark, new_mark);
    redraw(old_mark);
}

void CTextPlacement::BlinkCaret() {
    if (sel_start != sel_end) return;
    const uint32_t now = get_ticks();
    if (now < static_cast<uint32_t>(next_blink)) return;
    // Counted from now and not from the time that was due, so a late call toggles the caret once
    // instead of catching up on missed blinks.
    next_blink = static_cast<int32_t>(now + kEditBlinkTicks);
    caret_shown = caret_shown ? 0 : 1;
    float_rect caret;
    GetCaretBounds(caret);
    redraw(caret);
}

void CTextPlacement::GetSelection(uint32_t& start, uint32_t& end) const {
    start = sel_start;
    end = sel_end;
}

// Code 28 steps back and 29 forward. A selected range first collapses to the end the arrow points
// at, without a further step: 2 to 5 becomes a caret at 2, and the next press moves it to 1. At
// either end of the text the caret stays put but is still shown and redrawn.
void CTextPlacement::HandleArrowKey(int32_t code) {
    if (code != 28 && code != 29) return;
    float_rect old_mark;
    mark_bounds(old_mark);
    const uint32_t n = glyph_array.count;
    if (code == 28) {
        if (sel_start != sel_end)
            sel_end = sel_start;
        else if (sel_start > 0)
            sel_start = sel_end = sel_start - 1;
    } else {
        if (sel_start != sel_end)
            sel_start = sel_end;
        else if (sel_end < n)
            sel_start = sel_end = sel_end + 1;
    }
    UpdateCaretPosition();
    ShowCaret();
    float_rect caret;
    GetCaretBounds(caret);
    union_float_rect(old_mark, caret);
    redraw(old_mark);
}

bool CTextPlacement::SelectAll() {
    float_rect old_mark, new_mark;
    mark_bounds(old_mark);
    sel_start = 0;
    sel_end = glyph_array.count;
    UpdateCaretPosition();
    mark_bounds(new_mark);
    union_float_rect(old_mark, new_mark);
    redraw(old_mark);
    return true;
}

// Answers a caret place from 0 to n, not a glyph. The mapped origin of each glyph is compared with
// the point, and then the place after the last glyph. On equal distances the lower index wins,
// since a later one has to be strictly nearer.
uint32_t CTextPlacement::FindNearestIndex(const float point[2]) {
    const uint32_t n = glyph_array.count;
    if (n == 0) return 0;
    const bool along = curve_mode() == 2;
    uint32_t best = 0;
    float best_distance = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const text_glyph* g = Glyph(i);
        const float_point at{g->position[0], g->position[1]};
        const placement_mapper m =
            along ? placement_mapper{this, {0, 0}, at} : origin_mapper();
        float_point mapped;
        map_placement_point(m, at, mapped);
        const float d = point_distance(mapped, point);
        if (i == 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    const text_glyph* last = Glyph(n - 1);
    float_point end;
    // After a final line break the text goes on at the start of the next line. Otherwise the end
    // is the last origin plus tracking, stored per em of 36, plus the 16.16 advance: 100 with
    // tracking 0.1 and advance 1310720 gives 100 + 3.6 + 20 = 123.6.
    if (last->code == kEditLineBreak)
        end = {layout_origin[0], baseline_y};
    else
        end = {last->position[0] + 36.0f * tracking + static_cast<float>(last->advance[0]) / 65536.0f,
               last->position[1]};
    // On a curve the end place is mapped about the last glyph's origin, so that it stays in line
    // with that glyph.
    const placement_mapper m =
        along ? placement_mapper{this, {0, 0}, {last->position[0], last->position[1]}} : origin_mapper();
    float_point mapped;
    map_placement_point(m, end, mapped);
    return point_distance(mapped, point) < best_distance ? n : best;
}

// In "one two", k = 5 gives 4 to 7. At the blank, k = 3, the end stays at 3 and the search back
// finds 0, so the word before is taken. Between two blanks start and end are equal, which leaves a
// caret.
void CTextPlacement::FindWordBounds(uint32_t k, uint32_t& start, uint32_t& end) const {
    const uint32_t n = glyph_array.count;
    k = std::min(k, n);
    start = 0;
    // The test comes before the decrement, so k = 0 skips the loop instead of wrapping the
    // unsigned index.
    for (uint32_t i = k; i-- > 0;)
        if (is_word_separator(Glyph(i)->code)) {
            start = i + 1;
            break;
        }
    end = k;
    if (k < n && !is_word_separator(Glyph(k)->code))
        while (end < n && !is_word_separator(Glyph(end)->code))
            ++end;
}

bool CTextPlacement::TrackClick(const float point[2], uint16_t modifiers, text_mouse_source& mouse) {
    if (!HitTest(point)) return false;
    const uint32_t now = get_ticks();
    uint32_t moving = 0, anchor = 0;
    if (modifiers & kShiftModifier) {
        const uint32_t k = FindNearestIndex(point);
        // A press outside the range moves the end next to it. Inside, the nearer end moves, and
        // the start on a tie: with 2 to 10 selected, a press at 7 is 3 from the end and 5 from the
        // start, so the range becomes 2 to 7.
        if (sel_end < k) {
            moving = sel_end;
            anchor = sel_start;
        } else if (k < sel_start) {
            moving = sel_start;
            anchor = sel_end;
        } else {
            const auto to_end = static_cast<uint16_t>(std::abs(static_cast<int32_t>(sel_end - k)));
            const auto to_start = static_cast<uint16_t>(std::abs(static_cast<int32_t>(sel_start - k)));
            if (to_end < to_start) {
                moving = sel_end;
                anchor = sel_start;
            } else {
                moving = sel_start;
                anchor = sel_end;
            }
        }
        // The moving end goes to the press at once, as a drag to it would take it.
        if (k != moving) change_selection(std::min(k, anchor), std::max(k, anchor));
        moving = k;
    } else if (now < last_click_tick + double_click_ticks() &&
               std::fabs(point[0] - last_click[0]) <= kDoubleClickDistance &&
               std::fabs(point[1] - last_click[1]) <= kDoubleClickDistance) {
        // A double click selects the word; dragging on takes in every word the mouse reaches.
        last_click_tick = 0;
        // With the tick set to zero, a third quick press counts as a new single click.
        last_click[0] = point[0];
        last_click[1] = point[1];
        uint32_t k = FindNearestIndex(point);
        uint32_t word_start, word_end;
        FindWordBounds(k, word_start, word_end);
        change_selection(word_start, word_end);
        float at[2];
        while (mouse.NextPoint(at)) {
            const uint32_t k2 = FindNearestIndex(at);
            if (k2 == k) continue;
            k = k2;
            uint32_t s2, e2;
            FindWordBounds(k2, s2, e2);
            // The range is always formed with the word first clicked, so dragging back drops words
            // taken on the way but never that one.
            const uint32_t s = std::min(s2, word_start), e = std::max(e2, word_end);
            if (s != sel_start || e != sel_end) change_selection(s, e);
        }
        // A double click between separators selects nothing, so the caret has to be made visible
        // again.
        if (sel_start == sel_end) {
            ShowCaret();
            float_rect caret;
            GetCaretBounds(caret);
            redraw(caret);
        }
        return true;
    } else {
        last_click[0] = point[0];
        last_click[1] = point[1];
        last_click_tick = now;
        const uint32_t k = FindNearestIndex(point);
        change_selection(k, k);
        moving = anchor = k;
    }
    float at[2];
    while (mouse.NextPoint(at)) {
        const uint32_t w = FindNearestIndex(at);
        if (w == moving) continue;
        float_rect old_total, g = empty_float_rect;
        GetBounds(old_total);
        // The selection was a caret until this move, so the place it occupied has to be redrawn
        // too.
        if (moving == anchor) GetCaretBounds(g);
        if (w == anchor) {
            sel_start = sel_end = w;
            UpdateCaretPosition();
            float_rect caret;
            GetCaretBounds(caret);
            union_float_rect(g, caret);
        } else {
            caret_shown = 1;
            sel_start = std::min(w, anchor);
            sel_end = std::max(w, anchor);
            UpdateCaretPosition();
        }
        float_rect stretch;
        // Only glyphs between the old and new moving end change their highlight. From 6 to 8 that
        // is 6 to 8; from 6 back past an anchor at 3 to 1 it is 1 to 6, of which one part goes
        // dark and the other lights up.
        GetRangeBounds(std::min(w, moving), std::max(w, moving), stretch);
        union_float_rect(g, stretch);
        float_rect new_total;
        GetBounds(new_total);
        if (!same_rect(old_total, new_total)) {
            union_float_rect(g, old_total);
            union_float_rect(g, new_total);
        }
        redraw(g);
        moving = w;
    }
    if (sel_start == sel_end) {
        ShowCaret();
        float_rect caret;
        GetCaretBounds(caret);
        redraw(caret);
    }
    return true;
}

// The undo steps take the codes as they are in the text; the clipboard takes them through the
// character table.
void CTextPlacement::selection_bytes(char* out, bool translate) const {
    if (!translate) {
        GetTextBytes(sel_start, sel_end, out, text_buffer_size);
        return;
    }
    const bool japanese = QXIsJapanSystem();
    int32_t used = 0;
    for (uint32_t i = sel_start; i < std::min(sel_end, glyph_array.count); ++i) {
        const uint32_t code = translated(Glyph(i)->code, 0);
        const int32_t k = japanese && code > 255 ? 2 : 1;
        // A selection longer than the buffer is cut at the last whole character that fits.
        if (used + k > text_buffer_size - 1) break;
        if (k == 2) out[used++] = static_cast<char>(code >> 8);
        out[used++] = static_cast<char>(code & 0xFF);
    }
    out[used] = 0;
}

void CTextPlacement::Copy() {
    if (sel_start == sel_end) return;
    char bytes[text_buffer_size];
    selection_bytes(bytes, true);
    put_clipboard_text(bytes);
}

// Notes the deletion for undo but leaves the text as it is. It must run while the glyphs are still
// there, since the bytes are read from them; the caller then calls DeleteSelection.
void CTextPlacement::delete_selection_noted() {
    char bytes[text_buffer_size];
    selection_bytes(bytes, false);
    undo_note_text_deleted(edited_layer(this), static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end), bytes);
}

void CTextPlacement::Cut() {
    Copy();
    if (sel_start == sel_end) return;
    // The script and undo records take the range before the deletion, because sel_start and
    // sel_end no longer describe it afterwards.
    record_text_cut(static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end));
    begin_command_undo(kCutStep);
    delete_selection_noted();
    commit_undo_record();
    DeleteSelection();
}

void CTextPlacement::Clear() {
    if (sel_start == sel_end) return;
    record_text_clear(static_cast<int16_t>(sel_start), static_cast<int16_t>(sel_end));
    begin_command_undo(kClearStep);
    delete_selection_noted();
    commit_undo_record();
    DeleteSelection();
}

void CTextPlacement::Paste() {
    Handle text = get_clipboard_text();
    if (text == nullptr) return;
    InsertText(*text);
    // The handle is this function's to free, and can go at once because InsertText works from a
    // buffer of its own.
    free_handle(text);
}

void CTextPlacement::InsertText(const char* text) {
    if (text == nullptr) return;
    begin_command_undo(kPasteStep);
    // Kept for the script record, which names the range the paste replaced; the deletion below
    // changes the selection itself.
    const uint32_t start = sel_start, end = sel_end;
    if (sel_start != sel_end) {
        delete_selection_noted();
        DeleteSelection();
    }
    // The codes the text stands for, each through the character table, written back as bytes; what
    // would not fit beside the text already there is left out, so the text's buffer never overruns.
    const bool japanese = QXIsJapanSystem();
    char bytes[text_buffer_size];
    int32_t used = 0;
    // Measured after the selection is deleted, so that the space it took is available to the new
    // text.
    const int32_t room = text_buffer_size - 1 - static_cast<int32_t>(std::strlen(owner != nullptr ? owner->text : ""));
    for (const char* c = text; *c != 0;) {
        uint32_t code = static_cast<unsigned char>(*c);
        const char* next = japanese ? CharNextA(c) : c + 1;
        // A two-byte character becomes one code with the first byte high: 0x82 and 0xA0 give
        // 0x82A0.
        if (next - c > 1) code = code * 256 + static_cast<unsigned char>(c[1]);
        c = next;
        code = translated(code, 1);
        const int32_t k = japanese && code > 255 ? 2 : 1;
        // Stops before a character that doesn't fit whole, so a two-byte one is never split. With
        // no room left, nothing is inserted.
        if (used + k > std::min(room, text_buffer_size - 1)) break;
        if (k == 2) bytes[used++] = static_cast<char>(code >> 8);
        bytes[used++] = static_cast<char>(code & 0xFF);
    }
    bytes[used] = 0;
    // Goes into the same undo record as the deletion noted above, so one undo takes back the whole
    // paste.
    undo_note_text_typed(edited_layer(this), static_cast<int16_t>(sel_start), bytes);
    commit_undo_record();
    record_text_paste(static_cast<int16_t>(start), static_cast<int16_t>(end), bytes);
    float_rect before, after;
    GetBounds(before);
    for (int32_t i = 0; i < used;) {
        int32_t code = static_cast<unsigned char>(bytes[i]);
        // Puts the pairs written above together again; the bound on i + 1 keeps a lead byte at the
        // very end from reading past the bytes.
        if (japanese && IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) && i + 1 < used) {
            code = code * 256 + static_cast<unsigned char>(bytes[i + 1]);
            i += 2;
        } else {
            i += 1;
        }
        // The variable after is mere scratch for InsertCharacter here: GetBounds fills it once the
        // loop is done, and a single redraw then covers the text as it was and as it has become.
        if (owner != nullptr)
            text_insert_char(owner, code, 0);
        else
            InsertCharacter(code, after, false);
    }
    GetBounds(after);
    union_float_rect(before, after);
    redraw(before);
}
