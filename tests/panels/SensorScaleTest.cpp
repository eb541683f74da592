// SPDX-License-Identifier: GPL-3.0-or-later
// The G-sensor value scale: the readings the camera can write, and the ones
// a damaged file can, each give a value on the graph's 0 ... 8,000,000. And
// the close button's tool tip, which keeps to its maximum width.

#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <limits>

#include "panels/graph/ReadoutText.h"
#include "panels/sensor/SensorScale.h"
#include "panels/sensor/ToolTipWidth.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

TEST(SensorScaleTest, ReadingsMapOntoTheGraphRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float reading;
        int value;
    } cases[] = {
        {0.0f, 4000000},  // the middle line
        {1.0f, 5000000},
        {-1.0f, 3000000},
        {0.25f, 4250000},
        {-2.5f, 1500000},
        {4.0f, 8000000},
        {-4.0f, 0},
        {4.5f, 8000000},  // beyond the range: the limits
        {-4.5f, 0},
        {-0.0000004f, 4000000},  // truncated toward zero, not down
        {0.0000004f, 4000000},
        {0.0000015f, 4000001},
        {-0.0000015f, 3999999},
        {3000.0f, 8000000},  // far beyond what a sensor measures
        {-3000.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 4000000},  // unreadable: the middle
        {1e30f, 8000000},                                    // far beyond an int
        {-1e30f, 0},
        {kInf, 8000000},
        {-kInf, 0},
        {std::numeric_limits<float>::max(), 8000000},
    };
    for (const auto& c : cases) EXPECT_EQ(SensorGraphValue(c.reading), c.value) << c.reading;
}

// Each axis colour on the skin's faces: readable, of its own hue, and left
// as it is where it was readable already.
TEST(ReadoutColourTest, ReachesTheContrastOfTextAndKeepsTheAxisHue) {
    const QColor face(30, 34, 41), black(Qt::black), white(Qt::white);
    struct Case {
        QColor axis, background;
        bool unchanged;
    };
    const Case cases[] = {
        {QColor(0, 0, 255), face, false},  {QColor(255, 0, 0), face, false},  {QColor(0, 255, 0), face, true},
        {QColor(0, 0, 255), black, false}, {QColor(0, 255, 0), black, true},  {QColor(0, 0, 255), white, true},
        {QColor(0, 255, 0), white, false}, {QColor(255, 0, 0), white, false},
    };
    for (const Case& c : cases) {
        const QColor shown = ReadoutColour(c.axis, c.background);
        const std::string what = c.axis.name().toStdString() + " on " + c.background.name().toStdString();
        EXPECT_GE(ContrastRatio(shown, c.background), kReadoutContrast) << what;
        EXPECT_EQ(shown == c.axis, c.unchanged) << what << " became " << shown.name().toStdString();
        EXPECT_EQ(shown.hue(), c.axis.hue()) << what;
        // No further from the axis than the contrast needs.
        EXPECT_LT(ContrastRatio(shown, c.background), kReadoutContrast + (c.unchanged ? 20 : 0.5)) << what;
    }
    EXPECT_NEAR(ContrastRatio(black, white), 21, 1e-9);
    EXPECT_NEAR(ContrastRatio(face, face), 1, 1e-9);
}

TEST(ToolTipWidthTest, LongTextsWrapAtTheMaximumWidth) {
    test::App();
    const QString shortTip = QStringLiteral("Close");
    EXPECT_EQ(ToolTipWithMaxWidth(shortTip, 200), shortTip);

    const QString longTip = QStringLiteral("Close this panel; open it again from the button of the control bar <now>");
    ASSERT_GT(QFontMetrics(QToolTip::font()).horizontalAdvance(longTip), 200);
    const QString wrapped = ToolTipWithMaxWidth(longTip, 200);
    QTextDocument document;
    document.setHtml(wrapped);
    EXPECT_EQ(document.toPlainText().trimmed(), longTip);  // escaped, nothing lost
    // Laid out as the tool tip's label lays out rich text: word-wrapped.
    QLabel label;
    label.setFont(QToolTip::font());
    label.setWordWrap(true);
    label.setText(wrapped);
    EXPECT_LE(label.sizeHint().width(), 200);
    EXPECT_GT(label.sizeHint().width(), 150);
    EXPECT_GT(label.sizeHint().height(), 2 * QFontMetrics(QToolTip::font()).height());
}

}  // namespace
}  // namespace lkv
