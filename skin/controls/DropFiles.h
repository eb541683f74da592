// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped on any skinned window go to the main view as 10014, one
// 10015 per readable item and 10016. Nothing happens while the main view
// handle is unset.

#include <QList>
#include <QWidget>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

namespace lkv {

inline constexpr std::size_t kMaxDropPath = 1023;

// The local file a file: URL names, byte for byte from its percent-encoding:
// a Linux name need not be UTF-8, and QUrl::toLocalFile would replace such
// bytes. Empty for anything but a local file.
std::filesystem::path LocalPathOfUrl(const QUrl& url);

void ForwardDroppedFiles(const std::vector<std::string>& paths);
void ForwardDroppedUrls(const QList<QUrl>& urls);

// Lets a window that is not a skinned control (the video window, the main
// view's backdrop) take file drops the way the skinned ones do.
void AcceptFileDrops(QWidget* window);

}  // namespace lkv
