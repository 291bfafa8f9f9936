#pragma once

#include <QString>
#include <QStringList>

#include "foundation/StopDeliveryConditions.h"

// What the stop-conditions dialog shows for a record.
struct TStopConditionsForm {
  bool GroupTicked = false;
  QString Group;
  bool FieldTicked = false;
  int FieldIndex = -1;  // among the custom fields; -1 none
  QString Value;
  bool ActivityTicked = false;
  int Days = 0;
};

// The form of Conditions over the custom field names: a field no longer
// among them shows no selection and stays unticked.
TStopConditionsForm StopConditionsFormOf(const TStopDeliveryConditions& Conditions, const QStringList& Fields);
// The record of the form: each part only when ticked.
TStopDeliveryConditions StopConditionsOf(const TStopConditionsForm& Form, const QStringList& Fields);
// '' when the form can be kept, else the message that keeps it open.
QString StopConditionsProblem(const TStopConditionsForm& Form, const QStringList& Fields);
