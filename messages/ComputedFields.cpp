/*
 * Fills two personalization fields, one from a file and one from a group membership. Both cut
 * their argument out of the placeholder with Argument and turn failures, exceptions included, into
 * an empty text.
 */
#include "messages/ComputedFields.h"

#include <QFileInfo>

#include <cmath>

#include "foundation/CharSet.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/TrimRoutines.h"
#include "messages/MergeServices.h"
#include "messages/PersonalizationDates.h"
#include "messages/PersonalizationFiles.h"

namespace {

QString Argument(const QString& Placeholder, qsizetype PrefixLength) {
  return TrimChars(Placeholder.mid(PrefixLength), TCharSet(" %"));
}

}  // namespace

QString ReadFromFileField(const QString& Placeholder, bool IsHTML) {
  try {
    // 16 is the length of "%Read_From_File:"; backslashes become slashes before the path is
    // checked, so the check and the read see the same path.
    const QString path = Argument(Placeholder, 16).replace(u'\\', u'/');
    if (path.isEmpty()) return QString();
    if (!IsPersonalizationFileAllowed(path) || QFileInfo(path).size() > kMaxPersonalizationFileBytes) {
      AddToDebugLog(QStringLiteral("ReadFromFileField"), QStringLiteral("Refused: ") + path);
      return QString();
    }
    // Plain merges and HTML files take the content unchanged; other files in an HTML merge are
    // escaped below, so "a<b" arrives as "a&lt;b".
    if (!IsHTML || IsHtmlFileName(path, false)) return LoadFileToString(path);
    bool ok = false;
    QStringList lines = ReadTextLines(path, &ok);
    if (!ok) return QString();
    for (QString& line : lines) line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<BR>"));
  } catch (const std::exception&) {
    return QString();
  }
}

QString GroupJoinDateField(const QString& Placeholder, const QString& DateFormat, const QString& DateCurrentYear) {
  try {
    const TDateTime joined = MemberGroupJoinDate(Argument(Placeholder, 17));
    // Any value below 1 counts as no join date.
    if (joined < 1) return QString();
    // The fraction of a TDateTime is the time of day, so floor turns 45000.75 into 45000.
    return FormatPersonalizationDate(DateFormat, DateCurrentYear, QString(), std::floor(joined));
  } catch (const std::exception&) {
    return QString();
  }
}
