// SPDX-License-Identifier: GPL-3.0-or-later
// Every answer on a table of 100,000 random points equals an independent
// brute-force search: the first square that holds a point, then the smallest
// sum of absolute differences in it (ties aside).
#include "PlacefindTestSupport.h"

#include "placefind/Placefind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace lkv {
namespace {

struct Point {
    double lat, lon;
};

// The coordinate as the statement writes it ("%f" of the widened float) and SQLite reads it.
double AsWritten(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

// Indices of the nearest points in the first square that holds any, or none.
// Points are sorted by latitude; only those within the widest square's band
// can be in any square, and every one of them is looked at.
std::vector<std::size_t> BruteForce(const std::vector<Point>& byLatitude, const std::vector<std::size_t>& ids,
                                    float lat, float lon) {
    const double x = AsWritten(lat), y = AsWritten(lon);
    const auto first = std::lower_bound(byLatitude.begin(), byLatitude.end(), x - 0.11,
                                        [](const Point& p, double value) { return p.lat < value; });
    const auto last = std::upper_bound(byLatitude.begin(), byLatitude.end(), x + 0.11,
                                       [](double value, const Point& p) { return value < p.lat; });
    for (const char* width : {"0.0040", "0.0080", "0.0160", "0.0320", "0.0640", "0.1000"}) {
        const double w = std::strtod(width, nullptr);
        const double x0 = x - w, x1 = x + w, y0 = y - w, y1 = y + w;
        double best = INFINITY;
        std::vector<std::size_t> nearest;
        for (auto p = first; p != last; ++p) {
            if (p->lat < x0 || p->lat > x1 || p->lon < y0 || p->lon > y1) continue;
            const std::size_t id = ids[static_cast<std::size_t>(p - byLatitude.begin())];
            const double d = std::fabs(p->lat - x) + std::fabs(p->lon - y);
            if (d < best - 1e-12) {
                best = d;
                nearest.assign(1, id);
            } else if (d <= best + 1e-12) {
                nearest.push_back(id);
            }
        }
        if (!nearest.empty()) return nearest;
    }
    return {};
}

std::u16string Name(std::size_t index) {
    const std::string text = "P" + std::to_string(index) + " S D";
    return std::u16string(text.begin(), text.end()) + u"付近";
}

class PlacefindReference : public ::testing::TestWithParam<addressdb::AddressDbLayout> {};

TEST_P(PlacefindReference, MatchesBruteForceOn100000Points) {
    std::mt19937_64 random(20261222);
    // A dense field across both zero lines, and a sparse one where the wide squares matter.
    // Coordinates are floats' values, which both layouts store exactly.
    std::uniform_real_distribution<float> denseLat(-3, 3), denseLon(-5, 5), sparse(10, 20);
    std::vector<Point> points(100000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool dense = i < 98000;
        const float lat = dense ? denseLat(random) : sparse(random);
        const float lon = dense ? denseLon(random) : sparse(random);
        points[i] = {lat, lon};
    }

    test::TempDir dir;
    const auto file = dir / "reference.db";
    {
        addressdb::AddressDbWriter writer(file, GetParam());
        for (std::size_t i = 0; i < points.size(); ++i)
            writer.Add(test::Place(points[i].lat, points[i].lon, "P" + std::to_string(i), "S", "D"));
        writer.Finish();
    }
    ASSERT_EQ(SetDBConnect(test::U16(file).c_str()), 1);

    std::vector<std::size_t> ids(points.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = i;
    std::sort(ids.begin(), ids.end(), [&](std::size_t a, std::size_t b) { return points[a].lat < points[b].lat; });
    std::vector<Point> byLatitude;
    for (const std::size_t id : ids) byLatitude.push_back(points[id]);

    std::uniform_real_distribution<float> askDenseLat(-3.2f, 3.2f), askDenseLon(-5.2f, 5.2f), askSparse(9.8f, 20.2f);
    int found = 0, empty = 0, mismatches = 0;
    for (int q = 0; q < 1500; ++q) {
        const bool dense = q % 3 != 0;
        const float lat = dense ? askDenseLat(random) : askSparse(random);
        const float lon = dense ? askDenseLon(random) : askSparse(random);
        const std::u16string answer = GetAddrFromCoord(lat, lon, 1);
        const std::vector<std::size_t> expected = BruteForce(byLatitude, ids, lat, lon);
        bool same = expected.empty() ? answer.empty() : false;
        for (const std::size_t index : expected) same = same || answer == Name(index);
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "at " << lat << ", " << lon << ": " << expected.size() << " expected rows";
        (answer.empty() ? empty : found)++;
    }
    SetDBDisConnect();
    EXPECT_EQ(mismatches, 0);
    // The sample covers both outcomes well.
    EXPECT_GT(found, 1000);
    EXPECT_GT(empty, 100);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlacefindReference,
                         ::testing::Values(addressdb::AddressDbLayout::Table, addressdb::AddressDbLayout::RTreeView),
                         [](const auto& info) {
                             return info.param == addressdb::AddressDbLayout::Table ? "Table" : "RTreeView";
                         });

}  // namespace
}  // namespace lkv
