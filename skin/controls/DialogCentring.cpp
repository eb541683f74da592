#include "skin/controls/DialogCentring.h"

#include <algorithm>
#include <atomic>

namespace lkv {
namespace {

// GUI thread only; atomics keep a stray reader from another thread defined.
std::atomic<bool> referenceSet{false};
std::atomic<int> referenceH{0};
std::atomic<int> referenceV{0};

}  // namespace

void SetDialogCentringReference(int horizontal, int vertical) {
    referenceH = horizontal;
    referenceV = vertical;
    referenceSet = true;
}

void SetDialogCentringReference(const QRect& view, int bandHeight) {
    // Right and bottom exclusive, as the window rectangles of the layout are.
    SetDialogCentringReference(view.left() + view.left() + view.width(),
                               view.top() + view.top() + view.height() + bandHeight);
}

QPoint CentredDialogPosition(QSize dialog, const QRect& workArea) {
    const int h = referenceSet ? referenceH.load() : workArea.left() * 2 + workArea.width();
    const int v = referenceSet ? referenceV.load() : workArea.top() * 2 + workArea.height();
    int x = (h - dialog.width()) / 2;
    int y = (v - dialog.height()) / 2;
    if (!workArea.isEmpty()) {
        x = std::clamp(x, workArea.left(),
                       std::max(workArea.left(), workArea.left() + workArea.width() - dialog.width()));
        y = std::clamp(y, workArea.top(),
                       std::max(workArea.top(), workArea.top() + workArea.height() - dialog.height()));
    }
    return {x, y};
}

}  // namespace lkv
