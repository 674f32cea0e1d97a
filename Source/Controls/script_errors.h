#pragma once
// Messages of the script player: entry n of string list 32 in alert 6, where the template stands; shown
// even while alerts are silenced.
#include <cstdint>

constexpr int16_t kScriptMessageList = 32;

int32_t show_script_alert(int16_t n);
