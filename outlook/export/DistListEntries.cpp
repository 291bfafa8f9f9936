#include "outlook/export/DistListEntries.h"

#include "foundation/IniFile.h"

const QString kDistListSection = QStringLiteral("DistributionLists");

namespace {

bool NeedsEscape(QChar C, bool AtEnd) {
  if (C.unicode() < 0x20 || C.unicode() == 0x7F) return true;
  if (AtEnd && C.isSpace()) return true;
  switch (C.unicode()) {
    case u'%': case u'=': case u';': case u'#': case u'[': case u']': case u'"':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString DistListKey(const QString& GroupName) {
  QString key;
  key.reserve(GroupName.size());
  for (qsizetype i = 0; i < GroupName.size(); ++i) {
    const QChar c = GroupName.at(i);
    if (NeedsEscape(c, i == 0 || i == GroupName.size() - 1))
      key += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    else
      key += c;
  }
  return key;
}

QString ReadDistListEntryID(TCustomIniFile& Ini, const QString& GroupName) {
  return Ini.ReadString(kDistListSection, DistListKey(GroupName), QString());
}

void WriteDistListEntryID(TCustomIniFile& Ini, const QString& GroupName, const QString& EntryID) {
  Ini.WriteString(kDistListSection, DistListKey(GroupName), EntryID);
}
