/*
 * Typed compile-time numbers for the values that callers and the window system pass to each other,
 * with no state and no code that runs. Some groups are bit flags to be OR-ed and masked, others
 * are whole values or indices to be compared with ==, and several groups mix the two. A number has
 * meaning only within its own group, since the same value recurs elsewhere under other names.
 * Handle- and pointer-valued names are macros because reinterpret_cast is not allowed in a
 * constant expression.
 */
#pragma once
// Style, command and option values of the window system, with the values the program's Windows code
// expects.
#include "Platform/Win32/win32_types.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is zero, so no mask can find it: a window is overlapped when both this bit and
// WS_CHILD are clear.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME. Test for a title bar with (style & WS_CAPTION) == WS_CAPTION;
// a plain non-zero test is also true for a window that has just a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP and WS_TABSTOP have the same values as WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. The
// bits mean grouping and tab order on a dialog's controls, and title bar buttons on a window with
// a caption, so look at the kind of window before reading them.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Comes to 0x00CF0000. WS_OVERLAPPED adds no bit and stands here for the reader.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Comes to 0x80880000. It holds just one of the two WS_CAPTION bits, so a full caption test on
// such a window fails.
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
// In Win32 this bit is changed through SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST, since the
// z-order has to move with it; writing it as an extended style is not enough.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;

// Position value that asks the system to choose.
constexpr int CW_USEDEFAULT = int(0x80000000u);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// In Win32 a class without this flag gets the second press of a double click as an ordinary
// button-down message.
constexpr UINT CS_DBLCLKS = 0x0008;
// This, CS_CLASSDC and CS_PARENTDC choose where a window's device context comes from: its own, one
// shared by the class, or the parent's.
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Same number as SW_SHOWNORMAL, as SW_MAXIMIZE is SW_SHOWMAXIMIZED. A switch that lists both names
// of a pair does not compile, because the case labels repeat.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
// The commands are whole values, not flags: 3 is maximised and has nothing to do with 1 | 2.
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags and insert-after values.
constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO... flags switch parts of the call off, so flags of 0 apply position, size and z-order
// together. SWP_NOSIZE | SWP_NOMOVE (0x0003) ignores x, y, cx and cy and changes the z-order
// alone.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// Needed after frame-related style bits are changed with SetWindowLongA, so that the non-client
// area is worked out again.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// The four insert-after values are markers, not windows. This one is null, so a null insert-after
// without SWP_NOZORDER means "to the top", not "leave the order alone".
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
// Going through intptr_t spreads the sign over the full pointer width. Cut to 32 bits by
// handle_id, -1 becomes 0xFFFFFFFF and HWND_NOTOPMOST becomes 0xFFFFFFFE.
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// Get/SetWindowLong indices.
constexpr int GWL_WNDPROC = -4;
// The indices are negative so that they cannot meet the offsets into a window's extra bytes, which
// start at 0.
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWL_ID = -12;
// The GWLP_ names have the same numbers as their GWL_ twins; the width of the value depends on the
// function called. Pointers and handles belong with GetWindowLongPtrA and SetWindowLongPtrA, which
// carry LONG_PTR, where the plain pair carries LONG.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_ID = -12;

// GetSystemMetrics indices.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// CX names are widths and CY names heights: this is the width of a vertical scroll bar, while
// SM_CYVSCROLL is the height of its arrow button.
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
// The client area of a maximised window, so less than SM_CXSCREEN and SM_CYSCREEN, which give the
// whole screen.
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
// Answers yes or no (mouse buttons swapped), not a size.
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CMONITORS = 80;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

// System colour indices; a class background of COLOR_x + 1 stands for that colour's brush.
constexpr int COLOR_SCROLLBAR = 0;
// The + 1 in a class background keeps index 0, COLOR_SCROLLBAR, apart from a null brush.
// COLOR_WINDOW, for example, is passed as 5 + 1 = 6 cast to HBRUSH.
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// MessageBox flags and results.
constexpr UINT MB_OK = 0x00000000;
// The button set is a number in the low four bits, not a group of flags: MB_YESNOCANCEL (3) is not
// MB_OKCANCEL | MB_ABORTRETRYIGNORE. Mask with 0x0F, then compare.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// The icon is a number too, in the next four bits. MB_YESNO | MB_ICONWARNING is 0x34: & 0x0F gives
// 4, & 0xF0 gives 0x30. Testing for the MB_ICONHAND bit alone would also match the warning icon.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr int IDOK = 1;
// Results start at IDOK = 1, which leaves 0 free to say that no box was shown.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// OpenFile.
constexpr HFILE HFILE_ERROR = -1;
constexpr UINT OF_EXIST = 0x4000;
// Counts the terminating zero, so a path of at most 127 characters fits. It is shorter than
// MAX_PATH (260) in win32_shell_services.h.
constexpr int OFS_MAXPATHNAME = 128;

