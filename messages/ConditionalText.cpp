#include "messages/ConditionalText.h"

#include "messages/ConditionList.h"

namespace {

const QString kConditionPrefix = QStringLiteral("CONDITION:");

}  // namespace

bool ApplyConditionalText(const QString& Text, const QStringList& TrueConditions,
                          const QStringList& FalseConditions, bool RemoveUnknown, QString& Output) {
  TConditionList list;
  list.SetText(Text);
  if (!list.Errors().isEmpty()) {
    Output.clear();
    for (const QString& error : list.Errors()) Output += error + QStringLiteral("\r\n");
    return false;
  }
  list.Evaluate(TrueConditions, FalseConditions, RemoveUnknown);
  Output = list.Text();
  return true;
}

bool ApplyConditionalTextInPlace(QString& Text, const QStringList& TrueConditions,
                                 const QStringList& FalseConditions, bool RemoveUnknown) {
  QString output;
  if (!ApplyConditionalText(Text, TrueConditions, FalseConditions, RemoveUnknown, output)) return false;
  Text = output;
  return true;
}

bool IsConditionField(const QString& S) {
  return S.startsWith(kConditionPrefix) || (S.startsWith(u'%') && QStringView(S).mid(1).startsWith(kConditionPrefix));
}

QString RemoveConditionPrefix(const QString& S) {
  if (!IsConditionField(S)) return S;
  return S.mid((S.startsWith(u'%') ? 1 : 0) + kConditionPrefix.size());
}

QString UnwrapConditionField(const QString& S, bool Rewrap) {
  if (!IsConditionField(S)) return S;
  QString r = S.startsWith(u'%') ? S.mid(1) : S;
  const qsizetype close = r.indexOf(u'%');
  if (close >= 0) r.truncate(close);
  return Rewrap ? u'%' + r + u'%' : r;
}

QString UnescapeHtmlComparison(const QString& S) {
  QString r = S;
  return r.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&lt;"), QLatin1String("<"));
}

QString ConditionKey(const QString& S) {
  QString r = S;
  return UnescapeHtmlComparison(r.replace(u'=', u'~'));
}
