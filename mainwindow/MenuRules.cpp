/*
 * Works out what menus, hints, the status bar and the quick-access toolbar should show, as
 * functions of the state passed in. They touch no controls and keep no state: the caller gathers
 * the mode, flags and selection, and applies the returned items, widths or texts. The menu rules
 * return their states keyed by the item's caption, so a caption here has to match the one the
 * caller looks up.
 */
#include "mainwindow/MenuRules.h"

#include <algorithm>

#include "foundation/FolderRoutines.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/RibbonTables.h"
#include "memberdb/SqlText.h"
#include "tasks/SendTaskStates.h"

namespace {

constexpr int kHintWrap = 120;

// The rows left out of popQuickToolbar while their action is hidden.
const std::pair<int, const char*> kRowsWithHiddenAction[] = {
    {2, "actNewSMS"}, {4, "actAddFromOutlook"}, {5, "actSyncWithOutlook"}, {17, "actCloseToTray"}};

bool IsHintBreak(QChar C) { return C == u' ' || C == u',' || C == u'-' || C == u'.'; }

}  // namespace

// ---------------------------------------------------------------- quick-access toolbar

TQuickButtonFlags DefaultQuickButtonFlags() {
  TQuickButtonFlags flags{};
  const QList<TQuickButton>& rows = QuickButtonRows();
  for (int i = 0; i < kQuickButtonCount; ++i) flags[i] = rows[i].ShownAtFirst;
  return flags;
}

QList<TQuickMenuItem> QuickToolbarMenuItems(const TQuickButtonFlags& Flags, const QStringList& HiddenActions) {
  QList<TQuickMenuItem> items;
  const QList<TQuickButton>& rows = QuickButtonRows();
  for (int row = 0; row < kQuickButtonCount; ++row) {
    // Only the listed rows can be left out. An item carries its table row number, so omitted rows
    // do not shift the meaning of those that follow.
    const auto* left = std::find_if(std::begin(kRowsWithHiddenAction), std::end(kRowsWithHiddenAction),
                                    [row](const auto& r) { return r.first == row; });
    if (left != std::end(kRowsWithHiddenAction) && HiddenActions.contains(QLatin1String(left->second))) continue;
    items.append({row, QString::fromUtf8(rows[row].Caption), Flags[row]});
  }
  return items;
}

bool QuickButtonShown(int Row, const TQuickButtonFlags& Flags, bool ActionVisible) {
  // The range is tested before Row is used as an index.
  if (Row < 0 || Row >= kQuickButtonCount || !Flags[Row]) return false;
  // A button without an action depends on its flag alone.
  return QuickButtonRows()[Row].Action == nullptr || ActionVisible;
}

// ---------------------------------------------------------------- recent databases

QStringList RecentDatabaseMenuFolders(const QStringList& Recent, const QString& OpenFolder) {
  QStringList folders;
  for (const QString& folder : Recent) {
    const QString f = folder.trimmed();
    // An empty OpenFolder means no database to leave out, so the comparison is skipped. The order
    // of the list is kept.
    if (f.isEmpty() || (!OpenFolder.trimmed().isEmpty() && SameFolder(f, OpenFolder.trimmed()))) continue;
    folders << f;
  }
  return folders;
}

// ---------------------------------------------------------------- ribbon

QString ToolbarHelpTopic(int Mode) {
  // Tested first, so a sending mode takes this topic even if its number falls in a range below.
  if (IsSendingTaskMode(Mode)) return QStringLiteral("index49.htm");
  if (Mode >= 12 && Mode <= 19) return QStringLiteral("index71.htm");
  if (Mode >= 20 && Mode <= 26) return QStringLiteral("index66.htm");
  return QStringLiteral("index1.htm");
}

// ---------------------------------------------------------------- status bar

TStatusPanelWidths StatusPanelWidths(int BarWidth, int Dpi) {
  TStatusPanelWidths w;
  // Two fifths of the bar, capped at 300 pixels at 96 dpi. A bar of 1000 gives 300 and one of 600
  // gives 240; at 144 dpi the cap is 450, so 1000 gives 400.
  w.Panel2 = std::min(BarWidth * 40 / 100, 300 * Dpi / 96);
  // The first panel takes the rest, held at 0 when the bar is too narrow.
  w.Panel0 = std::max(0, BarWidth - w.Panel1 - w.Panel2);
  return w;
}

