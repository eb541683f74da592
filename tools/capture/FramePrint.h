// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing the shown picture on one landscape page, stretched over the whole
// printable area (its aspect ratio is not kept), as a job named "DRS".

#include <functional>

#include "tools/capture/FrameTools.h"

class QPrintDialog;
class QPrinter;

namespace lkv {

inline constexpr char kPrintJobName[] = "DRS";

enum class PrintOutcome { kCancelled, kNoPicture, kPrinted, kFailed };

// Lets the user pick and set up the printer; false when cancelled.
using ChoosePrinter = std::function<bool(QPrinter& printer, QWidget* parent)>;

// The print dialog's options: printing to a PDF file, no selection, no page
// range, no current page.
void ConfigurePrintDialog(QPrintDialog& dialog);
bool RunPrintDialog(QPrinter& printer, QWidget* parent);

// The main view pauses playback first (also when the user then cancels) and
// calls this only with a player. A page that cannot be printed says so.
PrintOutcome PrintFrame(const FrameToolContext& context, const ChoosePrinter& choose = RunPrintDialog);

}  // namespace lkv
