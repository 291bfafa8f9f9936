#pragma once

#include <QString>
#include <QStringList>

// Conditional text as one call, and the condition entries of a message's
// list of used fields ("CONDITION:" + condition text).

// Parses Text; without syntax errors, marks the true and false conditions
// (false last, so a condition in both lists is false), resolves and gives the
// result and True; otherwise gives the error lines, each followed by CR LF,
// and False.
bool ApplyConditionalText(const QString& Text, const QStringList& TrueConditions,
                          const QStringList& FalseConditions, bool RemoveUnknown, QString& Output);
// The same, replacing Text only on success.
bool ApplyConditionalTextInPlace(QString& Text, const QStringList& TrueConditions,
                                 const QStringList& FalseConditions, bool RemoveUnknown);
// S begins with "CONDITION:" or "%CONDITION:".
bool IsConditionField(const QString& S);
// A condition field without its leading "%" and "CONDITION:"; other texts unchanged.
QString RemoveConditionPrefix(const QString& S);
// A condition field without its leading "%" and cut before the next "%",
// wrapped in "%" again with Rewrap; other texts unchanged.
QString UnwrapConditionField(const QString& S, bool Rewrap);
// Every "&gt;" as ">", then every "&lt;" as "<" (exact case).
QString UnescapeHtmlComparison(const QString& S);
// The key of a condition's result in a name=value list: every "=" as "~",
// then UnescapeHtmlComparison.
QString ConditionKey(const QString& S);
