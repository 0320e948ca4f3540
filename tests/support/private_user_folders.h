#pragma once
// Every test program runs with a home, XDG folders and a temporary folder of
// its own, made fresh in the system's temporary folder before anything
// reads them, so no test can read or change the settings, system folder or
// shared-state files of the user who runs the suite, and two runs at once
// never write over each other's files. The folder goes when the program
// ends.
#include <string>

namespace tavo::testing_support {

// Points HOME, the XDG folders and TMPDIR at a new private folder and
// forgets a system folder the user may have set. Call first thing in main().
void UsePrivateUserFolders();

// Where a test draws a window, or prints a page, for a person to look at:
// the file `name` in the program's temporary folder, or in the folder
// TAVO_TEST_PICTURES names, which keeps the pictures after the run.
std::string PicturePath(const std::string& name);

}  // namespace tavo::testing_support
