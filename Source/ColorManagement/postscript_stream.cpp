/*
 * Turns string list items, resource text, image rows and page geometry into PostScript. Numbered
 * items are fetched by ps_string, checked and formatted by send_item, then handed to a sink. When
 * the sink is emit_ps_text, they end in the carrier handle and leave as picture comment 192. Raw
 * blocks and hexadecimal rows bypass the sink and reach the same carrier through carry. The
 * carrier and the item buffer are shared by the whole page, so begin_postscript_carrier must run
 * before anything is sent, and an item must be used or copied before the next is fetched.
 */
#include "ColorManagement/postscript_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_printing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

Handle g_carrier = nullptr;
char g_item[256];
constexpr int32_t kLongestText = 32767;
constexpr int32_t kBlockPiece = 1024;
constexpr ResType kTextType = 0x54455854;   // 'TEXT'
constexpr ResType kScreenType = 0x53435245; // 'SCRE'

// The handle grows when needed and is not shrunk here, so the length is passed beside it to keep
// older bytes past the end out of the output. It is dereferenced after the resize because resizing
// may move the block.
bool carry(const char* bytes, int32_t length) {
    if (!g_carrier || length <= 0) return false;
    if (get_handle_size(g_carrier) < length && !set_handle_size(g_carrier, length)) return false;
    std::memcpy(*g_carrier, bytes, size_t(length));
    postscript_comment(192, length, g_carrier);
    return true;
}

// The item's conversions, checked: each a floating one for a number; "%%" stands for itself. -1 for a
// format that asks for anything else.
int floating_conversions(const char* format) {
    return count_format_conversions(
        format, [](char letter, bool) { return std::strchr("feEgG", letter) != nullptr; });
}

// Even items without numbers pass through the formatter, so a doubled percent sign in an item goes
// out as a single one. A rejected format gives an empty text and the sink is not called.
void send_item(int16_t n, ps_sink sink, const double* values, int count) {
    if (!sink) return;
    const std::string text = format_ps_numbers(ps_string(n), values, count);
    if (!text.empty()) sink(text.c_str());
}

} // namespace

// Every plate has its own angle: cyan lies 11.3099 degrees past 90 and magenta the same amount
// short of 180.
const halftone_screens_record halftone_screens = {
    1, {{58.8348f, 101.3099f}, {58.8348f, 168.6901f}, {60.0f, 90.0f}, {70.7107f, 45.0f}}};

bool begin_postscript_carrier() {
    end_postscript_carrier();
    g_carrier = NewHandle(16);
    return g_carrier != nullptr;
}

// The emitters test this pointer, so it must be cleared; otherwise they would write into a freed
// block.
void end_postscript_carrier() {
    free_handle(g_carrier);
    g_carrier = nullptr;
}

const char* ps_string(int16_t n) {
    Str255 item{};
    get_indexed_pstring(item, kPostScriptItems, n);
    // The first byte of a Pascal string is its length, at most 255, which leaves room for the
    // terminating zero in the 256 bytes.
    const size_t length = std::min<size_t>(item[0], sizeof g_item - 1);
    std::memcpy(g_item, item + 1, length);
    g_item[length] = '\0';
    return g_item;
}

void emit_ps_text(const char* text) {
    if (!text || !g_carrier) return;
    const int32_t length = int32_t(strnlen(text, kLongestText));
    // Room for a line feed after every carriage return the text holds.
    const int32_t returns = int32_t(std::count(text, text + length, '\r'));
    // The final size is known before copying, so the loop needs no bounds test: "a\rb\r" has
    // length 4 and 2 returns, giving 6 bytes.
    const int32_t size = length + returns;
    if (size <= 0) return;
    if (get_handle_size(g_carrier) < size && !set_handle_size(g_carrier, size)) return;
    char* out = *g_carrier;
    int32_t k = 0;
    for (int32_t i = 0; i < length; ++i) {
        out[k++] = text[i];
        if (text[i] == '\r') out[k++] = '\n';
    }
    postscript_comment(192, k, g_carrier);
}

