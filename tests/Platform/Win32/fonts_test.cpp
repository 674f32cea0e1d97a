// The font enumeration over the installed DejaVu family.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

struct listed_face {
    std::string face, full, style, script;
    BYTE charset;
    LONG weight;
    BYTE italic;
    DWORD type;
};

struct listing {
    std::vector<listed_face> faces;
    int stop_after = -1; // answer 0 after this many faces
};

int CALLBACK record_face(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM data) {
    auto* l = reinterpret_cast<listing*>(data);
    const auto* ex = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    EXPECT_EQ(metrics->tmCharSet, font->lfCharSet);
    l->faces.push_back({font->lfFaceName, reinterpret_cast<const char*>(ex->elfFullName),
                        reinterpret_cast<const char*>(ex->elfStyle),
                        reinterpret_cast<const char*>(ex->elfScript), font->lfCharSet, font->lfWeight,
                        font->lfItalic, type});
    return l->stop_after >= 0 && int(l->faces.size()) >= l->stop_after ? 0 : 1;
}

// Asks as the kit does: the screen's context, a character set, pitch and family 0, the name cut to the 31
// characters the field holds.
int list_faces(const char* name, BYTE charset, listing& out) {
    LOGFONTA lf = {};
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = 0;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    HDC dc = GetDC(nullptr);
    const int answer = EnumFontFamiliesExA(dc, &lf, record_face, reinterpret_cast<LPARAM>(&out), 0);
    ReleaseDC(nullptr, dc);
    return answer;
}

} // namespace

TEST(Win32Fonts, EnumerationFindsInstalledFacesByNameAndCharacterSet) {
    struct Case {
        const char* name;
        BYTE charset;
        bool found;
    };
    const Case cases[] = {
        {"DejaVu Sans", ANSI_CHARSET, true},
        {"dejavu sans", ANSI_CHARSET, true},
        {"DejaVu Sans", DEFAULT_CHARSET, true},
        {"DejaVu Sans", RUSSIAN_CHARSET, true},   // the family covers Cyrillic
        {"DejaVu Sans", SHIFTJIS_CHARSET, false}, // but not Japanese
        {"DejaVu Sans Bold", ANSI_CHARSET, true}, // a full name
        // 34 characters, cut to the field's 31: "DejaVu Sans Condensed Bold Obli".
        {"DejaVu Sans Condensed Bold Oblique", ANSI_CHARSET, true},
        {"DejaVu San", ANSI_CHARSET, false},
        {"NoSuchFamily", DEFAULT_CHARSET, false},
    };
    for (const Case& c : cases) {
        listing l;
        const int answer = list_faces(c.name, c.charset, l);
        EXPECT_EQ(!l.faces.empty(), c.found) << c.name << " " << int(c.charset);
        EXPECT_EQ(answer, 1) << c.name; // the callback's last answer, or 1 when it was not called
        for (const listed_face& f : l.faces) {
            EXPECT_EQ(f.face, "DejaVu Sans") << c.name;
            if (c.charset != DEFAULT_CHARSET) {
                EXPECT_EQ(f.charset, c.charset) << c.name;
            }
            EXPECT_EQ(f.type, TRUETYPE_FONTTYPE);
        }
    }
}

TEST(Win32Fonts, EnumerationDescribesEachFaceAndStopsWhenAsked) {
    listing l;
    list_faces("DejaVu Sans", ANSI_CHARSET, l);
    bool regular = false, bold_oblique = false;
    for (const listed_face& f : l.faces) {
        EXPECT_EQ(f.script, "Western");
        if (f.full == "DejaVu Sans") {
            regular = true;
            EXPECT_EQ(f.weight, FW_NORMAL);
            EXPECT_EQ(f.italic, 0);
        }
        if (f.full == "DejaVu Sans Bold Oblique") {
            bold_oblique = true;
            EXPECT_EQ(f.weight, FW_BOLD);
            EXPECT_EQ(f.italic, 1);
            EXPECT_EQ(f.style, "Bold Oblique");
        }
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(bold_oblique);
    ASSERT_GT(l.faces.size(), 2u);

    listing first;
    first.stop_after = 1;
    EXPECT_EQ(list_faces("DejaVu Sans", DEFAULT_CHARSET, first), 0);
    EXPECT_EQ(first.faces.size(), 1u);

    // An empty name lists every face; a record or callback missing lists nothing.
    listing all;
    list_faces("", DEFAULT_CHARSET, all);
    EXPECT_GT(all.faces.size(), l.faces.size());
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, nullptr, record_face, 0, 0), 0);
}