// Global memory flags.
constexpr UINT GMEM_FIXED = 0x0000;
// A block with this flag is reached by its handle, and GlobalLock gives the address. GMEM_FIXED is
// zero and so can only be recognised by this bit being clear.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
// Comes to 0x0042, a movable zeroed block; GPTR comes to 0x0040, a fixed zeroed one.
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Clipboard formats.
constexpr UINT CF_TEXT = 1;
// The clipboard item for this format is a GDI bitmap handle, while CF_DIB is a global memory
// block, so the two are neither read nor freed the same way.
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

// Menu item flags.
constexpr UINT MF_BYCOMMAND = 0x00000000;
// MF_BYCOMMAND is zero and therefore the default: without this bit, the item number is taken as a
// command id.
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_ENABLED = 0x00000000;
// An item cannot be chosen when either this or MF_DISABLED is set, so test both bits. MF_ENABLED
// is zero and masks nothing.
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
// With this flag the id argument of AppendMenuA carries the submenu's handle instead of a command
// id.
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_UNHILITE = 0x00000000;
// Same bit as MF_HILITE. It marks the last item in a menu template, and in the state of a live
// item the bit means highlighted.
constexpr UINT MF_END = 0x00000080;

// Accelerator flags (ACCEL::fVirt).
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
// The modifier bits go with FVIRTKEY: Ctrl+Shift and a virtual key is 0x01 | 0x04 | 0x08 = 0x0D.
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// Cursors and icons of the system, named by number.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// MAKEINTRESOURCEA puts the number itself in the pointer, so these must not be read as strings.
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
// Same number as IDC_ARROW; whether the icon or the cursor is meant depends on the function it is
// passed to.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

// GetDeviceCaps indices and values.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// Colour depth is this times PLANES, for example 32 * 1.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
// Pixels per logical inch, used to turn points into pixels: 10 points at 96 is 10 * 96 / 72, about
// 13.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// Layered windows, stock objects and text drawing.
constexpr BYTE AC_SRC_OVER = 0x00;
// Says that the source pixels carry their own alpha, with colours already multiplied by it: full
// red at alpha 128 is stored as red 128. AC_SRC_OVER is the blend operation and is zero.
constexpr BYTE AC_SRC_ALPHA = 0x01;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_WORDBREAK = 0x0010;
// Without it an '&' in the text is dropped and the next character underlined, which spoils file
// names that contain one.
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD CLEARTYPE_QUALITY = 5;
// A GetDeviceCaps index like those above, meaningful only when the RASTERCAPS answer has
// RC_PALETTE set. The RC_ values are bits of that answer, not indices.
constexpr int SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_BITBLT = 0x0001;

// WinHelp commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_FINDER = 0x000B;

// Virtual-key codes. Letters and digits are their upper-case characters ('A', '0').
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_BACKSPACE = VK_BACK;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_PAGEUP = VK_PRIOR;
constexpr int VK_NEXT = 0x22;
constexpr int VK_PAGEDOWN = VK_NEXT;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
// Codes from here down to VK_PRIOR overlap punctuation characters (0x2E is also '.'), so a virtual
// key must not be treated as typed text.
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// Follows directly after 'Z' (0x5A), the last of the letter keys.
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
// The keypad digits run on from here: digit 7 is 0x60 + 7 = 0x67, and digit 9 ends just before
// VK_MULTIPLY.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Function keys are consecutive, so key n is VK_F1 + n - 1; F12 is 0x70 + 11 = 0x7B.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// Win32 key messages carry the plain VK_SHIFT, VK_CONTROL and VK_MENU; the sided codes are for
// asking key state.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// The numbered OEM keys give different characters on different keyboard layouts, while plus,
// comma, minus and period keep theirs.
constexpr int VK_OEM_1 = 0xBA;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;
constexpr int VK_OEM_3 = 0xC0;
constexpr int VK_OEM_4 = 0xDB;
constexpr int VK_OEM_5 = 0xDC;
constexpr int VK_OEM_6 = 0xDD;
constexpr int VK_OEM_7 = 0xDE;
constexpr int VK_PROCESSKEY = 0xE5;

// Drive types of GetDriveTypeA.
constexpr UINT DRIVE_UNKNOWN = 0;
// Differs from DRIVE_UNKNOWN: here the path is known to have no root, there the type could not be
// found out.
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// Bitmap formats.
constexpr DWORD BI_RGB = 0;
// A raster operation for blits, not a value for a bitmap header's compression field as BI_RGB and
// BI_BITFIELDS are.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Error codes of GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// Character sets, pitches and font types of the font records.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE DEFAULT_PITCH = 0;
// Means the opposite of TMPF_FIXED_PITCH although both are 1: this one requests a fixed-pitch
// font, the other is reported for a font of variable pitch.
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE TMPF_FIXED_PITCH = 0x01; // set for a font that is NOT fixed pitch
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
// In a font enumeration, a type with neither this bit nor RASTER_FONTTYPE set is a vector font.
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_REGULAR = 0x00000040;
constexpr DWORD NTM_PS_OPENTYPE = 0x00020000;
constexpr DWORD NTM_TT_OPENTYPE = 0x00040000;
constexpr LONG FW_NORMAL = 400;
// Weights lie on a scale up to 1000 with steps between the named ones, so test for bold with a
// threshold rather than equality.
constexpr LONG FW_BOLD = 700;
