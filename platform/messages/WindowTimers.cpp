// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/WindowTimers.h"

#include <QTimer>

namespace lkv {

// Keeps one QTimer per id, made on the first Start and reused after Stop, so the map only grows
// until the object is destroyed. Ticks go through owner_ to handler_ with the id.
WindowTimers::WindowTimers(QObject* owner, Handler handler) : owner_(owner), handler_(std::move(handler)) {}

WindowTimers::~WindowTimers() = default;

void WindowTimers::Start(int id, int intervalMs) {
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // owner_ as context ends the connection when the owner is destroyed.
        QObject::connect(timer.get(), &QTimer::timeout, owner_, [this, id] { handler_(id); });
    }
    timer->start(intervalMs < 0 ? 0 : intervalMs);
}

void WindowTimers::Stop(int id) {
    if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

void WindowTimers::StopAll() {
    for (auto& [id, timer] : timers_) timer->stop();
}

bool WindowTimers::IsActive(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

// at() cannot throw here, since IsActive has found the id.
int WindowTimers::Interval(int id) const { return IsActive(id) ? timers_.at(id)->interval() : -1; }

}  // namespace lkv
