// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lkv-tile-server run beside a test or benchmark: its tile URL, and the
// requests it has answered so far.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace lkv::test {

class TileServerProcess {
  public:
    struct Request {
        std::string path;
        std::string userAgent;
    };

    // False when the server does not start or does not name its URL in time.
    bool Start(const std::filesystem::path& program) {
        if (!process_.Start({program.string()}, {.output = Stream::Capture, .errors = Stream::Inherit})) return false;
        const std::optional<std::string> first = process_.ReadLine(std::chrono::seconds(30));
        if (!first || !first->starts_with("tiles ")) return false;
        url_ = first->substr(6);
        return true;
    }
    // "http://127.0.0.1:<port>/{z}/{x}/{y}.png"
    const std::string& Url() const { return url_; }

    const std::vector<Request>& Requests() {
        while (const std::optional<std::string> line = process_.ReadLine(std::chrono::milliseconds(20))) {
            if (!line->starts_with("request ")) continue;
            const std::string rest = line->substr(8);
            const std::size_t tab = rest.find('\t');
            requests_.push_back({rest.substr(0, tab), tab == std::string::npos ? "" : rest.substr(tab + 1)});
        }
        return requests_;
    }

  private:
    ChildProcess process_;
    std::string url_;
    std::vector<Request> requests_;
};

}  // namespace lkv::test
