/*
 * Checks the string classes: fixed-capacity strings that cut what does not fit and say so in their
 * result, and a dynamic one that grows. Conversions, searching, editing and comparing are tested
 * on local objects alone. The character translation table and the remembered system language are
 * shared by the whole process, so the tests that change them restore both at the end. A changed
 * locale variable counts only after QXRereadSystemLanguage has been called.
 */
#include "Platform/Tollix/tollix_string.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TollixStrings, CapacityLimitsAndTruncation) {
    const std::string long_text(300, 'x');
    struct Case {
        TQXString* s;
        int32_t capacity;
    };
    TQXString15 s15;
    TQXString31 s31;
    TQXString63 s63;
    TQXString255 s255;
    TQXString1023 s1023;
    const Case cases[] = {{&s15, 15}, {&s31, 31}, {&s63, 63}, {&s255, 255}, {&s1023, 1023}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.s->Capacity(), c.capacity);
        // Of the five capacities only 1023 holds the 300 characters; the others must return false
        // and keep exactly their capacity. The later append starts from "ab", hence 302 there.
        bool fits = c.capacity >= 300;
        EXPECT_EQ(c.s->FromCPtr(long_text.c_str()), fits) << c.capacity;
        EXPECT_EQ(c.s->Length(), std::min(300, c.capacity));
        EXPECT_EQ(std::strlen(c.s->StrGet()), static_cast<size_t>(c.s->Length())); // always terminated
        EXPECT_TRUE(c.s->FromCPtr("ab"));
        // Appending past the capacity keeps what fits.
        EXPECT_EQ(c.s->Append(long_text.c_str()), fits);
        EXPECT_EQ(c.s->Length(), std::min(302, c.capacity));
    }
}

TEST(TollixStrings, PascalAndCForms) {
    TQXString255 s;
    // The first byte is the length and no zero follows, so the comparison further down covers six
    // bytes: the length and five letters.
    const unsigned char pascal[] = {5, 'h', 'e', 'l', 'l', 'o'};
    EXPECT_TRUE(s.FromPPtr(pascal));
    EXPECT_STREQ(s.StrGet(), "hello");
    char out[16];
    s.ToCPtr(out);
    EXPECT_STREQ(out, "hello");
    unsigned char back[256];
    s.ToPPtr(back);
    EXPECT_EQ(0, std::memcmp(back, pascal, 6));
    TQXString15 small;
    unsigned char long_pascal[256];
    long_pascal[0] = 200;
    std::memset(long_pascal + 1, 'y', 200);
    EXPECT_FALSE(small.FromPPtr(long_pascal));
    EXPECT_EQ(small.Length(), 15);
    TQXString1023 big;
    big.FromCPtr(std::string(600, 'z').c_str());
    big.ToPPtr(back);
    EXPECT_EQ(back[0], 255); // a length-prefixed copy holds at most 255
}

TEST(TollixStrings, FindEraseInsertReplacesBlanks) {
    // The shape the help pages use: every blank becomes "%20".
    TQXString255 url("file:///a b/c d.htm");
    // The search starts from the front each time and still ends, because the inserted "%20" holds
    // no blank.
    for (int32_t pos; (pos = url.FindCharPos(' ')) >= 0;) {
        url.EraseStr(pos, 1);
        url.InsertStr("%20", pos);
    }
    EXPECT_STREQ(url.StrGet(), "file:///a%20b/c%20d.htm");
    EXPECT_EQ(url.FindCharPos('x'), -1);
    EXPECT_EQ(url.FindCharPos('/', 8), 13);
    url.EraseStr(100, 3);  // beyond the end: nothing
    url.EraseStr(15, 100); // to the end
    EXPECT_STREQ(url.StrGet(), "file:///a%20b/c");
    url.InsertStr("X", 999); // beyond the end appends
    EXPECT_STREQ(url.StrGet(), "file:///a%20b/cX");

    TQXString15 s("0123456789");
    // The ten digits and eight letters make 18 characters for a capacity of 15. The inserted text
    // stays whole and "789" drops off the end.
    EXPECT_FALSE(s.InsertStr("abcdefgh", 2)); // 18 characters do not fit: the tail loses its end
    EXPECT_STREQ(s.StrGet(), "01abcdefgh23456");
    EXPECT_FALSE(s.InsertStr("Z", 15));
    EXPECT_STREQ(s.StrGet(), "01abcdefgh23456");
}

