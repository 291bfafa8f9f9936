/*
 * Answers the recipients dialog's questions about its current choice: which groups are meant, what
 * caption to show and whether the list can wait until sending starts. Each function works only
 * from the TRecipientSelection passed in and changes nothing. Groups count only while the main
 * window is in the group view, which InGroupView tests.
 */
#include "tasks/RecipientTexts.h"

#include "tasks/RecipientCount.h"

namespace {
constexpr int kGroupView = 4;
bool InGroupView(const TRecipientSelection& S) { return S.ViewMode == kGroupView; }
}  // namespace

bool IsMemberView(int ViewMode) { return ViewMode >= 3 && ViewMode <= 6; }

QStringList NonEmptyLines(const QStringList& Lines) {
  QStringList out;
  for (const QString& line : Lines)
    if (!line.trimmed().isEmpty()) out << line.trimmed();
  return out;
}

QString GetGroupFilterText(const TRecipientSelection& S) {
  if (S.Source == rsAllMembers) return QStringLiteral("ALL GROUPS");
  // With CheckedGroups "A,B" the text is "A,B", or "NOT A,B" when the view hides their members.
  if (S.Source == rsSelectedGroups && InGroupView(S))
    return (S.HideCheckedGroups ? QStringLiteral("NOT ") : QString()) + S.CheckedGroups;
  return QString();
}

bool IsShowingSelectedGroups(const TRecipientSelection& S) {
  return S.Source == rsSelectedGroups && InGroupView(S) && !S.HideCheckedGroups;
}

QString GetSelectedGroups(const TRecipientSelection& S) {
  return IsShowingSelectedGroups(S) ? S.CheckedGroups : QString();
}

QString GetGroupsOrAllGroups(const TRecipientSelection& S) {
  if (S.Source == rsAllMembers) return QStringLiteral("All Groups");
  // Checked members are accepted here as well, unlike in GetSelectedGroups, which answers '' for
  // them.
  if ((S.Source == rsSelectedGroups || S.Source == rsCheckedMembers) && InGroupView(S) && !S.HideCheckedGroups)
    return S.CheckedGroups;
  return QString();
}

QString GetRecipientsCaption(const TRecipientSelection& S, bool LongForm) {
  QString shortText, longText;
  switch (S.Source) {
    case rsAllMembers:
      shortText = QStringLiteral("All Groups");
      longText = QStringLiteral("All Mailing List Members");
      break;
    case rsFile:
      if (!S.FileName.isEmpty()) {
        shortText = QStringLiteral("File: ") + S.FileName;
        longText = QStringLiteral("Contacts in File: ") + S.FileName;
      }
      break;
    case rsCustomList: {
      // Blank lines do not count: one contact among empty lines is captioned by its own text,
      // while a list of blank lines leaves both texts empty.
      const QStringList lines = NonEmptyLines(S.CustomList);
      if (lines.size() == 1) {
        shortText = longText = lines.first();
      } else if (!lines.isEmpty()) {
        shortText = QStringLiteral("Specified Contacts");
        longText = QStringLiteral("%1 Specified Contacts").arg(lines.size());
      }
      break;
    }
    default:
      if (S.HasRecords && S.GridBound) {
        shortText = S.SelectionCaption;
        longText = S.SelectionCaptionLong;
        if (S.Source == rsCheckedMembers) {
          const QString suffix = QStringLiteral(" (Checked Members only)");
          // The suffix goes only on a text that exists. On an empty one it would stand alone and
          // keep the "NO RECIPIENTS SPECIFIED" text below from being used.
          if (!shortText.isEmpty()) shortText += suffix;
          if (!longText.isEmpty()) longText += suffix;
        }
      }
      break;
  }
  if (shortText.isEmpty()) shortText = QStringLiteral("NO RECIPIENTS SPECIFIED");
  if (!LongForm) return shortText;
  // The short text is filled by now, so a missing long text still gives a caption.
  return longText.isEmpty() ? shortText : longText;
}

bool CanBuildRecipientsLater(const TRecipientSelection& S) {
  if (S.MessageType != 1) return false;
  bool sourceAllows = S.Source == rsAllMembers ||
                      (S.Source == rsSelectedGroups && InGroupView(S) && !S.CheckedGroups.trimmed().isEmpty());
  // Checked groups made up only of spaces count as none, and an exclusion list of blank lines does
  // not stand in the way.
  return sourceAllows && NonEmptyLines(S.ExclusionList).isEmpty() && !S.DaysChecked;
}
