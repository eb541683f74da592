// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/app/AppResources.h"

#include <gtest/gtest.h>

namespace lkv::appres {
namespace {

// Reads the program's own resources: known ids must give content, while the numbers 101, 129 and
// 330 must give an empty string or a null image.
TEST(ProgramResources, CarriesItsTextIconBitmapAndVersion) {
    EXPECT_FALSE(ProgramString(kStrStartupServicesFailed).isEmpty());
    EXPECT_TRUE(ProgramString(101).isEmpty());
    const QImage icon = ProgramIcon(kIconFrame);
    // A null QImage is 0 by 0 and would pass the square check below.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_TRUE(ProgramIcon(129).isNull());
    int bits = 0;
    const QImage placeholder = ProgramBitmap(kBitmapMapPlaceholder, &bits);
    EXPECT_EQ(placeholder.size(), QSize(250, 157));
    EXPECT_EQ(bits, 24);
    EXPECT_TRUE(ProgramBitmap(330).isNull());
    EXPECT_EQ(FileVersion(), QStringLiteral(LKV_EXPECTED_VERSION));
}

}  // namespace
}  // namespace lkv::appres