TEST(TollixStrings, ComparisonsAndCopies) {
    TQXString63 a("Paper"), b("PAPER"), c("paper2");
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsEqualNotCaseSensitive(b));
    EXPECT_FALSE(a.IsEqualNotCaseSensitive(c));
    EXPECT_TRUE(a.IsLess(c));
    EXPECT_FALSE(c.IsLess(a));
    // 'A' (0x41) sorts before 'a' (0x61), so two names that differ only in case still have a fixed
    // order.
    EXPECT_TRUE(b.IsLess(a)); // equal ignoring case: byte order decides
    TQXString63 copy(a);
    copy.Append("s");
    EXPECT_STREQ(a.StrGet(), "Paper");
    EXPECT_STREQ(copy.StrGet(), "Papers");
    copy = a;
    EXPECT_STREQ(copy.StrGet(), "Paper");
}

TEST(TollixStrings, DynamicStringGrows) {
    TQXDynamicString s;
    EXPECT_EQ(s.Length(), 0);
    EXPECT_STREQ(s.StrGet(), "");
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        EXPECT_TRUE(s.Append("abc"));
        expected += "abc";
    }
    EXPECT_EQ(s.StrGet(), expected);
    // The copy is made before the original is cleared, so it must hold its own characters to pass.
    TQXDynamicString copy(s);
    s.Clear();
    EXPECT_EQ(copy.StrGet(), expected);
    s = copy;
    EXPECT_EQ(s.Length(), 1500);
}

TEST(TollixStrings, TranslationTable) {
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    table[0x8E] = 0xE9; // one stored code maps to a display code
    // Left at its own value, 0xE9 would be the target of two codes and its inverse would be
    // ambiguous. With 0 here, 0x8E is the only code that leads to it.
    table[0xE9] = 0;    // and that display code has no stored counterpart of its own
    EXPECT_FALSE(InitAsciiTranslationTable(table, 100));
    ASSERT_TRUE(InitAsciiTranslationTable(table, 256));
    EXPECT_EQ(TQXString::TranslateCharacter(0x8E, 0), 0xE9);
    EXPECT_EQ(TQXString::TranslateCharacter(0xE9, 1), 0x8E); // the inverse
    EXPECT_EQ(TQXString::TranslateCharacter(0xE9, 0), 0);
    const char* lang = std::getenv("LC_ALL");
    // Copied, because setenv may overwrite the text getenv points to. Afterwards lang only tells
    // whether the variable was set at all, so an unset one is unset again and not left empty.
    std::string saved = lang ? lang : "";
    setenv("LC_ALL", "C", 1);
    QXRereadSystemLanguage();
    EXPECT_FALSE(QXIsJapanSystem());
    TQXString15 s("a\x8E");
    s.TranslateAscii(0);
    EXPECT_STREQ(s.StrGet(), "a\xE9");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    QXRereadSystemLanguage();
    EXPECT_TRUE(QXIsJapanSystem());
    // Elsewhere direction 1 would turn 0xE9 back into 0x8E, so the unchanged text shows that the
    // language check comes first.
    s.TranslateAscii(1); // unchanged on a Japanese system
    EXPECT_STREQ(s.StrGet(), "a\xE9");
    lang ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    QXRereadSystemLanguage();
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    // Puts the identity table back, since the table outlives this test and would alter later
    // translations.
    InitAsciiTranslationTable(table, 256);
}

// The system's language is read from the locale variables at the first question and kept.
TEST(TollixStrings, TheSystemLanguageIsReadOnceAndKept) {
    const char* lang = std::getenv("LC_ALL");
    const std::string saved = lang ? lang : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    QXRereadSystemLanguage();
    EXPECT_TRUE(QXIsJapanSystem());
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(QXIsJapanSystem()) << "kept from the first question";
    QXRereadSystemLanguage();
    EXPECT_FALSE(QXIsJapanSystem());
    lang ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    // Restoring the variable alone is not enough: the answer kept from "C" would stay until the
    // next reread.
    QXRereadSystemLanguage();
}

} // namespace
