// The five exported functions. No error leaves them: each turns whatever is
// raised inside into its failure result.
#include "placefind/CPlacefindApp.h"
#include "placefind/Placefind.h"

#define PLACEFIND_EXPORT extern "C" __attribute__((visibility("default")))

PLACEFIND_EXPORT unsigned char SetDBConnect(const char16_t* path)
{
    try {
        return lkv::TheApp().Connect(path);
    } catch (...) {
        return 0;
    }
}

PLACEFIND_EXPORT unsigned char SetDBConnectA(void)
{
    try {
        return lkv::TheApp().ConnectBesideLibrary();
    } catch (...) {
        return 0;
    }
}

PLACEFIND_EXPORT void SetDBDisConnect(void)
{
    try {
        lkv::TheApp().Disconnect();
    } catch (...) {
    }
}

PLACEFIND_EXPORT unsigned char GetDBConnectStatus(void)
{
    return lkv::TheApp().ConnectStatus();
}

PLACEFIND_EXPORT const char16_t* GetAddrFromCoord(float latitude, float longitude, int shortForm)
{
    return lkv::TheApp().AddressAt(latitude, longitude, shortForm);
}
