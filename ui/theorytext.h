// The help text of the theory page.
#pragma once

// 51 lines in Japanese, each ending with CR LF.
extern const char *const TheoryText;

// What follows it: the names of the buttons as the screen shows them, the keyboard, and every
// window that opens from the pages, each under its name on the screen; CR LF line ends.
extern const char *const WindowsHelpText;

// The same account in English, section for section, for the English manual page.
extern const char *const WindowsHelpEnglish;
