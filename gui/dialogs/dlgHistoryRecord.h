#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "foundation/SmtpAddress.h"

class IEntryNavigator;
class QLabel;
class QPushButton;
class TdmML;

// The results of the history record dialog.
enum THistoryRecordResult : int {
  hrViewMessage = 1010,
  hrAllHistory = 1020,
  hrEditMember = 1030,
  hrClosed = 2,
};

// "History Record": one item of the mailing-list history in full, with
// links to the member and to the message the item refers to, and Previous
// and Next over the history grid. It shows tblHistory's current row.
class TdlgHistoryRecord : public QDialog {
  Q_OBJECT
public:
  TdlgHistoryRecord(QWidget* Owner, TdmML& DM);

  // Keeps the grid; Previous and Next are shown only with one.
  void SetNavigationGrid(IEntryNavigator* Grid);
  // Shows the current row; false when it has no date.
  bool LoadCurrentRecord();
  // The subscription group of the item (-1 none) and its message id.
  int SubscriptionGroup() const { return fSubscriptionGroup; }
  int MessageID() const { return fMessageID; }
  const TSmtpAddress& Address() const { return fAddress; }

  void btnNextClick(bool Forward);
  void lblEmailClick(bool Shift);
  void lnkViewMessageClick();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TdmML& fDM;
  IEntryNavigator* fGrid = nullptr;
  TSmtpAddress fAddress;
  int fMessageID = 0;
  int fSubscriptionGroup = -1;
  QLabel *lblDateCaption, *lblDate, *lblEmailCaption, *lblHistoryCaption, *lblHistory;
  QPushButton *lblEmail, *lnkViewMessage, *btnClose, *btnPrior, *btnNext;
};

// Shows the dialog for tblHistory's current row (0 at once without a
// date). 1020 and 1030 come back as they are; 1010 shows the stored request
// message of the item's subscription (0 back) or, for a message id above 0,
// the sending-history message through ViewSendLogMessage, whose result comes
// back; anything else is 0.
int ShowHistoryRecord(QWidget* Owner, TdmML& DM, IEntryNavigator* Grid,
                      const std::function<int(int MessageID)>& ViewSendLogMessage);
