#include "messages/ComputedFields.h"

#include <cmath>

#include "foundation/CharSet.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/TrimRoutines.h"
#include "messages/MergeServices.h"
#include "messages/PersonalizationDates.h"

namespace {

QString Argument(const QString& Placeholder, qsizetype PrefixLength) {
  return TrimChars(Placeholder.mid(PrefixLength), TCharSet(" %"));
}

}  // namespace

QString ReadFromFileField(const QString& Placeholder, bool IsHTML) {
  try {
    const QString path = Argument(Placeholder, 16).replace(u'\\', u'/');
    if (path.isEmpty()) return QString();
    if (!IsHTML || IsHtmlFileName(path, false)) return LoadFileToString(path);
    bool ok = false;
    const QStringList lines = ReadTextLines(path, &ok);
    return ok ? lines.join(QStringLiteral("<BR>")) : QString();
  } catch (const std::exception&) {
    return QString();
  }
}

QString GroupJoinDateField(const QString& Placeholder, const QString& DateFormat, const QString& DateCurrentYear) {
  try {
    const TDateTime joined = MemberGroupJoinDate(Argument(Placeholder, 17));
    if (joined < 1) return QString();
    return FormatPersonalizationDate(DateFormat, DateCurrentYear, QString(), std::floor(joined));
  } catch (const std::exception&) {
    return QString();
  }
}
