#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "dialogs/MemberBatchActions.h"
#include "foundation/SmtpAddress.h"

class IMemberReportLines;
class QWidget;
class TdmML;

// The services the member commands reach in later subsystems: the batch
// member operation, the removal confirmation, the address dialogs, the
// field replacement, the telephone dialog and the member report. Without a
// provider each command says it is not available in this version and
// changes nothing.

// The actions of the batch member operation are those of the engine.

struct TMemberBatchRequest {
  int Action = 0;
  int Argument = 0;       // the removal mode, the vacation days, the history code
  QString Text;           // the history comment
  double Date = 0;        // the history date
  QList<int> MemberIDs;   // the selected members
  QStringList* Collected = nullptr;  // receives the addresses an action collects
  // Action 10: the group IDs to add and to remove, and whether welcome
  // messages go out for the groups joined.
  QStringList AddGroups, RemoveGroups;
  bool SendWelcome = false;
  // Every member of the table instead of MemberIDs (the table's filter set
  // aside for the run), the view not refreshed.
  bool AllMembers = false;
  // The members of the current view instead of MemberIDs, by member ID.
  bool DisplayedMembers = false;
  // Action 12: the field dialog's replace type (1 replaces text).
  int ReplaceType = 0;
  // The work for tblMain's current member of the actions whose step the
  // caller holds (12, the field dialog's step; 24, the checkbox-field step).
  std::function<void(TdmML& DM)> MemberStep;
};

// Runs the batch operation; false (after the "not available" message)
// without a provider.
bool RunMemberBatchOperation(const QString& Command, const TMemberBatchRequest& Request);
void SetMemberBatchOperationHook(std::function<bool(const TMemberBatchRequest&)> Hook);
// A batch engine is installed; and the dialogs below.
bool MemberBatchOperationProvided();
bool ProcessAddressesDialogProvided();
bool ExtractAddressesFromFolderProvided();
bool AddressUpdateDialogProvided();
bool FieldUpdateDialogProvided();
bool PhoneCallDialogProvided();

// The removal confirmation for Selected members (Caption: the current
// member's): the removal mode, or kRemovalCancelled.
constexpr int kRemovalCancelled = -999;
int ConfirmMemberRemoval(int Selected, const QString& Caption);
void SetConfirmMemberRemovalHook(std::function<int(int Selected, const QString& Caption)> Hook);

// The address-processing dialog over Addresses (Source 0 typed, 1 from a
// file, 2 from the clipboard, 3 duplicates found); true when it ran.
struct TProcessAddressesRequest {
  QString Caption;
  QString Heading;
  int Source = 0;
  QStringList Addresses;
};
bool RunProcessAddressesDialog(const QString& Command, const TProcessAddressesRequest& Request);
void SetProcessAddressesDialogHook(std::function<bool(const TProcessAddressesRequest&)> Hook);

// The folder-extraction wizard; true when it ran.
bool ExtractAddressesFromFolder(const QString& Command);
void SetExtractAddressesFromFolderHook(std::function<bool()> Hook);

// The address validation; true when it ran.
bool ValidateAddresses(const QString& Command);
void SetValidateAddressesHook(std::function<bool()> Hook);

// The address-update dialog from OldAddress; true when it changed an address.
bool RunAddressUpdateDialog(const QString& Command, const QString& OldAddress);
void SetAddressUpdateDialogHook(std::function<bool(const QString& OldAddress)> Hook);

// The field dialog (Mode 0 set a field, 2 replace values) and its update
// over the selection; true when it ran.
bool RunFieldUpdateDialog(const QString& Command, int Mode, int Selected);
void SetFieldUpdateDialogHook(std::function<bool(int Mode, int Selected)> Hook);

// The "Call Member" dialog: its result (99: record the call), 0 without one.
int RunPhoneCallDialog(const QString& Command);
void SetPhoneCallDialogHook(std::function<int()> Hook);

// The member report of the current member written as PDF into FileName;
// its title and text blocks from Lines when given (the member window's
// frame), else from the stored record.
using TMemberReportHook = std::function<bool(TdmML& DM, int MemberID, const QString& FileName, IMemberReportLines* Lines)>;
bool MemberReportProvided();
bool CreateMemberReport(const QString& Command, TdmML& DM, int MemberID, const QString& FileName,
                        IMemberReportLines* Lines = nullptr);
void SetMemberReportHook(TMemberReportHook Hook);
// The member report's settings dialog over Owner; true when confirmed.
bool MemberReportSettingsProvided();
bool RunMemberReportSettings(const QString& Command, QWidget* Owner);
void SetMemberReportSettingsHook(std::function<bool(QWidget* Owner)> Hook);

// The mail-client commands of the member views (their windows belong to
// the mail-client subsystem).
// Addresses brought in from the mail client's folders, or (AddressBook)
// from its address book; true when they were processed.
bool AddAddressesFromMailClient(const QString& Command, bool AddressBook);
void SetMailClientAddressesHook(std::function<bool(bool AddressBook)> Hook);
// The "Add Member to Outlook Contacts" dialog for the current member
// (CurrentMemberOnly) or for the members selected in the grid.
bool AddMemberToMailClientContacts(const QString& Command, bool CurrentMemberOnly);
void SetAddMemberToContactsHook(std::function<bool(bool CurrentMemberOnly)> Hook);
// The mail client searches its items for the member.
bool SearchMailClientForMember(const QString& Command, const TSmtpAddress& Member);
void SetSearchMailClientForMemberHook(std::function<bool(const TSmtpAddress& Member)> Hook);
