#pragma once
// The welcome screen: a borderless window with two embedded web views showing the local pages of the
// welcome folder. The pages read small script files the program writes beside them, and call back by
// navigating to "gessary://" routes; most routes record an action that runs once the screen has closed.
#include <cstdint>
#include <string>

class CWebControl;

// Shows the welcome screen on page 0, 1 or 2 and runs its modal loop; then runs the recorded action.
void show_welcome_dialog(int32_t page, int32_t flag);
// Closes the screen without an action; true when one was open.
bool close_welcome_dialog();
bool welcome_dialog_shown();
// Copies the application's welcome folder into the user folder when it is not there yet.
void install_welcome_folder();

// The action a route records, run after the screen has closed.
struct welcome_action {
    char url[1024];   // the last byte always 0
    int32_t mode = 0; // 0 none, 1 run the handler and show the screen again, 2 run the handler
    int16_t page = 0;
    int (*handler)(const char* url) = nullptr;
};
// Which action a "later" route records for the URL: false when no such route begins it.
bool welcome_route_action(const char* url, welcome_action* out);
const welcome_action& pending_welcome_action();
// Route handlers by name, to compare with what welcome_route_action chose.
int welcome_new_route(const char* url);
int welcome_open_route(const char* url);
int welcome_template_route(const char* url);
int welcome_no_action_route(const char* url);
int welcome_tracking_route(const char* url);
int welcome_color_tutor_route(const char* url);
int welcome_whatsnew_route(const char* url);
int welcome_mru_route(const char* url);
// The "now" route that sets whether the screen shows at start-up.
int welcome_check_route(const char* url);

// The rest of an open route's URL decoded: "%" and the two characters after it become one character
// (digits by their place in "0123456789ABCDEF", others 0); a "%" without two characters after it stays
// as it is. False when the decoded text would not fit a 256-byte path.
bool decode_welcome_path(const std::string& rest, std::string& out);
// A text as the inside of a double-quoted script string: quotes, backslash, control characters and "</"
// escaped, so that no value ends the string or the page's script.
std::string escape_script_text(const std::string& text);
// A text of at most n characters (any text when n is 17 or less) unchanged; else its beginning, "..." and
// its end, n characters in all.
std::string shorten_middle(const std::string& text, int n);
// A channel value kept only when it is an https URL, or a plain file name (made into a path of the welcome
// folder); "" otherwise.
std::string welcome_channel_value(const std::string& value, const std::string& welcome_folder);

// Paths of the welcome folder in the user folder and its source beside the program (both end with '/').
std::string welcome_folder_path();
std::string welcome_source_folder_path();
// Script files written for the pages (each true when written).
bool write_mru_list_script(const std::string& folder);
bool write_template_list_script(const std::string& folder, const std::string& templates_folder);
bool write_welcome_script(const std::string& folder);
// The new artists page from the current one and the number of artist folders.
int16_t next_artists_page(int16_t current, int folders);

// The web views of the open screen (null when none), and a call made once the screen is showing and its
// loop runs (tests look and click there).
CWebControl* welcome_pane(bool left);
using welcome_hook = void (*)();
void set_welcome_shown_hook(welcome_hook hook);
welcome_hook welcome_shown_hook();
// What the screen's loop does while it waits: the palettes and windows behind it are drawn, as behind
// any modal dialog.
void welcome_idle();
