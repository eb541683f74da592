// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/information/ProInformation.h"

#include "platform/messages/WindowMessage.h"
#include "resources/app/AppResources.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogKeys.h"
#include "skin/controls/DialogOrigin.h"
#include "skin/store/UiText.h"

namespace lkv {
namespace {

using namespace info;

constexpr SkinId kTitleItem = 0x10000201;
constexpr SkinId kBodyItem = 0x10000202;
constexpr SkinId kVersionItem = 0x10000203;
constexpr SkinId kCloseItem = 0x10000214;
constexpr unsigned kMoveOnly = 0x100000;  // frame mask: the body moves, no edge sizes
// Used only when there is no skin to take a size from.
constexpr QSize kTemplateSize(450, 293);  // 300 x 180 dialog units at the default font

// Rows 0 and 2 are top-level; the close button lies on the title bar, the
// text on the body, each placed relative to its parent's item.
constexpr ControlRow kRows[] = {
    {.id = kBody,
     .kind = ControlKind::Static,
     .skin = kBodyItem,
     .style = SKS_THREE_PART | SKS_BUFFERED | SKS_FRAME,
     .frameMask = kMoveOnly},
    {.id = kVersionText,
     .kind = ControlKind::Static,
     .parentRow = 0,
     .skin = kVersionItem,
     .style = SKS_TEXT,
     .tabStop = false,
     .text = {.face = "Arial",
              .size = 120,
              .red = 250,
              .green = 236,
              .blue = 255,
              .format = kTextCenter | kTextVCenter | kTextSingleLine}},
    {.id = kTitleBar,
     .kind = ControlKind::Static,
     .skin = kTitleItem,
     .style = SKS_THREE_PART | SKS_BUFFERED | SKS_FRAME,
     .frameMask = kMoveOnly},
    {.id = kClose,
     .parentRow = 2,
     .skin = kCloseItem,
     .tip = ids::kStrTipPanelClose,
     .style = SKS_SHAPED | SKS_TRACK_HOVER},
};

}  // namespace

ProInformation::ProInformation(const SkinSource* skin, LanguageId language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), skin_(skin), language_(language) {
    setObjectName(QStringLiteral("ProInformation"));
    setModal(true);
    if (!skin_) {
        resize(kTemplateSize);
        return;
    }
    const QSize size = skin_->GetRect(kBodyItem, {}).toQRect().size();
    setFixedSize(size);
    CreateControls();
    move(CentredDialogOrigin(size));
    // The close button would swallow both keys; either closes the dialog.
    new DialogKeys(this, [this] { accept(); }, [this] { reject(); });
}

void ProInformation::CreateControls() {
    // Dereferences skin_, so this may run only after the constructor's null check. Rows name their
    // parent by index, which ties the order of kRows to the parentRow values.
    table_ = CreateSkinControls(
        {*skin_, this, kBodyItem, this, this, [this](ids::StringId id) { return LoadUiText(id, language_); }}, kRows);
    // The body covers the whole dialog; the title bar stays on top of it.
    if (QWidget* title = table_.Find(kTitleBar)) title->raise();
    // The cast gives null when the control is absent or of another type, and the text is then left
    // unset.
    if (auto* text = qobject_cast<CStaticEx*>(table_.Find(kVersionText))) text->SetText(VersionLine());
}

QString ProInformation::VersionLine() const {
    return LoadUiText(ids::kStrVersionLabel, language_) + appres::FileVersion();
}

// Consumes each MessageEvent, even one it does not act on; other events go to QDialog.
bool ProInformation::event(QEvent* e) {
    if (MessageEvent* m = MessageEvent::From(e)) {
        const WindowMessage& message = m->message();
        // The low word of wParam carries the id of the control that sent the command.
        if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == kClose) accept();
        return true;
    }
    return QDialog::event(e);
}

// exec blocks until the dialog closes, so the dialog can live on the stack and the skin reference
// need only last for this call.
void ShowInformation(QWidget* parent, const SkinSource& skin, LanguageId language) {
    ProInformation dialog(&skin, language, parent);
    dialog.exec();
}

}  // namespace lkv
