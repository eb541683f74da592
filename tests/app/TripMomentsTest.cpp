// SPDX-License-Identifier: GPL-3.0-or-later
// The trip's moments without widgets: event jumps across recordings, each
// jolt once, the I and O marks and a clip's stretch.

#include "app/view/moments/TripMoments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace lkv {
namespace {

// Three normal minutes and an event copy of 20 s inside the second one; the
// same jolt at 75 s of the trip is in both.
std::vector<MomentRecording> Trip() {
    return {{"n1", "/card/n1.mp4", 0, 60, false},
            {"n2", "/card/n2.mp4", 60, 60, false},
            {"e2", "/card/Event/e2.mp4", 70, 20, true},
            {"n3", "/card/n3.mp4", 120, 60, false}};
}

void Follow(TripMoments& m, std::size_t current) {
    const std::map<std::string, std::vector<double>> events = {
        {"n1", {30.0}}, {"n2", {15.2}}, {"e2", {5.0}}, {"n3", {1.0, 40.0}}};
    m.Follow(Trip(), current, [&](const MomentRecording& r) { return events.at(r.name); });
}

TripMoments Following(std::size_t current) {
    TripMoments m;
    Follow(m, current);
    return m;
}

std::vector<double> Rounded(std::vector<double> v) {
    for (double& x : v) x = std::round(x * 1e6) / 1e6;
    return v;
}

void ExpectTarget(const std::optional<MomentTarget>& t, const std::string& name, double seconds) {
    ASSERT_TRUE(t.has_value()) << "expected " << name;
    EXPECT_EQ(t->name, name);
    EXPECT_NEAR(t->seconds, seconds, 1e-9);
}

TEST(TripMoments, EventJumpsWalkTheTripTwoSecondsBeforeEachJoltOnce) {
    // Forward from the start: each press goes on from where the last landed.
    // The jolt at 75 s is in n2 and its event copy: one stop, in n2. The
    // one at 121 s lands in n2, which holds the two seconds before it.
    const std::vector<MomentTarget> forward = {{"n1", 28}, {"n2", 13.2}, {"n2", 59}, {"n3", 38}};
    TripMoments m;
    Follow(m, 0);
    double position = 0;
    const std::map<std::string, std::size_t> index = {{"n1", 0}, {"n2", 1}, {"e2", 2}, {"n3", 3}};
    for (const MomentTarget& expected : forward) {
        const auto got = m.NextEvent(position);
        ExpectTarget(got, expected.name, expected.seconds);
        if (!got) return;
        Follow(m, index.at(got->name));  // the player opens the row, the view follows
        position = got->seconds;
    }
    EXPECT_FALSE(m.NextEvent(position)) << "no event after the last";
    EXPECT_FALSE(m.NextEvent(position + 1)) << "nor a second after it";

    // And back again.
    for (const MomentTarget& expected : std::vector<MomentTarget>{{"n2", 59}, {"n2", 13.2}, {"n1", 28}}) {
        const auto got = m.PreviousEvent(position);
        ExpectTarget(got, expected.name, expected.seconds);
        if (!got) return;
        Follow(m, index.at(got->name));
        position = got->seconds;
    }
    EXPECT_FALSE(m.PreviousEvent(position));
    // Played on for a while after a jump, the next press still goes on.
    ExpectTarget(m.NextEvent(position + 1.5), "n2", 13.2);
}

TEST(TripMoments, AJoltInTheTripsFirstSecondsLandsAtTheStart) {
    TripMoments m;
    m.Follow({{"only", "/only.mp4", 0, 30, false}}, 0, [](const MomentRecording&) { return std::vector<double>{1.0}; });
    ExpectTarget(m.NextEvent(0), "only", 0);
    EXPECT_EQ(m.CurrentEvents(), std::vector<double>{1.0});
}

TEST(TripMoments, TheCurrentRecordingShowsItsOwnAndTheCopysEvents) {
    EXPECT_EQ(Rounded(Following(1).CurrentEvents()), std::vector<double>{15.2});
    EXPECT_EQ(Rounded(Following(2).CurrentEvents()), std::vector<double>{5.2});  // the same jolt, in the copy
    EXPECT_EQ(Rounded(Following(3).CurrentEvents()), (std::vector<double>{1.0, 40.0}));
}

TEST(TripMoments, AClipTakesTheMarksOrTenSecondsAroundTheMoment) {
    TripMoments m = Following(1);
    EXPECT_EQ(m.ClipStretch(30), (std::pair<double, double>{80, 100}));
    EXPECT_EQ(Following(0).ClipStretch(3), (std::pair<double, double>{0, 13}));    // kept inside the trip
    EXPECT_EQ(Following(3).ClipStretch(55), (std::pair<double, double>{165, 180}));

    m.MarkIn(50);   // trip time 110
    m.MarkOut(10);  // before the start: not a stretch yet
    EXPECT_EQ(m.ClipStretch(30), (std::pair<double, double>{80, 100}));
    m.Follow(Trip(), 3, [](const MomentRecording&) { return std::vector<double>{}; });  // on into n3
    m.MarkOut(5);   // trip time 125
    EXPECT_EQ(m.ClipStretch(30), (std::pair<double, double>{110, 125}));
    EXPECT_FALSE(m.InWithinCurrent());
    EXPECT_EQ(m.OutWithinCurrent(), 5.0);

    // Another trip forgets the marks.
    m.Follow({{"other", "/other.mp4", 0, 60, false}}, 0, {});
    EXPECT_FALSE(m.OutWithinCurrent());
    EXPECT_EQ(m.ClipStretch(30), (std::pair<double, double>{20, 40}));
}

TEST(TripMoments, ClipSourcesAreTheTripsRecordingsInTimeOrder) {
    const auto sources = Following(0).ClipSources();
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[2].path, "/card/Event/e2.mp4");
    EXPECT_DOUBLE_EQ(sources[3].startSeconds, 120);
    // The copy adds nothing to a stretch the normal recordings hold.
    const auto plan = PlanClip(sources, 65, 95);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].source, 1u);
}

}  // namespace
}  // namespace lkv
