/*
 * Shows one member's subscription to one group, with buttons that change its join date and next
 * reminder date. ReadGroupSubscriptionInfo gathers the values from the member, group and link
 * tables, Redraw copies them into the labels, and each change writes to the database and calls
 * Redraw again. The entry functions check that the group and the link exist, then run the dialog
 * modally. Reading works through the tables' current rows, so a lookup has to come before the
 * fields that depend on it.
 */
#include "mainwindow/dlgGroupSubInfo.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditDate.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/Reminders.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QLabel* NamedLabel(QWidget* Parent, const char* Name) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QString::fromLatin1(Name));
  return l;
}

// Buttons in a QDialog are auto-default unless told otherwise, so Enter would press whichever has
// the focus; with it off, Enter goes to Close, the one default button.
QPushButton* NamedButton(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setAutoDefault(false);
  return b;
}

// A date asked for in the date dialog; 0 when cancelled or not a date.
TDateTime AskDate(QWidget* Parent, const QString& Caption, const QString& Prompt, TDateTime Preset) {
  TdlgEditDate dialog(Parent);
  dialog.setWindowTitle(Caption);
  dialog.SetMessage(Prompt);
  // Without a preset the dialog keeps its own starting text. A result of 0 can stand for a cancel
  // because both callers treat 0 or less as no change.
  if (Preset > 0) dialog.SetDateText(DateToShortText(Preset));
  if (dialog.exec() != QDialog::Accepted) return 0;
  const QDate date = ParseShortDate(dialog.DateText());
  return date.isValid() ? EncodeDateTime(date) : 0;
}

}  // namespace

TGroupSubscriptionInfo ReadGroupSubscriptionInfo(TdmML& DM, int MemberID, int GroupID) {
  TGroupSubscriptionInfo info;
  // Makes the member the current row, which GetCurrentMemberAddress reads next; a missing member
  // or link throws, and Redraw turns that into a message.
  if (!LocateMemberID(DM, MemberID, true)) throw EError(QStringLiteral("Member not found"));
  const TSmtpAddress address = GetCurrentMemberAddress(DM);
  info.Email = address.Email;
  info.GroupName = GetGroupName(*DM.tblGroups, GroupID, true);
  // Puts tblLinks on the row of this member and group; the fields below are read from it.
  if (!LocateMemberGroupLink(DM, MemberID, GroupID)) throw EError(QStringLiteral("Membership not found"));
  TLORNEXTable& links = *DM.tblLinks;
  const TDateTime joined = DateTimeField(links, "InsertionDate");
  info.JoinDate = joined > 0 ? DateTimeToText(joined) : QStringLiteral("Unknown");
  // A stored count of 0 shows as 1, since the link itself proves one subscription.
  info.Attempts = std::max(1, links.FieldByName("SubscribeCount")->AsInteger());
  int code = -1;
  info.Detail = DescribeInsertionInfo(links.FieldByName("InsertionInfo")->AsString(), code);
  const int sent = links.FieldByName("ReminderSentCount")->AsInteger();
  const TDateTime last = DateTimeField(links, "LastReminder");
  info.HasStoredMessage = HasStoredSubscribeMessage(DM, address, GroupID);
  // Three reminders read "3, last " and the date; larger counts get the locale's digit grouping.
  info.RemindersSent = sent < 1 ? QStringLiteral("None")
                                : QStringLiteral("%1, last %2").arg(QLocale().toString(sent), DateToShortText(last));
  // The group has to be located first because its mode is read from the current group row; a group
  // that is not found counts as having no reminders.
  info.RemindersEnabled = LocateGroupByID(DM, GroupID, true) && GetCurrentGroupReminderMode(DM) == 1;
  info.NextReminderDate = GetNextReminderDateForCurrentUser(DM, MemberID, GroupID);
  info.NextReminder = info.NextReminderDate > 0 ? DateToShortText(info.NextReminderDate) : QString();
  return info;
}

