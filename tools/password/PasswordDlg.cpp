// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordDlg.h"

#include "platform/messages/WindowMessage.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogOrigin.h"
#include "skin/controls/SkinControls.h"
#include "skin/store/UiText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <string>

namespace lkv {
namespace {

// Layout 297.
constexpr SkinId kDialogItem = 0x10000300;
constexpr SkinId kFaceItem = 0x10000301;
// EnterMode shows the title whose index equals the mode's value, so the order here must follow
// PasswordMode.
constexpr std::array<SkinId, 3> kTitleItems = {0x10000302, 0x10000303, 0x10000304};
constexpr SkinId kBottomItem = 0x10000305;
constexpr SkinId kHeadingItem = 0x10000308;
// All three labels are created from this one item; EnterMode gives each its own text and place.
constexpr SkinId kLabelItem = 0x10000203;
constexpr SkinId kConfirmItem = 0x10000309;
constexpr SkinId kCancelItem = 0x1000030a;
constexpr SkinId kChangeItem = 0x1000030b;

// Control ids of the dialog template.
constexpr int kFaceId = 20070;
constexpr std::array<int, 3> kTitleIds = {20071, 20072, 20073};
// The third label has no id of the template's own: it takes the next one.
constexpr std::array<int, 3> kLabelIds = {20074, 20075, 20078};
constexpr int kHeadingId = 20076;
constexpr int kBottomId = 20077;
constexpr std::array<int, 3> kFieldIds = {1000, 1001, 1002};

constexpr int kFieldMaxLength = 20;
constexpr QSize kFieldSize(140, 20);
constexpr int kLabelX = 40;
constexpr int kEnterModeHeightCut = 50;

struct TextStyle {
    int fontSize;  // tenths of a point, as the skinned static takes it
    QColor colour;
    unsigned format = kTextCenter | kTextVCenter | kTextSingleLine;
};

// Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; both become Backtab.
DialogKey ToDialogKey(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return DialogKey::Enter;
        case Qt::Key_Escape: return DialogKey::Escape;
        case Qt::Key_Space: return DialogKey::Space;
        case Qt::Key_Cancel: return DialogKey::Cancel;
        case Qt::Key_Tab: return (e.modifiers() & Qt::ShiftModifier) ? DialogKey::Backtab : DialogKey::Tab;
        case Qt::Key_Backtab: return DialogKey::Backtab;
        default: return DialogKey::Other;
    }
}

// The default for errorBox_. exec() returns only when the user has closed the box.
void ShowPlainBox(QWidget* dialog, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, dialog);
    box.exec();
}

// The number of fields EnterMode hands to keys_; it must match the fields that mode places.
int FieldCount(PasswordMode mode) {
    switch (mode) {
        case PasswordMode::SetFirst: return 2;
        case PasswordMode::Enter: return 1;
        case PasswordMode::Change: return 3;
    }
    return 1;
}

}  // namespace

// The sizes and base_ are read from the skin first, because EnterMode lays the controls out with
// them, and the controls must exist before EnterMode touches them.
PasswordDlg::PasswordDlg(const SkinSource& skin, LanguageId language, PasswordVault& vault)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      skin_(skin),
      language_(language),
      flow_(vault),
      errorBox_(ShowPlainBox) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setModal(true);
    fullSize_ = skin_.GetRect(kDialogItem, {}).toQRect().size();
    const Rect title = skin_.GetRect(kTitleItems[0], {});
    // Adds the title's top minus its bottom, which is its height negated, to the face's top. With
    // a face top of 40 and a title from 0 to 30, base_ is 10.
    base_ = skin_.GetRect(kFaceItem, {}).top + (title.top - title.bottom);
    buttonSize_ = skin_.GetRect(kChangeItem, {}).toQRect().size();
    CreateControls();
    EnterMode(flow_.Mode());
}

PasswordDlg::~PasswordDlg() = default;

