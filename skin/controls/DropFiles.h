#pragma once
// Files dropped on any skinned window go to the main view as 10014, one
// 10015 per readable item and 10016. Nothing happens while the main view
// handle is unset.

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

namespace lkv {

inline constexpr std::size_t kMaxDropPath = 1023;

void ForwardDroppedFiles(const std::vector<std::string>& paths);
void ForwardDroppedUrls(const QList<QUrl>& urls);

}  // namespace lkv
