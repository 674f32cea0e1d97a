#pragma once
// The passes the woodcut (Effects/woodcut.h), below this folder, chains: the shell's hooks install this
// table with set_woodcut_passes.
#include "Effects/woodcut.h"

woodcut_passes woodcut_pass_table();
