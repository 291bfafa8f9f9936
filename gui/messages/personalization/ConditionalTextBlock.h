#pragma once

#include <QString>
#include <QStringList>

// The conditional block of the "Insert Conditional Text" dialog and what
// its OK accepts.

// "%CONDITION:" + field + operator + value + "%" + Text, then (with an
// ElseText) "%CONDITION:ELSE%" + ElseText, and "%CONDITION:END%". Blanks
// in Field become "_"; "=~" is written "=NOTHING" and "<>~" "<>NOTHING",
// without a value.
QString BuildConditionalTextBlock(const QString& Field, const QString& Operator, const QString& Value,
                                  const QString& Text, const QString& ElseText);
// The message that keeps the dialog open, '' when OK may close it.
QString ConditionalTextOkError(const QString& Operator, const QString& Value, const QString& Text,
                               const QString& ElseText);
// The fields offered when names are given (groups 32, or 16 with a list):
// the names, with "%Email%", "%FirstName%", "%LastName%" and "%FullName%"
// put first when missing; the groups' own entries are added by
// ConditionalTextExtraFields.
QStringList ConditionalTextGivenFields(const QStringList& Names);
// The list with "Processing Success" first (groups 8), "%Group%" first
// (groups 4) and "%Date%", "%SenderEmail%", "%SenderName%", "%Signature%",
// "%Random:10%" at the end.
QStringList ConditionalTextExtraFields(const QStringList& Fields, quint8 Groups);
