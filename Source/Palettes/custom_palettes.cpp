/*
 * Builds custom palettes as cards in the shared card list, fills them with buttons that carry
 * commands, and saves and loads them as text. The command, not the button, holds the cell, so
 * placing, dragging and searching for a free cell all go through its row and column. A card is
 * made first, then a command, and an add function turns that command into a button, attaches it
 * and lays the window out again; loading and dropping take the same path. The add functions take
 * over the command they are given, even when they fail. Cards may exist without a window, and
 * slots of the list may be null.
 */
#include "Palettes/custom_palettes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <new>
#include <string>

#include "Controls/contents_manager.h"
#include "Controls/drag_outline.h"
#include "Controls/drop_down_list.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr uint32_t kCardFlags = 0x8002000;
constexpr uint32_t kPushButtonFlags = 0x8000a00;
constexpr uint32_t kPictureButtonFlags = 0x8000000 | 0x10000;
constexpr int16_t kTitleStringList = 400;
constexpr int16_t kDefaultTitleItem = 74;
// Titles handed in or read from the file are cut to this length, although the name field has room
// for 63.
constexpr size_t kLongestTitle = 32;
constexpr size_t kLongestCardLine = 511;
constexpr int kTallestCard = 16000;
constexpr int16_t kPictureFrame = 5;
const char kFileName[] = "CustomPalettes.pal";
const char kCardOpen[] = "<card>";
const char kCardClose[] = "</card>";

// Ends at a null link or on coming back to the first child, so it works for an open list as well
// as a ring. The next child is read before f is called.
template <typename F> void each_child(score_card_object* card, F f) {
    palette_obj* first = card->children;
    for (palette_obj* o = first; o;) {
        palette_obj* following = o->next;
        f(o);
        if (!following || following == first) break;
        o = following;
    }
}

int16_t child_count(score_card_object* card) {
    int16_t n = 0;
    each_child(card, [&](palette_obj*) { ++n; });
    return n;
}

void append_child(score_card_object* card, palette_obj* o) {
    o->container = card;
    append_card_child(card, o);
}

// A null palette is accepted because a card may have no window. When the layout fails the window
// is disposed of, so callers must not use p afterwards.
void relayout(palette_record* p) {
    if (!p) return;
    if (!layout_cards(p, true, true)) {
        dispose_palette_window(p);
        return;
    }
    fit_card_palette(p, nullptr, false);
    place_card_scroll_bar(p, true);
    invalidate_palette(p);
}

// A card line: "<card>", number, ",", height, ",", then the title up to the first "<" (normally that of
// "</card>"). The title is taken at most as long as its field.
bool parse_card_line(const std::string& line, int16_t* number, int16_t* height, unsigned char* title) {
    if (line.size() > kLongestCardLine || line.compare(0, std::strlen(kCardOpen), kCardOpen) != 0)
        return false;
    int n = 0, h = 0, used = 0;
    // "%n" is not counted in the result, so 2 is a full match, and used stays 0 when the second
    // comma is missing. For "<card>9,64,Inks</card>" used is 5, so the title starts at 6 + 5 = 11
    // and ends before the "<" at 15.
    if (std::sscanf(line.c_str() + std::strlen(kCardOpen), "%d,%d,%n", &n, &h, &used) != 2 || used == 0)
        return false;
    // A card's height is kept where its edges still fit window coordinates.
    if (n < -1 || n > 0x7FFF || h < 0 || h > kTallestCard) return false;
    const size_t start = std::strlen(kCardOpen) + size_t(used);
    size_t end = line.find('<', start);
    if (end == std::string::npos) end = line.size();
    // A card line without a title is refused.
    if (end == start) return false;
    const size_t length = std::min(end - start, kLongestTitle);
    // The outputs are written only from here on, after every check, so a refused line leaves them
    // untouched.
    title[0] = uint8_t(length);
    std::memcpy(title + 1, line.data() + start, length);
    *number = int16_t(n);
    *height = int16_t(h);
    return true;
}

