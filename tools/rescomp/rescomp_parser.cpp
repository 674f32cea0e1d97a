#include "tools/rescomp/rescomp_parser.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

enum class Tok { Word, Number, String, Code, LBrace, RBrace, Colon, End };

struct Token {
    Tok kind = Tok::End;
    std::string text; // word, string bytes, or the four characters of a code
    int64_t number = 0;
    int line = 0;
};

struct ParseError {
    int line;
    std::string what;
};

class Lexer {
  public:
    explicit Lexer(const std::string& text) : s_(text) {}

    Token next() {
        skip_space();
        Token t;
        t.line = line_;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '{' || c == '}' || c == ':') {
            ++i_;
            t.kind = c == '{' ? Tok::LBrace : c == '}' ? Tok::RBrace : Tok::Colon;
            return t;
        }
        if (c == '"') return string_token(t);
        if (c == '\'') return code_token(t);
        if (std::isdigit(uint8_t(c)) || c == '-' || c == '+') return number_token(t);
        if (std::isalpha(uint8_t(c)) || c == '_') {
            size_t start = i_;
            while (i_ < s_.size() && (std::isalnum(uint8_t(s_[i_])) || s_[i_] == '_'))
                ++i_;
            t.kind = Tok::Word;
            t.text = s_.substr(start, i_ - start);
            return t;
        }
        throw ParseError{line_, std::string("unexpected character '") + c + "'"};
    }

  private:
    void skip_space() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == '#') {
                while (i_ < s_.size() && s_[i_] != '\n')
                    ++i_;
            } else if (std::isspace(uint8_t(c)) || c == ';' || c == ',') {
                ++i_;
            } else {
                break;
            }
        }
    }

    int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        c = char(std::tolower(uint8_t(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw ParseError{line_, "bad hex digit in escape"};
    }

    Token string_token(Token& t) {
        ++i_;
        while (true) {
            if (i_ >= s_.size() || s_[i_] == '\n') throw ParseError{t.line, "string not closed on its line"};
            char c = s_[i_++];
            if (c == '"') break;
            if (c != '\\') {
                t.text += c;
                continue;
            }
            if (i_ >= s_.size()) throw ParseError{line_, "escape at end of text"};
            char e = s_[i_++];
            switch (e) {
            case 'n':
                t.text += '\n';
                break;
            case 'r':
                t.text += '\r';
                break;
            case 't':
                t.text += '\t';
                break;
            case '\\':
            case '"':
            case '\'':
                t.text += e;
                break;
            case 'x': {
                if (i_ + 2 > s_.size()) throw ParseError{line_, "short \\x escape"};
                int v = hex_digit(s_[i_]) * 16 + hex_digit(s_[i_ + 1]);
                i_ += 2;
                t.text += char(v);
                break;
            }
            default:
                throw ParseError{line_, std::string("unknown escape \\") + e};
            }
        }
        t.kind = Tok::String;
        return t;
    }

    Token code_token(Token& t) {
        if (i_ + 5 >= s_.size() || s_[i_ + 5] != '\'')
            throw ParseError{line_, "a four-character code has exactly four characters"};
        t.text = s_.substr(i_ + 1, 4);
        i_ += 6;
        t.kind = Tok::Code;
        return t;
    }

    Token number_token(Token& t) {
        size_t start = i_;
        if (s_[i_] == '-' || s_[i_] == '+') ++i_;
        while (i_ < s_.size() && std::isalnum(uint8_t(s_[i_])))
            ++i_;
        std::string digits = s_.substr(start, i_ - start);
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(digits.c_str(), &end, 0);
        if (digits.empty() || *end != '\0' || errno != 0)
            throw ParseError{line_, "bad number '" + digits + "'"};
        t.kind = Tok::Number;
        t.number = v;
        return t;
    }

    const std::string& s_;
    size_t i_ = 0;
    int line_ = 1;
};

uint32_t code_value(const std::string& four) {
    return (uint32_t(uint8_t(four[0])) << 24) | (uint32_t(uint8_t(four[1])) << 16) |
           (uint32_t(uint8_t(four[2])) << 8) | uint32_t(uint8_t(four[3]));
}

// Bytes of one resource, big-endian unless a little-endian form is asked for.
struct Bytes {
    std::vector<uint8_t> v;
    void be(uint64_t x, int n) {
        for (int i = n - 1; i >= 0; --i)
            v.push_back(uint8_t(x >> (8 * i)));
    }
    void le(uint64_t x, int n) {
        for (int i = 0; i < n; ++i)
            v.push_back(uint8_t(x >> (8 * i)));
    }
    void pstring(const std::string& s) {
        v.push_back(uint8_t(s.size()));
        v.insert(v.end(), s.begin(), s.end());
    }
    // The 12-byte stored extended real: sign and 15-bit exponent (bias 16383), 16 bits of 0, then the
    // 64-bit mantissa with its integer bit; 0 is all zeros.
    void extended(long double x) {
        uint16_t head = 0;
        uint64_t mantissa = 0;
        if (x != 0) {
            if (x < 0) head = 0x8000, x = -x;
            int e = 0;
            const long double f = std::frexp(x, &e); // 0.5 <= f < 1
            head = uint16_t(head | (e - 1 + 16383));
            mantissa = uint64_t(std::ldexp(f, 64));
        }
        be(head, 2);
        be(0, 2);
        be(mantissa, 8);
    }
};

class Parser {
  public:
    explicit Parser(const std::string& text) : lex_(text) { advance(); }

    ResourceImage run() {
        while (tok_.kind != Tok::End)
            statement();
        return std::move(image_);
    }

  private:
    void advance() { tok_ = lex_.next(); }
    [[noreturn]] void fail(const std::string& what) { throw ParseError{tok_.line, what}; }

    bool is_word(const char* w) const { return tok_.kind == Tok::Word && tok_.text == w; }
    void expect_word(const char* w) {
        if (!is_word(w)) fail(std::string("expected '") + w + "'");
        advance();
    }
    void expect(Tok kind, const char* what) {
        if (tok_.kind != kind) fail(std::string("expected ") + what);
        advance();
    }
    int64_t number(int64_t lo, int64_t hi, const char* what) {
        if (tok_.kind != Tok::Number) fail(std::string("expected a number for ") + what);
        int64_t v = tok_.number;
        if (v < lo || v > hi) fail(std::string(what) + " out of range");
        advance();
        return v;
    }
    // A decimal number written as text ("0.3127", "-2.5e-3"), whole and finite.
    long double decimal(const std::string& text) {
        char* end = nullptr;
        errno = 0;
        const long double v = std::strtold(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v))
            fail("ext needs a decimal number");
        return v;
    }
    std::string string(const char* what, size_t max = 255) {
        if (tok_.kind != Tok::String) fail(std::string("expected a quoted string for ") + what);
        std::string s = tok_.text;
        if (s.size() > max) fail(std::string(what) + " is longer than " + std::to_string(max) + " bytes");
        advance();
        return s;
    }
    uint32_t code(const char* what) {
        if (tok_.kind != Tok::Code) fail(std::string("expected a four-character code for ") + what);
        uint32_t v = code_value(tok_.text);
        advance();
        return v;
    }
    std::string optional_name() { return tok_.kind == Tok::String ? string("resource name") : std::string(); }

    void add(uint32_t type, int64_t id, std::string name, std::vector<uint8_t> data, int line) {
        if (!ids_.insert({type, int16_t(id)}).second)
            throw ParseError{line, "a resource of this type and id is already defined"};
        if (data.size() > 0x7FFFFFF) throw ParseError{line, "resource too large"};
        ResourceRecord r;
        r.type = type;
        r.id = int16_t(id);
        r.name = std::move(name);
        r.data = std::move(data);
        image_.records.push_back(std::move(r));
    }

    void statement() {
        int line = tok_.line;
        if (is_word("file")) {
            advance();
            expect_word("type");
            image_.file_type = code("file type");
            expect_word("creator");
            image_.creator = code("creator");
        } else if (is_word("strings")) {
            advance();
            strings(line);
        } else if (is_word("alert")) {
            advance();
            alert(line);
        } else if (is_word("menu")) {
            advance();
            menu(line);
        } else if (is_word("icon")) {
            advance();
            icon(line);
        } else if (is_word("dialog")) {
            advance();
            dialog(line);
        } else if (is_word("cursor")) {
            advance();
            cursor(line);
        } else if (is_word("resource")) {
            advance();
            resource(line);
        } else if (is_word("palette")) {
            advance();
            palette(line);
        } else if (is_word("picture")) {
            advance();
            picture(line, false);
        } else if (is_word("pict")) {
            advance();
            pict(line);
        } else if (is_word("mask")) {
            advance();
            picture(line, true);
        } else {
            fail("expected file, strings, alert, menu, icon, cursor, palette, picture, mask or resource");
        }
    }

    // 'STR#': a big-endian count, then the strings; an index without text is empty.
    void strings(int line) {
        int64_t id = number(-32768, 32767, "string list id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        std::vector<std::string> items;
        std::set<int64_t> given;
        while (tok_.kind != Tok::RBrace) {
            size_t index = items.size() + 1;
            if (tok_.kind == Tok::Number) {
                int64_t n = number(1, 32767, "string index");
                expect(Tok::Colon, "':' after a string index");
                if (size_t(n) < index)
                    fail("string index " + std::to_string(n) + " comes after a higher one");
                index = size_t(n);
            }
            if (!given.insert(int64_t(index)).second) fail("string index given twice");
            items.resize(index);
            items[index - 1] = string("list item");
        }
        advance();
        Bytes b;
        b.be(items.size(), 2);
        for (auto& s : items)
            b.pstring(s);
        add(code_value("STR#"), id, name, std::move(b.v), line);
    }

    void alert(int line) {
        int64_t id = number(-32768, 32767, "alert id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        int16_t bounds[4] = {0, 0, 140, 400};
        int kind = 0, default_button = 1;
        std::vector<std::string> buttons;
        std::string text;
        bool has_text = false;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("bounds")) {
                advance();
                for (auto& v : bounds)
                    v = int16_t(number(-32768, 32767, "bounds"));
            } else if (is_word("kind")) {
                advance();
                if (is_word("note"))
                    kind = 0;
                else if (is_word("caution"))
                    kind = 1;
                else if (is_word("stop"))
                    kind = 2;
                else
                    fail("alert kind is note, caution or stop");
                advance();
            } else if (is_word("default")) {
                advance();
                default_button = int(number(0, 255, "default button"));
            } else if (is_word("button")) {
                advance();
                buttons.push_back(string("button title"));
            } else if (is_word("text")) {
                advance();
                text = string("alert text");
                has_text = true;
            } else {
                fail("expected bounds, kind, default, button or text");
            }
        }
        advance();
        if (buttons.empty()) buttons.push_back("OK");
        if (!has_text) throw ParseError{line, "an alert needs a text"};
        if (default_button > int(buttons.size())) throw ParseError{line, "default button beyond the buttons"};
        Bytes b;
        for (int16_t v : bounds)
            b.be(uint16_t(v), 2);
        b.be(uint64_t(kind), 2);
        b.be(uint64_t(default_button), 2);
        b.be(buttons.size(), 2);
        for (auto& s : buttons)
            b.pstring(s);
        b.pstring(text);
        add(code_value("ALRT"), id, name, std::move(b.v), line);
    }

    void menu(int line) {
        int64_t id = number(-32768, 32767, "menu id");
        std::string title = string("menu title");
        expect(Tok::LBrace, "'{'");
        Bytes items;
        int count = 0;
        while (tok_.kind != Tok::RBrace) {
            expect_word("item");
            std::string text = string("item text");
            uint8_t key = 0, mark = 0, flags = 1;
            while (tok_.kind == Tok::Word && !is_word("item")) {
                if (is_word("key")) {
                    advance();
                    std::string k = string("key", 1);
                    if (k.size() != 1) fail("a key is one character");
                    key = uint8_t(k[0]);
                } else if (is_word("submenu")) {
                    advance();
                    key = 27;
                    mark = uint8_t(number(0, 255, "submenu id"));
                } else if (is_word("checked")) {
                    advance();
                    flags |= 2;
                } else if (is_word("disabled")) {
                    advance();
                    flags &= uint8_t(~1);
                } else {
                    fail("expected key, submenu, checked, disabled or item");
                }
            }
            items.pstring(text);
            items.v.push_back(key);
            items.v.push_back(mark);
            items.v.push_back(flags);
            ++count;
        }
        advance();
        Bytes b;
        b.be(uint16_t(int16_t(id)), 2);
        b.pstring(title);
        b.be(uint64_t(count), 2);
        b.v.insert(b.v.end(), items.v.begin(), items.v.end());
        // The resource is named after its title: the script list names a menu parameter by it.
        add(code_value("MENU"), id, title, std::move(b.v), line);
    }

    void rect_into(Bytes& b, const char* what) {
        for (int i = 0; i < 4; ++i)
            b.be(uint16_t(int16_t(number(-32768, 32767, what))), 2);
    }

    // A dialog: its template ('DLOG') and its item list ('DITL'), both under the dialog's id.
    void dialog(int line) {
        int64_t id = number(-32768, 32767, "dialog id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        Bytes bounds, items;
        bool has_bounds = false;
        std::string title;
        uint8_t close_box = 0;
        int64_t definition = 1;
        int64_t reference = 0;
        int count = 0;
        struct Kind {
            const char* word;
            uint8_t type;
            bool text;
        } static const kinds[] = {{"user", 0, false}, {"button", 4, true}, {"checkbox", 5, true},
                                  {"radio", 6, true}, {"popup", 7, false}, {"text", 8, true},
                                  {"edit", 16, true}};
        while (tok_.kind != Tok::RBrace) {
            if (is_word("bounds")) {
                advance();
                rect_into(bounds, "bounds");
                has_bounds = true;
                continue;
            }
            if (is_word("title")) {
                advance();
                title = string("dialog title");
                continue;
            }
            if (is_word("closebox")) {
                advance();
                close_box = 1;
                continue;
            }
            if (is_word("definition")) {
                advance();
                definition = number(0, 32767, "window definition");
                continue;
            }
            if (is_word("reference")) {
                advance();
                reference = number(-2147483648LL, 2147483647LL, "reference");
                continue;
            }
            const Kind* kind = nullptr;
            for (const Kind& k : kinds)
                if (is_word(k.word)) kind = &k;
            if (!kind)
                fail("expected bounds, title, closebox, definition, reference or an item (user, button, "
                     "checkbox, "
                     "radio, popup, text, edit)");
            advance();
            Bytes data;
            if (kind->text) {
                const std::string text = string("item text");
                data.v.assign(text.begin(), text.end());
            } else if (kind->type == 7) {
                data.be(uint16_t(int16_t(number(-32768, 32767, "pop-up menu id"))), 2);
            }
            items.be(0, 4);
            rect_into(items, "item box");
            uint8_t type = kind->type;
            if (is_word("disabled")) {
                advance();
                type |= 0x80;
            }
            items.v.push_back(type);
            items.v.push_back(uint8_t(data.v.size()));
            items.v.insert(items.v.end(), data.v.begin(), data.v.end());
            if (data.v.size() & 1) items.v.push_back(0);
            ++count;
        }
        advance();
        if (!has_bounds) throw ParseError{line, "a dialog needs its bounds"};
        if (count == 0) throw ParseError{line, "a dialog needs at least one item"};
        Bytes tmpl;
        tmpl.v = bounds.v;
        tmpl.be(uint16_t(definition), 2);
        tmpl.v.push_back(0);
        tmpl.v.push_back(close_box);
        tmpl.be(uint32_t(int32_t(reference)), 4);
        tmpl.be(uint16_t(int16_t(id)), 2);
        tmpl.pstring(title);
        Bytes list;
        list.be(uint16_t(count - 1), 2);
        list.v.insert(list.v.end(), items.v.begin(), items.v.end());
        add(code_value("DLOG"), id, name, std::move(tmpl.v), line);
        add(code_value("DITL"), id, name, std::move(list.v), line);
    }

    // 'PXIC': width and height (u16 each, 1 to 64), then the pixels row by row as big-endian 0xAARRGGBB;
    // '.' is transparent (0), every other character names a colour given before the rows, drawn opaque.
    void icon(int line) {
        int64_t id = number(-32768, 32767, "icon id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        int64_t width = 0, height = 0;
        std::map<char, uint32_t> colors;
        std::vector<std::string> rows;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("size")) {
                advance();
                if (!rows.empty()) fail("size comes before the rows");
                width = number(1, 64, "icon width");
                height = number(1, 64, "icon height");
            } else if (is_word("color")) {
                advance();
                std::string c = string("colour character");
                if (c.size() != 1 || c[0] == '.') fail("a colour is named by one character other than '.'");
                if (colors.count(c[0])) fail("colour character defined twice");
                colors[c[0]] = 0xFF000000u | uint32_t(number(0, 0xFFFFFF, "colour"));
            } else if (is_word("row")) {
                advance();
                if (width == 0) fail("size comes before the rows");
                std::string r = string("icon row");
                if (int64_t(r.size()) != width) fail("row is not as wide as the icon");
                for (char c : r)
                    if (c != '.' && !colors.count(c)) fail(std::string("no colour for '") + c + "'");
                rows.push_back(r);
            } else {
                fail("expected size, color or row");
            }
        }
        if (width == 0) fail("icon without a size");
        if (int64_t(rows.size()) != height)
            fail("icon has " + std::to_string(rows.size()) + " rows, not " + std::to_string(height));
        advance();
        Bytes b;
        b.be(uint64_t(width), 2);
        b.be(uint64_t(height), 2);
        for (const std::string& r : rows)
            for (char c : r)
                b.be(c == '.' ? 0u : colors[c], 4);
        add(code_value("PXIC"), id, name, std::move(b.v), line);
    }

    // Writes a length-prefixed string into a field of that many bytes at the offset.
    static void put_pstring(std::vector<uint8_t>& v, size_t at, size_t field, const std::string& text) {
        v[at] = uint8_t(text.size());
        std::copy(text.begin(), text.end(), v.begin() + long(at) + 1);
        (void)field;
    }
    static void put_be16(std::vector<uint8_t>& v, size_t at, int64_t x) {
        v[at] = uint8_t(uint16_t(x) >> 8);
        v[at + 1] = uint8_t(x);
    }
    static void put_host16(std::vector<uint8_t>& v, size_t at, int64_t x) {
        v[at] = uint8_t(x);
        v[at + 1] = uint8_t(uint16_t(x) >> 8);
    }
    static void put_be32(std::vector<uint8_t>& v, size_t at, uint64_t x) {
        for (int i = 0; i < 4; ++i)
            v[at + size_t(i)] = uint8_t(x >> (24 - 8 * i));
    }

    // A radio group record (154 bytes): group <first> <count> [buttons] [flags n] [value n] [command "c"]
    // [doubleclick "d"].
    std::vector<uint8_t> palette_group() {
        std::vector<uint8_t> g(154, 0);
        put_be16(g, 8, -1);
        put_be16(g, 10, number(-32768, 32767, "first object id"));
        put_be16(g, 12, number(0, 32767, "object count"));
        int64_t flags = 0;
        while (tok_.kind == Tok::Word) {
            if (is_word("buttons")) {
                advance();
                flags |= 0x8000;
            } else if (is_word("flags")) {
                advance();
                flags |= number(0, 0xFFFF, "group flags");
            } else if (is_word("value")) {
                advance();
                put_be16(g, 24, number(-32768, 32767, "group value"));
            } else if (is_word("command")) {
                advance();
                put_pstring(g, 26, 64, string("command name", 63));
            } else if (is_word("doubleclick")) {
                advance();
                put_pstring(g, 90, 64, string("double-click name", 63));
            } else {
                break;
            }
        }
        put_be16(g, 14, flags);
        return g;
    }

    // An object header (76 bytes): object <id> <type> bounds t l b r [extent ...] [alt ...] [aux ...]
    // [flags n] [group n] [name "n"]; the extent is the bounds unless given.
    std::vector<uint8_t> palette_object(int64_t state_id, const std::vector<std::vector<uint8_t>>& groups) {
        std::vector<uint8_t> o(76, 0);
        put_be16(o, 0, number(-32768, 32767, "object id"));
        const int64_t type = number(1, 31, "object type code");
        if (type == 10 || type == 14 || type == 15 || type == 16 || type == 28)
            fail("no object class has this type code");
        put_be16(o, 2, type);
        put_be16(o, 8, state_id);
        bool has_bounds = false, has_extent = false;
        auto rect_at = [&](size_t at, const char* what) {
            for (int i = 0; i < 4; ++i)
                put_be16(o, at + size_t(2 * i), number(-32768, 32767, what));
        };
        while (tok_.kind == Tok::Word) {
            if (is_word("bounds")) {
                advance();
                rect_at(12, "bounds");
                has_bounds = true;
            } else if (is_word("extent")) {
                advance();
                rect_at(20, "extent");
                has_extent = true;
            } else if (is_word("alt")) {
                advance();
                rect_at(28, "alternative rectangle");
            } else if (is_word("aux")) {
                advance();
                rect_at(36, "auxiliary rectangle");
            } else if (is_word("flags")) {
                advance();
                put_be32(o, 4, uint64_t(number(0, 0xFFFFFFFF, "object flags")));
            } else if (is_word("group")) {
                advance();
                put_be16(o, 10, number(-32768, 32767, "highlight group"));
            } else if (is_word("name")) {
                advance();
                put_pstring(o, 44, 32, string("object name", 31));
            } else {
                break;
            }
        }
        if (!has_bounds) fail("an object needs its bounds");
        if (!has_extent) std::copy(o.begin() + 12, o.begin() + 20, o.begin() + 20);
        std::vector<uint8_t> part = widget_part(type);
        // A radio button or icon stores its place in the first group of its list whose range holds it.
        if ((type == 2 || type == 24 || type == 30) && !part.empty()) {
            const int64_t id = int16_t(uint16_t(o[0] << 8 | o[1]));
            for (const auto& g : groups) {
                const int64_t first = int16_t(uint16_t(g[10] << 8 | g[11]));
                const int64_t count = int16_t(uint16_t(g[12] << 8 | g[13]));
                const bool tool_group = (g[14] & 0x20) != 0;
                if (id < first || id >= first + count || (type != 24 && tool_group)) continue;
                put_be16(part, type == 24 ? 4 : 6, id - first);
                break;
            }
        }
        o.insert(o.end(), part.begin(), part.end());
        return o;
    }

    // The class part of a widget after its header, by type code, from words following the header's:
    // picture n, pictures a b c d e f, second n, on, disabled, command "c", element "e", help "h",
    // value n, range min max step, format n, menu n, label, setup n, box t l b r, labelrect t l b r,
    // text "printf format", limits min max, font n, textsize n, register n, mode n, handler "h",
    // notches n, position n, track n, labels n, marker n, overlay t l b r n, live, procedure "p",
    // markername "m", draw "d", color 0xRRGGBB, highlight 0xRRGGBB, split n, menus count id..., margin n,
    // slot n. Unset fields take the values of a new widget.
    std::vector<uint8_t> widget_part(int64_t type) {
        struct fields {
            int64_t picture = -1, second = -1, pictures[6] = {-1, -1, -1, -1, -1, -1};
            bool on = false, disabled = false, label = false;
            std::string command, element, help, text;
            int64_t value = 0, minimum = 0, maximum = 0x10000, step = 655, format = -1, menu = -1;
            int64_t setup = -1, font = -1, size = 9, reg = -1, mode = -1, notches = 2, position = 0;
            int64_t track = 0, labels = 0, limit_lo = 0, limit_hi = 0;
            int64_t box[4] = {0, 0, 0, 0}, labelrect[4] = {0, 0, 0, 0};
            int64_t marker = -1, overlay_picture = -1, overlay[4] = {0, 0, 0, 0};
            int64_t color = 0, highlight = 0, split = -1;
            int64_t menus[5] = {0, 0, 0, 0, 0}, menu_count = 0, margin = 8, slot = 60;
            bool live = false;
            std::string procedure, marker_name, draw;
        } f;
        auto rect4 = [&](int64_t* r, const char* what) {
            for (int i = 0; i < 4; ++i)
                r[i] = number(-32768, 32767, what);
        };
        while (tok_.kind == Tok::Word) {
            if (is_word("picture")) {
                advance();
                f.picture = number(-1, 32767, "picture id");
            } else if (is_word("pictures")) {
                advance();
                for (auto& x : f.pictures)
                    x = number(-1, 32767, "picture id");
            } else if (is_word("second")) {
                advance();
                f.second = number(-1, 32767, "picture id");
            } else if (is_word("on")) {
                advance();
                f.on = true;
            } else if (is_word("disabled")) {
                advance();
                f.disabled = true;
            } else if (is_word("label")) {
                advance();
                f.label = true;
            } else if (is_word("command")) {
                advance();
                f.command = string("command name", 63);
            } else if (is_word("element")) {
                advance();
                f.element = string("element name", 63);
            } else if (is_word("help")) {
                advance();
                f.help = string("help text", 63);
            } else if (is_word("text")) {
                advance();
                f.text = string("number format", 63);
            } else if (is_word("value")) {
                advance();
                f.value = number(INT32_MIN, INT32_MAX, "value");
            } else if (is_word("range")) {
                advance();
                f.minimum = number(INT32_MIN, INT32_MAX, "minimum");
                f.maximum = number(INT32_MIN, INT32_MAX, "maximum");
                f.step = number(INT32_MIN, INT32_MAX, "step");
            } else if (is_word("limits")) {
                advance();
                f.limit_lo = number(0, 65535, "lower limit");
                f.limit_hi = number(0, 65535, "upper limit");
            } else if (is_word("format")) {
                advance();
                f.format = number(-1, 11, "value format");
            } else if (is_word("menu")) {
                advance();
                f.menu = number(-32768, 32767, "menu id");
            } else if (is_word("setup")) {
                advance();
                f.setup = number(-32768, 32767, "setup mode");
            } else if (is_word("font")) {
                advance();
                f.font = number(-32768, 32767, "font");
            } else if (is_word("textsize")) {
                advance();
                f.size = number(-32768, 32767, "text size");
            } else if (is_word("register")) {
                advance();
                f.reg = number(-32768, 32767, "register mode");
            } else if (is_word("mode")) {
                advance();
                f.mode = number(-32768, 32767, "handler mode");
            } else if (is_word("handler")) {
                advance();
                f.text = string("handler name", 63);
            } else if (is_word("notches")) {
                advance();
                f.notches = number(-32768, 32767, "notch count");
            } else if (is_word("position")) {
                advance();
                f.position = number(-32768, 32767, "position");
            } else if (is_word("track")) {
                advance();
                f.track = number(-32768, 32767, "track group");
            } else if (is_word("labels")) {
                advance();
                f.labels = number(-32768, 32767, "first label group");
            } else if (is_word("box")) {
                advance();
                rect4(f.box, "box");
            } else if (is_word("labelrect")) {
                advance();
                rect4(f.labelrect, "label rectangle");
            } else if (is_word("marker")) {
                advance();
                f.marker = number(-1, 32767, "marker picture id");
            } else if (is_word("overlay")) {
                advance();
                rect4(f.overlay, "overlay rectangle");
                f.overlay_picture = number(-1, 32767, "overlay picture id");
            } else if (is_word("live")) {
                advance();
                f.live = true;
            } else if (is_word("procedure")) {
                advance();
                f.procedure = string("procedure name", 63);
            } else if (is_word("markername")) {
                advance();
                f.marker_name = string("marker name", 63);
            } else if (is_word("draw")) {
                advance();
                f.draw = string("draw procedure name", 63);
            } else if (is_word("color")) {
                advance();
                f.color = number(0, 0xFFFFFF, "colour");
            } else if (is_word("highlight")) {
                advance();
                f.highlight = number(0, 0xFFFFFF, "highlight colour");
            } else if (is_word("split")) {
                advance();
                f.split = number(-32768, 32767, "split");
            } else if (is_word("menus")) {
                // A menu bar's titles: a count, then that many menu ids.
                advance();
                f.menu_count = number(0, 5, "menu count");
                for (int64_t i = 0; i < f.menu_count; ++i)
                    f.menus[i] = number(-32768, 32767, "menu id");
            } else if (is_word("margin")) {
                advance();
                f.margin = number(-32768, 32767, "title margin");
            } else if (is_word("slot")) {
                advance();
                f.slot = number(0, 65535, "title slot width");
            } else
                break;
        }
        std::vector<uint8_t> v;
        auto size = [&](size_t n) { v.assign(n, 0); };
        auto text = [&](size_t at, const std::string& t) { put_pstring(v, at, 64, t); };
        const uint8_t on = f.on ? 1 : 0, off = f.disabled ? 1 : 0;
        switch (type) {
        case 2:
        case 30:
            size(type == 30 ? 142 : 140);
            put_be16(v, 0, f.picture);
            v[3] = on;
            v[4] = off;
            put_be16(v, 10, -1);
            text(76, f.element);
            if (type == 30) put_be16(v, 140, f.second);
            break;
        case 6:
            size(214);
            for (int i = 0; i < 6; ++i)
                put_be16(v, size_t(2 * i), f.pictures[i]);
            v[12] = on;
            v[15] = off;
            put_be16(v, 18, 1);
            text(22, f.help);
            text(86, f.command);
            text(150, f.element);
            break;
        case 8:
            size(222);
            put_be32(v, 0, uint64_t(f.value));
            put_be16(v, 4, -1);
            v[8] = off;
            put_be32(v, 10, uint64_t(f.minimum));
            put_be32(v, 14, uint64_t(f.maximum));
            put_be32(v, 18, uint64_t(f.step));
            put_be16(v, 22, -1);
            put_be16(v, 24, 9);
            put_be16(v, 26, f.format);
            text(30, f.help);
            text(94, f.command);
            text(158, f.element);
            break;
        case 9:
            size(220);
            put_be16(v, 0, -1);
            put_be16(v, 2, -1);
            for (int i = 0; i < 4; ++i) {
                put_be16(v, size_t(4 + 2 * i), f.box[i]);
                put_be16(v, size_t(12 + 2 * i), f.labelrect[i]);
            }
            put_be16(v, 20, f.menu);
            v[22] = 1;
            put_be16(v, 24, f.setup);
            v[26] = f.label ? 1 : 0;
            v[27] = off;
            text(28, f.help);
            text(92, f.command);
            text(156, f.element);
            break;
        case 11:
            size(140);
            v[0] = off;
            put_be16(v, 2, 1);
            put_be16(v, 4, 9);
            put_be16(v, 6, -1);
            text(12, f.element);
            text(76, f.text);
            break;
        case 12:
            size(206);
            put_be16(v, 0, -1);
            put_be16(v, 2, -1);
            v[5] = off;
            put_be16(v, 8, -1);
            put_be16(v, 10, -1);
            put_be16(v, 12, 9);
            text(14, f.help);
            text(78, f.command);
            text(142, f.element);
            break;
        case 17:
            size(198);
            put_be16(v, 0, f.picture);
            v[2] = off;
            put_be16(v, 4, f.reg);
            text(6, f.help);
            text(70, f.command);
            text(134, f.element);
            break;
        case 21:
            size(132);
            put_be16(v, 0, f.mode);
            text(2, f.text);
            text(66, f.element);
            break;
        case 22:
            size(208);
            put_be16(v, 0, -1);
            put_be16(v, 2, f.position);
            put_be16(v, 4, f.notches);
            put_be16(v, 10, f.track);
            put_be16(v, 12, f.labels);
            text(16, f.help);
            text(80, f.command);
            text(144, f.element);
            break;
        case 23:
            size(202);
            v[0] = on;
            v[1] = off;
            put_be16(v, 4, -1);
            put_be16(v, 6, -1);
            put_be16(v, 8, 9);
            text(10, f.help);
            text(74, f.command);
            text(138, f.element);
            break;
        case 24:
            size(138);
            v[1] = on;
            v[2] = off;
            put_be16(v, 6, -1);
            put_be16(v, 8, 9);
            text(10, f.help);
            text(74, f.element);
            break;
        case 1:
            size(274);
            put_be16(v, 0, f.picture);
            put_be16(v, 2, f.marker);
            for (int i = 0; i < 4; ++i)
                put_be16(v, size_t(4 + 2 * i), f.overlay[i]);
            put_be16(v, 12, f.overlay_picture);
            put_be16(v, 14, -1);
            v[16] = f.live ? 1 : 0;
            v[17] = off;
            text(18, f.help);
            text(82, f.procedure);
            text(146, f.element);
            text(210, f.marker_name);
            break;
        case 3:
            size(2);
            put_be16(v, 0, f.picture);
            break;
        case 7:
            size(264);
            put_be16(v, 0, f.picture);
            put_be16(v, 2, f.mode);
            v[6] = off;
            text(8, f.help);
            text(72, f.command);
            text(136, f.element);
            text(200, f.draw);
            break;
        case 18:
            size(138);
            put_be32(v, 0, uint64_t(f.color));
            put_be32(v, 4, uint64_t(f.highlight));
            put_be16(v, 8, f.split);
            text(10, f.help);
            break;
        case 19:
            size(130);
            put_be16(v, 0, f.picture);
            text(2, f.help);
            text(66, f.command);
            break;
        case 20:
            size(258);
            put_be16(v, 0, f.mode);
            text(2, f.help);
            text(66, f.text);
            text(130, f.element);
            text(194, f.draw);
            break;
        case 26:
            size(28);
            put_be16(v, 0, f.margin);
            put_be16(v, 2, f.slot);
            put_be16(v, 4, f.menu_count);
            for (int i = 0; i < 5; ++i)
                put_be16(v, size_t(6 + 2 * i), f.menus[i]);
            put_be32(v, 16, 0xFFFFFF);
            put_be16(v, 24, -1);
            put_be16(v, 26, 9);
            break;
        case 29:
            size(132);
            put_be16(v, 0, f.picture);
            put_be16(v, 2, f.menu);
            text(4, f.command);
            text(68, f.element);
            break;
        case 27:
            size(200);
            put_be16(v, 0, f.font);
            put_be16(v, 2, f.size);
            put_be16(v, 4, f.limit_lo);
            put_be16(v, 6, f.limit_hi);
            text(8, f.help);
            text(72, f.command);
            text(136, f.element);
            break;
        default:
            break;
        }
        return v;
    }

    // A palette definition ('P3PA'), written field by field: the palette record (146 bytes), its radio
    // groups, its common objects, then each state (120 bytes) with its groups and objects. Big-endian,
    // except the scroll offset, the compact widths and the upward shift, which are stored in host order.
    void palette(int line) {
        const int64_t id = number(-32768, 32767, "palette resource id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        std::vector<uint8_t> rec(146, 0);
        put_be16(rec, 16, -1);
        put_be16(rec, 144, -1);
        std::vector<std::vector<uint8_t>> groups, objects;
        Bytes states;
        int64_t state_count = 0;
        std::set<int64_t> state_ids;
        bool has_id = false;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("id")) {
                advance();
                put_be16(rec, 8, number(0, 32767, "palette id"));
                has_id = true;
            } else if (is_word("title")) {
                advance();
                put_pstring(rec, 66, 56, string("palette title", 55));
            } else if (is_word("size")) {
                advance();
                put_be16(rec, 132, number(0, 32767, "width"));
                put_be16(rec, 136, number(0, 32767, "height"));
            } else if (is_word("compact")) {
                advance();
                put_host16(rec, 130, number(0, 32767, "compact width"));
                put_be16(rec, 134, number(0, 32767, "compact height"));
            } else if (is_word("current")) {
                advance();
                put_be16(rec, 56, number(0, 32767, "current state"));
            } else if (is_word("group")) {
                advance();
                groups.push_back(palette_group());
            } else if (is_word("object")) {
                advance();
                objects.push_back(palette_object(0, groups));
            } else if (is_word("state")) {
                advance();
                const int64_t sid = number(1, 32767, "state id");
                if (!state_ids.insert(sid).second) fail("two states have the same id");
                std::vector<uint8_t> st(120, 0);
                put_be16(st, 8, sid);
                if (tok_.kind == Tok::String) put_pstring(st, 38, 56, string("state name", 55));
                expect(Tok::LBrace, "'{'");
                std::vector<std::vector<uint8_t>> sgroups, sobjects;
                while (tok_.kind != Tok::RBrace) {
                    if (is_word("size")) {
                        advance();
                        put_be16(st, 104, number(0, 32767, "width"));
                        put_be16(st, 108, number(0, 32767, "height"));
                    } else if (is_word("compact")) {
                        advance();
                        put_host16(st, 102, number(0, 32767, "compact width"));
                        put_be16(st, 106, number(0, 32767, "compact height"));
                    } else if (is_word("group")) {
                        advance();
                        sgroups.push_back(palette_group());
                    } else if (is_word("object")) {
                        advance();
                        sobjects.push_back(palette_object(sid, sgroups));
                    } else {
                        fail("expected size, compact, group or object");
                    }
                }
                advance();
                if (sgroups.size() > 32767 || sobjects.size() > 32767) fail("too many records in a state");
                put_be16(st, 18, int64_t(sgroups.size()));
                put_be16(st, 32, int64_t(sobjects.size()));
                states.v.insert(states.v.end(), st.begin(), st.end());
                for (auto& g : sgroups)
                    states.v.insert(states.v.end(), g.begin(), g.end());
                for (auto& o : sobjects)
                    states.v.insert(states.v.end(), o.begin(), o.end());
                ++state_count;
            } else {
                fail("expected id, title, size, compact, current, group, object or state");
            }
        }
        advance();
        if (!has_id) throw ParseError{line, "a palette needs its id"};
        if (groups.size() > 32767 || objects.size() > 32767 || state_count > 32767)
            throw ParseError{line, "too many records in a palette"};
        put_be16(rec, 34, int64_t(objects.size()));
        put_be16(rec, 44, state_count);
        put_be16(rec, 54, int64_t(groups.size()));
        Bytes b;
        b.v = rec;
        for (auto& g : groups)
            b.v.insert(b.v.end(), g.begin(), g.end());
        for (auto& o : objects)
            b.v.insert(b.v.end(), o.begin(), o.end());
        b.v.insert(b.v.end(), states.v.begin(), states.v.end());
        add(code_value("P3PA"), id, name, std::move(b.v), line);
    }

    // A palette picture ('P3PC', or the pixel-block type written before its id): the Rect (0, 0, height,
    // width) as four big-endian i16, then big-endian 32-bit pixels whose top byte is the inverted coverage
    // ('.' transparent: 0xFF; colours opaque: 0). A mask ('P3P8'): the same Rect, then one coverage byte a
    // pixel: '.' 0, '1' to '9' in ninths, any other character 255.
    void picture(int line, bool mask) {
        const uint32_t type = !mask && tok_.kind == Tok::Code ? code("picture type") : code_value(mask ? "P3P8" : "P3PC");
        const int64_t id = number(-32768, 32767, mask ? "mask id" : "picture id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        int64_t width = 0, height = 0;
        std::map<char, uint32_t> colors;
        std::vector<std::string> rows;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("size")) {
                advance();
                if (!rows.empty()) fail("size comes before the rows");
                width = number(1, 1024, "picture width");
                height = number(1, 1024, "picture height");
            } else if (!mask && is_word("color")) {
                advance();
                std::string c = string("colour character");
                if (c.size() != 1 || c[0] == '.') fail("a colour is named by one character other than '.'");
                if (colors.count(c[0])) fail("colour character defined twice");
                colors[c[0]] = uint32_t(number(0, 0xFFFFFF, "colour"));
            } else if (is_word("row")) {
                advance();
                if (width == 0) fail("size comes before the rows");
                std::string r = string("picture row", 1024);
                if (int64_t(r.size()) != width) fail("row is not as wide as the picture");
                if (!mask)
                    for (char c : r)
                        if (c != '.' && !colors.count(c)) fail(std::string("no colour for '") + c + "'");
                rows.push_back(r);
            } else {
                fail(mask ? "expected size or row" : "expected size, color or row");
            }
        }
        if (width == 0) fail("picture without a size");
        if (int64_t(rows.size()) != height)
            fail("picture has " + std::to_string(rows.size()) + " rows, not " + std::to_string(height));
        advance();
        Bytes b;
        b.be(0, 2);
        b.be(0, 2);
        b.be(uint64_t(height), 2);
        b.be(uint64_t(width), 2);
        for (const std::string& r : rows)
            for (char c : r) {
                if (mask)
                    b.v.push_back(c == '.'               ? 0
                                  : c >= '1' && c <= '9' ? uint8_t(((c - '0') * 255 + 4) / 9)
                                                         : 255);
                else
                    b.be(c == '.' ? 0xFF000000u : colors[c], 4);
            }
        add(type, id, name, std::move(b.v), line);
    }

    // A recorded picture of the window layer (version 2, one direct-pixels record of unpacked 32-bit rows)
    // under the type given before its id, as Platform/DAR32_14/dar_pictures.cpp writes one: '.' is white.
    void pict(int line) {
        const uint32_t type = code("picture type");
        const int64_t id = number(-32768, 32767, "picture id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        int64_t width = 0, height = 0;
        std::map<char, uint32_t> colors;
        std::vector<std::string> rows;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("size")) {
                advance();
                if (!rows.empty()) fail("size comes before the rows");
                width = number(1, 256, "picture width");
                height = number(1, 256, "picture height");
            } else if (is_word("color")) {
                advance();
                std::string c = string("colour character");
                if (c.size() != 1 || c[0] == '.') fail("a colour is named by one character other than '.'");
                if (colors.count(c[0])) fail("colour character defined twice");
                colors[c[0]] = uint32_t(number(0, 0xFFFFFF, "colour"));
            } else if (is_word("row")) {
                advance();
                if (width == 0) fail("size comes before the rows");
                std::string r = string("picture row", 1024);
                if (int64_t(r.size()) != width) fail("row is not as wide as the picture");
                for (char c : r)
                    if (c != '.' && !colors.count(c)) fail(std::string("no colour for '") + c + "'");
                rows.push_back(r);
            } else {
                fail("expected size, color or row");
            }
        }
        if (width == 0) fail("picture without a size");
        if (int64_t(rows.size()) != height)
            fail("picture has " + std::to_string(rows.size()) + " rows, not " + std::to_string(height));
        advance();
        const uint64_t h = uint64_t(height), w = uint64_t(width);
        const auto rect = [&](Bytes& b) {
            b.be(0, 2);
            b.be(0, 2);
            b.be(h, 2);
            b.be(w, 2);
        };
        Bytes b;
        const uint64_t size = 2 + 8 + 4 + 2 + 24 + 2 + 50 + 8 + 8 + 2 + h * w * 4 + 2;
        b.be(size > 0xFFFF ? 0xFFFF : size, 2);
        rect(b);
        for (uint64_t v : {0x0011u, 0x02FFu, 0x0C00u, 0xFFFEu, 0u})
            b.be(v, 2);
        b.be(0x00480000u, 4);
        b.be(0x00480000u, 4);
        rect(b);
        b.be(0, 4);
        b.be(0x009A, 2);
        b.be(0x000000FFu, 4);
        b.be(0x8000u | (w * 4), 2);
        rect(b);
        b.be(0, 2);
        b.be(1, 2);
        b.be(0, 4);
        b.be(0x00480000u, 4);
        b.be(0x00480000u, 4);
        for (uint64_t v : {16u, 32u, 3u, 8u})
            b.be(v, 2);
        b.be(0, 4);
        b.be(0, 4);
        b.be(0, 4);
        rect(b);
        rect(b);
        b.be(0, 2);
        for (const std::string& r : rows)
            for (char c : r)
                b.be(c == '.' ? 0x00FFFFFFu : colors[c], 4);
        b.be(0x00FF, 2);
        add(type, id, name, std::move(b.v), line);
    }

    // 'CURS': 16 rows of image bits, 16 rows of mask bits (two bytes a row, leftmost pixel in the top bit),
    // then the hot spot v and h as i16 in memory order (the type is not converted). '#' black, 'o' white,
    // '^' the screen inverted, '.' transparent; other characters are colours given before the rows, and
    // then a colour cursor 'crsr' of the same id is made too (width and height 16 and the hot spot as
    // big-endian 16-bit values, then big-endian 0xAARRGGBB pixels), whose plain cursor shows dark colours
    // black and light ones white.
    void cursor(int line) {
        int64_t id = number(-32768, 32767, "cursor id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        int64_t hot_v = 0, hot_h = 0;
        std::map<char, uint32_t> colors;
        std::vector<std::string> rows;
        while (tok_.kind != Tok::RBrace) {
            if (is_word("hot")) {
                advance();
                hot_v = number(0, 15, "hot spot v");
                hot_h = number(0, 15, "hot spot h");
            } else if (is_word("color")) {
                advance();
                if (!rows.empty()) fail("colours come before the rows");
                std::string c = string("colour character");
                if (c.size() != 1 || std::string(".#o^").find(c[0]) != std::string::npos)
                    fail("a colour is named by one character other than '.', '#', 'o' and '^'");
                if (colors.count(c[0])) fail("colour character defined twice");
                colors[c[0]] = 0xFF000000u | uint32_t(number(0, 0xFFFFFF, "colour"));
            } else if (is_word("row")) {
                advance();
                std::string r = string("cursor row");
                if (r.size() != 16) fail("a cursor row is 16 pixels wide");
                for (char c : r)
                    if (std::string(".#o^").find(c) == std::string::npos && !colors.count(c))
                        fail(std::string("no colour for '") + c + "'");
                rows.push_back(r);
            } else {
                fail("expected hot, color or row");
            }
        }
        if (rows.size() != 16) fail("cursor has " + std::to_string(rows.size()) + " rows, not 16");
        advance();
        uint8_t image[32] = {}, mask[32] = {};
        Bytes colour;
        colour.be(16, 2);
        colour.be(16, 2);
        colour.be(uint64_t(hot_v), 2);
        colour.be(uint64_t(hot_h), 2);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const char c = rows[size_t(y)][size_t(x)];
                uint32_t argb = 0;
                bool dark = false, opaque = true;
                if (c == '.') {
                    opaque = false;
                } else if (c == '#' || c == '^') {
                    argb = 0xFF000000u;
                    dark = true;
                } else if (c == 'o') {
                    argb = 0xFFFFFFFFu;
                } else {
                    argb = colors[c];
                    const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
                    dark = (r * 30 + g * 59 + b * 11) / 100 < 128;
                }
                const uint8_t bit = uint8_t(0x80 >> (x % 8));
                if (dark) image[y * 2 + x / 8] |= bit;
                if (opaque && c != '^') mask[y * 2 + x / 8] |= bit;
                colour.be(argb, 4);
            }
        Bytes plain;
        plain.v.assign(image, image + 32);
        plain.v.insert(plain.v.end(), mask, mask + 32);
        plain.le(uint64_t(hot_v), 2);
        plain.le(uint64_t(hot_h), 2);
        add(code_value("CURS"), id, name, std::move(plain.v), line);
        if (!colors.empty()) add(code_value("crsr"), id, name, std::move(colour.v), line);
    }

    void resource(int line) {
        uint32_t type = code("resource type");
        int64_t id = number(-32768, 32767, "resource id");
        std::string name = optional_name();
        expect(Tok::LBrace, "'{'");
        Bytes b;
        while (tok_.kind != Tok::RBrace) {
            if (tok_.kind != Tok::Word) fail("expected a data item");
            std::string w = tok_.text;
            advance();
            struct Width {
                const char* word;
                int bytes;
                bool little;
                int64_t lo, hi;
            } static const widths[] = {
                {"u8", 1, false, 0, 255},
                {"i8", 1, false, -128, 127},
                {"u16", 2, false, 0, 65535},
                {"i16", 2, false, -32768, 32767},
                {"u32", 4, false, 0, 4294967295LL},
                {"i32", 4, false, -2147483648LL, 2147483647LL},
                {"u16le", 2, true, 0, 65535},
                {"i16le", 2, true, -32768, 32767},
                {"u32le", 4, true, 0, 4294967295LL},
                {"i32le", 4, true, -2147483648LL, 2147483647LL},
            };
            bool done = false;
            for (const Width& wd : widths)
                if (w == wd.word) {
                    uint64_t v = uint64_t(number(wd.lo, wd.hi, wd.word));
                    if (wd.little)
                        b.le(v, wd.bytes);
                    else
                        b.be(v, wd.bytes);
                    done = true;
                }
            if (done) continue;
            if (w == "pstring") {
                b.pstring(string("pstring"));
            } else if (w == "cstring") {
                std::string s = string("cstring", 1u << 20);
                b.v.insert(b.v.end(), s.begin(), s.end());
                b.v.push_back(0);
            } else if (w == "bytes") {
                std::string s = string("bytes", 1u << 20);
                b.v.insert(b.v.end(), s.begin(), s.end());
            } else if (w == "field" || w == "pfield") {
                // A zero-filled field of n bytes holding a zero-terminated or a length-prefixed string.
                size_t n = size_t(number(1, 65536, "field width"));
                std::string s = string("field text", 1u << 16);
                if (s.size() + 1 > n) fail("text does not fit its field");
                size_t at = b.v.size();
                b.v.resize(at + n, 0);
                if (w == "pfield") {
                    b.v[at] = uint8_t(s.size());
                    std::copy(s.begin(), s.end(), b.v.begin() + long(at + 1));
                } else {
                    std::copy(s.begin(), s.end(), b.v.begin() + long(at));
                }
            } else if (w == "ext") {
                b.extended(decimal(string("ext")));
            } else if (w == "f32") {
                // A 32-bit float, big-endian: the stored order of the converted types.
                const float f = static_cast<float>(decimal(string("f32")));
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                b.be(bits, 4);
            } else if (w == "zeros") {
                b.v.resize(b.v.size() + size_t(number(0, 1 << 24, "zeros")), 0);
            } else if (w == "hex") {
                std::string h = string("hex", 1u << 20);
                std::string digits;
                for (char c : h)
                    if (!std::isspace(uint8_t(c))) digits += c;
                if (digits.size() % 2) fail("hex needs an even number of digits");
                for (size_t i = 0; i < digits.size(); i += 2) {
                    if (!std::isxdigit(uint8_t(digits[i])) || !std::isxdigit(uint8_t(digits[i + 1])))
                        fail("bad hex digit");
                    b.v.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
                }
            } else {
                fail("unknown data item '" + w + "'");
            }
        }
        advance();
        add(type, id, name, std::move(b.v), line);
    }

    Lexer lex_;
    Token tok_;
    ResourceImage image_;
    std::set<std::pair<uint32_t, int16_t>> ids_;
};

} // namespace

bool compile_resource_source(const std::string& text, ResourceImage& image, std::string& error) {
    try {
        Parser parser(text);
        image = parser.run();
        return true;
    } catch (const ParseError& e) {
        error = "line " + std::to_string(e.line) + ": " + e.what;
        return false;
    }
}
