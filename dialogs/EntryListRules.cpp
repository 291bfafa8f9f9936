#include "dialogs/EntryListRules.h"

#include <algorithm>

#include "foundation/AsciiCase.h"
#include "foundation/UserMessages.h"

namespace {

bool AnsweredOK(const QString& Text) {
  return ShowUserMessage(TMessageKind::Information, Text, TMessageButtons::OKCancel) == TMessageAnswer::OK;
}

QString Replaced(QString S, std::initializer_list<QChar> Chars) {
  for (QChar C : Chars) S.replace(C, u'_');
  return S;
}

// The entry after the flags; false when it is dropped.
bool ApplyFlags(QString& S, int Flags) {
  if ((Flags & elfNoCommandStrings) && IsCommandString(S)) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The subject lines for web submission messages cannot start with command strings, "
                                   "such as Subscribe or Unsubscribe."));
    return false;
  }
  if ((Flags & elfCommasToUnderscore) && (S.contains(u',') || S.contains(u'\''))) {
    if (!AnsweredOK(QStringLiteral("An item contains a comma or an apostrophe.  These characters have special "
                                   "meanings, so cannot be used.  They will be converted to an underscore character (_)")))
      return false;
    S = Replaced(S, {u',', u'\''});
  }
  if (Flags & elfBlanksToUnderscore) {
    if (S.contains(u' ')) {
      if (!AnsweredOK(QStringLiteral("An item contains a space.  The space character is not supported and will be "
                                     "converted to an underscore character (_)")))
        return false;
      S = Replaced(S, {u' '});
    }
  } else if ((Flags & elfNoBreakChars) && (S.contains(u' ') || S.contains(u',') || S.contains(u'.'))) {
    AnsweredOK(QStringLiteral("An item contains a break character (comma, period or a space).  These characters "
                              "cannot be used."));
    return false;
  }
  if (Flags & elfLowerCase) S = AsciiLower(S);
  if (Flags & elfUpperCase) S = AsciiUpper(S);
  if ((Flags & elfDomainWildcard) && !S.contains(u'@')) S.prepend(QStringLiteral("*@"));
  if (Flags & elfTopLevelWildcard) {
    if (!S.contains(u'.')) S.prepend(u'.');
    if (!S.contains(u'*')) S.prepend(u'*');
  }
  return true;
}

}  // namespace

bool IsCommandString(const QString& S) {
  const QString upper = S.toUpper();
  for (const char* word : {"SUBSCRIBE", "UNSUBSCRIBE", "JOIN", "REMOVE", "CHANGE", "MODIFY"})
    if (upper.startsWith(QLatin1String(word))) return true;
  return false;
}

QStringList ApplyEntryListFlags(const QStringList& Lines, int Flags) {
  const bool keepOrder = Flags & elfKeepOrder;
  QStringList result;
  for (const QString& line : Lines) {
    if (line.trimmed().isEmpty()) continue;
    QString entry = keepOrder ? line : line.trimmed();
    if (ApplyFlags(entry, Flags)) result << entry;
  }
  if (!keepOrder) {
    std::stable_sort(result.begin(), result.end(),
                     [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    result.erase(std::unique(result.begin(), result.end(),
                             [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }),
                 result.end());
  }
  return result;
}

QStringList SplitCommaList(const QString& Text) {
  return Text.isEmpty() ? QStringList() : Text.split(u',');
}

QString JoinCommaList(const QStringList& Entries) { return Entries.join(u','); }