// Looks the key up without making an object. The whole line must be the key, with nothing before
// or after it.
bool is_command_key(const std::string& line) {
    return get_command_factory().count(line) != 0;
}

// getline leaves the "\r" of a line that ends in "\r\n"; with it, neither an empty line nor a key
// would be recognised.
std::string without_return(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The commands of a card until its empty line, the next card line or the end. A command that does not
// read is dropped and the lines after its key are looked through for the next key.
void read_card_commands(std::istream& in, score_card_object* card) {
    for (;;) {
        // The start of each line is remembered so that the stream can be set back to it when the
        // line belongs to another reader.
        const std::streampos start = in.tellg();
        std::string line;
        if (!std::getline(in, line)) return;
        line = without_return(line);
        if (line.empty()) return;
        if (line.compare(0, std::strlen(kCardOpen), kCardOpen) == 0) {
            // The card line is given back, since the loop in load_custom_palettes has to read it
            // itself.
            in.seekg(start);
            return;
        }
        if (!is_command_key(line)) continue;
        // read_command reads the key line itself, so the stream goes back in front of it.
        in.seekg(start);
        CCommand* command = read_command(in);
        // Null covers both a failed read and a command that is not for custom palettes; deleting a
        // null command does nothing.
        auto* custom = dynamic_cast<CCustomPalCommand*>(command);
        if (!custom) {
            delete command;
            // The error state has to be cleared first, because seekg does nothing on a stream that
            // has failed.
            in.clear();
            in.seekg(start);
            std::getline(in, line); // past the key; what follows is looked through
            continue;
        }
        // A menu command gets a push button with text, any other a picture button. The results can
        // be ignored because the command is taken over either way.
        if (auto* menu = dynamic_cast<CCmdMenuCmd*>(custom))
            (void)add_command_push_button(card, menu);
        else
            (void)add_command_picture_button(card, custom);
    }
}

// The whole text is composed in memory before the file is touched. The writer reports success only
// when every byte went out, and a count of 0 writes an empty file.
bool write_file(const char* path, score_card_object* const* cards, int count, bool with_numbers) {
    if (!path || !*path) return false;
    std::ostringstream out;
    for (int i = 0; i < count; ++i)
        if (cards[i]) write_custom_palette(cards[i], out, with_numbers);
    const std::string text = out.str();
    return replace_file_by_stream(
        path, [&](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
}

} // namespace

// ---- Cards ----

score_card_object* create_custom_palette(const Rect& r, int16_t number, ConstStringPtr title,
                                         int16_t content_height, bool make_window) {
    // The window comes first, so that a failure here returns before the card list has changed.
    palette_record* p = nullptr;
    if (make_window) {
        p = new_palette_window(r);
        if (!p) return nullptr;
    }
    auto& cards = palette_card_list();
    const int16_t end = int16_t(std::max<size_t>(cards.size(), size_t(kFirstCustomPaletteCard)));
    // A number below the first custom slot, or one already in use, is replaced by the slot after
    // the last: with 12 slots and 10 taken, asking for 10 gives 12, and -1 on a short list gives
    // 9. A number whose slot is empty or past the end is kept.
    if (number < kFirstCustomPaletteCard || (size_t(number) < cards.size() && cards[size_t(number)]))
        number = end;
    Str63 name{};
    if (title) {
        copy_pstring(name, title, kLongestTitle + 1);
    } else {
        Str255 base{};
        get_indexed_pstring(base, kTitleStringList, kDefaultTitleItem);
        // Used when the string list gives no text. Seven bytes are copied, the length byte and the
        // six letters.
        if (base[0] == 0)
            std::memcpy(base,
                        "\x06"
                        "Custom",
                        7);
        copy_pstring(name, base, 30);
        char digits[8];
        // Counts from 1 for slot 9, padded to two places, so slot 20 adds " 12". The base is
        // shortened beforehand to leave room for the digits.
        std::snprintf(digits, sizeof digits, " %2d", number - 8);
        const size_t n = std::min<size_t>(std::strlen(digits), 63 - name[0]);
        std::memcpy(name + 1 + name[0], digits, n);
        name[0] = uint8_t(name[0] + n);
    }
    const Rect title_bar{0, 0, kCardTitleHeight, 200};
    auto* card = new (std::nothrow) score_card_object(number, kCardFlags, p, &title_bar, name);
    if (!card) {
        // The window was made before the card and nothing else refers to it yet, so it is taken
        // out of its list and freed here.
        if (p) {
            remove_palette_from_list(p);
            free_palette_record(p);
        }
        return nullptr;
    }
    if (p) {
        p->objects.insert(p->objects.begin(), card);
        card->window_index = p->palette_id;
    } else {
        // Without a window expand_card is not called below, so collapsed is cleared here instead.
        card->window_index = -1;
        card->collapsed = 0;
    }
    card->card_index = number;
    // Growing the list can leave null slots before this card, which is why every loop over the
    // list tests for null.
    if (cards.size() <= size_t(number)) cards.resize(size_t(number) + 1, nullptr);
    cards[size_t(number)] = card;
    card->content_height = content_height;
    card->min_content_height = kCustomCardMinHeight;
    // Runs after the card is in the list, because the Window menu is built from that list.
    if (p) {
        expand_card(card, false);
        relayout(p);
        rebuild_custom_palette_menu();
        update_card_menu_mark(number);
    }
    return card;
}

// Finds the last occupied cell of the lowest row that has a command, with the column in the high
// half and the row in the low half. A command in row 1 and column 3 with span 2 gives column 4, so
// 0x00040001. Both halves are -1 when no child has a command.
int32_t last_command_cell(score_card_object* card) {
    int16_t row = -1, column = -1;
    if (card)
        each_child(card, [&](palette_obj* o) {
            const CCustomPalCommand* c = o->command;
            if (!c) return;
            // A span of 0, the value a command starts with, counts as one cell.
            const int16_t last = int16_t(c->column + std::max<int16_t>(c->span, 1) - 1);
            if (c->row > row) {
                row = c->row;
                column = last;
            } else if (c->row == row && last >= column) {
                column = last;
            }
        });
    return int32_t(uint32_t(uint16_t(column)) << 16 | uint16_t(row));
}

// Compares the column where each command starts with the range from first_column up to, but not
// including, first_column + columns. A null card counts as free.
bool is_cell_free(score_card_object* card, int16_t first_column, int16_t row, int16_t columns) {
    bool free = true;
    if (card)
        each_child(card, [&](palette_obj* o) {
            const CCustomPalCommand* c = o->command;
            if (c && c->row == row && c->column >= first_column && c->column < first_column + columns)
                free = false;
        });
    return free;
}

// False means that no drag took place. After true the button may have been deleted, so the caller
// must not touch it without checking that it still exists.
bool drag_card_button(palette_obj* button, score_card_object* card, Point press) {
    constexpr int16_t kDragSlop = 10;
    if (!button || !card || !button->command) return false;
    Point offset{};
    const int16_t result = drag_rect_outline(&button->extent, press, kDragSlop, &offset, nullptr);
    if (result == 0) return false;
    palette_record* owner = button->palette;
    const auto invalidate_card = [&] {
        if (!owner || !owner->window) return;
        saved_port keep;
        set_port(owner->window);
        invalidate_window_rect(owner->window, &card->extent);
    };
    // Called before the change and again after the layout, since the layout may alter the card's
    // extent and both the old and the new area need redrawing.
    invalidate_card();
    // Only result 2 moves or removes the button; any other drag ends here with everything in its
    // old place.
    if (result != 2) return true;
    const Point drop{int16_t(press.v + offset.v), int16_t(press.h + offset.h)};
    const Rect& area = card->extent;
    // The right and bottom edges count as outside. Dropping a button outside its card removes it.
    if (drop.v < area.top || drop.v >= area.bottom || drop.h < area.left || drop.h >= area.right) {
        unlink_card_child(card, button);
        // The hover of a deleted button is forgotten with it.
        if (hovered_object() == button) update_hovered_object(Point{-32000, -32000});
        delete button;
        return true;
    }
    CCustomPalCommand* command = button->command;
    // The button gives up its cell first; otherwise its own command would count as an occupant and
    // it could not be dropped back where it was.
    command->row = -1;
    command->column = -1;
    // The division drops the remainder, so a drop at the inset plus two and a half cells below the
    // top is in row 2.
    const int16_t row = int16_t((drop.v - card->alt_rect.top - kCardCellInset) / kCardCell);
    int16_t column = int16_t((drop.h - card->alt_rect.left - kCardCellInset) / kCardCell);
    // An occupied cell sends the button to the right within the same row; the limit of 256 makes
    // sure the search ends.
    while (column < 256 && !is_cell_free(card, column, row, 1))
        ++column;
    command->row = row;
    command->column = column;
    if (owner) (void)layout_cards(owner, false, true);
    invalidate_card();
    return true;
}

push_btn_object* add_menu_command_button(score_card_object* card, ConstStringPtr name, ConstStringPtr label,
                                         ConstStringPtr command_text) {
    if (!card || !name || !label || !command_text) return nullptr;
    auto* command = new (std::nothrow) CCmdMenuCmd(name, label, command_text);
    if (!command) return nullptr;
    // The new button goes right behind the last one: a last cell in row 1 and column 4 gives row 1
    // and column 5. A card without commands starts at row 0 and column 0.
    const int32_t last = last_command_cell(card);
    const int16_t row = int16_t(last & 0xFFFF), column = int16_t(last >> 16);
    if (column != -1) {
        command->row = row;
        command->column = int16_t(column + 1);
    } else {
        command->row = 0;
        command->column = 0;
    }
    return add_command_push_button(card, command);
}

// Takes over the command: it is deleted on each failure, so a caller must neither delete it nor
// use it after a null answer.
push_btn_object* add_command_push_button(score_card_object* card, CCmdMenuCmd* command) {
    if (!card || !command) {
        delete command;
        return nullptr;
    }
    const Rect r{10, 10, 50, 50};
    auto* button = new (std::nothrow)
        push_btn_object(child_count(card), kPushButtonFlags, card->palette, nullptr, &r, command->name);
    if (!button) {
        delete command;
        return nullptr;
    }
    button->command = command;
    copy_pstring(button->help_text, command->label, 64);
    copy_pstring(button->command_name, command->command_text, 64);
    append_child(card, button);
    command->AttachControl(button);
    button->FitContent();
    // FitContent has to come first, because its width decides the span. The button is then set to
    // exactly one or two whole cells, so a wider one is cut back to two, and the span is known
    // before the layout runs.
    command->span = button->bounds.right - button->bounds.left > kCardCell ? 2 : 1;
    button->bounds.right = int16_t(button->bounds.left + kCardCell * command->span);
    button->extent.right = int16_t(button->extent.left + kCardCell * command->span);
    if (card->palette) relayout(card->palette);
    return button;
}

// Takes over the command as add_command_push_button does. A command without a picture cannot
// become a button and is deleted.
rect_picture_object* add_command_picture_button(score_card_object* card, CCustomPalCommand* command) {
    if (!card || !command) {
        delete command;
        return nullptr;
    }
    Rect icon_rect{};
    // The icon stays with the command, so it is copied into a new block below and not freed here.
    pixel_handle icon = command->GetIcon();
    if (!pixel_block_bounds(icon, &icon_rect)) {
        delete command;
        return nullptr;
    }
    const int16_t h = int16_t(icon_rect.bottom - icon_rect.top),
                  w = int16_t(icon_rect.right - icon_rect.left);
    // The frame is added on both sides: a 32 by 32 icon gives a block of 42 by 42, and its first
    // pixel lands at index 5 * 42 + 5 = 215.
    pixel_handle framed = new_pixel_handle(int16_t(h + 2 * kPictureFrame), int16_t(w + 2 * kPictureFrame));
    if (!framed) {
        delete command;
        return nullptr;
    }
    fill_pixel_handle_rect(framed, Rect{0, 0, int16_t(h + 2 * kPictureFrame), int16_t(w + 2 * kPictureFrame)},
                           0xFFFFFFFFu);
    // The pixels follow a Rect at the start of the block, with rows of exactly w pixels and no
    // padding.
    const auto* from = reinterpret_cast<const uint32_t*>(*icon + sizeof(Rect));
    auto* to = reinterpret_cast<uint32_t*>(*framed + sizeof(Rect));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to[(y + kPictureFrame) * (w + 2 * kPictureFrame) + x + kPictureFrame] =
                from[y * w + x] & 0x00FFFFFFu;
    Rect r{0, 0, int16_t(h + 2 * kPictureFrame), int16_t(w + 2 * kPictureFrame)};
    r = rect_offset(r, card->bounds.left + 10, card->bounds.bottom + 10);
    auto* button = new (std::nothrow)
        rect_picture_object(child_count(card), kPictureButtonFlags, card->palette, &r, framed);
    if (!button) {
        // Without a button nothing else holds the framed copy, so it has to be freed here.
        free_handle(framed);
        delete command;
        return nullptr;
    }
    button->command = command;
    copy_pstring(button->help_text, command->label, 64);
    std::memcpy(button->command_name, "\x0bUse Command", 12);
    append_child(card, button);
    command->AttachControl(button);
    if (card->palette) relayout(card->palette);
    return button;
}

void drop_command_on_palettes(Point where, CDropDownListControl* selector, int16_t item) {
    if (!selector) return;
    // A negative item, such as -1, stands for the selector's current one. That answer goes through
    // the same range check, which also stops an empty selector.
    if (item & 0x8000) item = selector->Current();
    if (item < 0 || item >= selector->Count()) return;
    score_card_object* target = nullptr;
    int16_t row = 0, column = 0;
    auto& cards = palette_card_list();
    // Takes the first card under the point whose window is visible and looks no further.
    for (size_t i = kFirstCustomPaletteCard; i < cards.size() && !target; ++i) {
        score_card_object* card = cards[i];
        if (!card || !card->palette || !card->palette->window || !card->palette->window->visible) continue;
        const Point origin = get_palette_window_origin(card->palette);
        const Point local{int16_t(where.v - origin.v), int16_t(where.h - origin.h)};
        const Rect& e = card->extent;
        if (local.v < e.top || local.v >= e.bottom || local.h < e.left || local.h >= e.right) continue;
        target = card;
        row = int16_t((local.v - card->extent.top - 10) / kCardCell);
        column = int16_t((local.h - card->extent.left - 10) / kCardCell);
        // An occupied cell moves the command to the right in the same row, so a drop never
        // replaces a button.
        while (!is_cell_free(card, column, row, 1))
            ++column;
    }
    if (!target) {
        // Outside all cards a new palette is opened around the point: a drop at h 300 and v 200
        // puts its left edge at 284 and its top at 152. The command then goes to row 0 and column
        // 0.
        Rect r{0, 0, 200, 64};
        r = rect_offset(r, where.h - 16, where.v - 48);
        target = create_custom_palette(r, -1, nullptr, kCustomCardMinHeight, true);
        if (!target) return;
    }
    CCustomPalCommand* command = selector->NewCommand(item);
    if (!command) return;
    // The cell is set before the button is added, because adding it runs the layout.
    command->column = column;
    command->row = row;
    command->span = 1;
    (void)add_command_picture_button(target, command);
}

void discard_custom_palettes(score_card_object* const* cards, int count) {
    auto& list = palette_card_list();
    for (int i = 0; i < count; ++i) {
        score_card_object* card = cards[i];
        if (!card) continue;
        // Takes the first child until none is left, since each removal changes the list. The
        // command is detached while its button still exists.
        while (palette_obj* o = card->children) {
            unlink_card_child(card, o);
            if (o->command) o->command->DetachControl(o);
            if (hovered_object() == o) update_hovered_object(Point{-32000, -32000});
            delete o;
        }
        palette_record* p = card->palette;
        if (p) {
            // The card leaves the window's objects before it is deleted, so the relayout below no
            // longer meets it.
            auto it = std::find(p->objects.begin(), p->objects.end(), card);
            if (it != p->objects.end()) p->objects.erase(it);
        }
        if (card->card_index >= 0) {
            if (list.size() <= size_t(card->card_index)) list.resize(size_t(card->card_index) + 1, nullptr);
            // The slot is emptied and not erased, so the other cards keep their numbers.
            list[size_t(card->card_index)] = nullptr;
        }
        delete card;
        if (p) relayout(p);
    }
    rebuild_custom_palette_menu();
}

// ---- The file ----

void write_custom_palette(score_card_object* card, std::ostream& out, bool with_number) {
    // Only a card with a window is written.
    if (!card || !card->palette || !card->palette->window) return;
    // Without numbers -1 is written, so loading gives the card a slot of its own instead of asking
    // for one that may be taken. A line looks like "<card>9,64,Inks</card>".
    out << kCardOpen << (with_number ? card->card_index : -1) << ',' << card->content_height << ','
        << pstring_text(card->name) << kCardClose << '\n';
    each_child(card, [&](palette_obj* o) {
        if (o->command) o->command->Write(out);
    });
    // This empty line ends the card's commands for read_card_commands.
    out << '\n';
    out.flush();
}

bool save_custom_palettes_to(const char* path) {
    auto& cards = palette_card_list();
    // Without custom slots the file is still replaced, by an empty one, so palettes that were
    // removed do not come back. The pointer below would also lie past the end of a shorter list.
    if (cards.size() <= size_t(kFirstCustomPaletteCard)) return write_file(path, nullptr, 0, true);
    return write_file(path, cards.data() + kFirstCustomPaletteCard,
                      int(cards.size()) - kFirstCustomPaletteCard, true);
}

bool save_custom_palettes() {
    return save_custom_palettes_to(custom_palettes_path());
}

bool export_custom_palettes(const char* path, score_card_object* const* cards, int count) {
    return write_file(path, cards, count, false);
}

void load_custom_palettes(const char* path) {
    // A given path opens a window for each card; the program's own file, read when path is null,
    // makes cards without windows.
    const bool windows = path != nullptr;
    std::ifstream in(windows ? path : custom_palettes_path());
    if (in) {
        Rect r{100, 100, 300, 164};
        std::string line;
        while (std::getline(in, line)) {
            int16_t number = 0, height = 0;
            Str63 title{};
            // A line that is no card line is refused; the next card line is looked for.
            if (!parse_card_line(without_return(line), &number, &height, title)) continue;
            score_card_object* card = create_custom_palette(r, number, title, height, windows);
            // Each new window is placed 30 further right and down: 100, 130, 160 and so on.
            r = rect_offset(r, 30, 30);
            // When the card could not be made, its command lines are left to the loop above, which
            // passes over them as they are no card lines.
            if (card) read_card_commands(in, card);
        }
    }
    // Done even when the file could not be opened, so the menu matches the list in any case.
    rebuild_custom_palette_menu();
    update_all_card_menu_marks();
}

// The path is worked out once and kept. While the contents manager is not ready nothing is stored,
// so a later call tries again.
const char* custom_palettes_path() {
    static std::string path;
    if (!path.empty()) return path.c_str();
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->IsInitialised() || !contents->fileObject) return "";
    TQXString1023 folder;
    contents->fileObject->GetPath(folder);
    std::string text = folder.StrGet();
    const size_t cut = text.rfind(TQXFile::fgSeparator);
    // Keeps everything up to and including the last separator, so the file name can be added
    // directly. Without a separator the bare file name is used.
    text = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    path = text + kFileName;
    return path.c_str();
}
