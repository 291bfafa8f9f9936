#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"

class TdmML;

// Vacation mode of members: while Vacation is on, sending skips the member.
// The routines switch the flag with its history, tie it to an expiry row of
// the pending-request table (through the incoming-mail services), end it
// after MaximumVacationDays and answer vacation commands with an
// acknowledgement. None raises: failures become history -104 and the text
// of the last outcome.

// What a vacation command's text asks for.
struct TVacationCommand {
  bool Enable = true;
  int Days = 0;  // above 0: the vacation's own day limit
};
// A positive whole number is that many days on; "DISABLE", "OFF" or
// "CANCEL" (any case) is off; any other text, the empty one included, is on
// without a limit of its own.
TVacationCommand ParseVacationCommand(const QString& Text);

// History codes of vacation mode.
constexpr int vcDisabled = 12000;
constexpr int vcEnabled = 12001;
constexpr int vcNotMember = 12002;
constexpr int vcEnded = 12003;
constexpr int vcAckEnabled = 3006;
constexpr int vcAckDisabled = 3007;
constexpr int vcError = -104;

class TVacationMode {
public:
  explicit TVacationMode(TdmML& DM) : fDM(DM) {}
  TVacationMode(const TVacationMode&) = delete;
  TVacationMode& operator=(const TVacationMode&) = delete;

  // Carries out the text after a vacation command from Address.
  void ProcessVacationCommand(const TSmtpAddress& Address, const QString& Text, TDateTime Date, bool SendAck);
  // Switches the mode of the member with the address; for an address of no
  // member writes 12002 (LogMissing) and answers False. With SendAck and
  // VacationAcknowledgement the acknowledgement goes out either way.
  bool SetVacationStatus(const TSmtpAddress& Address, bool Enable, bool LogMissing, TDateTime Date, bool SendAck,
                         int Days);
  // Switches tblMain's current member: the record and its history (HistoryCode
  // below 0: 12001 or 12000) only when the state changes; the expiry row is
  // written (Days, 0 or less: MaximumVacationDays, counted from Date) or
  // cleared every time. False when the record or the expiry failed.
  bool SetCurrentMemberVacation(bool Enable, int Days, TDateTime Date, int HistoryCode, int DetailID);
  // The same for the member with the ID; disabling a member that is gone
  // clears its expiry rows only.
  void SetMemberVacation(int MemberID, bool Enable, int Days, TDateTime Date, int HistoryCode, int DetailID);
  // Ends the current member's vacation (12003, the days in the detail ID)
  // once it has lasted more than MaximumVacationDays.
  void CheckCurrentMemberVacationExpiry();

  // The text of the last outcome, shown by the mail processing.
  const QString& LastProcessingResult() const { return fLastProcessingResult; }

private:
  TdmML& fDM;
  QString fLastProcessingResult;
};
