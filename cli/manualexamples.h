// The examples of zorvan-calc's manual pages: what each does, the command as a user types it
// with the installed example files, and what it prints ("..." for lines left out). A test
// runs every one and compares.
#pragma once

struct ManualExample
{
    const char *english; // none where the example goes on from the one before
    const char *japanese;
    const char *command; // long ones continued on further lines after a backslash
    const char *shown;   // lines, each ending in "\n"
};

extern const ManualExample kManualExamples[];
extern const int kManualExampleCount;
