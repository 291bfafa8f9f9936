#include "messages/DelayedMessages.h"

#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/TrimRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/MessageIniFile.h"

namespace {

constexpr int kUnitHours[] = {1, 24, 168, 720, 8760};
constexpr const char* kUnitWords[] = {"hour", "day", "week", "month", "year"};

const QString kGlobal = QStringLiteral("Global_Settings");

int UnitHours(int Unit) { return Unit >= duDays && Unit <= duYears ? kUnitHours[Unit] : 1; }

void ShowError(const QString& Text) { ShowUserMessage(TMessageKind::Error, Text); }

}  // namespace

int GetDelayUnit(int Hours) {
  if (Hours == 0) return duDays;
  for (int unit = duYears; unit >= duDays; --unit)
    if (Hours % kUnitHours[unit] == 0) return unit;
  return duHours;
}

int HoursToDelayCount(int Hours, int Unit) { return Hours / UnitHours(Unit); }

int DelayCountToHours(int Count, int Unit) { return Count * UnitHours(Unit); }

int DaysToDelayUnit(int Days) {
  const int unit = GetDelayUnit(Days * 24);
  return unit == duHours ? duDays : unit;
}

int DaysToDelayCount(int Days, int Unit) { return HoursToDelayCount(Days * 24, Unit); }

int ResendCountToDays(int Count, int Unit) { return DelayCountToHours(Count, Unit) / 24; }

QString DelayHoursToText(int Hours) {
  if (Hours == 0) return QStringLiteral("immediately");
  const int unit = GetDelayUnit(Hours);
  const int count = HoursToDelayCount(Hours, unit);
  QString word = QLatin1String(kUnitWords[unit]);
  if (count != 1) word += u's';
  return QStringLiteral("%1 %2").arg(count).arg(word);
}

QString DelayDaysToText(int Days) { return DelayHoursToText(Days * 24); }

bool LoadDelayedMessageTask(const QString& FileName, const QString& Section, int& DelayHours, bool ShowErrors,
                            QString& MessageFile, int& ResendDays) {
  const QString tag = QStringLiteral("LoadDelayedMessageTask");
  AddToDebugLog(tag, QStringLiteral("Load: ") + FileName);
  DelayHours = 1;
  MessageFile.clear();
  ResendDays = 0;
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    const bool active = ReadIniBool(*file, Section, QStringLiteral("Active"), false);
    MessageFile = file->ReadString(Section, QStringLiteral("MessageFile"), QString());
    DelayHours = ReadIniInteger(*file, Section, QStringLiteral("DelayHours"), 1);
    ResendDays = ReadIniInteger(*file, Section, QStringLiteral("ResendDays"), 0);
    AddToDebugLog(tag, QStringLiteral("Active: ") + BoolToText(active));
    AddToDebugLog(tag, QStringLiteral("Message File: ") + MessageFile);
    return active && !MessageFile.isEmpty();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    if (ShowErrors) ShowError(QStringLiteral("An error was encountered loading your delayed message schedule."));
    return false;
  }
}

bool LoadDelayedMessageTaskSettings(const QString& FileName, QString& Name, TStopDeliveryConditions& StopConditions,
                                    bool ShowErrors, TDateTime& LastUsed, bool& DelayRecipientGeneration,
                                    int& SendingProfileID) {
  LastUsed = 0;
  DelayRecipientGeneration = false;
  SendingProfileID = 0;
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    TMemIniFile& ini = *file;
    LastUsed = StrToDateTimeDefault(ini.ReadString(kGlobal, QStringLiteral("LastUsed"), QString()), 0);
    Name = ini.ReadString(kGlobal, QStringLiteral("Name"), QString());
    StopConditions.StopGroup = ini.ReadString(kGlobal, QStringLiteral("StopDeliveryGroup"), QString());
    StopConditions.StopField = ini.ReadString(kGlobal, QStringLiteral("StopDeliveryField"), QString());
    StopConditions.StopValue = ini.ReadString(kGlobal, QStringLiteral("StopDeliveryFieldValue"), QString());
    StopConditions.StopDays = ReadIniInteger(ini, kGlobal, QStringLiteral("StopDeliveryActivityDays"), 0);
    SendingProfileID = ReadIniInteger(ini, kGlobal, QStringLiteral("SendingProfileID"), 0);
    DelayRecipientGeneration = ReadIniBool(ini, kGlobal, QStringLiteral("DelayRecipientGeneration"), false);
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LoadDelayedMessageTaskSettings"), QStringLiteral("Error: ") + ExceptionMessage(e));
    Name.clear();
    ClearStopDeliveryConditions(StopConditions);
    if (ShowErrors) ShowError(QStringLiteral("An error was encountered loading your delayed message settings."));
    return false;
  }
}

bool SaveDelayedMessageTaskSettings(const QString& FileName, const QString& Name,
                                    const TStopDeliveryConditions& StopConditions, bool DelayRecipientGeneration,
                                    int SendingProfileID) {
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    TMemIniFile& ini = *file;
    ini.WriteString(kGlobal, QStringLiteral("LastUsed"), DateToShortText(CurrentDate()));
    ini.WriteString(kGlobal, QStringLiteral("Name"), TrimStr(QString(Name).replace(u'|', u'!')));
    ini.WriteString(kGlobal, QStringLiteral("StopDeliveryGroup"), TrimStr(StopConditions.StopGroup));
    ini.WriteString(kGlobal, QStringLiteral("StopDeliveryField"), TrimStr(StopConditions.StopField));
    ini.WriteString(kGlobal, QStringLiteral("StopDeliveryFieldValue"), TrimStr(StopConditions.StopValue));
    WriteIniInteger(ini, kGlobal, QStringLiteral("StopDeliveryActivityDays"), StopConditions.StopDays);
    WriteIniInteger(ini, kGlobal, QStringLiteral("SendingProfileID"), SendingProfileID);
    WriteIniBool(ini, kGlobal, QStringLiteral("DelayRecipientGeneration"), DelayRecipientGeneration);
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SaveDelayedMessageTaskSettings"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowError(QStringLiteral("An error was encountered saving your delayed message settings."));
    return false;
  }
}
