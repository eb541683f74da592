// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/OptDlg.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QTimeEdit>

#include "platform/messages/DebugChannel.h"
#include "platform/messages/WindowMessage.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogKeys.h"
#include "skin/controls/DialogOrigin.h"
#include "skin/controls/SkinControls.h"
#include "skin/store/FileErrorText.h"
#include "skin/store/UiText.h"
#include "tools/settings/ClockText.h"
#include "tools/settings/SettingsFiles.h"

namespace lkv {
namespace {

using namespace opt;

// Layout items.
constexpr SkinId kDialogItem = 0x10000210;
constexpr SkinId kLevelItem = 0x10000231, kLevelLabelItem = 0x10000232;
constexpr SkinId kFirstItem = 0x10000233, kThreeWayItem = 0x10000234;
constexpr SkinId kNumericItem = 0x10000235, kNumericLabelItem = 0x10000236;
constexpr SkinId kSecondItem = 0x10000237;
constexpr SkinId kSliderPictures = 0x10000240, kLabelPictures = 0x10000241, kOptionPictures = 0x10000242;
constexpr SkinId kPickerItem = 0x10000220;

// A group of three buttons stands at offsets 0, 121 and 242 from its layout item.
constexpr int kOptionStep = 121;        // between the buttons of one group
constexpr int kTimePickerOffset = 200;  // from the picker item's left edge
constexpr int kTimePickerNarrower = 50;
constexpr int kVerticalAllowance = 20;  // added to the main window's top + bottom

// The buttons and the face the skin places by their own ids.
constexpr ControlRow kRows[] = {
    {.id = kFace, .kind = ControlKind::Static, .skin = kDialogItem, .tabStop = false},
    {.id = kDefaults, .skin = 0x10000211},
    {.id = kSave, .skin = 0x10000212},
    {.id = kClose, .skin = 0x10000213},
    {.id = kCloseCorner, .skin = 0x10000214, .tip = ids::kStrTipPanelClose},
    {.id = kClockSwitch, .skin = 0x10000222, .style = SKS_TOGGLE},
};

// The message box a dialog starts with; SetMessageBox can replace it. exec() blocks until the user
// closes the box, so Save and ShowSaved finish their message before the dialog goes on.
void ShowPlainBox(QWidget* dialog, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, dialog);
    box.exec();
}

bool IsSwallowedKey(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Cancel:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space: return true;
        default: return false;
    }
}

// The dialog stands where the main window's middle is, a little lower.
QPoint PlaceOver(const QWidget* parent, QSize size) {
    const QWidget* main = parent ? parent->window() : nullptr;
    if (!main || !main->isVisible()) return CentredDialogOrigin(size);
    const QRect r = main->frameGeometry();
    const int h = r.left() + r.left() + r.width();
    // Both sums are twice a centre. A frame with top 50 and height 600 gives 50 + 50 + 600 + 20 =
    // 720, twice 360, which is 10 below the true middle of 350.
    const int v = r.top() + r.top() + r.height() + kVerticalAllowance;
    return OriginOnReference({h, v}, size);
}

}  // namespace

