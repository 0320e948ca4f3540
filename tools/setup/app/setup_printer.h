#pragma once
// The setup as a printed list: a header on every page, the controller's
// identifier and version on the first, then one line per entry with its
// name and value, wrapped when wider than the page.
#include <QPrinter>
#include <string>

#include "tools/setup/setup_state.h"

namespace tavo::setup {

// "NombreImpresion." and the setup's source name.
std::string PrintDocumentName(const SetupState& setup);

// False when the job could not be started or the printer refused a page
// (the job is then aborted).
bool PrintSetup(QPrinter& printer, const SetupState& setup);

}  // namespace tavo::setup
