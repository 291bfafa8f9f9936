#pragma once

#include <QString>
#include <QStringList>

#include "foundation/QVTAddress.h"

class TWebFormMapping;

// Reading a web-form submission: one field a line, its label, the schema's
// delimiter and the value. Plain text work over the active schema.

// Strips tabs, blanks, "*" and "-" from the start (and with AlsoEnd the end).
QString TrimBulletChars(const QString& Text, bool AlsoEnd);
// Line holds the field Label (Delimiter between label and value); Value is
// the text after it, trimmed. AllowDashless also tries the label without "-".
bool MatchFieldLine(const QString& Line, const QString& Label, const QString& Delimiter, QString& Value,
                    bool AllowDashless);
// The first rule not beginning "SENDER:", else "Submission from your web site".
QString GetFirstSubjectRule(const QStringList& Rules);

// What a submission holds.
struct TWebFormContent {
  QString Action, Email, Groups, FullName, NewEmail, Comment, Language;
  TQVTAddress Details;
  QStringList CustomValues;  // name=value
  bool SendAcknowledgement = true;  // as the Verbosity field leaves them
  bool SendOptIn = true;
};

// Reads Body (extended by split lines) with the schema's 19 labels, the
// two further ones and, with its custom-fields flag, CustomFieldNames.
// Acknowledgement and OptIn start as the caller's flags.
TWebFormContent ParseWebFormBody(QStringList Body, const TWebFormMapping& Schema, const QStringList& CustomFieldNames,
                                 bool FixNameCasing, bool SendAcknowledgement, bool SendOptIn);

enum class TWebFormAction {
  Subscribe, Unsubscribe, ChangeAddress, Vacation, VacationEnable, VacationDisable, UpdateDetails,
  UpdateDetailsAndGroups, UpdateGroups, Response, Read, GroupInfo, SubscriptionInfo, Nothing, Unrecognized
};
TWebFormAction WebFormActionOf(const QString& Action);
