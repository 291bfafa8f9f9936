#pragma once

#include <QDialog>
#include <QString>

#include "foundation/DateRoutines.h"

class QAbstractItemView;
class QGroupBox;
class QLabel;
class QPushButton;
class TdmML;

// What the subscription dialog shows of one membership.
struct TGroupSubscriptionInfo {
  QString GroupName;
  QString Email;
  QString JoinDate;  // "Unknown" without one
  int Attempts = 1;
  QString Detail;
  bool HasStoredMessage = false;
  bool RemindersEnabled = false;
  QString RemindersSent;  // "None", or the count and ", last <date>"
  QString NextReminder;   // short date, '' none
  TDateTime NextReminderDate = 0;
};

// Reads the membership; EError "Member not found" or "Membership not found".
TGroupSubscriptionInfo ReadGroupSubscriptionInfo(TdmML& DM, int MemberID, int GroupID);

// "Member's Subscription to Group": one member's subscription to one group.
class TdlgGroupSubInfo : public QDialog {
  Q_OBJECT
public:
  TdlgGroupSubInfo(QWidget* Parent, TdmML& DM, int MemberID, int GroupID, QAbstractItemView* List);
  // Shows the membership again; false (after a message) when it is gone.
  bool Redraw();

private:
  void ChangeJoinDate();
  void ChangeReminderDate();
  void MoveList(int Step);

  TdmML& fDM;
  int fMemberID, fGroupID;
  QAbstractItemView* fList;
  TGroupSubscriptionInfo fInfo;
  QLabel *lblGroup, *lblEmail, *lblJoinDate, *lblAttempts, *lblDetail, *lblRemindersSent, *lblNextReminder;
  QPushButton *btnJoinDate, *btnViewSubscribeMessage, *btnReminderDate, *btnPrior, *btnNext, *btnClose;
  QGroupBox* grpReminders;
};

// The dialog for the member's membership of the group; false, after "The
// user could not be found in the group", when the member is not in it.
bool ShowGroupSubscriptionInfo(QWidget* Parent, TdmML& DM, int MemberID, int GroupID, QAbstractItemView* List);
// By group name; EError "Group not found" for an unknown group.
void ShowGroupSubscriptionInfoByName(QWidget* Parent, TdmML& DM, int MemberID, const QString& GroupName,
                                     QAbstractItemView* List = nullptr);
