#include "dialogs/AddressSelectionFilter.h"

#include "foundation/MailRoutines.h"
#include "memberdb/SqlText.h"

namespace {

bool HasControlCharacter(const QString& S) {
  for (const QChar c : S)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace

QString AddressSelectionFilter(const QStringList& Lines) {
  QStringList conditions;
  const QString field = SqlName(QStringLiteral("Email"));
  for (const QString& line : Lines) {
    const QString address = CleanEmailAddress(line);
    if (address.isEmpty() || HasControlCharacter(address) || !IsValidEmailFormat(address)) continue;
    conditions << QStringLiteral("(%1=%2)").arg(field, SqlText(address));
  }
  return conditions.join(QStringLiteral(" OR "));
}
