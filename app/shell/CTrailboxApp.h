// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's entry: prepares the process, makes sure one copy serves the
// user, loads the resource module from beside the executable and runs the
// main frame. Returns the process's exit code.

namespace lkv {

struct AppHooks;

class CTrailboxApp {
  public:
    // 0 after a normal end, a cancelled password or a hand-off to the
    // running copy; 1 after a start-up failure.
    static int Run(int argc, char** argv);
};

// Done before the application object exists.
void PrepareProcessEnvironment();

}  // namespace lkv
