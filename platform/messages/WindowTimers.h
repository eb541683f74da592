// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's timers, keyed by the window's fixed timer ids. Starting an id
// that runs already restarts it with the new interval.

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace lkv {

class WindowTimers {
  public:
    using Handler = std::function<void(int id)>;

    // Used from owner's thread; handler runs there for each tick.
    WindowTimers(QObject* owner, Handler handler);
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    void Start(int id, int intervalMs);
    void Stop(int id);
    void StopAll();
    bool IsActive(int id) const;
    // Interval of a running timer, -1 when the id does not run.
    int Interval(int id) const;

  private:
    QObject* owner_;
    Handler handler_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace lkv
