#include "Commands.h"

#include <iostream>
#include <vector>

namespace lkv::inspect {

int UsageError(std::string_view problem) {
    if (!problem.empty()) std::cerr << "lkv-inspect: " << problem << '\n';
    std::cerr << "usage:\n";
    for (const Command& command : kCommands) std::cerr << "  lkv-inspect " << command.usage << '\n';
    return kExitUsage;
}

}  // namespace lkv::inspect

int main(int argc, char** argv) {
    using namespace lkv::inspect;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError("no command given");
    for (const Command& command : kCommands)
        if (args[0] == command.name) return command.run(Args(args).subspan(1));
    return UsageError("unknown command '" + args[0] + "'");
}
