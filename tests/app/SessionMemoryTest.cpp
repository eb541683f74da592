// SPDX-License-Identifier: GPL-3.0-or-later
// What the player remembers between runs: the values as written and read
// back, damaged or out-of-range values read as their start values, the
// recent folders' order, and a remembered window on the screens there are.
#include <gtest/gtest.h>

#include <fstream>

#include "app/view/session/SessionMemory.h"
#include "tests/support/TempDir.h"

namespace lkv::test {
namespace {

TEST(SessionMemory, WhatIsSavedIsReadBack) {
    TempDir config;
    const SettingsStore store(config.path());
    SessionMemory memory(store);
    EXPECT_EQ(memory.Load(), SessionState{});  // a first run: the start values

    SessionState s;
    s.volume = 100;
    s.muted = true;
    s.brightness = 3;
    s.window = QRect(-1280, -20, 1100, 720);  // a screen left of and above the primary one
    s.maximised = true;
    s.mapShown = false;
    s.playlistShown = false;
    ASSERT_TRUE(memory.Save(s).ok());
    ASSERT_TRUE(memory.RememberFolder("/media/u/CARD").ok());
    s.lastFolder = "/media/u/CARD";
    s.recent = {"/media/u/CARD"};
    EXPECT_EQ(memory.Load(), s);
    // Saving again keeps the folders, which only RememberFolder writes.
    s.volume = 10;
    ASSERT_TRUE(memory.Save(s).ok());
    EXPECT_EQ(memory.Load().recent, s.recent);
}

TEST(SessionMemory, DamagedValuesReadAsStartValues) {
    TempDir config;
    std::filesystem::create_directories(config.path() / "lkv20-player");
    std::ofstream(config.path() / "lkv20-player" / "settings.ini")
        << "[Software\\LKV-20 Player\\LKV-20 Player\\Session]\n"
           "\"Volume\"=dword:00000200\n"
           "\"Brightness\"=\"bright\"\n"
           "\"WindowLeft\"=dword:00000010\n\"WindowTop\"=dword:00000010\n"
           "\"WindowWidth\"=dword:00000000\n\"WindowHeight\"=dword:00000300\n"
           "\"Recent1\"=\"\"\n\"Recent2\"=\"/media/u/B\"\n";
    const SettingsStore store(config.path());
    const SessionState s = SessionMemory(store).Load();
    EXPECT_EQ(s.volume, 64);
    EXPECT_EQ(s.brightness, 15);
    EXPECT_EQ(s.window, std::nullopt);
    EXPECT_EQ(s.recent, (std::vector<std::filesystem::path>{"/media/u/B"}));
}

TEST(SessionMemory, RecentFoldersNewestFirstWithoutRepeatsAtMostEight) {
    std::vector<std::filesystem::path> recent;
    for (int i = 0; i < 10; ++i) recent = WithRecentFolder(recent, "/cards/" + std::to_string(i));
    ASSERT_EQ(recent.size(), kRecentFolders);
    EXPECT_EQ(recent.front(), "/cards/9");
    EXPECT_EQ(recent.back(), "/cards/2");
    // Opened again (spelt with a trailing slash): moves to the front, once.
    recent = WithRecentFolder(recent, "/cards/5/");
    EXPECT_EQ(recent.size(), kRecentFolders);
    EXPECT_EQ(recent.front(), "/cards/5");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), std::filesystem::path("/cards/5")), 1);

    TempDir config;
    const SettingsStore store(config.path());
    SessionMemory memory(store);
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(memory.RememberFolder("/cards/" + std::to_string(i)).ok());
    const SessionState s = memory.Load();
    EXPECT_EQ(s.recent.size(), kRecentFolders);
    EXPECT_EQ(s.recent.front(), "/cards/8");
    EXPECT_EQ(s.lastFolder, "/cards/8");
}

TEST(SessionMemory, ARememberedWindowIsKeptOnTheScreensThereAre) {
    const QRect primary(0, 0, 1920, 1040), right(1920, 0, 1280, 984);
    const QRect both[] = {primary, right};
    const QRect onlyPrimary[] = {primary};
    const QSize minimum(1000, 698);
    const struct {
        const char* what;
        QRect saved;
        std::span<const QRect> screens;
        QRect expected;
    } cases[] = {
        {"on a screen: as it was", QRect(100, 80, 1000, 698), both, QRect(100, 80, 1000, 698)},
        {"on the right screen", QRect(2000, 100, 1000, 698), both, QRect(2000, 100, 1000, 698)},
        {"that screen is gone: centred on the primary one", QRect(2000, 100, 1000, 698), onlyPrimary,
         QRect(460, 171, 1000, 698)},
        {"half off the bottom: pulled up", QRect(100, 800, 1000, 698), both, QRect(100, 342, 1000, 698)},
        {"larger than the screen: fitted", QRect(-50, -50, 2400, 1400), onlyPrimary, QRect(0, 0, 1920, 1040)},
        {"mostly on the right screen", QRect(1800, 10, 1000, 698), both, QRect(1920, 10, 1000, 698)},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampToScreens(c.saved, c.screens, minimum), c.expected) << c.what;
    // A screen smaller than the minimum keeps the minimum size.
    const QRect small[] = {QRect(0, 0, 800, 600)};
    EXPECT_EQ(ClampToScreens(QRect(0, 0, 1000, 698), small, minimum).size(), minimum);
}

}  // namespace
}  // namespace lkv::test
