// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePlacefind.h"

#include "placefind/Placefind.h"

namespace lkv::testing {

// Answers the Placefind library's C functions from one shared record, in which tests script the
// results and read back the calls with their order and arguments. The record is a static local, so
// its contents carry over from test to test until reset.
PlacefindCalls& FakePlacefind() {
    static PlacefindCalls calls;
    return calls;
}

}  // namespace lkv::testing

using lkv::testing::FakePlacefind;

extern "C" unsigned char SetDBConnect(const char16_t* path) {
    FakePlacefind().sequence.push_back("connect");
    FakePlacefind().path = path;
    // A refused connection leaves the connected state as it was.
    if (FakePlacefind().connectResult) FakePlacefind().connected = 1;
    return FakePlacefind().connectResult;
}

extern "C" unsigned char SetDBConnectA(void) { return 0; }

extern "C" void SetDBDisConnect(void) {
    FakePlacefind().sequence.push_back("disconnect");
    FakePlacefind().connected = 0;
}

extern "C" unsigned char GetDBConnectStatus(void) {
    FakePlacefind().sequence.push_back("status");
    return FakePlacefind().connected;
}

extern "C" const char16_t* GetAddrFromCoord(float latitude, float longitude, int shortForm) {
    FakePlacefind().sequence.push_back("query");
    FakePlacefind().latitude = latitude;
    FakePlacefind().longitude = longitude;
    FakePlacefind().shortForm = shortForm;
    // The pointer leads into the record and holds until answer is changed.
    return FakePlacefind().answer.c_str();
}
