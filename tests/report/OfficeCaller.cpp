// SPDX-License-Identifier: GPL-3.0-or-later
// A caller of OfficeProcess for the tests that end it: launches the office
// given on the command line from a thread that ends at once, prints the
// office's process group and profile, and finishes the office when its
// standard input closes, unless something ends it first.
//   lkv_test_office_caller LAUNCHER PROFILE_PARENT

#include "tools/report/uno/OfficeProcess.h"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    lkv::OfficeProcess office;
    std::string error;
    bool launched = false;
    // The office must not depend on the thread that started it.
    std::thread([&] { launched = office.Launch(argv[1], argv[2], "caller", error); }).join();
    if (!launched) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << office.Group() << ' ' << office.Profile().string() << std::endl;
    char byte;
    while (read(0, &byte, 1) > 0) {}
    office.Finish(std::chrono::milliseconds(0));
    return 0;
}
