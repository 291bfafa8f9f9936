#include "gui/messages/fraViewMessageHeader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

#include "messages/LogMessageRules.h"

namespace {
constexpr int kLeft = 8, kLabelWidth = 76, kRowHeight = 21, kRowStep = 26, kTop = 4;
constexpr int kDateWidth = 150, kLabelGap = 6, kDateLabelWidth = 44;
}  // namespace

TfraViewMessageHeader::TfraViewMessageHeader(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("fraViewMessageHeader"));
  lblSender = NewLabel("lblSender", QStringLiteral("Sender:"));
  edtSender = NewEdit("edtSender");
  lblDate = NewLabel("lblDate", QStringLiteral("Date:"));
  edtDate = NewEdit("edtDate");
  lblRecipients = NewLabel("lblRecipients", QStringLiteral("Recipients:"));
  edtRecipients = NewEdit("edtRecipients");
  lblRecipientCount = NewLabel("lblRecipientCount", QStringLiteral("Count:"));
  edtRecipientCount = NewEdit("edtRecipientCount");
  lblSubject = NewLabel("lblSubject", QStringLiteral("Subject:"));
  edtSubject = NewEdit("edtSubject");
  setMinimumWidth(360);
  SetShowSubject(true);
}

QLabel* TfraViewMessageHeader::NewLabel(const char* Name, const QString& Text) {
  auto* label = new QLabel(Text, this);
  label->setObjectName(QLatin1String(Name));
  return label;
}

QLineEdit* TfraViewMessageHeader::NewEdit(const char* Name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(Name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  edit->setPalette(p);
  return edit;
}

QString TfraViewMessageHeader::GetRecipients() const { return edtRecipients->text(); }
void TfraViewMessageHeader::SetRecipients(const QString& Text) { edtRecipients->setText(Text); edtRecipients->setCursorPosition(0); }
QString TfraViewMessageHeader::GetSender() const { return edtSender->text(); }
void TfraViewMessageHeader::SetSender(const QString& Text) { edtSender->setText(Text); edtSender->setCursorPosition(0); }
void TfraViewMessageHeader::SetSubject(const QString& Text) { edtSubject->setText(Text); edtSubject->setCursorPosition(0); }
void TfraViewMessageHeader::SetSentDate(TDateTime Date) { edtDate->setText(DateTimeToFriendlyText(false, false, Date)); }
void TfraViewMessageHeader::SetRecipientCount(int Count) { edtRecipientCount->setText(RecipientCountText(Count)); }

void TfraViewMessageHeader::SetShowRecipientCount(bool Visible) {
  if (Visible == fShowCount) return;
  fShowCount = Visible;
  FrameResize();
}

void TfraViewMessageHeader::SetShowSubject(bool Visible) {
  fShowSubject = Visible;
  lblSubject->setVisible(Visible);
  edtSubject->setVisible(Visible);
  const int lastRow = Visible ? 2 : 1;
  setFixedHeight(kTop + lastRow * kRowStep + kRowHeight + 7);
  FrameResize();
}

void TfraViewMessageHeader::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FrameResize();
}

void TfraViewMessageHeader::FrameResize() {
  const int margin = kLeft;  // the subject label's left position
  const int right = width() - margin;
  const int editLeft = kLeft + kLabelWidth;
  lblRecipientCount->setVisible(fShowCount);
  edtRecipientCount->setVisible(fShowCount);
  for (int row = 0; row < 3; ++row) {
    QLabel* label = row == 0 ? lblSender : row == 1 ? lblRecipients : lblSubject;
    label->setGeometry(kLeft, kTop + row * kRowStep + 3, kLabelWidth, kRowHeight - 3);
  }
  edtSubject->setGeometry(editLeft, kTop + 2 * kRowStep, right - editLeft, kRowHeight);
  edtDate->setGeometry(right - kDateWidth, kTop, kDateWidth, kRowHeight);
  const int dateLabelLeft = edtDate->x() - kLabelGap - kDateLabelWidth;
  lblDate->setGeometry(dateLabelLeft, kTop + 3, kDateLabelWidth, kRowHeight - 3);
  lblDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int senderWidth = std::max(40, dateLabelLeft - kLabelGap - editLeft);
  edtSender->setGeometry(editLeft, kTop, senderWidth, kRowHeight);
  edtRecipientCount->setGeometry(edtDate->x(), kTop + kRowStep, kDateWidth, kRowHeight);
  lblRecipientCount->setGeometry(dateLabelLeft, kTop + kRowStep + 3, kDateLabelWidth, kRowHeight - 3);
  lblRecipientCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtRecipients->setGeometry(editLeft, kTop + kRowStep, fShowCount ? senderWidth : edtSubject->width(), kRowHeight);
}
