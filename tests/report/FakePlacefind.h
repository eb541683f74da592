// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the Placefind library that records how it is called.

#include <string>
#include <vector>

namespace lkv::testing {

struct PlacefindCalls {
    // Scripted behaviour.
    unsigned char connectResult = 1;
    std::u16string answer;
    // What was asked.
    std::vector<std::string> sequence;  // "connect", "query", "status", "disconnect"
    std::u16string path;
    float latitude = 0, longitude = 0;
    int shortForm = -1;
    unsigned char connected = 0;
};

// The one record the fake functions write to; each test resets it.
PlacefindCalls& FakePlacefind();

}  // namespace lkv::testing
