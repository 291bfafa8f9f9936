#pragma once

#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"

class TdmML;

// The frame's edit mode.
enum TMemberEditMode { memEdit = 0, memNew = 1, memNewCopy = 2 };

// The stored values of the member shown, read from its record when it is
// loaded: what a property reads when the text typed for it is not valid,
// and the computed properties of the window layout.
struct TMemberRecordValues {
  bool NewUser = false;
  bool Vacation = false;
  bool SendRights = false;
  TDateTime Birthday = 0;
  TDateTime LastBounce = 0;
  int BounceCount = 0;
  int StarStatus = 0;
  QString StarStatusText;
  QString LastMessageSubject;
  TDateTime VacationSince = 0;
  TDateTime VacationExpiry = 0;
  TDateTime ModifyDate = 0;
  int ReminderSentCount = 0;
  TDateTime LastReminder = 0;
};

// tblMain's current member. Expiry is the vacation's expiry date (0 none).
TMemberRecordValues ReadMemberRecordValues(TdmML& DM, TDateTime VacationExpiry);

// What both layouts read besides their controls.
struct TMemberPropertyContext {
  TMemberRecordValues Record;
  TMemberEditMode Mode = memEdit;
  // lblUserSent shows the messages sent by the member (else the reminders).
  bool MemberSendingShown = false;
  // [Remote_Admin_Commands] AllowRemoteAdminCommands.
  bool AllowRemoteAdminCommands = false;
  // [Settings] AckManualEntries as held in memory now.
  std::function<bool()> AckManualEntries;
  // imgAdmin is shown.
  std::function<bool()> AdminIconShown;
};

// Reads and writes the member properties (see MemberPropertyTable.h) in one
// layout, with the rules of each kind. Access a property's kind does not
// serve raises EError "Incompatible Var Type" (text access: followed by ": "
// and the number). Invalid Boolean and date text shows a message and gives
// the stored value.
class TMemberPropertyAccess {
public:
  virtual ~TMemberPropertyAccess() = default;
  virtual QString GetTextProperty(int N) = 0;
  virtual void SetTextProperty(int N, const QString& Text) = 0;
  virtual bool GetBoolProperty(int N) = 0;
  virtual void SetBoolProperty(int N, bool Value) = 0;
  virtual TDateTime GetDateProperty(int N) = 0;
  virtual void SetDateProperty(int N, TDateTime Value) = 0;
  virtual int GetIntProperty(int N) = 0;
  virtual void SetIntProperty(int N, int Value) = 0;
};

// The errors of wrong access.
[[noreturn]] void RaiseIncompatibleVarType();
[[noreturn]] void RaiseIncompatibleTextAccess(int N);
// A date as the short date, '' for 0 and below.
QString ShortDateOrEmpty(TDateTime Date);
// Text in the short date format; false when it is no date.
bool ParseShortDate(const QString& Text, TDateTime& Date);