// settings_ is read from paths_.config, so paths_ must stay declared before it in the class. The
// body's order matters too: CreateControls makes the widgets that Refresh uses through plain
// pointers. From then on settings_ holds the edited values, Command and OnSlider change it, and
// only Save writes it out.
OptDlg::OptDlg(const SkinSource& skin, LanguageId language, const std::filesystem::path& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      skin_(skin),
      language_(language),
      paths_(camera::SettingsPathsIn(folder)),
      settings_(camera::ReadSettingsFile(paths_.config)),
      messageBox_(ShowPlainBox) {
    setObjectName(QStringLiteral("OptDlg"));
    setModal(true);
    const QSize size = skin_.GetRect(kDialogItem, {}).toQRect().size();
    setFixedSize(size);
    CreateControls();
    Refresh();
    move(PlaceOver(parent, size));
}

OptDlg::~OptDlg() = default;

// Builds the controls in two ways: the kRows entries go into table_, while sliders, labels and
// option buttons are made one by one and kept in members. Control() therefore has to search both.
// The dialog is the Qt parent of the pickers and so deletes them.
void OptDlg::CreateControls() {
    table_ = CreateSkinControls(
        {skin_, this, kDialogItem, this, this, [this](ids::StringId id) { return LoadUiText(id, language_); }}, kRows);
    const Rect origin = skin_.GetRect(kDialogItem, {});
    const auto at = [&](QWidget* w, SkinId item) { w->setGeometry(skin_.GetRect(item, origin).toQRect()); };

    const auto slider = [&](int id, SkinId item) {
        // The track beyond the thumb shows the face through.
        CSliderCtrlEx* s = CreateSkinSlider(skin_, this, {kSliderPictures, origin, id, this, SKS_PARENT_BKGND});
        at(s, item);
        s->setFocusPolicy(Qt::TabFocus);
        return s;
    };
    levelSlider_ = slider(kLevelSlider, kLevelItem);
    // The indexes into kMaximum follow the file's byte order, 0 for level and 3 for numeric. The
    // same limits are used when reading the file and in OnSlider, so a change there moves all
    // three together.
    levelSlider_->SetRangeMax(camera::kMaximum[0]);
    numericSlider_ = slider(kNumericSlider, kNumericItem);
    numericSlider_->SetRangeMax(camera::kMaximum[3]);

    const auto label = [&](int id, SkinId item) {
        CStaticEx* s = CreateSkinStatic(skin_, this, {kLabelPictures, origin, id, this, SKS_TEXT});
        at(s, item);
        s->textColor = QColor(250, 236, 255);
        return s;
    };
    levelLabel_ = label(kLevelLabel, kLevelLabelItem);
    numericLabel_ = label(kNumericLabel, kNumericLabelItem);

    // A button's place in its array is the setting value it stands for, because SelectOption
    // checks by index. The ids must therefore come in value order, and ids must be at least as
    // long as buttons.
    const auto group = [&](std::span<CButtonEx*> buttons, std::span<const int> ids, SkinId item) {
        const QRect first = skin_.GetRect(item, origin).toQRect();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            CButtonEx* b = CreateSkinButton(skin_, this, {kOptionPictures, origin, ids[i], this, SKS_TOGGLE});
            b->setGeometry(first.translated(kOptionStep * int(i), 0));
            b->setFocusPolicy(Qt::TabFocus);
            buttons[i] = b;
        }
    };
    constexpr int firstIds[] = {kFirstOff, kFirstOn};
    constexpr int threeWayIds[] = {kThreeWay0, kThreeWay1, kThreeWay2};
    // Off comes first although its id, 22012, is the higher one: index 0 must mean the value 0.
    constexpr int secondIds[] = {kSecondOff, kSecondOn};
    group(firstGroup_, firstIds, kFirstItem);
    group(threeWayGroup_, threeWayIds, kThreeWayItem);
    group(secondGroup_, secondIds, kSecondItem);

    const QRect picker = skin_.GetRect(kPickerItem, origin).toQRect();
    // One reading of the clock fills both pickers, so date and time cannot fall on different sides
    // of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    date_ = new QDateEdit(now.date(), this);
    date_->setObjectName(QStringLiteral("picker%1").arg(kDatePicker));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    // Four-digit years only: the clock text has room for no other.
    date_->setDateRange(QDate(2000, 1, 1), QDate(9999, 12, 31));
    date_->setGeometry(picker);
    time_ = new QTimeEdit(now.time(), this);
    time_->setObjectName(QStringLiteral("picker%1").arg(kTimePicker));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // With a picker item at left 100 and width 250, the time picker starts at 300 and is 200 wide.
    time_->setGeometry(picker.left() + kTimePickerOffset, picker.top(), picker.width() - kTimePickerNarrower,
                       picker.height());
    for (QWidget* w : {static_cast<QWidget*>(date_), static_cast<QWidget*>(time_)})
        w->setStyleSheet(
            QStringLiteral("QAbstractSpinBox { background: #15181d; color: #faecff; "
                           "border: 1px solid #3a414c; } QAbstractSpinBox:disabled { color: #6b717a; }"));

    // Space and Cancel reach no control; Enter saves and Escape closes
    // without saving, wherever the keyboard is.
    installEventFilter(this);
    // findChildren also returns nested widgets, such as the line edits inside the pickers. Only
    // widgets that exist by now get the filter, so a control added later in this method would miss
    // it.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    new DialogKeys(this, [this] { Command(kSave); }, [this] { reject(); });
}

