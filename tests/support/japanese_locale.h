#pragma once
// Sets the locale variables so that the system counts as Japanese (or not) for one scope; the core
// library's QXIsJapanSystem and the code page of the Windows stand-in follow them (both keep what they
// read at the first question, so they are asked to read again).
#include <cstdlib>
#include <string>

#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"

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
        reread();
    }
    ~japanese_locale() {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            if (had[index(name)]) {
                setenv(name, saved[index(name)].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        reread();
    }
    japanese_locale(const japanese_locale&) = delete;
    japanese_locale& operator=(const japanese_locale&) = delete;

  private:
    static void reread() {
        QXRereadSystemLanguage();
        reread_system_code_page();
    }
    static int index(const char* name) {
        return name[1] == 'C' && name[3] == 'A' ? 0 : name[3] == 'C' ? 1 : 2;
    }
    std::string saved[3];
    bool had[3] = {false, false, false};
};

} // namespace testlocale
