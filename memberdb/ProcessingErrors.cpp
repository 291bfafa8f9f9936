#include "memberdb/ProcessingErrors.h"

#include <QFile>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "memberdb/HistoryServices.h"

namespace {

constexpr const char* LogTag = "AddToErrorLog";
constexpr int DoubleOptInAction = -111;
constexpr int InvalidListMessage = 13;

}  // namespace

int GetErrorLogType(int Action, int Variant) {
  switch (Action) {
    case 1: return Variant == 1 ? 101 : Variant == 2 ? 102 : 100;
    case -1: return Variant == 1 ? 121 : 120;
    case 5: return Variant == 1 ? 141 : 140;
  }
  return Action;
}

QString ErrorLogLanguageCode(const QString& LanguageName) {
  const QString name = LanguageName.trimmed();
  if (name.isEmpty()) return QString();
  if (name.size() == 2) return name.toLower();
  return HistoryServices().LanguageNameToCode(name);
}

void AddToErrorLog(TErrorLogTable& Table, int Action, quint8 Variant, const TSmtpAddress& Address,
                   const TQVTAddress& AddressFields, const QString& LanguageName, const QStringList* CustomFields,
                   const QString& Group, TDateTime Date, const QString& SubscribeMessageFile, int FailureCode,
                   const QString& Details, bool AllowDuplicate) {
  const QString email = GetSmtpAddressEmail(Address);
  if (email.isEmpty()) return;
  try {
    AddToDebugLog(LogTag, QString("Action: %1, Email: %2, Group: %3").arg(QString::number(Action), email, Group));
    const int type = GetErrorLogType(Action, Variant);
    AddToDebugLog(LogTag, QString("Error Type: %1").arg(type));
    if (!AllowDuplicate && Table.LocateEntry(type, email, Group)) {
      AddToDebugLog(LogTag, "Duplicate Entry Found");
      return;
    }
    TProcessingError entry;
    entry.Date = DateOrNow(Date, 0);
    entry.Action = type;
    entry.Email = email;
    entry.FullName = Address.Name;
    entry.Group = Group;
    entry.AddressFields = QVTAddressToStr(AddressFields);
    if (CustomFields) entry.CustomFields = CustomFields->join("\r\n");
    entry.Details = Details;
    entry.FailureCode = FailureCode;
    entry.Language = ErrorLogLanguageCode(LanguageName);
    if (!SubscribeMessageFile.isEmpty()) {
      QFile file(SubscribeMessageFile);
      if (file.open(QIODevice::ReadOnly)) {
        entry.SubscribeMessage = file.readAll();
        if (file.error() == QFileDevice::NoError) {
          entry.HasSubscribeMessage = true;
          entry.SubscribeMessageExt = ExtractFileExt(SubscribeMessageFile).mid(1);
        } else {
          entry.SubscribeMessage.clear();
        }
      }
      if (!entry.HasSubscribeMessage)
        AddToDebugLog(LogTag, "Subscribe message not stored: " + SubscribeMessageFile + ": " + file.errorString());
    }
    Table.AppendEntry(entry);
  } catch (const std::exception& e) {
    AddToDebugLog(LogTag, "Error: " + QString::fromUtf8(e.what()));
  }
}

void AddDoubleOptInError(TErrorLogTable& Table, const QString& SubscribeMessageFile, const TSmtpAddress& Address,
                         const QString& Group, TDateTime Date, const QString& Details,
                         const QStringList* CustomFields) {
  AddToErrorLog(Table, DoubleOptInAction, 0, Address, TQVTAddress(), QString(), CustomFields, Group, Date,
                SubscribeMessageFile, InvalidListMessage, Details, true);
}
