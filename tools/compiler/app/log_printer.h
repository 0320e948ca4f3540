#pragma once
// Prints a compile log on a printer (or into a PDF file) with the layout of
// LayOutLog, in the system's fixed-pitch font.
#include <QPrinter>
#include <string>
#include <vector>

#include "platform/result.h"
#include "tools/compiler/app/log_print_layout.h"

namespace tavo::compiler {

// A page too small to print on fails with this language key, before anything
// is sent to the printer.
inline constexpr const char* kPrintPageTooSmallKey = "CTCompDlg.MensError.PRINT_PAGE.";

// `documentName` names the job. A document that cannot be started fails with
// an empty key: the user cancelled or the printer refused, nothing to add.
platform::Result PrintCompileLog(QPrinter& printer, const std::string& documentName,
                                 const std::vector<std::string>& lines, const PrintHeader& header);

}  // namespace tavo::compiler
