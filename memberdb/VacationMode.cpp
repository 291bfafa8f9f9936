#include "memberdb/VacationMode.h"

#include <cmath>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

TVacationCommand ParseVacationCommand(const QString& Text) {
  bool number = false;
  const int days = Text.trimmed().toInt(&number);
  if (number && days > 0) return {true, days};
  const QString word = QStringLiteral(";") + Text.trimmed().toUpper() + QStringLiteral(";");
  return {!QStringLiteral(";DISABLE;OFF;CANCEL;").contains(word), 0};
}

void TVacationMode::ProcessVacationCommand(const TSmtpAddress& Address, const QString& Text, TDateTime Date,
                                           bool SendAck) {
  const TVacationCommand command = ParseVacationCommand(Text);
  SetVacationStatus(Address, command.Enable, true, Date, SendAck, command.Days);
}

bool TVacationMode::SetVacationStatus(const TSmtpAddress& Address, bool Enable, bool LogMissing, TDateTime Date,
                                      bool SendAck, int Days) {
  const QString tag = QStringLiteral("SetVacationStatus");
  bool result = false;
  try {
    const int ackCode = Enable ? vcAckEnabled : vcAckDisabled;
    QString key = Enable ? QStringLiteral("VACATION_MODE_ENABLED") : QStringLiteral("VACATION_MODE_DISABLED");
    const QString language = AutomationSettings().AckLanguage();
    AddToDebugLog(tag, QStringLiteral("Set Vacation mode for %1: %2")
                           .arg(GetSmtpAddressEmail(Address), Enable ? QStringLiteral("True") : QStringLiteral("False")));
    if (LocateMemberByEmail(fDM, Address, elmNameOrAny, true)) {
      result = SetCurrentMemberVacation(Enable, Days, Date, -1, 0);
    } else {
      if (LogMissing) {
        THistoryDataTable history(*fDM.tblHistory);
        AddToHistory(history, Address, vcNotMember, QString(), 0, 0, 0);
      }
      key = QStringLiteral("NO_EXISTS_GENERAL");
      fLastProcessingResult = GetEnglishAckString(key);
    }
    if (SendAck && AutomationSettings().VacationAcknowledgement()) {
      TVacationAcknowledgement ack;
      ack.Subject = QStringLiteral("Vacation Acknowledgement to ") + GetSmtpAddressEmail(Address);
      ack.MessageFile = QStringLiteral("VacationMode.qvt");
      ack.Recipient = Address;
      ack.HistoryCode = ackCode;
      ack.EnglishText = GetEnglishAckString(key);
      ack.Text = GetLocalizedAckString(key, language);
      ack.Enable = Enable;
      if (!QueueVacationAcknowledgement(ack))
        AddToDebugLog(tag, QStringLiteral("Error: the vacation acknowledgement was not queued"));
    }
  } catch (const std::exception& e) {
    AddToMemberHistory(fDM, Address, vcError, ExceptionMessage(e), 0, 0, 0);
    fLastProcessingResult = ExceptionMessage(e);
    result = false;
  }
  return result;
}

bool TVacationMode::SetCurrentMemberVacation(bool Enable, int Days, TDateTime Date, int HistoryCode, int DetailID) {
  TLORNEXTable& main = *fDM.tblMain;
  try {
    const bool on = main.FieldByName(QStringLiteral("Vacation"))->AsBoolean();
    const TDateTime today = CurrentDate();
    const bool change = Enable ? !(on && std::floor(DateTimeField(main, "VacationSince")) == today) : on;
    if (change) {
      main.Edit();
      try {
        main.FieldByName(QStringLiteral("Vacation"))->SetAsBoolean(Enable);
        SetDateTimeField(main, "VacationSince", Enable ? today : 0);
        AddToEditedMemberHistory(fDM, HistoryCode >= 0 ? HistoryCode : (Enable ? vcEnabled : vcDisabled), QString(),
                                 DetailID, 0, 0);
        main.Post();
      } catch (...) {
        main.Cancel();
        throw;
      }
    }
    const int memberID = GetCurrentMemberID(fDM);
    if (!Enable) {
      if (!ClearVacationExpiry(memberID, true))
        AddToDebugLog(QStringLiteral("SetCurrentMemberVacation"),
                      QStringLiteral("Error: the vacation expiry of member #%1 was not cleared").arg(memberID));
      return true;
    }
    const int days = Days > 0 ? Days : AutomationSettings().MaximumVacationDays();
    if (!SetVacationExpiryDate(fDM, GetCurrentMemberAddress(fDM), memberID, days, Date < 1 ? CurrentDateTime() : Date)) {
      fLastProcessingResult = QStringLiteral("The vacation expiry could not be set");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    AddToCurrentMemberHistory(fDM, vcError, ExceptionMessage(e), 0, 0, 0);
    fLastProcessingResult = ExceptionMessage(e);
    return false;
  }
}

void TVacationMode::SetMemberVacation(int MemberID, bool Enable, int Days, TDateTime Date, int HistoryCode,
                                      int DetailID) {
  try {
    if (LocateMemberID(fDM, MemberID, true)) SetCurrentMemberVacation(Enable, Days, Date, HistoryCode, DetailID);
    else if (!Enable) ClearVacationExpiry(MemberID, true);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SetMemberVacation"), "Error: " + ExceptionMessage(e));
  }
}

void TVacationMode::CheckCurrentMemberVacationExpiry() {
  try {
    TLORNEXTable& main = *fDM.tblMain;
    const int maximum = AutomationSettings().MaximumVacationDays();
    if (!main.FieldByName(QStringLiteral("Vacation"))->AsBoolean() || maximum <= 0) return;
    const TDateTime since = DateTimeField(main, "VacationSince");
    const int days = since > 0 ? int(std::floor(CurrentDateTime() - since)) : 1000;
    if (days > maximum) SetCurrentMemberVacation(false, 0, 0, vcEnded, days);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CheckCurrentMemberVacationExpiry"), "Error: " + ExceptionMessage(e));
  }
}
