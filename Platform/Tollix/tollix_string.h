#pragma once
// The core library's strings: zero-terminated byte strings of a fixed capacity (TQXString15 ... 1023) or
// growing (TQXDynamicString), all used through the base TQXString. Positions count from 0. A call that
// would pass the capacity keeps what fits and answers false; the text is always terminated.
#include <cstdint>

class TQXString {
  public:
    virtual ~TQXString() = default;

    int32_t Length() const { return fLength; }
    int32_t Capacity() const { return fCapacity; }
    const char* StrGet() const { return fData; }
    // Copies the text with its terminator; out has room for Length() + 1 bytes.
    void ToCPtr(char* out) const;
    // Length-prefixed copy of at most 255 characters.
    void ToPPtr(unsigned char* out) const;

    bool FromCPtr(const char* text);
    bool FromPPtr(const unsigned char* text);
    bool FromBytes(const char* bytes, int32_t count);
    bool Append(const char* text);
    bool Append(const TQXString& text) { return Append(text.StrGet()); }
    bool AppendChar(char c);
    void Clear();

    // Position of the first c at or after start; -1 when there is none.
    int32_t FindCharPos(char c, int32_t start = 0) const;
    int32_t FindLastCharPos(char c) const;
    // Removes count characters at pos (fewer at the end of the text).
    void EraseStr(int32_t pos, int32_t count);
    // Inserts text at pos (pos beyond the end appends); characters pushed past the capacity are dropped.
    bool InsertStr(const char* text, int32_t pos);
    // Keeps the first length characters.
    void Truncate(int32_t length);

    bool IsEqual(const TQXString& other) const;
    bool IsEqualNotCaseSensitive(const TQXString& other) const;
    // The ordering of names: byte order ignoring ASCII case, then byte order.
    virtual bool IsLess(const TQXString& other) const;

    // Converts the text through the translation table given by InitAsciiTranslationTable: mode 0 from the
    // program's stored character set to the display's, mode 1 back. Unchanged on a Japanese system.
    void TranslateAscii(int32_t mode);
    // One code through the table; 0 when it has no counterpart.
    static uint8_t TranslateCharacter(uint8_t code, int32_t direction);

  protected:
    TQXString(char* storage, int32_t capacity) : fData(storage), fCapacity(capacity) { fData[0] = 0; }
    TQXString(const TQXString&) = delete;
    TQXString& operator=(const TQXString&) = delete;
    // Makes room for length characters (a fixed string cannot grow); false when it cannot.
    virtual bool Reserve(int32_t length) { return length <= fCapacity; }

    char* fData;
    int32_t fCapacity;
    int32_t fLength = 0;
};

// A string of at most N characters kept inside the object.
template <int32_t N> class TQXFixedString : public TQXString {
  public:
    TQXFixedString() : TQXString(fStorage, N) {}
    explicit TQXFixedString(const char* text) : TQXString(fStorage, N) { FromCPtr(text); }
    TQXFixedString(const TQXFixedString& other) : TQXString(fStorage, N) { FromCPtr(other.StrGet()); }
    TQXFixedString& operator=(const TQXFixedString& other) {
        if (this != &other) FromCPtr(other.StrGet());
        return *this;
    }

  private:
    char fStorage[N + 1];
};

using TQXString15 = TQXFixedString<15>;
using TQXString31 = TQXFixedString<31>;
using TQXString63 = TQXFixedString<63>;
using TQXString255 = TQXFixedString<255>;
using TQXString1023 = TQXFixedString<1023>;

// A string that grows as needed (up to 16 MB).
class TQXDynamicString : public TQXString {
  public:
    TQXDynamicString();
    explicit TQXDynamicString(const char* text);
    TQXDynamicString(const TQXDynamicString& other);
    TQXDynamicString& operator=(const TQXDynamicString& other);
    ~TQXDynamicString() override;

  protected:
    bool Reserve(int32_t length) override;

  private:
    char fEmpty[1];
};

// True on a system whose language is Japanese (double-byte texts), as the locale variables said at the
// first question.
bool QXIsJapanSystem();
// A test that changes the locale variables has them read again at the next question.
void QXRereadSystemLanguage();
// Installs the translation table of TQXString::TranslateAscii: 256 bytes (mode 0; mode 1 is its inverse)
// or 512 bytes (mode 0, then mode 1). Other sizes are refused (false) and keep the identity.
bool InitAsciiTranslationTable(const void* data, int32_t size);
