/*
 * Builds one SQL comparison of a date column, picking the pattern by operator and wrapping the
 * result so that it can be joined with others.
 */
#include "memberdb/SqlDateConditions.h"

#include "foundation/Exceptions.h"
#include "memberdb/SqlDateText.h"

QString BuildDateCondition(const QString& FieldSQL, int Evaluator, TDateTime Value, TDateTime Value2) {
  const QString F = FieldSQL;
  const QString V = DateTimeToSQLStr(true, Value);
  const QString V2 = DateTimeToSQLStr(true, Value2);
  const bool Range = Value2 > 0;
  QString Condition;
  switch (Evaluator) {
    case 0:
      // The range leaves its end out: from May 1 to May 2 it takes every time on May 1 but not
      // midnight of May 2. Operator 10 includes both ends.
      Condition = Range ? QStringLiteral("(%1>=%2) AND (%1<%3)").arg(F, V, V2) : QStringLiteral("%1=%2").arg(F, V);
      break;
    case 1:
      Condition = Range ? QStringLiteral("(%1<%2) OR (%1>=%3)").arg(F, V, V2) : QStringLiteral("%1<>%2").arg(F, V);
      break;
    case 4: Condition = QStringLiteral("%1<%2").arg(F, V); break;
    case 5: Condition = QStringLiteral("%1<=%2").arg(F, V); break;
    case 6: Condition = QStringLiteral("%1>%2").arg(F, V); break;
    case 7: Condition = QStringLiteral("%1>=%2").arg(F, V); break;
    case 10: Condition = QStringLiteral("(%1>=%2) AND (%1<=%3)").arg(F, V, V2); break;
    case 11: Condition = QStringLiteral("(%1<%2) OR (%1>%3)").arg(F, V, V2); break;
    default: throw EError(QStringLiteral("Unknown evaluator"));
  }
  // These operators have no lower bound of their own, so the guard adds one. The inner parentheses
  // keep the OR of operator 11 together under the AND.
  if (Evaluator == 4 || Evaluator == 5 || Evaluator == 11)
    Condition = QStringLiteral("(%1) AND (%2>'1899-12-31')").arg(Condition, F);
  return "(" + Condition + ")";
}