// Looks in table_ first, then among the skinned children by control id, and last at the two
// pickers, which are plain Qt widgets without such an id. An unknown id gives null, so callers
// check the result.
QWidget* OptDlg::Control(int id) const {
    if (QWidget* w = table_.Find(id)) return w;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* skinned = qobject_cast<CBaseWnd*>(w); skinned && skinned->controlId() == id) return w;
    }
    if (id == kDatePicker) return date_;
    if (id == kTimePicker) return time_;
    return nullptr;
}

// Brings all controls in line with settings_, both at the start and after the defaults command.
// The clock switch is no part of CameraSettings, so it is turned off here by hand, with the
// pickers disabled to match; their date and time stay as they were.
void OptDlg::Refresh() {
    setClock_ = false;
    if (auto* sw = qobject_cast<CButtonEx*>(Control(kClockSwitch))) sw->SetChecked(false);
    date_->setEnabled(false);
    time_->setEnabled(false);
    levelSlider_->SetPos(settings_.level);
    ShowLevel();
    SelectOption(firstGroup_, settings_.firstSwitch);
    SelectOption(threeWayGroup_, settings_.threeWay);
    numericSlider_->SetPos(settings_.numeric);
    ShowNumeric();
    SelectOption(secondGroup_, settings_.secondSwitch);
}

// Checks the button at index selected and clears the others, so a value of 2 in the three-way
// group gives off, off, on. A value beyond the group would leave no button checked.
void OptDlg::SelectOption(std::span<CButtonEx* const> group, std::size_t selected) {
    // SetChecked repaints only a button whose state changes.
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetChecked(i == selected);
}

// The level texts must have consecutive string ids in level order: level 2 loads kStrLevelBase +
// 2.
void OptDlg::ShowLevel() { levelLabel_->SetText(LoadUiText(ids::kStrLevelBase + settings_.level, language_)); }

void OptDlg::ShowNumeric() { numericLabel_->SetText(QString::number(settings_.numeric)); }

// Control clicks arrive here through event(), and Enter through the DialogKeys callback with
// kSave. Apart from kSave, the commands change only the dialog's own state and leave the files
// alone.
void OptDlg::Command(int commandId) {
    switch (commandId) {
        case kSave:
            if (Save()) {
                // The user waits for a word that the card has the settings.
                ShowSaved();
                // Reached only after a full save; after a failure the dialog stays open with the
                // user's values for another try.
                accept();
            }
            break;
        case kDefaults:
            // Takes the member defaults of CameraSettings: 2, 0, 0, 4, 1. The card keeps its old
            // values until a save.
            settings_ = {};
            Refresh();
            break;
        case kClose:
        // Closes without writing; changes not yet saved are lost with the dialog.
        case kCloseCorner: accept(); break;
        case kClockSwitch:
            setClock_ = !setClock_;
            if (auto* sw = qobject_cast<CButtonEx*>(Control(kClockSwitch))) sw->SetChecked(setClock_);
            date_->setEnabled(setClock_);
            time_->setEnabled(setClock_);
            break;
        case kThreeWay0:
        case kThreeWay1:
        case kThreeWay2:
            // Relies on the three ids being consecutive and in value order: 22010 - 22008 = 2.
            settings_.threeWay = std::uint8_t(commandId - kThreeWay0);
            SelectOption(threeWayGroup_, settings_.threeWay);
            break;
        case kSecondOn:
        case kSecondOff:
            // Here the On id is the lower one, so the value comes from a comparison and not from
            // subtracting ids.
            settings_.secondSwitch = commandId == kSecondOn ? 1 : 0;
            SelectOption(secondGroup_, settings_.secondSwitch);
            break;
        case kFirstOff:
        case kFirstOn:
            settings_.firstSwitch = commandId == kFirstOn ? 1 : 0;
            SelectOption(firstGroup_, settings_.firstSwitch);
            break;
        default: break;
    }
}

