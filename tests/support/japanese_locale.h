#pragma once
// Sets the locale variables so that the system counts as Japanese (or not) for one scope; the core
// library's QXIsJapanSystem follows them.
#include <cstdlib>
#include <string>

namespace testlocale {

class japanese_locale {
  public:
    explicit japanese_locale(bool japanese) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* v = std::getenv(name);
            saved[index(name)] = v != nullptr ? std::string(v) : std::string();
            had[index(name)] = v != nullptr;
            unsetenv(name);
        }
        setenv("LC_ALL", japanese ? "ja_JP.SJIS" : "C", 1);
    }
    ~japanese_locale() {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            if (had[index(name)]) {
                setenv(name, saved[index(name)].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    japanese_locale(const japanese_locale&) = delete;
    japanese_locale& operator=(const japanese_locale&) = delete;

  private:
    static int index(const char* name) {
        return name[1] == 'C' && name[3] == 'A' ? 0 : name[3] == 'C' ? 1 : 2;
    }
    std::string saved[3];
    bool had[3] = {false, false, false};
};

} // namespace testlocale