QString StatusPanelHint(int Panel, int Progress, const QString& OutboxHint, const QString& OwnHint) {
  if (Panel == 2) return OutboxHint;
  if (Panel == 1) return QStringLiteral("Processing: %1%").arg(Progress);
  return OwnHint;
}

QString WrapHintText(const QString& Hint) {
  // A hint that already has line breaks is taken as laid out and returned unchanged.
  if (Hint.contains(u'\n') || Hint.contains(u'\r') || Hint.size() <= kHintWrap) return Hint;
  QString out;
  QString line;
  int lastBreak = -1;  // in line: the position after the last break character
  for (const QChar c : Hint) {
    line += c;
    if (IsHintBreak(c)) lastBreak = int(line.size());
    // The line is cut at its last break once it passes the limit. If the last break ends at 118
    // when character 121 arrives, 118 characters go out and 3 start the next line. A longer run
    // without a break stays whole until one turns up.
    if (line.size() > kHintWrap && lastBreak > 0) {
      out += line.left(lastBreak).trimmed() + u'\n';
      line = line.mid(lastBreak);
      lastBreak = -1;
      for (int i = 0; i < line.size(); ++i)
        if (IsHintBreak(line[i])) lastBreak = i + 1;
    }
  }
  return out + line.trimmed();
}

// ---------------------------------------------------------------- properties panels

TPropertiesFlag PropertiesFlagOfMode(int Mode) {
  // Modes between the ranges, such as 7, have no properties panel.
  if (Mode >= 3 && Mode <= 6) return TPropertiesFlag::Member;
  if (Mode >= 8 && Mode <= 11) return TPropertiesFlag::Task;
  if (Mode == 21) return TPropertiesFlag::Group;
  return TPropertiesFlag::None;
}

// ---------------------------------------------------------------- popup menus

TMenuItemStates RightClickMenuRules(const TRightClickState& S) {
  TMenuItemStates m;
  const bool customExcluded = S.Mode == 6 && (S.CustomFilter == 49 || S.CustomFilter == 50);
  m["Show Only Checked Members"] = {S.CheckColumnShown, S.SelectedRows >= 1 && S.FocusedChecked && !customExcluded,
                                    false};
  m["Invert the Displayed List"] = {S.ShowAdvancedMenuItems, true, false};
  m["Checkbox"] = {S.CheckColumnShown, true, false};
  // With several rows selected, neither this item nor "Unchecked" is ticked, since the focused row
  // does not speak for the others.
  m["Checked"] = {true, true, S.SelectedRows == 1 && S.FocusedChecked};
  m["Unchecked"] = {true, true, S.SelectedRows == 1 && !S.FocusedChecked};
  return m;
}

TMenuItemStates DisplayModeMenuRules(const TDisplayModeState& S) {
  TMenuItemStates m;
  m["Off"] = {true, true, S.DebugLevel == 0};
  m["Normal"] = {true, true, S.DebugLevel == 1};
  m["Detailed"] = {true, true, S.DebugLevel == 2};
  // Ticked together with the level item: level 2 ticks both "Detailed" and this one.
  m["Debug Logging"] = {true, true, S.DebugLevel != 0};
  m["Add Comment to Log..."] = {true, S.DebugLevel != 0, false};
  m["Confirm All Automated Actions"] = {true, true, S.ConfirmAllAutomatedActions};
  m["Send Now without ISP Limits"] = {S.Mode == 8 && S.SendNowEnabled, true, false};
  return m;
}

TMenuItemStates MainGraphMenuRules(bool HasChart) {
  TMenuItemStates m;
  m["Save Chart to File..."] = {true, HasChart, false};
  m["Print Chart..."] = {true, HasChart, false};
  return m;
}

// ---------------------------------------------------------------- start-task menus

QString StartableTaskFilter() {
  // Each arg call fills the lowest marker left, so the calls have to follow the order of the
  // numbers.
  return QStringLiteral("(%1=%2) AND (%3 in (%4,%5,%6))")
      .arg(SqlName(QStringLiteral("MessageType")))
      .arg(0)
      .arg(SqlName(QStringLiteral("Status")))
      .arg(int(tsActive))
      .arg(int(tsPaused))
      .arg(int(tsPending));
}

QList<TStartableTask> StartTaskMenuItems(const QList<TStartableTask>& Tasks) {
  QList<TStartableTask> items;
  // A task with a blank name would give an empty menu line, so it is dropped.
  for (const TStartableTask& t : Tasks)
    if (!t.Name.trimmed().isEmpty()) items << t;
  return items;
}