void emit_ps_block(const uint8_t* bytes, int32_t length) {
    if (!bytes || length <= 0 || !g_carrier) return;
    // Growing to a full piece once means that no carry call in the loop has to resize, and a
    // shortage shows one alert before anything is sent. A block of 2500 bytes then goes out as
    // 1024, 1024 and 452.
    if (get_handle_size(g_carrier) < kBlockPiece && !set_handle_size(g_carrier, kBlockPiece)) {
        show_text_alert("Out of Memory");
        return;
    }
    for (int32_t at = 0; at < length; at += kBlockPiece)
        carry(reinterpret_cast<const char*>(bytes) + at, std::min(kBlockPiece, length - at));
}

// The result has no terminating zero, so callers must use the returned length. The bytes 3F 0A
// become "3F0A" plus CR LF, length 6; n of 0 still writes the line end and returns 2.
int32_t format_hex_line(const uint8_t* bytes, int32_t n, char* line) {
    static const char digits[] = "0123456789ABCDEF";
    n = std::clamp(n, 0, kPsHexLineBytes);
    for (int32_t i = 0; i < n; ++i) {
        line[i * 2] = digits[bytes[i] >> 4];
        line[i * 2 + 1] = digits[bytes[i] & 15];
    }
    line[n * 2] = '\r';
    line[n * 2 + 1] = '\n';
    return n * 2 + 2;
}

// Lines go to carry because they are not zero-terminated and already hold their line feed, which
// emit_ps_text would double. 70 bytes give lines of 32, 32 and 6 bytes, or 66, 66 and 14
// characters.
void emit_ps_hex(const uint8_t* bytes, int32_t count) {
    if (!bytes || count < 1) return;
    char line[kPsHexLineBytes * 2 + 2];
    for (int32_t at = 0; at < count; at += kPsHexLineBytes)
        carry(line, format_hex_line(bytes + at, std::min(kPsHexLineBytes, count - at), line));
}

void emit_ps_text_resource(int16_t id) {
    Handle text = get_resource(kTextType, id);
    if (!text) return;
    emit_ps_block(reinterpret_cast<const uint8_t*>(*text), get_handle_size(text));
    release_resource(text);
}

std::string format_ps_numbers(const char* format, const double* values, int count) {
    if (!format || !*format) return {};
    const int n = floating_conversions(format);
    if (n < 0 || n > count || n > kMostPsNumbers) return {};
    // All six values are passed whatever the format uses; unused ones are zero, and printf ignores
    // surplus arguments.
    double v[kMostPsNumbers] = {};
    for (int i = 0; i < std::min(count, kMostPsNumbers); ++i)
        v[i] = values[i];
    char out[512];
    const int written = std::snprintf(out, sizeof out, format, v[0], v[1], v[2], v[3], v[4], v[5]);
    if (written < 0) return {};
    // snprintf returns the length the full text would have had, so it is capped at the 511
    // characters that were really stored.
    return std::string(out, size_t(std::min<int>(written, int(sizeof out) - 1)));
}

std::string format_ps_texts(const char* format, const std::string* texts, int count) {
    if (!format || !*format || count < 0 || count > 4) return {};
    int n = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        // A percent sign at the very end steps onto the terminating zero, which is not an 's', so
        // the function returns before the loop could run past the text. "%5s" is refused in the
        // same way.
        ++p;
        if (*p == '%') continue;
        if (*p != 's') return {};
        ++n;
    }
    if (n != count) return {};
    const char* t[4] = {"", "", "", ""};
    for (int i = 0; i < count; ++i)
        t[i] = texts[i].c_str();
    char out[1200];
    const int written = std::snprintf(out, sizeof out, format, t[0], t[1], t[2], t[3]);
    if (written < 0) return {};
    return std::string(out, size_t(std::min<int>(written, int(sizeof out) - 1)));
}

