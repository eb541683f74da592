// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/session/SessionMemory.h"

#include <algorithm>
#include <cstdlib>

namespace lkv {
namespace {

// Keeps the player's session between runs as separate named values under one settings key. Load
// checks what it reads and leaves the default in place for a value that is absent or out of range,
// so a damaged entry does not spoil the others. Save writes the controls, panels and window place,
// while RememberFolder alone writes the last folder and the recent list, so neither overwrites the
// other's values. ClampToScreens and WithRecentFolder are plain calculations that do not touch the
// store.
constexpr QStringView kKey = u"Software\\LKV-20 Player\\LKV-20 Player\\Session";
constexpr QStringView kVolume = u"Volume", kMuted = u"Muted", kBrightness = u"Brightness";
constexpr QStringView kLeft = u"WindowLeft", kTop = u"WindowTop", kWidth = u"WindowWidth", kHeight = u"WindowHeight";
constexpr QStringView kMaximised = u"Maximised";
constexpr QStringView kMap = u"MapPanel", kSensor = u"SensorPanel", kPlaylist = u"PlaylistPanel";
constexpr QStringView kLastFolder = u"LastFolder";
// No screen is this large; a larger remembered size is damage.
constexpr std::uint32_t kLargestSide = 1 << 15;

// Numbered from one: index 0 is "Recent1". Loading and saving both go through here, so the names
// agree.
QString RecentName(std::size_t i) { return QStringLiteral("Recent%1").arg(i + 1); }

// Window coordinates may be negative (a screen left of or above the
// primary one); they are kept as the 32-bit pattern of the signed number.
std::uint32_t Coordinate(int v) { return static_cast<std::uint32_t>(v); }
// The way back: -8 is stored as 4294967288 and read as -8 again.
int Coordinate(std::uint32_t v) { return static_cast<int>(v); }

QString PathText(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
std::filesystem::path TextPath(const QString& s) { return std::filesystem::path(s.toStdString()); }

}  // namespace

namespace {

// "/cards/5/", "/cards/./5" and "/cards/5" are one folder.
std::filesystem::path FolderName(const std::filesystem::path& folder) {
    // Works on the text alone; the disc is not asked and links are not resolved. Normalising keeps
    // a trailing slash as an empty file name, which the next line cuts off, while the root "/" has
    // no relative part and stays whole.
    std::filesystem::path p = folder.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

}  // namespace

// Moves the folder to the front: A, B, C with B opened again gives B, A, C. Old entries are
// compared in normalised form, so another spelling of the same folder is removed too, and the
// oldest entry falls off the end once the list is full.
std::vector<std::filesystem::path> WithRecentFolder(std::vector<std::filesystem::path> recent,
                                                    const std::filesystem::path& folder) {
    const std::filesystem::path wanted = FolderName(folder);
    std::erase_if(recent, [&](const std::filesystem::path& p) { return FolderName(p) == wanted; });
    recent.insert(recent.begin(), wanted);
    if (recent.size() > kRecentFolders) recent.resize(kRecentFolders);
    return recent;
}

// Fits a remembered window to the screens present now. The work area sharing the most pixels with
// it wins; the size is limited first, then the position, because the position depends on the final
// size. With one area of 1920x1080 at 0,0, a window of 800x600 at 1800,900 moves to 1120,480.
QRect ClampToScreens(const QRect& saved, std::span<const QRect> workAreas, QSize minimum) {
    // With no screens to compare or no remembered size there is nothing to fit, and the rectangle
    // comes back as it was.
    if (workAreas.empty() || saved.isEmpty()) return saved;
    const QRect* best = nullptr;
    long long bestShare = 0;
    for (const QRect& area : workAreas) {
        const QRect common = area.intersected(saved);
        const long long share = common.isEmpty() ? 0 : (long long)common.width() * common.height();
        // Only a larger share replaces the best one, so on a tie the earlier screen stays, and a
        // screen that shares nothing is never picked.
        if (share > bestShare) {
            bestShare = share;
            best = &area;
        }
    }
    QRect r = saved;
    const QRect& area = best ? *best : workAreas.front();
    // The minimum is applied last and wins over the screen: a width of 2000 on a 1920 screen
    // becomes 1920, but a minimum of 2500 would make it 2500.
    r.setWidth(std::max(std::min(r.width(), area.width()), minimum.width()));
    r.setHeight(std::max(std::min(r.height(), area.height()), minimum.height()));
    // The window lay on a screen that is gone, so it is centred on the first one.
    if (!best) r.moveCenter(area.center());
    // The outer max makes the left and top edges win when the window is larger than the area, so
    // its top left corner stays on the screen. Left plus width is used because QRect's right() is
    // one less.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.left() + area.width() - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.top() + area.height() - r.height())));
    return r;
}

SessionState SessionMemory::Load() const {
    SessionState s;
    const auto number = [&](QStringView name) { return store_.ReadDword(kKey, name); };
    // The stored number is unsigned, so the upper bound is enough: a negative value written by
    // mistake reads as a huge one and is refused.
    if (const auto v = number(kVolume); v && *v <= 128) s.volume = int(*v);
    if (const auto v = number(kMuted)) s.muted = *v != 0;
    if (const auto v = number(kBrightness); v && *v <= 30) s.brightness = int(*v);
    // The four numbers are one window and are taken together or not at all; a position without its
    // size would be of no use.
    const auto left = number(kLeft), top = number(kTop), width = number(kWidth), height = number(kHeight);
    if (left && top && width && height && *width > 0 && *height > 0 && *width < kLargestSide &&
        *height < kLargestSide && std::abs(Coordinate(*left)) < int(kLargestSide) &&
        std::abs(Coordinate(*top)) < int(kLargestSide))
        s.window = QRect(Coordinate(*left), Coordinate(*top), int(*width), int(*height));
    if (const auto v = number(kMaximised)) s.maximised = *v != 0;
    if (const auto v = number(kMap)) s.mapShown = *v != 0;
    if (const auto v = number(kSensor)) s.sensorShown = *v != 0;
    if (const auto v = number(kPlaylist)) s.playlistShown = *v != 0;
    if (const auto v = store_.ReadString(kKey, kLastFolder); v && !v->isEmpty()) s.lastFolder = TextPath(*v);
    // Missing or empty entries are passed over, so a gap in the stored numbers closes up in the
    // list.
    for (std::size_t i = 0; i < kRecentFolders; ++i)
        if (const auto v = store_.ReadString(kKey, RecentName(i)); v && !v->isEmpty())
            s.recent.push_back(TextPath(*v));
    return s;
}

SettingsWriteResult SessionMemory::Save(const SessionState& s) const {
    const QString key = kKey.toString();
    // Volume and brightness are clamped to the same ranges that Load accepts, so a volume of 200
    // is saved as 128 instead of being refused at the next start.
    std::vector<SettingsChange> changes{
        SettingsChange::Dword(key, kVolume.toString(), std::uint32_t(std::clamp(s.volume, 0, 128))),
        SettingsChange::Dword(key, kMuted.toString(), s.muted ? 1 : 0),
        SettingsChange::Dword(key, kBrightness.toString(), std::uint32_t(std::clamp(s.brightness, 0, 30))),
        SettingsChange::Dword(key, kMaximised.toString(), s.maximised ? 1 : 0),
        SettingsChange::Dword(key, kMap.toString(), s.mapShown ? 1 : 0),
        SettingsChange::Dword(key, kSensor.toString(), s.sensorShown ? 1 : 0),
        SettingsChange::Dword(key, kPlaylist.toString(), s.playlistShown ? 1 : 0),
    };
    // Without a window the four stored values are not touched, and the place saved earlier stays
    // valid.
    if (s.window) {
        changes.push_back(SettingsChange::Dword(key, kLeft.toString(), Coordinate(s.window->left())));
        changes.push_back(SettingsChange::Dword(key, kTop.toString(), Coordinate(s.window->top())));
        changes.push_back(SettingsChange::Dword(key, kWidth.toString(), std::uint32_t(s.window->width())));
        changes.push_back(SettingsChange::Dword(key, kHeight.toString(), std::uint32_t(s.window->height())));
    }
    return store_.Apply(changes);
}

// Reads the list from the store each time rather than keeping a copy, then writes it back with the
// folder in front. The last folder is stored as given, while the recent entry is the normalised
// name.
SettingsWriteResult SessionMemory::RememberFolder(const std::filesystem::path& folder) const {
    const QString key = kKey.toString();
    const std::vector<std::filesystem::path> recent = WithRecentFolder(Load().recent, folder);
    std::vector<SettingsChange> changes{SettingsChange::String(key, kLastFolder.toString(), PathText(folder))};
    // Each slot is written, including the unused ones: with two folders the later entries are
    // removed, so none from an earlier list can come back.
    for (std::size_t i = 0; i < kRecentFolders; ++i)
        changes.push_back(i < recent.size() ? SettingsChange::String(key, RecentName(i), PathText(recent[i]))
                                            : SettingsChange::Removal(key, RecentName(i)));
    return store_.Apply(changes);
}

}  // namespace lkv
