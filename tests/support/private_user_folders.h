#pragma once
// Every test program runs with a home and XDG folders of its own, made fresh
// in a temporary folder before anything reads them, so no test can read or
// change the settings, system folder or shared-state files of the user who
// runs the suite. The folder goes when the program ends.

namespace tavo::testing_support {

// Points HOME and the XDG folders at a new private folder and forgets a
// system folder the user may have set. Call first thing in main().
void UsePrivateUserFolders();

}  // namespace tavo::testing_support