void emit_ps_item(int16_t n, ps_sink sink) {
    send_item(n, sink, nullptr, 0);
}
void emit_ps_item2(int16_t n, ps_sink sink, double a, double b) {
    const double v[] = {a, b};
    send_item(n, sink, v, 2);
}
void emit_ps_item3(int16_t n, ps_sink sink, double a, double b, double c) {
    const double v[] = {a, b, c};
    send_item(n, sink, v, 3);
}
void emit_ps_item4(int16_t n, ps_sink sink, double a, double b, double c, double d) {
    const double v[] = {a, b, c, d};
    send_item(n, sink, v, 4);
}

std::string ps_comment_text(const std::string& text) {
    std::string out;
    // The unsigned type keeps bytes of 128 and above; as negative values they would fail the test
    // against 32 and be lost.
    for (unsigned char c : text)
        if (c >= 32 && c != 127) out += char(c);
    return out;
}

std::string ps_literal_text(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        if (c < 32 || c == 127) {
            char octal[5];
            // Three octal digits are always written, so a digit that follows in the text cannot be
            // read as part of the escape: a tab before "7" becomes "\0117".
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
            continue;
        }
        out += char(c);
    }
    return out;
}

void emit_ps_screens(const halftone_screens_record& screens, ps_sink sink, int16_t plate) {
    if (!sink || plate < 0 || plate > 3) return;
    // The spot function: item 40 names it, the resource's lines are its body, item 41 ends it.
    const std::string head = ps_string(40);
    if (!head.empty() && floating_conversions(head.c_str()) == 0) sink(head.c_str());
    if (Handle spot = get_resource(kScreenType, kDefaultScreenResource)) {
        const int32_t size = std::min(get_handle_size(spot), kLongestText);
        std::string text(*spot, size_t(size));
        release_resource(spot);
        size_t at = 0;
        while (at < text.size()) {
            // Each piece keeps its carriage return, and a last line without one runs to the end of
            // the text: "a\rb" is sent as "a\r" and then "b".
            size_t end = text.find('\r', at);
            end = end == std::string::npos ? text.size() : end + 1;
            sink(text.substr(at, end - at).c_str());
            at = end;
        }
    }
    emit_ps_item(41, sink);
    emit_ps_item2(37, sink, screens.plates[plate].frequency, screens.plates[plate].angle);
}

void emit_registration_mark(double x, double y, double w, double h, ps_sink sink) {
    emit_ps_item(8, sink);
    emit_ps_item(9, sink);
    // With x = 100 and w = 50 the long arm runs from 75 to 125; the short one sent after item 10
    // runs from 90 to 110.
    emit_ps_item4(1, sink, x - w / 2, y, x + w / 2, y);
    emit_ps_item4(1, sink, x, y - h / 2, x, y + h / 2);
    emit_ps_item3(2, sink, x, y, 0.2 * w);
    emit_ps_item(10, sink);
    emit_ps_item4(1, sink, x - 0.2 * w, y, x + 0.2 * w, y);
    emit_ps_item4(1, sink, x, y - 0.2 * h, x, y + 0.2 * h);
    emit_ps_item(9, sink);
}

