// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include <string>
#include <vector>

// Drops the program name and returns RunCommand's result as the exit code.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lkv::inspect::RunCommand(args);
}
