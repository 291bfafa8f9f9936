#include "gui/messages/personalization/ConditionalTextBlock.h"

#include "gui/memberdb/ConditionEditorRules.h"
#include "messages/ConditionalText.h"
#include "messages/editor/personalization/PersonalizationMenu.h"

QString BuildConditionalTextBlock(const QString& Field, const QString& Operator, const QString& Value,
                                  const QString& Text, const QString& ElseText) {
  QString op = Operator;
  QString value = Value;
  if (Operator == QLatin1String("=~") || Operator == QLatin1String("<>~")) {
    op = Operator.chopped(1) + QStringLiteral("NOTHING");
    value.clear();
  }
  QString block = QStringLiteral("%CONDITION:") + QString(Field.trimmed()).replace(u' ', u'_') + op + value + u'%' + Text;
  if (!ElseText.isEmpty()) block += QStringLiteral("%CONDITION:ELSE%") + ElseText;
  return block + QStringLiteral("%CONDITION:END%");
}

QString ConditionalTextOkError(const QString& Operator, const QString& Value, const QString& Text,
                               const QString& ElseText) {
  const bool takesValue = IsNotLikeOperator(Operator);
  if (takesValue && Value.trimmed().isEmpty()) return QStringLiteral("You have not specified the value to compare.");
  // The value ends the condition's header at its first "%": one holding a
  // "%" (or a block marker) would make a different block from the one shown.
  if (takesValue && Value.contains(u'%'))
    return QStringLiteral("The value to compare cannot contain the character \"%\".");
  if (Text.isEmpty() && ElseText.isEmpty())
    return QStringLiteral("You have not specified any text to output when your condition is met.");
  return QString();
}

QStringList ConditionalTextGivenFields(const QStringList& Names) {
  QStringList fields;
  for (const QString& n : Names)
    if (!IsConditionField(n)) fields << n;
  const QStringList first = {"%Email%", "%FirstName%", "%LastName%", "%FullName%"};
  int at = 0;
  for (const QString& f : first)
    if (!fields.contains(f, Qt::CaseInsensitive)) fields.insert(at++, f);
  return fields;
}

QStringList ConditionalTextExtraFields(const QStringList& Fields, quint8 Groups) {
  QStringList fields = Fields;
  if (Groups & pfgAcknowledgement) fields.prepend(QStringLiteral("Processing Success"));
  if (Groups & pfgGroup) fields.prepend(QStringLiteral("%Group%"));
  fields << QStringLiteral("%Date%") << QStringLiteral("%SenderEmail%") << QStringLiteral("%SenderName%")
         << QStringLiteral("%Signature%") << QStringLiteral("%Random:10%");
  return fields;
}
