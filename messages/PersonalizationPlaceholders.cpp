#include "messages/PersonalizationPlaceholders.h"

#include <QStringList>

QString NormalizeFieldPlaceholder(const QString& Placeholder) {
  QString s = Placeholder.trimmed();
  if (s.startsWith(u'%')) s.remove(0, 1);
  if (s.endsWith(u'%')) s.chop(1);
  s.replace(u' ', u'_').replace(u'%', u'^');
  s = s.trimmed();
  return u'%' + s + u'%';
}

QString MakeFieldPlaceholder(const QString& Prefix, const QString& Name, bool WithPercents) {
  if (Name.isEmpty()) return QString();
  const QString normal = NormalizeFieldPlaceholder(Prefix + Name);
  return WithPercents ? normal : normal.mid(1, normal.size() - 2);
}

QString DateAdjustedPlaceholder(const QString& Placeholder, bool Minus, int Amount, TDatePeriod Period) {
  if (Amount == 0 || !Placeholder.endsWith(u'%')) return Placeholder;
  static const char kLetters[] = {'d', 'w', 'm', 'y'};
  return Placeholder.chopped(1) + (Minus ? u'-' : u'+') + QString::number(Amount) +
         QLatin1Char(kLetters[int(Period)]) + u'%';
}

QString ReadFromFilePlaceholder(const QString& FileName) {
  return QStringLiteral("%Read_From_File:") + (FileName.isEmpty() ? QStringLiteral("???") : FileName) + u'%';
}

QString GroupJoinDatePlaceholder(const QString& Group) {
  return QStringLiteral("%Group_Join_Date:") + (Group.isEmpty() ? QStringLiteral("???") : Group) + u'%';
}

bool TakesDateAdjustment(const QString& Placeholder, bool IsCustomField) {
  static const QStringList dates = {"%Date%", "%CurrentDay%", "%CurrentMonth%", "%CurrentYear%", "%DateCode%"};
  if (dates.contains(Placeholder, Qt::CaseInsensitive)) return true;
  return IsCustomField && Placeholder.contains(QStringLiteral("Date%"), Qt::CaseInsensitive);
}
