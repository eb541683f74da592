#pragma once
// A private X server for tests and benchmarks that need real windows: started
// on a free display number, stopped when the object goes.

#include <sys/types.h>

#include <string>

namespace lkv::test {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with one screen of the given size; false when it cannot.
    bool Start(int width = 1280, int height = 1024);
    void Stop();
    std::string Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace lkv::test
