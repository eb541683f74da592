// SPDX-License-Identifier: GPL-3.0-or-later
// The whole trip on the map and its figures, without widgets: which fixes
// each stretch draws, the hand-over to the two map hosts, and the texts.

#include "app/view/moments/TripFiguresText.h"
#include "app/view/moments/TripPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

namespace lkv {
namespace {

constexpr double kNorthPerSecond = 1e-4;  // a fix's latitude tells its trip second

GpsTrackPoint FixAt(double tripSecond, std::uint8_t fill = kFillDecoded) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.northSouth = 'N';
    p.eastWest = 'E';
    p.fillState = fill;
    const long long micro = std::llround((35 + tripSecond * kNorthPerSecond) * 1e6);
    p.latDegrees = std::int32_t(micro / 1'000'000);
    p.latMicro = std::int32_t(micro % 1'000'000);
    p.lonDegrees = 139;
    p.lonMicro = 700000;
    return p;
}

// Three normal minutes and an event copy of 20 s inside the second one. The
// camera copied a neighbour into n3's seconds 10-19 (no fix of their own).
struct Card {
    std::vector<MomentRecording> trip{{"n1", "/card/n1.mp4", 0, 60, false},
                                      {"n2", "/card/n2.mp4", 60, 60, false},
                                      {"e2", "/card/Event/e2.mp4", 70, 20, true},
                                      {"n3", "/card/n3.mp4", 120, 60, false}};
    std::map<std::string, std::vector<GpsTrackPoint>> fixes;
    Card() {
        for (const MomentRecording& r : trip) {
            auto& list = fixes[r.name];
            for (int i = 0; i < int(r.durationSeconds); ++i) {
                const bool copied = r.name == "n3" && i >= 10 && i < 20;
                list.push_back(FixAt(r.startSeconds + (copied ? 9 : i), copied ? kFillCopied : kFillDecoded));
            }
        }
    }
    TripFixesOf FixesOf() const {
        return [this](const MomentRecording& r) { return std::span<const GpsTrackPoint>(fixes.at(r.name)); };
    }
};

// The trip seconds of the points of a TripLinesText, line by line.
std::vector<std::vector<int>> SecondsOf(const std::string& text) {
    std::vector<std::vector<int>> lines;
    const std::regex line(R"(\[(new Y\.LatLng[^\]]*)\])"), point(R"(new Y\.LatLng\(([-0-9.]+), ([-0-9.]+)\))");
    for (auto l = std::sregex_iterator(text.begin(), text.end(), line); l != std::sregex_iterator(); ++l) {
        const std::string body = (*l)[1];
        auto& seconds = lines.emplace_back();
        for (auto p = std::sregex_iterator(body.begin(), body.end(), point); p != std::sregex_iterator(); ++p)
            seconds.push_back(int(std::lround((std::stod((*p)[1]) - 35) / kNorthPerSecond)));
    }
    return lines;
}

std::vector<int> Range(int from, int to) {  // [from, to)
    std::vector<int> v;
    for (int s = from; s < to; ++s) v.push_back(s);
    return v;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

TEST(TripPath, EachStretchDrawsTheTripsRealFixesOnceAndMeetsTheCurrentPath) {
    const Card card;
    const std::vector<int> n3Real = Join({Range(120, 130), Range(140, 180)});
    struct Case {
        std::size_t current;
        std::vector<int> played, rest;
    } cases[] = {
        // The rest starts at n1's last fix; the event copy's seconds are n2's, once.
        {0, {}, Join({{59}, Range(60, 120), n3Real})},
        // The event copy lies inside n2: it adds nothing to either stretch.
        {1, Join({Range(0, 60), {60}}), Join({{119}, n3Real})},
        // Playing the copy: n2's seconds around it are played and still to come.
        {2, Join({Range(0, 70), {70}}), Join({{89}, Range(90, 120), n3Real})},
        {3, Join({Range(0, 120), {120}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("current " + card.trip[c.current].name);
        const TripPathTexts texts = BuildTripPath(card.trip, c.current, card.FixesOf());
        const auto played = SecondsOf(texts.played), rest = SecondsOf(texts.rest);
        if (c.played.empty()) {
            EXPECT_EQ(texts.played, "[]");
        } else {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0], c.played);
        }
        if (c.rest.empty()) {
            EXPECT_EQ(texts.rest, "[]");
        } else {
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_EQ(rest[0], c.rest);
        }
    }
}

TEST(TripPath, ATripOfOneOrAPlayingRecordingWithoutFixesDrawsNoJoin) {
    const Card card;
    const std::vector<MomentRecording> alone{card.trip[0]};
    EXPECT_EQ(BuildTripPath(alone, 0, card.FixesOf()), TripPathTexts{});
    EXPECT_EQ(BuildTripPath({}, 0, card.FixesOf()), TripPathTexts{});

    // n2 playing without a fix of its own: the stretches stop at their own ends.
    const TripFixesOf noFixesInN2 = [&](const MomentRecording& r) {
        return r.name == "n2" ? std::span<const GpsTrackPoint>() : std::span<const GpsTrackPoint>(card.fixes.at(r.name));
    };
    const TripPathTexts texts = BuildTripPath(card.trip, 1, noFixesInN2);
    ASSERT_EQ(SecondsOf(texts.played).size(), 1u);
    EXPECT_EQ(SecondsOf(texts.played)[0], Range(0, 60));
    ASSERT_EQ(SecondsOf(texts.rest).size(), 1u);
    EXPECT_EQ(SecondsOf(texts.rest)[0].front(), 120);
}

TEST(TripPath, EachHostGetsTheNewestTextsUntilItTakesThem) {
    TripPathDelivery delivery;
    std::vector<std::pair<std::size_t, TripPathTexts>> sent;
    std::array<bool, 2> accepts{true, false};
    const auto send = [&](std::size_t host, const TripPathTexts& texts) {
        sent.emplace_back(host, texts);
        return accepts[host];
    };
    delivery.Deliver(send);
    EXPECT_TRUE(sent.empty()) << "nothing wanted yet, nothing sent";

    const TripPathTexts first{"[[new Y.LatLng(35.000000, 139.000000)]]", "[]"};
    delivery.Want(first);
    delivery.Deliver(send);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(delivery.Pending(0));
    EXPECT_TRUE(delivery.Pending(1)) << "the enlarged map's page was not ready";

    // A newer trip position before the second host took the first: it gets the newer.
    const TripPathTexts second{"[]", "[[new Y.LatLng(36.000000, 139.000000)]]"};
    delivery.Want(second);
    accepts = {true, true};
    sent.clear();
    delivery.Deliver(send);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& [host, texts] : sent) EXPECT_EQ(texts, second) << "host " << host;
    EXPECT_FALSE(delivery.Pending(0));
    EXPECT_FALSE(delivery.Pending(1));

    // The same texts again (the next tick, a Follow of the same trip): nothing goes.
    delivery.Want(second);
    sent.clear();
    delivery.Deliver(send);
    EXPECT_TRUE(sent.empty());
}

TEST(TripFiguresText, DurationsReadAsClockTimes) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {59.6, "1:00"}, {723, "12:03"}, {3599, "59:59"}, {3723, "1:02:03"},
                 {36000, "10:00:00"}, {-5, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(TripDurationText(c.seconds).toStdString(), c.text) << c.seconds;
}

TEST(TripFiguresText, LineAndTipCarryTheTripsFigures) {
    const Card card;
    const std::map<std::string, std::vector<std::int32_t>> speeds{
        {"n1", std::vector<std::int32_t>(60, 40)}, {"n2", std::vector<std::int32_t>(60, 50)},
        {"e2", std::vector<std::int32_t>(20, 50)}, {"n3", std::vector<std::int32_t>(60, -1)}};
    auto n2 = speeds.at("n2");
    n2[30] = 87;
    const TripSummary summary = SummariseTrip(card.trip, [&](const MomentRecording& r) {
        return TripSideData{0, card.fixes.at(r.name), r.name == "n2" ? std::span<const std::int32_t>(n2)
                                                                      : std::span<const std::int32_t>(speeds.at(r.name))};
    });
    EXPECT_EQ(summary.recordings, 4u);
    EXPECT_DOUBLE_EQ(summary.seconds, 180);
    // Due north along one meridian: the trip's length is its first to last fix.
    const GpsTrackPoint first = FixAt(0), last = FixAt(179);
    const double straight = HaversineMetres(first.latDegrees + first.latMicro / 1e6, 139.7,
                                            last.latDegrees + last.latMicro / 1e6, 139.7);
    EXPECT_NEAR(summary.figures.distanceMetres, straight, 1.0);
    EXPECT_NEAR(summary.figures.maxSpeedKmh, 87, 1e-9);

    TripSummary shown{4, 723, {8437, 86.6, 40}};
    const QString line = QStringLiteral("Trip %1 · %2 · top %3");
    const QString tip = QStringLiteral("Trip of %1 recordings: %2 · %3 · top %4");
    EXPECT_EQ(TripLineText(line, shown, SpeedUnit::kKmh).toStdString(), "Trip 12:03 · 8.4 km · top 87 km/h");
    EXPECT_EQ(TripTipText(tip, shown, SpeedUnit::kKmh).toStdString(),
              "Trip of 4 recordings: 12:03 · 8.4 km · top 87 km/h");
    // In miles: 8.437 km is 5.24 mi, 86.6 km/h is 53.8 mph.
    EXPECT_EQ(TripLineText(line, shown, SpeedUnit::kMph).toStdString(), "Trip 12:03 · 5.2 mi · top 54 mph");
    EXPECT_EQ(TripTipText(tip, shown, SpeedUnit::kMph).toStdString(),
              "Trip of 4 recordings: 12:03 · 5.2 mi · top 54 mph");
    shown.figures = {};
    EXPECT_EQ(TripLineText(QStringLiteral("%1|%2|%3"), shown, SpeedUnit::kKmh).toStdString(), "12:03|0.0 km|0 km/h");
}

}  // namespace
}  // namespace lkv