// Builds the widgets and connections but loads nothing: the labels stay empty until Redraw
// succeeds, which ShowGroupSubscriptionInfo requires before exec.
TdlgGroupSubInfo::TdlgGroupSubInfo(QWidget* Parent, TdmML& DM, int MemberID, int GroupID, QAbstractItemView* List)
    : QDialog(Parent), fDM(DM), fMemberID(MemberID), fGroupID(GroupID), fList(List) {
  setObjectName(QStringLiteral("dlgGroupSubInfo"));
  setWindowTitle(QStringLiteral("Member's Subscription to Group"));
  auto* layout = new QVBoxLayout(this);
  lblGroup = NamedLabel(this, "lblGroup");
  lblGroup->setStyleSheet(QStringLiteral("font-weight: bold"));
  layout->addWidget(lblGroup);
  auto* form = new QFormLayout;
  lblEmail = NamedLabel(this, "lblEmail");
  lblJoinDate = NamedLabel(this, "lblJoinDate");
  btnJoinDate = NamedButton(this, "btnJoinDate", QStringLiteral("Change..."));
  auto* join = new QHBoxLayout;
  join->addWidget(lblJoinDate, 1);
  join->addWidget(btnJoinDate);
  lblAttempts = NamedLabel(this, "lblAttempts");
  lblDetail = NamedLabel(this, "lblDetail");
  lblDetail->setWordWrap(true);
  btnViewSubscribeMessage = NamedButton(this, "btnViewSubscribeMessage", QStringLiteral("View Subscribe Message"));
  form->addRow(QStringLiteral("Member:"), lblEmail);
  form->addRow(QStringLiteral("Group Subscription Date:"), join);
  form->addRow(QStringLiteral("Subscription Attempts:"), lblAttempts);
  form->addRow(QStringLiteral("Subscription Detail:"), lblDetail);
  form->addRow(QString(), btnViewSubscribeMessage);
  layout->addLayout(form);
  grpReminders = new QGroupBox(QStringLiteral("Reminders"), this);
  grpReminders->setObjectName(QStringLiteral("grpReminders"));
  auto* reminders = new QFormLayout(grpReminders);
  lblRemindersSent = NamedLabel(grpReminders, "lblRemindersSent");
  lblNextReminder = NamedLabel(grpReminders, "lblNextReminder");
  btnReminderDate = NamedButton(grpReminders, "btnReminderDate", QStringLiteral("Change..."));
  auto* next = new QHBoxLayout;
  next->addWidget(lblNextReminder, 1);
  next->addWidget(btnReminderDate);
  reminders->addRow(QStringLiteral("Group Reminders Sent:"), lblRemindersSent);
  reminders->addRow(QStringLiteral("Next Group Reminder:"), next);
  layout->addWidget(grpReminders);
  auto* buttons = new QHBoxLayout;
  btnPrior = NamedButton(this, "btnPrior", QStringLiteral("Prior"));
  btnNext = NamedButton(this, "btnNext", QStringLiteral("Next"));
  btnClose = NamedButton(this, "btnClose", QStringLiteral("Close"));
  btnClose->setDefault(true);
  buttons->addWidget(btnPrior);
  buttons->addWidget(btnNext);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  btnPrior->setVisible(fList != nullptr);
  btnNext->setVisible(fList != nullptr);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnJoinDate, &QPushButton::clicked, this, [this] { ChangeJoinDate(); });
  connect(btnReminderDate, &QPushButton::clicked, this, [this] { ChangeReminderDate(); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { MoveList(-1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { MoveList(1); });
  // Reads fInfo at the click, so the address is that of the last successful Redraw.
  connect(btnViewSubscribeMessage, &QPushButton::clicked, this, [this] {
    ShowStoredSubscribeMessage(fDM, TSmtpAddress{QString(), fInfo.Email}, fGroupID);
  });
}

bool TdlgGroupSubInfo::Redraw() {
  try {
    // On an exception the assignment does not happen, so fInfo and the labels keep their earlier
    // values and the caller learns of it through false.
    fInfo = ReadGroupSubscriptionInfo(fDM, fMemberID, fGroupID);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
    return false;
  }
  lblGroup->setText(fInfo.GroupName);
  lblEmail->setText(fInfo.Email);
  lblJoinDate->setText(fInfo.JoinDate);
  lblAttempts->setText(QString::number(fInfo.Attempts));
  lblDetail->setText(fInfo.Detail);
  btnViewSubscribeMessage->setVisible(fInfo.HasStoredMessage);
  // Disabling the box also disables the Change button inside it, so ChangeReminderDate can't be
  // reached by a click while reminders are off.
  grpReminders->setEnabled(fInfo.RemindersEnabled);
  lblRemindersSent->setText(fInfo.RemindersSent);
  lblNextReminder->setText(fInfo.NextReminder);
  return true;
}

void TdlgGroupSubInfo::ChangeJoinDate() {
  const TDateTime date =
      AskDate(this, QStringLiteral("Change Join Date"), QStringLiteral("Specify a Join Date for this member"), 0);
  if (date <= 0) return;
  try {
    SetMemberGroupJoinDate(fDM, fMemberID, fGroupID, date);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  // Reads again after a failure too, so the dialog shows what the database holds and not the date
  // that was typed.
  Redraw();
}

void TdlgGroupSubInfo::ChangeReminderDate() {
  const TDateTime date =
      AskDate(this, QStringLiteral("Change Reminder Date"),
              QStringLiteral("Specify date to send the next reminder message to member"), fInfo.NextReminderDate);
  if (date <= 0) return;
  try {
    // The setter takes no member ID and works on the current member, so the member is located
    // again in case the table has moved since the last Redraw. A failure is caught below and
    // shown.
    if (!LocateMemberID(fDM, fMemberID, true)) throw EError(QStringLiteral("Member not found"));
    SetNextReminderDateForCurrentMember(fDM, fGroupID, true, date);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  Redraw();
}

void TdlgGroupSubInfo::MoveList(int Step) {
  // The list rows do not name their member and group: the dialog moves the
  // list's focus and keeps showing the membership it was opened with.
  if (!fList || !fList->model()) return;
  // Without a current item the row is -1, so Next goes to row 0, while Prior gives -2 and closes
  // the dialog. In a list of 10 rows, Next on row 9 gives 10 and closes it as well.
  const int row = fList->currentIndex().row() + Step;
  if (row < 0 || row >= fList->model()->rowCount()) {
    accept();
    return;
  }
  fList->setCurrentIndex(fList->model()->index(row, std::max(0, fList->currentIndex().column())));
  if (!Redraw()) accept();
}

bool ShowGroupSubscriptionInfo(QWidget* Parent, TdmML& DM, int MemberID, int GroupID, QAbstractItemView* List) {
  // Checked before the dialog is built, so a missing link gets an information message instead of
  // the error that Redraw would show.
  if (!LocateMemberGroupLink(DM, MemberID, GroupID)) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The user could not be found in the group"),
                    TMessageButtons::OK, Parent);
    return false;
  }
  TdlgGroupSubInfo dialog(Parent, DM, MemberID, GroupID, List);
  if (!dialog.Redraw()) return false;
  dialog.exec();
  return true;
}

void ShowGroupSubscriptionInfoByName(QWidget* Parent, TdmML& DM, int MemberID, const QString& GroupName,
                                     QAbstractItemView* List) {
  const int group = GetGroupID(*DM.tblGroups, GroupName, false, true, false);
  // An unknown group throws, where a missing membership just shows a message, so callers have to
  // be ready for the exception.
  if (group <= 0) throw EError(QStringLiteral("Group not found"));
  ShowGroupSubscriptionInfo(Parent, DM, MemberID, group, List);
}
