// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playlist/RowEventMarks.h"

#include <string>
#include <utility>

#include "platform/messages/DebugChannel.h"

namespace lkv {

RowEventMarks::RowEventMarks(const DataDirStruct& catalogue, PlaylistListView& list, PostTask post,
                             EventReader reader)
    : catalogue_(catalogue),
      list_(list),
      post_(std::move(post)),
      reader_(std::move(reader)),
      self_(std::make_shared<RowEventMarks*>(this)) {}

RowEventMarks::~RowEventMarks() = default;

void RowEventMarks::MarkRows() {
    // Queued entries carry row numbers of the list as it was, so the queue is rebuilt from the
    // present rows each time.
    queue_.clear();
    const auto& entries = catalogue_.Entries();
    for (int row = 0, count = list_.RowCount(); row < count; ++row) {
        std::string name = list_.RowName(row);
        const auto entry = entries.find(name);
        if (entry == entries.end()) continue;
        if (const auto known = known_.find(entry->second.path); known != known_.end())
            list_.SetEventMark(row, known->second);
        else
            queue_.push_back({std::move(name), entry->second.path, row});
    }
    if (queue_.empty()) return;
    // While held, ScheduleTurn posts nothing; the queue stays filled until SetHeld(false) starts
    // it.
    if (post_) {
        ScheduleTurn();
        return;
    }
    while (!held_ && !queue_.empty()) RunTurn();
}

void RowEventMarks::SetHeld(bool held) {
    held_ = held;
    if (held_ || queue_.empty()) return;
    if (post_) {
        ScheduleTurn();
        return;
    }
    while (!held_ && !queue_.empty()) RunTurn();
}

void RowEventMarks::SetReader(EventReader reader) {
    reader_ = std::move(reader);
    // Only the answers and the queue go here; rows are read with the new reader after the next
    // MarkRows.
    Forget();
}

void RowEventMarks::Forget() {
    known_.clear();
    queue_.clear();
}

// Nothing means not read yet, which differs from false, read and without an event.
std::optional<bool> RowEventMarks::Known(const std::filesystem::path& path) const {
    const auto it = known_.find(path);
    if (it == known_.end()) return std::nullopt;
    return it->second;
}

void RowEventMarks::ScheduleTurn() {
    // At most one turn is outstanding, however often MarkRows or SetHeld asks.
    if (held_ || turnPosted_) return;
    turnPosted_ = true;
    post_([weak = std::weak_ptr<RowEventMarks*>(self_)] {
        if (const auto self = weak.lock()) (*self)->RunTurn();
    });
}

void RowEventMarks::RunTurn() {
    // Cleared first, or the ScheduleTurn at the end would take this turn for one still pending and
    // the reading would stop.
    turnPosted_ = false;
    // A turn posted before the hold may arrive during it; it leaves the queue untouched for
    // SetHeld(false) to resume.
    if (held_) return;
    // The budget counts reads, not rows: ten unread recordings take turns of 4, 4 and 2, while
    // deleted rows and answers already known cost nothing.
    for (int budget = kRecordingsPerTurn; budget > 0 && !queue_.empty();) {
        const Waiting waiting = std::move(queue_.front());
        queue_.pop_front();
        // A row deleted meanwhile is not read for nothing.
        const int row = FindRow(waiting);
        if (row < 0) continue;
        // A path answered since it was queued is not read again. Without a reader the answer is
        // false, and it is remembered like any other.
        auto [at, added] = known_.try_emplace(waiting.path, false);
        if (added) {
            at->second = reader_ && reader_(waiting.path);
            --budget;
        }
        list_.SetEventMark(row, at->second);
    }
    if (queue_.empty()) {
        DebugMarked();
        return;
    }
    // Without post, the loops in MarkRows and SetHeld call the next turn themselves.
    if (post_) ScheduleTurn();
}

void RowEventMarks::DebugMarked() const {
    if (!DebugChannelEnabled()) return;
    const auto& entries = catalogue_.Entries();
    int marked = 0;
    const int count = list_.RowCount();
    for (int row = 0; row < count; ++row)
        if (const auto entry = entries.find(list_.RowName(row)); entry != entries.end())
            marked += Known(entry->second.path).value_or(false) ? 1 : 0;
    DebugLine("playlist: event marks known, " + std::to_string(marked) + " of " + std::to_string(count) +
              " rows marked");
}

int RowEventMarks::FindRow(const Waiting& waiting) const {
    // A row queued at 7 with two rows above it deleted is now at 5, found after trying 7 and 6.
    // The start is capped at the last row, and an empty list gives -1 at once.
    const int count = list_.RowCount();
    // Deleting rows only moves the others up: look from the old place upwards.
    for (int row = std::min(waiting.row, count - 1); row >= 0; --row)
        if (list_.RowName(row) == waiting.name) return row;
    return -1;
}

}  // namespace lkv
