#include "PixelPasses/dry_command.h"

#include "Scripts/script_token.h"

namespace {
constexpr uint16_t kDryOpcode = 65;
}

void record_dry_command() {
    record_command(kDryOpcode);
}
