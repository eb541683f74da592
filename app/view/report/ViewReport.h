// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command 20025 of the main view: the accident report of the open recording,
// written on a worker while the window is disabled.

namespace lkv {

class CChildView;
class ReportWorker;

void RunViewReport(CChildView& view, ReportWorker& worker);

}  // namespace lkv
