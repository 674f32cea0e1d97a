#pragma once
// Switching the paper, image portfolio, nozzle and pattern libraries back to their default files, which
// scripts of newer versions ask for before they play.

// Each opens the default library file when the current one is another.
void reopen_default_paper_library();
void restore_default_portfolio_library();
void restore_default_nozzle_library();
void restore_default_pattern_library();