void emit_plate_bar(int16_t p, double x, double y, double w, double h, ps_sink sink,
                    const std::string& document_name) {
    if (!sink || p < 0 || p > 3) return;
    // The bar is four blocks of 6 w, and s is the start of this plate's own block. With x = 10 and
    // w = 20, plate 2 starts at 250, which is also c2. The six steps below, each w further on,
    // fill that block exactly.
    const double s = x + 6 * w * p, c1 = x + 6 * w, c2 = x + 12 * w, c3 = x + 18 * w;
    emit_ps_item2(3, sink, w, 0);
    emit_ps_item2(4, sink, h, 0);
    emit_ps_item(5, sink);
    emit_ps_item(6, sink);
    const double steps[][2] = {{0, s},           {0, s + w},       {0.95, s + 2 * w}, {0.75, s + 3 * w},
                               {0.5, s + 4 * w}, {0.25, s + 5 * w}};
    for (const auto& step : steps)
        emit_ps_item3(7, sink, step[0], step[1], y);
    emit_ps_item(43, sink);
    emit_ps_item(44, sink);
    emit_ps_item2(47, sink, s + 0.2 * w, y - 0.7 * h);
    struct patch {
        double level, position;
    };
    // The first three plates place patches at the same three positions, so they overlay one
    // another when the plates are combined; the last plate has a single patch in its own block. A
    // negative level marks an unused slot, which the loop skips.
    const patch patches[4][3] = {{{0.5, x}, {0.5, c1}, {0.55, c2}},
                                 {{0.5, x}, {0.5, c1}, {0.45, c2}},
                                 {{0.5, x}, {0.4, c1}, {0.35, c2}},
                                 {{0.5, c3}, {-1, 0}, {-1, 0}}};
    emit_ps_item(int16_t(48 + p), sink);
    for (const patch& q : patches[p])
        if (q.level >= 0) emit_ps_item3(38, sink, q.level, q.position, y - h);
    // Copied into a string because the items sent next overwrite the shared buffer, while the
    // caption needs the label at the end.
    const std::string label = ps_string(int16_t(52 + p));
    emit_ps_item2(45, sink, c1, y - 2 * h);
    emit_ps_item2(45, sink, c3, y - 2 * h);
    const double labels[][2] = {{x + 0.2 * w, y - 2.7 * h},
                                {c1 + 0.2 * w, y - 2.7 * h},
                                {c2 + 0.2 * w, y - 2.7 * h},
                                {c3 + 0.2 * w, y - 2.7 * h}};
    for (int i = 0; i < 4; ++i)
        emit_ps_item2(int16_t(56 + i), sink, labels[i][0], labels[i][1]);
    emit_ps_item2(60, sink, x + 0.2 * w, y + 0.3 * h);
    // The caption: the document, the date and time, the plate.
    uint32_t now = 0;
    get_date_time(&now);
    Str255 date{}, time{};
    format_date(now, 0, date);
    format_time(now, true, time);
    // Item 63 takes four texts, each in a string literal.
    const std::string texts[] = {ps_literal_text(document_name).substr(0, 255),
                                 ps_literal_text(pstring_text(date)), ps_literal_text(pstring_text(time)),
                                 ps_literal_text(label)};
    const std::string caption = format_ps_texts(ps_string(63), texts, 4);
    if (!caption.empty()) sink(caption.c_str());
}

void invert_bytes(uint8_t* bytes, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(255 - bytes[i]);
}

// 0x??RRGGBB: red bits 16-23, green 8-15, blue 0-7; the top byte is not sent.
void pixels_to_rgb_bytes(const uint32_t* pixels, uint8_t* bytes, int32_t count) {
    // The pixel is read whole before its three bytes are written, and the output never overtakes
    // the input, so bytes may point at the pixels' own memory. 0x00123456 gives 12, 34, 56.
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = pixels[i];
        bytes[i * 3] = uint8_t(v >> 16);
        bytes[i * 3 + 1] = uint8_t(v >> 8);
        bytes[i * 3 + 2] = uint8_t(v);
    }
}

void pixels_to_grey_bytes(uint32_t* pixels, int32_t count) {
    auto* out = reinterpret_cast<uint8_t*>(pixels);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = pixels[i];
        const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        // The weights add up to 100, so white stays 255 and the sum cannot leave the byte range;
        // pure red gives 7650 / 100 = 76. Byte i never lies beyond pixel i, so no unread pixel is
        // overwritten.
        out[i] = uint8_t((30 * r + 59 * g + 11 * b) / 100);
    }
}
