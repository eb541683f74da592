// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-20-player: the program.
#include "app/shell/CTrailboxApp.h"

int main(int argc, char** argv) { return lkv::CTrailboxApp::Run(argc, argv); }
