#include "foundation/StopDeliveryConditions.h"

#include <QRegularExpression>
#include <QStringList>

#include "foundation/TextRoutines.h"
#include "foundation/TrimRoutines.h"

void ClearStopDeliveryConditions(TStopDeliveryConditions& C) { C = TStopDeliveryConditions(); }

QString StopDeliveryConditionsToText(const TStopDeliveryConditions& C) {
  if (C.StopGroup.isEmpty() && C.StopField.isEmpty() && C.StopDays <= 0) return QString();
  return QStringList({"StopGroup=" + C.StopGroup, "StopField=" + C.StopField, "StopValue=" + C.StopValue,
                      "StopDays=" + QString::number(C.StopDays)})
      .join(QStringLiteral("\r\n"));
}

void ParseStopDeliveryConditions(const QString& S, TStopDeliveryConditions& C) {
  ClearStopDeliveryConditions(C);
  static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
  for (const QString& line : TrimStr(S, true).split(kLineBreak)) {
    const QString value = TextAfter(line, QStringLiteral("="), true);
    if (line.startsWith(QLatin1String("StopGroup=")))
      C.StopGroup = value;
    else if (line.startsWith(QLatin1String("StopField=")))
      C.StopField = value;
    else if (line.startsWith(QLatin1String("StopValue=")))
      C.StopValue = value;
    else if (line.startsWith(QLatin1String("StopDays="))) {
      bool ok = false;
      C.StopDays = value.toInt(&ok);
      if (!ok) C.StopDays = 0;
    }
  }
}

QString DescribeStopDeliveryConditions(const TStopDeliveryConditions& C) {
  QString text;
  if (!C.StopGroup.isEmpty()) text += QStringLiteral("Joins group \"%1\", ").arg(C.StopGroup);
  if (!C.StopField.isEmpty()) text += QStringLiteral("Field \"%1\" is \"%2\", ").arg(C.StopField, C.StopValue);
  if (C.StopDays > 0) text += QStringLiteral("Activity in last %1 days, ").arg(C.StopDays);
  return text + QStringLiteral("Unsubscribes");
}