// Creates each control once, whatever the mode; EnterMode afterwards only fills, moves, shows and
// hides them.
void PasswordDlg::CreateControls() {
    const auto staticOf = [this](SkinId item, int id, std::uint32_t style = 0) {
        return CreateSkinStatic(skin_, this, {item, {}, id, this, style});
    };
    face_ = staticOf(kFaceItem, kFaceId);
    for (std::size_t i = 0; i < titles_.size(); ++i) titles_[i] = staticOf(kTitleItems[i], kTitleIds[i]);
    bottom_ = staticOf(kBottomItem, kBottomId);
    for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i] = staticOf(kLabelItem, kLabelIds[i], SKS_TEXT);
    heading_ = staticOf(kHeadingItem, kHeadingId, SKS_TEXT);

    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("edit%1").arg(kFieldIds[i]));
        field->setMaxLength(kFieldMaxLength);
        field->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, which replaces the style's own mask character.
        field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        field->resize(kFieldSize);
        // The filter lets the dialog see a field's keys before the field does, so Enter, Escape
        // and Tab can be handled in HandleKey.
        field->installEventFilter(this);
        fields_[i] = field;
    }

    const auto buttonOf = [this](SkinId item, int id) {
        CButtonEx* button = CreateSkinButton(skin_, this, {item, {}, id, this, 0});
        // The keyboard stays with the fields: Enter, Escape and Tab are theirs.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    confirm_ = buttonOf(kConfirmItem, kPasswordConfirm);
    cancel_ = buttonOf(kCancelItem, kPasswordCancelOrBack);
    change_ = buttonOf(kChangeItem, kPasswordChange);
}

// Lays the dialog out for a mode, both at construction and when the flow changes mode later.
// Fields, labels and heading are hidden first, so a mode needs to show only what it uses and
// nothing remains from the one before.
void PasswordDlg::EnterMode(PasswordMode mode) {
    const auto show = [](QWidget* w, bool visible) { w->setVisible(visible); };
    const auto place = [](QWidget* w, int x, int y, QSize size) {
        w->setGeometry(QRect(QPoint(x, y), size));
        w->show();
    };
    const auto label = [&](CStaticEx* s, ids::StringId text, QRect geometry, TextStyle style) {
        s->SetText(LoadUiText(text, language_));
        s->fontSize = style.fontSize;
        s->textColor = style.colour;
        s->textFormat = style.format;
        s->setGeometry(geometry);
        s->show();
    };
    const TextStyle plain{100, DefaultStaticTextColor()};
    const QSize labelSize(kFieldSize);

    for (QLineEdit* field : fields_) {
        // What was typed in one mode must not carry over into the next, where the same field may
        // ask for something else.
        field->clear();
        field->hide();
    }
    for (std::size_t i = 0; i < titles_.size(); ++i) show(titles_[i], int(i) == int(mode));
    for (CStaticEx* s : labels_) s->hide();
    heading_->hide();

    QSize size = fullSize_;
    const int b = base_;
    switch (mode) {
        case PasswordMode::SetFirst:
            // The welcome takes two lines; the static is high enough for them.
            label(heading_, ids::kStrPasswordWelcome, QRect(20, b + 50, 360, 56),
                  {120, QColor(250, 10, 10), kTextCenter | kTextVCenter | kTextWordBreak});
            label(labels_[0], ids::kStrPasswordFirst, QRect(QPoint(kLabelX, b + 120), labelSize), plain);
            label(labels_[1], ids::kStrPasswordConfirm, QRect(QPoint(kLabelX, b + 150), labelSize), plain);
            place(fields_[0], 220, 120, kFieldSize);
            place(fields_[1], 220, 150, kFieldSize);
            place(confirm_, 74, b + 200, buttonSize_);
            place(cancel_, 240, b + 200, buttonSize_);
            change_->hide();
            break;
        case PasswordMode::Enter:
            size.rheight() -= kEnterModeHeightCut;
            place(fields_[0], 130, 90, kFieldSize);
            place(confirm_, 34, b + 150, buttonSize_);
            place(cancel_, 157, b + 150, buttonSize_);
            // The change button is not among the controls hidden up front, so the other two modes
            // hide it themselves.
            place(change_, 280, b + 150, buttonSize_);
            break;
        case PasswordMode::Change:
            label(labels_[0], ids::kStrPasswordCurrent, QRect(QPoint(kLabelX, b + 80), labelSize), plain);
            label(labels_[1], ids::kStrPasswordNew, QRect(QPoint(kLabelX, b + 110), labelSize), plain);
            label(labels_[2], ids::kStrPasswordConfirm, QRect(QPoint(kLabelX, b + 140), labelSize), plain);
            place(fields_[0], 220, 80, kFieldSize);
            place(fields_[1], 220, 110, kFieldSize);
            place(fields_[2], 220, 140, kFieldSize);
            place(confirm_, 74, b + 200, buttonSize_);
            place(cancel_, 240, b + 200, buttonSize_);
            change_->hide();
            break;
    }
    // The bottom edge stays at the bottom when the dialog is shorter.
    const QRect bottom = skin_.GetRect(kBottomItem, {}).toQRect();
    // The shift is -50 in Enter mode and 0 in the others. It starts from the skin's rectangle, not
    // the present geometry, so repeated mode changes do not add up.
    bottom_->setGeometry(bottom.translated(0, size.height() - fullSize_.height()));

    setFixedSize(size);
    // The size may have changed with the mode, so the position is worked out again from the new
    // one.
    move(OriginOnWorkArea(PrimaryWorkArea(), size));
    // keys_ must know the new number of fields before FocusField asks it which one has the focus.
    keys_.EnterMode(FieldCount(mode));
    FocusField(0);
}

