#include "gui/dialogs/dlgHistoryRecord.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRows.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "messages/editor/EntryNavigator.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMargin = 12;
constexpr int kCaptionWidth = 70;
constexpr int kRowHeight = 24;
constexpr int kTextWidth = 380;
constexpr int kHistoryHeight = 110;

// The history codes whose DetailID is the group of a subscription.
bool IsSubscriptionCode(int Code) { return Code == 9001 || Code == 1011; }

}  // namespace

TdlgHistoryRecord::TdlgHistoryRecord(QWidget* Owner, TdmML& DM) : QDialog(Owner), fDM(DM) {
  setObjectName(QStringLiteral("dlgHistoryRecord"));
  setWindowTitle(QStringLiteral("History Record"));
  auto label = [this](const char* Name, const QString& Text) {
    auto* l = new QLabel(Text, this);
    l->setObjectName(QLatin1String(Name));
    return l;
  };
  auto button = [this](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
  };
  lblDateCaption = label("lblDateCaption", QStringLiteral("Date:"));
  lblDate = label("lblDate", QString());
  lblEmailCaption = label("lblEmailCaption", QStringLiteral("Email:"));
  lblEmail = button("lblEmail", QString());
  lblEmail->setFlat(true);
  lblEmail->setCursor(Qt::PointingHandCursor);
  lblEmail->setStyleSheet(QStringLiteral("text-align: left; color: palette(link); text-decoration: underline;"));
  lblHistoryCaption = label("lblHistoryCaption", QStringLiteral("History:"));
  lblHistory = label("lblHistory", QString());
  lblHistory->setWordWrap(true);
  lblHistory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblHistory->setTextFormat(Qt::PlainText);
  lnkViewMessage = button("lnkViewMessage", QStringLiteral("View Message"));
  lnkViewMessage->setFlat(true);
  lnkViewMessage->setCursor(Qt::PointingHandCursor);
  lnkViewMessage->setStyleSheet(lblEmail->styleSheet());
  lnkViewMessage->hide();
  btnPrior = button("btnPrior", QString());
  btnPrior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  btnPrior->setToolTip(QStringLiteral("Show the previous record"));
  btnNext = button("btnNext", QString());
  btnNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  btnNext->setToolTip(QStringLiteral("Show the next record"));
  btnClose = button("btnClose", QStringLiteral("Close"));
  btnClose->setDefault(true);

  const int left = kMargin + kCaptionWidth;
  lblDateCaption->setGeometry(kMargin, kMargin, kCaptionWidth, kRowHeight);
  lblDate->setGeometry(left, kMargin, kTextWidth, kRowHeight);
  lblEmailCaption->setGeometry(kMargin, kMargin + kRowHeight, kCaptionWidth, kRowHeight);
  lblEmail->setGeometry(left, kMargin + kRowHeight, kTextWidth, kRowHeight);
  const int bottom = kMargin + 3 * kRowHeight + kHistoryHeight;
  lnkViewMessage->setGeometry(left, bottom, 160, kRowHeight);
  btnPrior->setGeometry(kMargin, bottom + kRowHeight + 8, 32, 28);
  btnNext->setGeometry(kMargin + 36, bottom + kRowHeight + 8, 32, 28);
  btnClose->setGeometry(left + kTextWidth - 90, bottom + kRowHeight + 8, 90, 28);
  setFixedSize(left + kTextWidth + kMargin, bottom + kRowHeight + 8 + 28 + kMargin);
  btnPrior->hide();
  btnNext->hide();

  connect(btnClose, &QPushButton::clicked, this, [this] { done(hrClosed); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { btnNextClick(false); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(true); });
  connect(lblEmail, &QPushButton::clicked, this,
          [this] { lblEmailClick(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
  connect(lnkViewMessage, &QPushButton::clicked, this, [this] { lnkViewMessageClick(); });
}

void TdlgHistoryRecord::SetNavigationGrid(IEntryNavigator* Grid) {
  fGrid = Grid;
  btnPrior->setVisible(Grid != nullptr);
  btnNext->setVisible(Grid != nullptr);
}

bool TdlgHistoryRecord::LoadCurrentRecord() {
  TLORNEXTable& h = *fDM.tblHistory;
  if (!h.Active() || h.IsEmpty() || DateTimeField(h, "Date") == 0) return false;
  lblDate->setText(DateTimeToText(DateTimeField(h, "Date")));
  fAddress = TSmtpAddress{QString(), h.FieldByName(QStringLiteral("Email"))->AsString().trimmed()};
  const bool withEmail = !fAddress.Email.isEmpty();
  lblEmail->setText(fAddress.Email);
  lblEmailCaption->setVisible(withEmail);
  lblEmail->setVisible(withEmail);
  // The history row stands one row below the e-mail row, or in its place.
  const int step = lblEmailCaption->y() - lblDateCaption->y();
  const int top = withEmail ? lblEmailCaption->y() + step : lblEmailCaption->y();
  lblHistoryCaption->setGeometry(kMargin, top, kCaptionWidth,
                                 kRowHeight);
  lblHistory->setGeometry(kMargin + kCaptionWidth, top + 4, kTextWidth, kHistoryHeight);
  const int code = h.FieldByName(QStringLiteral("HistoryCode"))->AsInteger();
  QString text;
  try {
    text = GetCurrentHistoryItemText(fDM, false);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("TdlgHistoryRecord"), ExceptionMessage(E));
  }
  lblHistory->setText(text);
  fMessageID = h.FieldByName(QStringLiteral("MessageID"))->AsInteger();
  fSubscriptionGroup = IsSubscriptionCode(code) ? h.FieldByName(QStringLiteral("DetailID"))->AsInteger() : -1;
  if (fSubscriptionGroup >= 0 && !HasStoredSubscribeMessage(fDM, fAddress, fSubscriptionGroup)) fSubscriptionGroup = -1;
  // The membership search moved tblMain and tblLinks only; the history row stays.
  lnkViewMessage->setVisible(fSubscriptionGroup >= 0 || fMessageID > 0);
  lnkViewMessage->setText(fSubscriptionGroup >= 0 ? QStringLiteral("View Subscribe Message")
                                                  : QStringLiteral("View Message"));
  if (fGrid) {
    btnPrior->setEnabled(!fGrid->IsOnFirst());
    btnNext->setEnabled(!fGrid->IsOnLast());
  }
  return true;
}

void TdlgHistoryRecord::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  LoadCurrentRecord();
}

void TdlgHistoryRecord::btnNextClick(bool Forward) {
  if (!fGrid) return;
  const bool moved = Forward ? fGrid->FocusNext() : fGrid->FocusPrior();
  if (!moved || !LoadCurrentRecord()) done(hrClosed);
}

void TdlgHistoryRecord::lblEmailClick(bool Shift) { done(Shift ? hrAllHistory : hrEditMember); }

void TdlgHistoryRecord::lnkViewMessageClick() { done(hrViewMessage); }

int ShowHistoryRecord(QWidget* Owner, TdmML& DM, IEntryNavigator* Grid,
                      const std::function<int(int MessageID)>& ViewSendLogMessage) {
  TLORNEXTable& h = *DM.tblHistory;
  if (!h.Active() || h.IsEmpty() || DateTimeField(h, "Date") == 0) return 0;
  TdlgHistoryRecord dialog(Owner, DM);
  dialog.SetNavigationGrid(Grid);
  const int result = dialog.exec();
  if (result == hrAllHistory || result == hrEditMember) return result;
  if (result != hrViewMessage) return 0;
  if (dialog.SubscriptionGroup() >= 0) {
    ShowStoredSubscribeMessage(DM, dialog.Address(), dialog.SubscriptionGroup());
    return 0;
  }
  if (dialog.MessageID() > 0) {
    if (!ViewSendLogMessage) {
      AddToDebugLog(QStringLiteral("ShowHistoryRecord"), QStringLiteral("No sending-log viewer: message not shown"));
      return 0;
    }
    return ViewSendLogMessage(dialog.MessageID());
  }
  return 0;
}
