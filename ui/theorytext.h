// The help text of the theory page.
#pragma once

// 51 lines in Japanese, each ending with CR LF.
extern const char *const TheoryText;