// The confirm key and the WM_COMMAND messages both come through here. Fields that the mode does
// not use were emptied by EnterMode and are passed as empty strings.
void PasswordDlg::Command(int commandId) {
    const std::array<std::string, 3> texts = {fields_[0]->text().toStdString(), fields_[1]->text().toStdString(),
                                              fields_[2]->text().toStdString()};
    Apply(flow_.Command(cmd::CommandId(commandId), {texts[0], texts[1], texts[2]}));
}

void PasswordDlg::Apply(const FlowOutcome& outcome) {
    // A failed save is reported before the action is carried out, since the same outcome may also
    // close the dialog or change its mode.
    if (outcome.saveFailed) ShowError(QString::fromLatin1(kPasswordSaveFailedText));
    switch (outcome.action) {
        case FlowAction::None: break;
        case FlowAction::ShowError:
            // Only the first field is ever cleared here; the others keep their text for another
            // try.
            if (outcome.clearFirstField) fields_[0]->clear();
            ShowError(LoadUiText(outcome.error, language_));
            break;
        case FlowAction::EnterMode: EnterMode(flow_.Mode()); break;
        case FlowAction::Accept: accept(); break;
        case FlowAction::Cancel: reject(); break;
    }
}

void PasswordDlg::ShowError(const QString& text) {
    // keys_ is told first, because the default box blocks until it is closed.
    keys_.BoxShown();
    errorBox_(this, text);
}

void PasswordDlg::FocusField(int index) {
    // The index goes through keys_ and is read back, so the widget that gets the focus is the one
    // keys_ has on record.
    keys_.FocusField(index);
    fields_[std::size_t(keys_.FocusedField())]->setFocus(Qt::OtherFocusReason);
}

bool PasswordDlg::event(QEvent* e) {
    if (MessageEvent::Is(e)) {
        const WindowMessage message = MessageEvent::From(e)->message();
        // The low word of wParam carries the command id. Other window messages are consumed
        // without effect.
        if (message.number == msg::WM_COMMAND) Command(LoWord(message.wParam));
        return true;
    }
    return QDialog::event(e);
}

// Returns true when the key is used up. Presses and releases both go to keys_, which decides; this
// method only carries out the verdict.
bool PasswordDlg::HandleKey(QKeyEvent* e) {
    const DialogKey key = ToDialogKey(*e);
    const bool press = e->type() == QEvent::KeyPress;
    const KeyVerdict verdict = press ? keys_.Press(key, e->isAutoRepeat()) : keys_.Release(key, e->isAutoRepeat());
    switch (verdict) {
        case KeyVerdict::PassOn: return false;
        case KeyVerdict::Swallow:
            // A swallowed Tab never reaches Qt's own focus handling, so the focus is moved here to
            // the field keys_ names. The release does not move it again.
            if (press && (key == DialogKey::Tab || key == DialogKey::Backtab)) FocusField(keys_.FocusedField());
            return true;
        // Takes the same path as the confirm button's command, so both give the same result.
        case KeyVerdict::Confirm: Command(kPasswordConfirm); return true;
    }
    return false;
}

bool PasswordDlg::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        // True keeps the key from the field; false lets the field have it, as ordinary typing
        // needs.
        case QEvent::KeyRelease: return HandleKey(static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
            // A mouse click can move the focus without keys_ knowing, so its record is brought up
            // to date here. The event still goes on to the field.
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                if (watched == fields_[i]) keys_.FocusField(int(i));
            }
            break;
        default: break;
    }
    return QDialog::eventFilter(watched, e);
}

void PasswordDlg::keyPressEvent(QKeyEvent* e) {
    // Reached only when no field has the focus; Escape must not reject.
    if (!HandleKey(e)) QDialog::keyPressEvent(e);
}

void PasswordDlg::keyReleaseEvent(QKeyEvent* e) {
    if (!HandleKey(e)) QDialog::keyReleaseEvent(e);
}

void PasswordDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // EnterMode set the focus during construction, while the dialog was still hidden; it is set
    // again now that the window is shown.
    FocusField(keys_.FocusedField());
}

}  // namespace lkv
