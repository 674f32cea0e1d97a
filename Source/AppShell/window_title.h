#pragma once
// The title of a document window: the document's name and its zoom.

#include <string>

struct canvas;
struct layer_window;

// Sets the window's title from window_title_text.
void update_window_title(layer_window* window, const canvas* c);

// The title text: a movie's name with its frame number and count through the movie format, a document's
// name and zoom through the title format. A format starting with "~" takes the numbers first. A format
// whose conversions (text %s, number %d) do not match the values gives the name alone.
std::string window_title_text(const canvas* c);
std::string format_window_title(const canvas* c, std::string movie_format, std::string format,
                                const std::string& untitled);
