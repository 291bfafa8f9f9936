#include "mainwindow/StatusTexts.h"

#include "foundation/NumberRoutines.h"
#include "mainwindow/ModeTree.h"

namespace {
const QString kProductName = QStringLiteral("Quorvant");
}

QString MainCaptionText(const QString& PanelCaption, const QString& DatabaseName) {
  if (!PanelCaption.isEmpty()) return QStringLiteral("%1  - %2").arg(kProductName, PanelCaption);
  return QStringLiteral("%1  (Mailing List: %2)").arg(kProductName, DatabaseName);
}

QString CountStatusText(const TMemberCount& C) {
  if (IsSendingTaskMode(C.Mode) || IsHistoryMode(C.Mode) || IsStatisticsMode(C.Mode)) return QString();
  const QString shown = IntToStrSep(C.Shown);
  const QString total = IntToStrSep(C.Total);
  const int percent = CalcPercent(C.Shown, C.Total, true);
  if (C.Mode == 4) {
    if (C.CheckedGroups <= 0 && C.Shown == 0) return QStringLiteral("No groups are selected");
    if (C.ShowMembersOfGroups) {
      if (C.CheckedGroups == 1)
        return QStringLiteral("Selected group contains %1 members (%2% of the total membership of %3)")
            .arg(shown).arg(percent).arg(total);
      return QStringLiteral("%1 selected groups contain %2 members (%3% of the total membership of %4)")
          .arg(IntToStrSep(C.CheckedGroups), shown).arg(percent).arg(total);
    }
    if (C.CheckedGroups == 1)
      return QStringLiteral("Mailing list without selected group contains %1 members (%2% of the total membership of %3)")
          .arg(shown).arg(percent).arg(total);
    return QStringLiteral("Mailing list without %1 selected groups contain %2 members (%3% of the total membership of %4)")
        .arg(IntToStrSep(C.CheckedGroups), shown).arg(percent).arg(total);
  }
  if (C.Mode == 6 && !C.HasDataSource) return QStringLiteral("A valid filter is not selected");
  if (C.Filtered)
    return QStringLiteral("Found %1 members (%2% of the total membership of %3)").arg(shown).arg(percent).arg(total);
  return QStringLiteral("Mailing list contains %1 members").arg(shown);
}

QString StatusBarText(int Mode, int SelectedRows, const QString& CountText, const QString& HistoryText) {
  QString text = CountText;
  if (IsMemberMode(Mode) && SelectedRows > 1)
    text = QStringLiteral("%1 selected members").arg(IntToStrSep(SelectedRows));
  else if (IsSendingTaskMode(Mode) && SelectedRows > 1)
    text = QStringLiteral("%1 selected sending tasks").arg(IntToStrSep(SelectedRows));
  else if (IsHistoryMode(Mode))
    text = HistoryText;
  return QStringLiteral(" ") + text.trimmed();
}
