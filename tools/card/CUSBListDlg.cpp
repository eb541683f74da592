// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/CUSBListDlg.h"

#include "platform/messages/WindowMessage.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSkinComboBox.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogCentring.h"
#include "skin/controls/DialogKeys.h"
#include "skin/controls/SkinControls.h"
#include "skin/store/UiText.h"
#include "tools/card/CardVolumeText.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

namespace lkv {
namespace {

// Layout of the card dialog.
constexpr SkinId kDialogItem = 0x10000400;
constexpr SkinId kChooseTitleItem = 0x10000401;
constexpr SkinId kFormatTitleItem = 0x10000402;
constexpr SkinId kFaceItem = 0x10000403;
constexpr SkinId kDriveListItem = 0x10000404;
constexpr SkinId kFormatButtonItem = 0x10000405;
constexpr SkinId kCloseButtonItem = 0x10000406;
constexpr SkinId kComboPicturesItem = 0x10000215;
constexpr SkinId kOkPicturesItem = 0x10000309;
constexpr SkinId kCancelPicturesItem = 0x1000030a;

constexpr int kFaceId = 20080;
constexpr int kChooseTitleId = 20081;
constexpr int kFormatTitleId = 20082;
constexpr int kDriveListId = 1006;
constexpr int kProgressId = 1073;

// Milliseconds from the worker's result to the box that tells it, for a success and for a failure.
constexpr int kSuccessDelayMs = 500;
constexpr int kFailureDelayMs = 100;

QPoint CentredPosition(QSize size, QWidget* parent) {
    if (const std::optional<DialogCentringReference> ref = CurrentDialogCentringReference())
        return {(ref->h - size.width()) / 2, (ref->v - size.height()) / 2};
    QRect area;
    if (parent) {
        area = parent->window()->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // A parent frame at (100, 100) of 800 by 600 has its centre at (499, 399), as QRect's right
    // and bottom edges are inclusive; a dialog of 400 by 200 then goes to (299, 299).
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace

int ShowCardMessageBox(QWidget* dialog, ids::StringId text, bool askOkCancel, LanguageId language,
                       const QString& before) {
    const QString body = before.isEmpty() ? LoadUiText(text, language) : before + "\n\n" + LoadUiText(text, language);
    QMessageBox box(askOkCancel ? QMessageBox::Warning : QMessageBox::Information,
                    LoadUiText(ids::kStrFormatTitle, language), body,
                    askOkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, dialog);
    // The question defaults to Cancel, so a stray Enter in the box erases nothing.
    box.setDefaultButton(askOkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec();
}

// The controls must exist before FillDriveList measures the combo box and adds to it. box_ starts
// as the standard box with the language bound in, until SetMessageBox replaces it.
CUSBListDlg::CUSBListDlg(const SkinSource& skin, ComboColours colours, LanguageId language, FormatState& state,
                         SystemRoots roots, FormatPolicy policy, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      skin_(skin),
      language_(language),
      state_(state),
      roots_(std::move(roots)),
      policy_(policy),
      box_([language](QWidget* dialog, ids::StringId text, bool ask, const QString& before) {
          return ShowCardMessageBox(dialog, text, ask, language, before);
      }),
      timers_(this, [this](int id) { OnTimer(id); }) {
    setObjectName(QStringLiteral("CUSBListDlg"));
    setModal(true);
    setWindowTitle(LoadUiText(ids::kStrFormatTitle, language_));
    const QSize size = skin_.GetRect(kDialogItem, {}).toQRect().size();
    setFixedSize(size);
    CreateControls(colours);
    FillDriveList();
    move(CentredPosition(size, parent));
    // Wherever the keyboard is: Enter asks to format (the warning comes
    // first), Escape goes the close button's way.
    new DialogKeys(this, [this] { Command(kCardFormatCommand); }, [this] { reject(); });
}

CUSBListDlg::~CUSBListDlg() {
    // Closed some other way while the worker runs: it must not reach us.
    if (formatting_) state_.Cancel();
}

void CUSBListDlg::CreateControls(const ComboColours& colours) {
    const auto staticOf = [this](SkinId item, int id) {
        return CreateSkinStatic(skin_, this, {item, {}, id, this, 0});
    };
    face_ = staticOf(kFaceItem, kFaceId);
    chooseTitle_ = staticOf(kChooseTitleItem, kChooseTitleId);
    formatTitle_ = staticOf(kFormatTitleItem, kFormatTitleId);
    formatTitle_->hide();

    const QRect listRect = skin_.GetRect(kDriveListItem, {}).toQRect();
    drives_ = new CSkinComboBox(this);
    drives_->setObjectName(QStringLiteral("combo%1").arg(kDriveListId));
    drives_->setGeometry(listRect);
    drives_->SetImages(skin_.GetImages(kComboPicturesItem));
    drives_->highlightBackground = colours.highlightBackground;
    drives_->highlightText = colours.highlightText;
    drives_->normalBackground = colours.normalBackground;
    drives_->normalText = colours.normalText;

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress%1").arg(kProgressId));
    // Lies over the drive list, 5 pixels in at top and bottom: a list 30 high gives a bar 20 high.
    // StartFormat hides the list before it shows the bar.
    progress_->setGeometry(listRect.adjusted(0, 5, 0, -5));
    progress_->setRange(0, kProgressDone);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->hide();

    // The id doubles as the command number that event() hands to Command.
    const auto buttonOf = [this](SkinId pictures, SkinId place, int id) {
        CButtonEx* button = CreateSkinButton(skin_, this, {pictures, {}, id, this, 0});
        button->setGeometry(skin_.GetRect(place, {}).toQRect());
        return button;
    };
    format_ = buttonOf(kOkPicturesItem, kFormatButtonItem, kCardFormatCommand);
    close_ = buttonOf(kCancelPicturesItem, kCloseButtonItem, kCardCloseCommand);
}

void CUSBListDlg::FillDriveList() {
    const QFontMetrics metrics(drives_->font());
    // Pixels left for the text between its start and the arrow picture, less a gap of 5. A box 200
    // wide with text from 10 and an arrow of 20 leaves 165.
    const int room = drives_->width() - drives_->TextX() - drives_->image(CSkinComboBox::kComboRight).width() - 5;
    for (const CardVolume& volume : ListRemovableVolumes(roots_)) {
        const QString text = DriveListText(volume, language_);
        QString tip = text;
        if (!volume.mountPoint.empty()) tip += QStringLiteral("\n") + QString::fromStdString(volume.mountPoint);
        // Too long: the model goes first (the tool tip and the warning keep
        // it), then the middle; the device at the end always shows.
        QString shown = text;
        if (metrics.horizontalAdvance(shown) > room) shown = DriveListText(volume, language_, false);
        // The whole CardVolume goes in as the item's data, so StartFormat gets the chosen volume
        // back without relying on the text, which may be cut.
        drives_->addItem(metrics.elidedText(shown, Qt::ElideMiddle, room), QVariant::fromValue(volume));
        drives_->setItemData(drives_->count() - 1, tip, Qt::ToolTipRole);
    }
    // An empty list keeps index -1, which StartFormat answers by closing the dialog.
    if (drives_->count() > 0) drives_->setCurrentIndex(0);
}

int CUSBListDlg::Box(ids::StringId text, bool askOkCancel, const QString& before) {
    return box_(this, text, askOkCancel, before);
}

void CUSBListDlg::Command(int commandId) {
    if (commandId == kCardFormatCommand) {
        StartFormat();
    } else if (commandId == kCardCloseCommand && !closing_) {
        // Set before the box below opens: its event loop still delivers messages, and StartFormat,
        // Finished and OnTimer all return early on this flag. It also makes a second close command
        // do nothing.
        closing_ = true;
        timers_.StopAll();
        if (formatting_) {
            // The worker finishes on its own; what it posts from now on is dropped.
            state_.Cancel();
            formatting_ = false;
            Box(ids::kStrFormatFailed, false);
        }
        QDialog::reject();
    }
}

void CUSBListDlg::StartFormat() {
    // Enter gets here through DialogKeys without asking the format button, so disabling that
    // button would not by itself stop a second start during a run.
    if (formatting_ || closing_) return;
    if (state_.Running()) {  // a format left running by a dialog closed earlier
        Box(ids::kStrFormatFailed, false);
        return;
    }
    if (drives_->currentIndex() < 0) {
        Command(kCardCloseCommand);
        return;
    }
    // The warning names what is about to be erased.
    const CardVolume volume = drives_->currentData().value<CardVolume>();
    // Any answer but OK closes the whole dialog; it does not go back to the list.
    if (Box(ids::kStrFormatConfirm, true, FormatWarningLines(volume, language_)) != QMessageBox::Ok) {
        Command(kCardCloseCommand);
        return;
    }
    chooseTitle_->hide();
    drives_->hide();
    formatTitle_->show();
    progress_->setRange(0, kProgressDone);
    progress_->setValue(0);
    progress_->show();
    format_->setEnabled(false);
    format_->hide();
    // The worker's messages come back to this dialog, in event(). If no worker starts, the dialog
    // closes without a box, and formatting_ stays false so the destructor has nothing to cancel.
    if (!state_.Start({volume, roots_, policy_}, this)) {
        closing_ = true;
        QDialog::reject();
        return;
    }
    formatting_ = true;
}

// Shows nothing itself: it starts one of two timers, and OnTimer tells success from failure by
// which of them fired.
void CUSBListDlg::Finished(bool ok) {
    formatting_ = false;
    if (closing_) return;
    timers_.Start(ok ? kCardSuccessTimer : kCardFailureTimer, ok ? kSuccessDelayMs : kFailureDelayMs);
}

void CUSBListDlg::OnTimer(int id) {
    // Stopping the timer and setting closing_ both come before the box, which runs its own event
    // loop: the timer must not fire again beneath it, and a close command arriving meanwhile is
    // ignored.
    timers_.Stop(id);
    if (closing_) return;
    closing_ = true;
    const bool ok = id == kCardSuccessTimer;
    Box(ok ? ids::kStrFormatDone : ids::kStrFormatFailed, false);
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void CUSBListDlg::reject() {
    // Escape and the window's close go the close button's way.
    if (closing_) {
        // With closing_ set, Command would ignore the close and the dialog would stay open, so the
        // base class has to end it.
        QDialog::reject();
    } else {
        Command(kCardCloseCommand);
    }
}

bool CUSBListDlg::event(QEvent* e) {
    if (MessageEvent::Is(e)) {
        const WindowMessage message = MessageEvent::From(e)->message();
        if (message.number == msg::WM_COMMAND) {
            // The command sits in the low word: 0x3EF and 0x103EF both give 1007.
            Command(LoWord(message.wParam));
        } else if (message.number == msg::WM_FORMAT_PROGRESS) {
            // One message number serves two purposes: with kFormatFinished in wParam, lParam is
            // the result and 1 means success; otherwise lParam is the step for the bar. The result
            // is passed on even while closing, and Finished does its own check.
            if (message.wParam == kFormatFinished) {
                Finished(message.lParam == 1);
            } else if (!closing_) {
                progress_->setValue(int(message.lParam));
            }
        }
        // A MessageEvent ends here even when its number is not handled above.
        return true;
    }
    return QDialog::event(e);
}

}  // namespace lkv
