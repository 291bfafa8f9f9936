#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// The processing-error log: list commands and member changes that could not
// be carried out, kept with everything needed to repeat them later. One
// pending error per error type, address and group.

// One row as it is appended.
struct TProcessingError {
  TDateTime Date = 0;
  int Action = 0;  // the error type (GetErrorLogType)
  QString Email, FullName;
  QString Group;  // the request's group text as given
  QString AddressFields;  // the details in their one-line form
  QString CustomFields;  // "name=value" lines
  QString Details;
  int FailureCode = 0;
  bool HasSubscribeMessage = false;
  QByteArray SubscribeMessage;  // the message file as received
  QString SubscribeMessageExt;  // its extension without the "."
  QString Language;  // two-letter code
};

// The processing-errors table as the log uses it; its filter is off for
// every search.
class TErrorLogTable {
public:
  virtual ~TErrorLogTable() = default;
  // Some row has this Action, Email and Group, the texts compared ignoring case.
  virtual bool LocateEntry(int Action, const QString& Email, const QString& Group) = 0;
  // Appends and posts one row; on a failure no append is left pending.
  virtual void AppendEntry(const TProcessingError& Entry) = 0;
};

// The stored error type of an action (1 subscribe, -1 unsubscribe, 5 address
// change, other actions as they are) and the caller's variant 0 to 2.
int GetErrorLogType(int Action, int Variant);
// The two-letter language code of a language name; a two-letter name is the code.
QString ErrorLogLanguageCode(const QString& LanguageName);

// Records a processing error unless the address has no e-mail, or (without
// AllowDuplicate) an entry of the same type, address and group exists.
// SubscribeMessageFile, when given, is stored with the row; a file that
// cannot be read leaves the row without message. Never raises: failures go
// to the debug log only.
void AddToErrorLog(TErrorLogTable& Table, int Action, quint8 Variant, const TSmtpAddress& Address,
                   const TQVTAddress& AddressFields, const QString& LanguageName, const QStringList* CustomFields,
                   const QString& Group, TDateTime Date, const QString& SubscribeMessageFile, int FailureCode,
                   const QString& Details, bool AllowDuplicate);
// A double opt-in request that could not be sent (action -111, failure code
// 13), always recorded.
void AddDoubleOptInError(TErrorLogTable& Table, const QString& SubscribeMessageFile, const TSmtpAddress& Address,
                         const QString& Group, TDateTime Date, const QString& Details,
                         const QStringList* CustomFields);
