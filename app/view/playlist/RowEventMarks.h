// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which playlist rows hold a G-sensor event. Finding out reads each
// recording's side data, far more than the scan reads, so it runs after the
// scan in small posted turns; the answers are kept by path, and a refill, a
// sort or a filter marks its rows again without reading anything.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/view/playlist/PostTask.h"
#include "media/DataDirStruct.h"
#include "panels/playlist/PlaylistPorts.h"

namespace lkv {

class RowEventMarks {
  public:
    // A few milliseconds of reading per turn on a card, so playback and the
    // user's gestures between the turns stay smooth.
    static constexpr int kRecordingsPerTurn = 4;

    // Whether the recording at path holds an event.
    using EventReader = std::function<bool(const std::filesystem::path&)>;

    // Everything is borrowed and must outlive the marks. Without post, the
    // reading runs to its end inside the call that starts it.
    RowEventMarks(const DataDirStruct& catalogue, PlaylistListView& list, PostTask post, EventReader reader);
    ~RowEventMarks();
    RowEventMarks(const RowEventMarks&) = delete;
    RowEventMarks& operator=(const RowEventMarks&) = delete;

    // Marks the rows whose answer is known and queues the others, in row order.
    void MarkRows();
    // While held no recording is read (a scan runs); the queue waits.
    void SetHeld(bool held);
    // A new reader (another threshold) or another card: nothing known holds.
    void SetReader(EventReader reader);
    void Forget();

    std::optional<bool> Known(const std::filesystem::path& path) const;
    bool Reading() const { return !queue_.empty(); }

  private:
    struct Waiting {
        std::string name;
        std::filesystem::path path;
        int row;  // where the row was when queued; deleting rows moves it up
    };

    void ScheduleTurn();
    void RunTurn();
    int FindRow(const Waiting& waiting) const;
    void DebugMarked() const;

    const DataDirStruct& catalogue_;
    PlaylistListView& list_;
    PostTask post_;
    EventReader reader_;
    std::map<std::filesystem::path, bool> known_;
    std::deque<Waiting> queue_;
    bool held_ = false;
    bool turnPosted_ = false;
    // Posted turns hold a weak reference: a turn arriving after the marks
    // are gone does nothing.
    std::shared_ptr<RowEventMarks*> self_;
};

}  // namespace lkv
