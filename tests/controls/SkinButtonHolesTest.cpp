// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped skin's buttons whose masks have see-through holes inside them
// (a gear's axle, a lens ring): a click into the hole presses the button, and
// the hole still shows what lies behind it.

#include <QTest>

#include <gtest/gtest.h>

#include "skin/controls/CButtonEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinControls.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"

namespace lkv {
namespace {

struct HoleCase {
    SkinId id;
    const char* name;
    QPoint hole;  // a see-through pixel enclosed by the shape
};

constexpr HoleCase kHoles[] = {
    {0x10000014, "camera settings (gear)", {13, 11}},
    {0x10000016, "card formatting", {11, 7}},
    {0x10000056, "capture", {17, 20}},
    {0x10000058, "map panel", {19, 17}},
    {0x10000127, "full-screen capture", {17, 20}},
};

TEST(SkinButtonHoles, AClickIntoAHoleOfTheShapePressesTheButton) {
    test::App();
    test::ModuleSkin skin(kLangEnglish);
    constexpr QRgb kBehind = 0xFF2040C0;
    constexpr QPoint kAt(10, 10);
    for (const HoleCase& c : kHoles) {
        SCOPED_TRACE(c.name);
        test::MessageRecorder owner;
        CStaticEx host;
        host.AddStyleBits(SKS_BUFFERED);
        host.SetImages(test::Solid(64, 64, kBehind), {}, {});
        host.resize(64, 64);
        CButtonEx* button = CreateSkinButton(skin.source(), &host,
                                             {.id = c.id,
                                              .origin = {},
                                              .controlId = 20024,
                                              .notifyTarget = &owner,
                                              .styleBits = SKS_SHAPED | SKS_TRACK_HOVER});
        button->move(kAt);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

        const QImage mask = skin.source().GetImages(c.id).at(4).opaque();
        ASSERT_EQ(mask.pixel(c.hole) | 0xFF000000u, kMagentaKey) << "the case's point is no hole";
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, kAt + c.hole);
        QCoreApplication::processEvents();
        EXPECT_EQ(owner.Of(msg::WM_COMMAND).size(), 1u);

        QTest::mouseMove(host.windowHandle(), QPoint(63, 63));  // no hover picture
        host.update();
        EXPECT_EQ(test::Grab(&host).pixel(kAt + c.hole), kBehind);
    }
}

}  // namespace
}  // namespace lkv
