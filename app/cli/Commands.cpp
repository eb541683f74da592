// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include <iostream>

namespace lkv::inspect {

// Finds the subcommand by exact name in kCommands and passes it the arguments after that name; a
// missing or unknown name prints the problem and the usage table to standard error and returns
// kExitUsage.
int UsageError(std::string_view problem) {
    if (!problem.empty()) std::cerr << "lkv-inspect: " << problem << '\n';
    std::cerr << "usage:\n";
    for (const Command& command : kCommands) std::cerr << "  lkv-inspect " << command.usage << '\n';
    return kExitUsage;
}

int RunCommand(Args args) {
    if (args.empty()) return UsageError("no command given");
    for (const Command& command : kCommands)
        if (args[0] == command.name) return command.run(args.subspan(1));
    return UsageError("unknown command '" + args[0] + "'");
}

}  // namespace lkv::inspect
