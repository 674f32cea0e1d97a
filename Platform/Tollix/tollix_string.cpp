#include "Platform/Tollix/tollix_string.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Platform/Tollix/tollix_allocator.h"

namespace {

constexpr int32_t kDynamicLimit = 16 * 1024 * 1024;

struct TranslationTables {
    bool installed = false;
    uint8_t forward[256];
    uint8_t backward[256];
};

TranslationTables& tables() {
    static TranslationTables t;
    return t;
}

int lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

} // namespace

void TQXString::ToCPtr(char* out) const {
    std::memcpy(out, fData, static_cast<size_t>(fLength) + 1);
}

void TQXString::ToPPtr(unsigned char* out) const {
    int32_t n = fLength > 255 ? 255 : fLength;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, fData, static_cast<size_t>(n));
}

bool TQXString::FromBytes(const char* bytes, int32_t count) {
    if (count < 0) count = 0;
    bool fits = Reserve(count);
    int32_t n = fits ? count : fCapacity;
    if (n > 0) std::memmove(fData, bytes, static_cast<size_t>(n));
    fLength = n;
    fData[n] = 0;
    return fits;
}

bool TQXString::FromCPtr(const char* text) {
    if (!text) {
        Clear();
        return true;
    }
    size_t n = std::strlen(text);
    return FromBytes(text, n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
}

bool TQXString::FromPPtr(const unsigned char* text) {
    if (!text) {
        Clear();
        return true;
    }
    return FromBytes(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool TQXString::Append(const char* text) {
    return InsertStr(text, fLength);
}

bool TQXString::AppendChar(char c) {
    char text[2] = {c, 0};
    return InsertStr(text, fLength);
}

void TQXString::Clear() {
    fLength = 0;
    fData[0] = 0;
}

int32_t TQXString::FindCharPos(char c, int32_t start) const {
    if (start < 0) start = 0;
    for (int32_t i = start; i < fLength; ++i)
        if (fData[i] == c) return i;
    return -1;
}

int32_t TQXString::FindLastCharPos(char c) const {
    for (int32_t i = fLength - 1; i >= 0; --i)
        if (fData[i] == c) return i;
    return -1;
}

void TQXString::EraseStr(int32_t pos, int32_t count) {
    if (pos < 0 || pos >= fLength || count <= 0) return;
    if (count > fLength - pos) count = fLength - pos;
    std::memmove(fData + pos, fData + pos + count, static_cast<size_t>(fLength - pos - count) + 1);
    fLength -= count;
}

bool TQXString::InsertStr(const char* text, int32_t pos) {
    if (!text || !*text) return true;
    if (pos < 0) pos = 0;
    if (pos > fLength) pos = fLength;
    size_t wanted = std::strlen(text);
    int64_t total = static_cast<int64_t>(fLength) + static_cast<int64_t>(wanted);
    bool fits = total <= INT32_MAX && Reserve(static_cast<int32_t>(total));
    int32_t room = fits ? static_cast<int32_t>(wanted) : fCapacity - pos;
    if (room <= 0) return false;
    if (room > static_cast<int32_t>(wanted)) room = static_cast<int32_t>(wanted);
    // The tail moves right by room; what falls past the capacity is dropped.
    int32_t tail = fLength - pos;
    int32_t kept_tail = tail;
    if (pos + room + kept_tail > fCapacity) kept_tail = fCapacity - pos - room;
    std::memmove(fData + pos + room, fData + pos, static_cast<size_t>(kept_tail));
    std::memcpy(fData + pos, text, static_cast<size_t>(room));
    fLength = pos + room + kept_tail;
    fData[fLength] = 0;
    return fits;
}

void TQXString::Truncate(int32_t length) {
    if (length < 0) length = 0;
    if (length >= fLength) return;
    fLength = length;
    fData[length] = 0;
}

bool TQXString::IsEqual(const TQXString& other) const {
    return fLength == other.fLength && std::memcmp(fData, other.fData, static_cast<size_t>(fLength)) == 0;
}

bool TQXString::IsEqualNotCaseSensitive(const TQXString& other) const {
    if (fLength != other.fLength) return false;
    for (int32_t i = 0; i < fLength; ++i)
        if (lower(static_cast<unsigned char>(fData[i])) != lower(static_cast<unsigned char>(other.fData[i])))
            return false;
    return true;
}

bool TQXString::IsLess(const TQXString& other) const {
    int32_t n = fLength < other.fLength ? fLength : other.fLength;
    for (int32_t i = 0; i < n; ++i) {
        int a = lower(static_cast<unsigned char>(fData[i]));
        int b = lower(static_cast<unsigned char>(other.fData[i]));
        if (a != b) return a < b;
    }
    if (fLength != other.fLength) return fLength < other.fLength;
    return std::memcmp(fData, other.fData, static_cast<size_t>(fLength)) < 0;
}

void TQXString::TranslateAscii(int32_t mode) {
    if (QXIsJapanSystem() || !tables().installed) return;
    const uint8_t* table = mode == 0 ? tables().forward : tables().backward;
    for (int32_t i = 0; i < fLength; ++i) {
        uint8_t c = table[static_cast<unsigned char>(fData[i])];
        // A code without a counterpart keeps its place as a blank so the text stays terminated once.
        fData[i] = static_cast<char>(c ? c : ' ');
    }
}

uint8_t TQXString::TranslateCharacter(uint8_t code, int32_t direction) {
    if (!tables().installed) return code;
    return direction == 0 ? tables().forward[code] : tables().backward[code];
}

TQXDynamicString::TQXDynamicString() : TQXString(fEmpty, 0) {}

TQXDynamicString::TQXDynamicString(const char* text) : TQXString(fEmpty, 0) {
    FromCPtr(text);
}

TQXDynamicString::TQXDynamicString(const TQXDynamicString& other) : TQXString(fEmpty, 0) {
    FromCPtr(other.StrGet());
}

TQXDynamicString& TQXDynamicString::operator=(const TQXDynamicString& other) {
    if (this != &other) FromCPtr(other.StrGet());
    return *this;
}

TQXDynamicString::~TQXDynamicString() {
    if (fData != fEmpty) QXfree(fData);
}

bool TQXDynamicString::Reserve(int32_t length) {
    if (length <= fCapacity) return true;
    if (length > kDynamicLimit) return false;
    int64_t grown = static_cast<int64_t>(fCapacity) * 2;
    int32_t capacity =
        grown > length ? static_cast<int32_t>(grown > kDynamicLimit ? kDynamicLimit : grown) : length;
    if (capacity < 15) capacity = 15;
    char* block = static_cast<char*>(QXmalloc(static_cast<unsigned long>(capacity) + 1));
    if (!block) return false;
    std::memcpy(block, fData, static_cast<size_t>(fLength) + 1);
    if (fData != fEmpty) QXfree(fData);
    fData = block;
    fCapacity = capacity;
    return true;
}

namespace {

// The locale variables are read at the first question and the answer kept: the system's language is
// fixed when the program starts, and text routines ask for every character.
enum class language_answer { unread, japanese, other };
language_answer g_system_language = language_answer::unread;

} // namespace

bool QXIsJapanSystem() {
    if (g_system_language == language_answer::unread) {
        g_system_language = language_answer::other;
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value) {
                if (std::strncmp(value, "ja", 2) == 0) g_system_language = language_answer::japanese;
                break;
            }
        }
    }
    return g_system_language == language_answer::japanese;
}

void QXRereadSystemLanguage() {
    g_system_language = language_answer::unread;
}

bool InitAsciiTranslationTable(const void* data, int32_t size) {
    TranslationTables& t = tables();
    if (!data || (size != 256 && size != 512)) return false;
    std::memcpy(t.forward, data, 256);
    if (size == 512) {
        std::memcpy(t.backward, static_cast<const uint8_t*>(data) + 256, 256);
    } else {
        std::memset(t.backward, 0, 256);
        for (int c = 255; c >= 0; --c)
            if (t.forward[c]) t.backward[t.forward[c]] = static_cast<uint8_t>(c);
    }
    t.installed = true;
    return true;
}
