#pragma once
// How a file says its picture is to be shown: the Orientation values of TIFF and of a JPEG's EXIF block
// (1 as stored; 2 mirrored left to right; 3 half turn; 4 mirrored top to bottom; 5 transposed; 6 turned a
// quarter clockwise; 7 transversed; 8 turned a quarter anticlockwise). A reader notes the value it found
// while reading; whoever made the picture from the file then turns it upright, so that it shows as every
// other program shows it, and is saved upright with no orientation of its own.

struct picture;

// Keeps the orientation the reader just found (values outside 1..8 count as 1).
void note_file_orientation(int orientation);

// The orientation noted since the last take, then forgotten (1 when none was noted).
int take_file_orientation();

// True for 5 to 8, whose upright picture has its rows and columns exchanged.
bool orientation_exchanges_sides(int orientation);

// Turns a picture just read from a file upright from orientation (1 and values outside 1..8 change
// nothing): every plane of the picture and, for a canvas, its mask channels, its selection's bounds and
// its view; for 5 to 8 the height and width are exchanged. False after message 11 when memory ran short:
// the picture as it was when the new planes could not be had, else (a mask could not follow) no longer
// whole, to be let go. A picture with layers has them left as they are: no reader
// that notes an orientation makes layers.
bool turn_file_picture_upright(picture* pic, int orientation);
