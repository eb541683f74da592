// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lkv {

namespace {

// A moment of the trip as an editor: the camera's clock, or plain seconds.
class MomentEdit {
  public:
    // The presence of the clock decides which of the two editors is created, and it stays that way
    // for the object's life. tripSeconds must not be negative, as it is the upper bound of the
    // clamp in Seconds.
    MomentEdit(QWidget* parent, double seconds, double tripSeconds, std::optional<std::int64_t> clock)
        : clock_(clock), tripSeconds_(tripSeconds) {
        if (clock_) {
            time_ = new QTimeEdit(parent);
            time_->setDisplayFormat("HH:mm:ss");
            time_->setTime(TimeOf(seconds));
        } else {
            plain_ = new QDoubleSpinBox(parent);
            // Range and decimals are set before the value, because the spin box fits a value to
            // both when it is set and its default range ends at 99.99.
            plain_->setRange(0, tripSeconds);
            plain_->setDecimals(1);
            plain_->setSuffix(" s");
            plain_->setValue(seconds);
        }
    }
    QWidget* widget() const { return time_ ? static_cast<QWidget*>(time_) : plain_; }
    double Seconds() const {
        if (!time_) return plain_->value();
        // The clock's time of day, taken as the moment of the trip nearest to it.
        const double start = double(*clock_ % 86400);
        double s = time_->time().msecsSinceStartOfDay() / 1000.0 - start;
        // The trip ran past midnight: with a start at 23:50:00, an entry of 00:10:00 gives -85200,
        // which becomes 1200 seconds into the trip.
        if (s < -43200) s += 86400;
        // Times outside the trip are moved to its start or end.
        return std::clamp(s, 0.0, tripSeconds_);
    }

  private:
    // Fractions are dropped, so 12.7 seconds is shown, and read back, as 12. The remainder is
    // taken before the cast so that a large clock value fits an int.
    QTime TimeOf(double seconds) const {
        return QTime(0, 0).addSecs(int((*clock_ + std::int64_t(std::floor(seconds))) % 86400));
    }
    std::optional<std::int64_t> clock_;
    double tripSeconds_;
    // Exactly one of these two is set. The parent widget owns it, so Seconds and widget may only
    // be called while the parent lives.
    QTimeEdit* time_ = nullptr;
    QDoubleSpinBox* plain_ = nullptr;
};

}  // namespace

// Runs the dialog modally and returns once it closes. The widgets belong to the local dialog, so
// their values are read before the function ends.
std::optional<ClipChoice> AskClipStretch(QWidget* parent, const ClipTexts& text, const ClipChoice& initial,
                                         double tripSeconds, std::optional<std::int64_t> tripClock) {
    QDialog dialog(parent);
    dialog.setWindowTitle(text(ids::kStrClipTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    MomentEdit from(&dialog, initial.fromSeconds, tripSeconds, tripClock);
    MomentEdit to(&dialog, initial.toSeconds, tripSeconds, tripClock);
    from.widget()->setObjectName("clipFrom");
    to.widget()->setObjectName("clipTo");
    form->addRow(text(ids::kStrClipStart), from.widget());
    form->addRow(text(ids::kStrClipEnd), to.widget());
    layout->addLayout(form);
    auto* burnIn = new QCheckBox(text(ids::kStrClipBurnIn), &dialog);
    burnIn->setObjectName("clipBurnIn");
    burnIn->setChecked(initial.burnIn);
    layout->addWidget(burnIn);
    auto* note = new QLabel(text(ids::kStrClipKeyFrameNote), &dialog);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The note applies only without burn-in, so it hides while the box is ticked.
    QObject::connect(burnIn, &QCheckBox::toggled, note, [note](bool on) { note->setVisible(!on); });
    // The box got its state before the connection was made, so the first visibility is set by
    // hand.
    note->setVisible(!initial.burnIn);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ClipChoice choice{from.Seconds(), to.Seconds(), burnIn->isChecked()};
    // A start entered after the end is accepted and swapped, so callers get fromSeconds no greater
    // than toSeconds.
    if (choice.toSeconds < choice.fromSeconds) std::swap(choice.fromSeconds, choice.toSeconds);
    return choice;
}

}  // namespace lkv
