#include "incoming/setup/StopConditionsRules.h"

TStopConditionsForm StopConditionsFormOf(const TStopDeliveryConditions& Conditions, const QStringList& Fields) {
  TStopConditionsForm f;
  f.Group = Conditions.StopGroup;
  f.GroupTicked = !f.Group.isEmpty();
  f.FieldIndex = Conditions.StopField.isEmpty() ? -1 : int(Fields.indexOf(Conditions.StopField));
  if (f.FieldIndex < 0 && Conditions.StopField.isEmpty() && !Fields.isEmpty()) f.FieldIndex = 0;
  f.Value = Conditions.StopValue;
  f.FieldTicked = !Conditions.StopField.isEmpty() && Fields.contains(Conditions.StopField) && !f.Value.isEmpty();
  f.Days = Conditions.StopDays > 0 ? Conditions.StopDays : 0;
  f.ActivityTicked = Conditions.StopDays > 0;
  return f;
}

TStopDeliveryConditions StopConditionsOf(const TStopConditionsForm& Form, const QStringList& Fields) {
  TStopDeliveryConditions c;
  if (Form.GroupTicked) c.StopGroup = Form.Group.trimmed();
  if (Form.FieldTicked && Form.FieldIndex >= 0 && Form.FieldIndex < Fields.size()) {
    c.StopField = Fields[Form.FieldIndex];
    c.StopValue = Form.Value;
  }
  if (Form.ActivityTicked) c.StopDays = Form.Days;
  return c;
}

QString StopConditionsProblem(const TStopConditionsForm& Form, const QStringList& Fields) {
  if (Form.FieldTicked && Form.FieldIndex >= 0 && Form.FieldIndex < Fields.size() && Form.Value.isEmpty())
    return QStringLiteral("You have not specified a value to check in the %1 field.").arg(Fields[Form.FieldIndex]);
  return QString();
}
