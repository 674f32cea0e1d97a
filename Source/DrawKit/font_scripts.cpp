// Which keyboard scripts a font can show: the code pages of scripts and of Windows character sets, and
// the system's list of faces in a character set.
#include <cstring>

#include "DrawKit/font.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Win32/win32.h"

namespace {

struct ScriptCodePage {
    int16_t script;
    int32_t code_page;
};
// Searched in this order; the first match wins.
constexpr ScriptCodePage kScriptCodePages[] = {{0, 1252},  {1, 932},  {3, 949},  {4, 256},
                                               {31, 1256}, {5, 1255}, {6, 1253}, {29, 1250},
                                               {7, 1251},  {25, 936}, {2, 950},  {21, 874}};

struct CharsetCodePage {
    int32_t charset;
    int32_t code_page;
};
// 129 appears twice, and 949 with it; the first match wins either way.
constexpr CharsetCodePage kCharsetCodePages[] = {
    {0, 1252},   {222, 874},  {128, 932},  {134, 936},  {129, 949},  {129, 949},  {136, 950},  {238, 1250},
    {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {163, 1258}, {130, 1361}};

constexpr int32_t kSymbolCharset = 2;
// SupportsScript swaps these two negative values for a script number read from the system settings
// before any lookup.
constexpr int16_t kSystemScript = -1;
constexpr int16_t kKeyboardScript = -2;
constexpr int16_t kSystemScriptSelector = 18;
constexpr int16_t kKeyboardScriptSelector = 22;

// Being called at all is the answer, so the face details are ignored; the caller's bool arrives as
// an address in the LPARAM.
int CALLBACK font_enum_found(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM found) {
    (void)font;
    (void)metrics;
    (void)type;
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one face is enough
}

} // namespace

int32_t script_to_code_page(int16_t script) {
    for (const ScriptCodePage& e : kScriptCodePages)
        if (e.script == script) return e.code_page;
    // An unlisted script is treated like script 0.
    return 1252;
}

int16_t code_page_to_script(int32_t code_page) {
    for (const ScriptCodePage& e : kScriptCodePages)
        if (e.code_page == code_page) return e.script;
    return 0;
}

int32_t charset_to_code_page(int32_t charset) {
    for (const CharsetCodePage& e : kCharsetCodePages)
        if (e.charset == charset) return e.code_page;
    // 0 is no script's page, so an unlisted charset, such as 2, fails the direct comparison in
    // SupportsScript.
    return 0;
}

int32_t code_page_to_charset(int32_t code_page) {
    for (const CharsetCodePage& e : kCharsetCodePages)
        if (e.code_page == code_page) return e.charset;
    // This is Win32's DEFAULT_CHARSET, which names no particular set. Page 256, of script 4, ends
    // here.
    return 1;
}

bool CFont::SupportsScript(int16_t script) {
    if (script == kSystemScript) script = static_cast<int16_t>(get_script_setting(kSystemScriptSelector));
    if (script == kKeyboardScript) script = static_cast<int16_t>(get_script_setting(kKeyboardScriptSelector));
    const int32_t code_page = script_to_code_page(script);
    const int32_t own_charset = core_font->GetCharSet();
    // The font's own charset can settle it without asking the system: 204 gives page 1251, which
    // is script 7's.
    if (code_page == charset_to_code_page(own_charset)) return true;
    if (own_charset == kSymbolCharset)
        return code_page != 932 && code_page != 936 && code_page != 949 && code_page != 950;
    const int32_t charset = code_page_to_charset(code_page);
    // This must come before the enumeration, where DEFAULT_CHARSET would match faces of every
    // character set.
    if (charset == 1) return false;

    LOGFONTA wanted{};
    wanted.lfCharSet = static_cast<BYTE>(charset);
    wanted.lfPitchAndFamily = 0;
    // With both face name and charset filled in, the system lists just this font's faces in that
    // set.
    core_font->CopyName(wanted.lfFaceName, static_cast<int32_t>(sizeof wanted.lfFaceName));
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, font_enum_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

int16_t CFont::GetScript() const {
    // Pages that no script has end as script 0: charset 162 gives page 1254, which the script
    // table lacks.
    return code_page_to_script(charset_to_code_page(core_font->GetCharSet()));
}
