// The installed faces as the font enumeration lists them, from the core library's Fontconfig listing.
#include "Platform/Win32/win32_internal.h"

#include "Platform/Tollix/tollix_face_cache.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Names of the character sets' scripts, as the enumeration reports them.
const char* script_name(BYTE set) {
    switch (set) {
    case ANSI_CHARSET:
        return "Western";
    case SYMBOL_CHARSET:
        return "Symbol";
    case SHIFTJIS_CHARSET:
        return "Japanese";
    case HANGUL_CHARSET:
        return "Hangul";
    case GB2312_CHARSET:
        return "CHINESE_GB2312";
    case CHINESEBIG5_CHARSET:
        return "CHINESE_BIG5";
    case GREEK_CHARSET:
        return "Greek";
    case TURKISH_CHARSET:
        return "Turkish";
    case VIETNAMESE_CHARSET:
        return "Vietnamese";
    case HEBREW_CHARSET:
        return "Hebrew";
    case ARABIC_CHARSET:
        return "Arabic";
    case BALTIC_CHARSET:
        return "Baltic";
    case RUSSIAN_CHARSET:
        return "Cyrillic";
    case THAI_CHARSET:
        return "Thai";
    case EASTEUROPE_CHARSET:
        return "Central European";
    default:
        return "";
    }
}

// Copies text into a field of n bytes, cut to n - 1 and terminated.
void copy_field(void* field, size_t n, const std::string& text) {
    const size_t length = std::min(text.size(), n - 1);
    std::memcpy(field, text.data(), length);
    static_cast<char*>(field)[length] = 0;
}

// Equal ignoring ASCII case, on at most the characters a face-name field holds.
bool same_face_name(const char* wanted, const std::string& name) {
    const size_t limit = LF_FACESIZE - 1;
    const size_t n = std::min(name.size(), limit);
    if (std::strlen(wanted) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(wanted[i]), b = static_cast<unsigned char>(name[i]);
        if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b)) return false;
    }
    return true;
}

} // namespace

int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA proc, LPARAM data, DWORD flags) {
    (void)dc;
    (void)flags;
    if (!font || !proc) return 0;
    // The record's name need not be terminated within its field.
    char wanted[LF_FACESIZE];
    std::memcpy(wanted, font->lfFaceName, LF_FACESIZE);
    wanted[LF_FACESIZE - 1] = 0;
    const BYTE wanted_set = font->lfCharSet;
    int answer = 1;
    for (const TQXFaceInfo& face : TQXFaceCache::ListScalableFaces()) {
        if (wanted[0] && !same_face_name(wanted, face.family) && !same_face_name(wanted, face.fullName))
            continue;
        for (uint8_t set : face.charSets) {
            if (wanted_set != DEFAULT_CHARSET && set != wanted_set) continue;
            ENUMLOGFONTEXA record = {};
            LOGFONTA& lf = record.elfLogFont;
            lf.lfWeight = face.weight;
            lf.lfItalic = face.italic ? 1 : 0;
            lf.lfCharSet = set;
            lf.lfOutPrecision = 3;  // stroke precision, as outline faces report it
            lf.lfClipPrecision = 2; // stroke precision
            lf.lfQuality = 1;       // draft
            lf.lfPitchAndFamily = face.monospace ? FIXED_PITCH : VARIABLE_PITCH;
            copy_field(lf.lfFaceName, sizeof lf.lfFaceName, face.family);
            copy_field(record.elfFullName, sizeof record.elfFullName, face.fullName);
            copy_field(record.elfStyle, sizeof record.elfStyle, face.style);
            copy_field(record.elfScript, sizeof record.elfScript, script_name(set));

            NEWTEXTMETRICEXA metrics = {};
            TEXTMETRICA& tm = metrics.ntmTm.tm;
            tm.tmWeight = face.weight;
            tm.tmItalic = lf.lfItalic;
            tm.tmCharSet = set;
            // The pitch bit is set for a face that is not of fixed pitch.
            tm.tmPitchAndFamily = BYTE(TMPF_VECTOR | TMPF_TRUETYPE | (face.monospace ? 0 : TMPF_FIXED_PITCH));
            metrics.ntmTm.ntmFlags = (face.italic ? NTM_ITALIC : 0) | (face.weight >= FW_BOLD ? NTM_BOLD : 0);
            if (!face.italic && face.weight < FW_BOLD) metrics.ntmTm.ntmFlags |= NTM_REGULAR;
            if (face.format == "CFF") metrics.ntmTm.ntmFlags |= NTM_PS_OPENTYPE;
            const DWORD type = face.format == "TrueType" || face.format == "CFF" ? TRUETYPE_FONTTYPE : 0;
            // The listing hands the extended records over as their first members, as the system does.
            answer = proc(&record.elfLogFont, &metrics.ntmTm.tm, type, data);
            if (answer == 0) return 0;
        }
    }
    return answer;
}