void OptDlg::OnSlider(LParam slider, unsigned code, int position) {
    // Only a release or the end of scrolling takes the value.
    if (code != msg::SB_THUMBTRACK && code != msg::SB_ENDSCROLL) return;
    // Both sliders send the same message, and the handle in its parameter tells which one moved.
    if (slider == HandleParam(levelSlider_)) {
        // The clamp must come before the narrowing cast: -1 cast directly would become 255, but
        // clamped first it is 0. A position of 7 becomes 4.
        settings_.level = std::uint8_t(std::clamp(position, 0, int(camera::kMaximum[0])));
        ShowLevel();
    } else if (slider == HandleParam(numericSlider_)) {
        settings_.numeric = std::uint8_t(std::clamp(position, 0, int(camera::kMaximum[3])));
        ShowNumeric();
    }
}

// Writes config.cfg first and stops if that fails, so the clock file is then left alone. If only
// the clock file fails, the settings are already on the card, and the next save writes them again.
bool OptDlg::Save() {
    if (auto failure = camera::SaveSettingsFile(paths_.config, settings_)) {
        ShowSaveFailure(paths_.config, *failure);
        return false;
    }
    // With the switch off data_time.cfg is not touched, and the save counts as complete.
    if (!setClock_) return true;
    const QDate d = date_->date();
    const QTime t = time_->time();
    const auto text = camera::FormatClockText({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    // Fields that cannot be formatted take the same failure path as a failed write, with error
    // number 0 and a step name for the message.
    const auto failure = text ? camera::SaveClockFile(paths_.clock, *text)
                              : std::optional<camera::FileFailure>({"format the clock text", 0});
    if (failure) {
        ShowSaveFailure(paths_.clock, *failure);
        return false;
    }
    return true;
}

// The log gets the technical description, the user a translated sentence with the reason and the
// path in brackets.
void OptDlg::ShowSaveFailure(const std::filesystem::path& path, const camera::FileFailure& failure) {
    DebugLine("camera settings: " + path.string() + ": " + failure.Describe());
    messageBox_(this, LoadUiText(ids::kStrSettingsSaveFailed, language_) + QLatin1Char(' ') +
                          FileErrorText(failure.error, failure.step, language_) +
                          QStringLiteral(" (%1)").arg(QString::fromStdString(path.string())));
}

void OptDlg::ShowSaved() {
    const QString folder = QString::fromStdString(paths_.config.parent_path().string());
    // The translated text needs a %1 where the folder goes.
    messageBox_(this, LoadUiText(ids::kStrSettingsSaved, language_).arg(folder));
}

bool OptDlg::event(QEvent* e) {
    if (MessageEvent* m = MessageEvent::From(e)) {
        const WindowMessage& message = m->message();
        // The command id travels in the low word of wParam.
        if (message.number == msg::WM_COMMAND) Command(LoWord(message.wParam));
        // The two parameters carry pointers, the asking widget in wParam and the request in
        // lParam, so both objects must live until the message has been handled.
        if (message.number == msg::WM_SKIN_PAINTBKGND && message.lParam)
            PaintFaceBehind(reinterpret_cast<QWidget*>(message.wParam),
                            *reinterpret_cast<PaintBackgroundRequest*>(message.lParam));
        if (message.number == msg::WM_HSCROLL)
            OnSlider(message.lParam, ScrollCode(message.wParam), ScrollPosition(message.wParam));
        // Every message event ends here, also one with a number not handled above; other Qt events
        // go to QDialog.
        return true;
    }
    return QDialog::event(e);
}

// Gives a child control the part of the dialog's face that lies under it, so that the control
// seems see-through. It draws nothing when the child, the painter or the picture is missing.
void OptDlg::PaintFaceBehind(QWidget* child, PaintBackgroundRequest& request) {
    const std::vector<SkinPicture> face = skin_.GetImages(kDialogItem);
    if (!child || !request.dc || face.empty() || face[0].isNull()) return;
    const QPoint at = child->mapTo(this, QPoint(0, 0));
    const Rect& r = request.rect;
    // The source point is the child's place in the dialog plus the asked corner: a child at (40,
    // 300) asking from (5, 5) copies from (45, 305).
    request.dc->drawImage(r.left, r.top, face[0].opaque(), at.x() + r.left, at.y() + r.top, r.width(), r.height());
}

bool OptDlg::eventFilter(QObject* watched, QEvent* e) {
    // Returning true ends the event here, before the watched widget sees the key. Only presses are
    // stopped; key releases pass on.
    if (e->type() == QEvent::KeyPress && IsSwallowedKey(*static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(watched, e);
}

}  // namespace lkv
