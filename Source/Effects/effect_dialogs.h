#pragma once
// Image effect dialogs and commands that the command tables call: the effects are not built yet, so each
// dialog ends as Cancel and changes no pixels.
#include <cstdint>

