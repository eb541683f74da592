// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/CardDialog.h"

#include "skin/adapter/StoreSkinSource.h"
#include "tools/card/CUSBListDlg.h"

namespace lkv {

// Joins the skin store and the process-wide format state to the card dialog, and runs it only if a
// removable volume is listed.
bool RemovableDriveExists(const SystemRoots& roots) { return !ListRemovableVolumes(roots).empty(); }

bool RunCardDialog(QWidget* parent, const ResStorage& skin) {
    if (!RemovableDriveExists()) return false;
    const StoreSkinSource source(skin);
    const auto colour = [&](int which, ComboPair pair) { return ToQColor(skin.GetComboColor(which, pair)); };
    // Index 1 of each pair is the background and index 0 the text.
    const ComboColours colours{colour(1, ComboPair::Highlight), colour(0, ComboPair::Highlight),
                               colour(1, ComboPair::Normal), colour(0, ComboPair::Normal)};
    // The dialog keeps a reference to source, which is declared first and so destroyed last.
    CUSBListDlg dialog(source, colours, skin.Language(), ProcessFormatState(), SystemRoots{}, FormatPolicy{}, parent);
    dialog.exec();
    return true;
}

}  // namespace lkv
