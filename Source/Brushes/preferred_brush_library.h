#pragma once
// Going back to the brush library the preferences name, which scripts of newer versions ask for before
// they play.

// Opens the preferred brush library when another one is current and brings the brush selectors up to date.
void reopen_preferred_library();
