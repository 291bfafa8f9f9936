/*
 * Both functions format first and quote last, so the quoted and the bare form hold the same text.
 */
#include "memberdb/SqlDateText.h"

#include "memberdb/SqlText.h"

QString DateToSQLStr(bool Quote, TDateTime Date) {
  const QString Text = DateToIsoText(Date);
  return Quote ? SqlText(Text) : Text;
}

QString DateTimeToSQLStr(bool Quote, TDateTime DateTime) {
  const QString Text = DateTimeToIsoText(DateTime);
  return Quote ? SqlText(Text) : Text;
}
