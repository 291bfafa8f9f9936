#pragma once

#include <QString>
#include <QStringList>

#include "foundation/HtmlRegExprRoutines.h"
#include "messages/ConditionList.h"

// The fields a message uses, as the program lists them: the placeholders in
// the text without duplicates (ignoring case), then one "CONDITION:" entry
// per conditional block in the order the parser completes them.
inline QStringList FieldsUsedIn(const QString& Text) {
  QStringList found;
  ExtractPersonalizationFields(Text, &found, false);
  found.sort(Qt::CaseInsensitive);
  QStringList fields;
  for (const QString& f : found)
    if (fields.isEmpty() || fields.last().compare(f, Qt::CaseInsensitive) != 0) fields << f;
  TConditionList list;
  list.SetText(Text);
  for (int i = 0; i < list.Count(); ++i) fields << "CONDITION:" + list.GetCondition(i).Condition;
  return fields;
}
