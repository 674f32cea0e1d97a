#pragma once
// The "dry" command's token, recorded when wet paint is dried.

void record_dry_command();
