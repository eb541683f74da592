// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the video area says while nothing is open: how to begin, with the add
// button's choices one click away. It sits over the picture window, lets a
// drop fall through to it, and shows only while its rule says so.

#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace lkv {

struct EmptyAreaActions {
    std::function<bool()> shouldShow;  // nothing open and nothing listed
    std::function<void()> openFolder;
    std::function<void()> openFiles;
    // The recent folders that still exist, newest first, and opening one.
    std::function<std::vector<std::filesystem::path>()> recentFolders;
    std::function<void(const std::filesystem::path&)> openRecent;
};

class EmptyAreaPrompt : public QWidget {
    Q_OBJECT
  public:
    // texts: the prompt, "Open folder…", "Open files…", "Recent".
    EmptyAreaPrompt(QWidget* picture, EmptyAreaActions actions, const QStringList& texts);

    // Shows or hides the prompt as the rule says now.
    void Refresh();
    QPushButton* openFolderButton() const { return openFolder_; }
    QPushButton* openFilesButton() const { return openFiles_; }
    QPushButton* recentButton() const { return recent_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Place();
    void ShowRecentMenu();

    EmptyAreaActions actions_;
    QLabel* text_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* openFiles_ = nullptr;
    QPushButton* recent_ = nullptr;
    // Opening, dropping, scanning and stopping all change the rule; one
    // cheap look a few times a second follows every one of them.
    QTimer poll_;
};

}  // namespace lkv
