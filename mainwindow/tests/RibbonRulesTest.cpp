/*
 * Checks the rules behind ribbon, menus, keys, quick-access buttons and styles as plain functions
 * and tables, without building a window. What a rule depends on goes in as arguments or as a
 * context struct whose defaults a test then changes, and the answer is compared as a value. Tables
 * refer to each other by name or row number, so the first tests look up these references, and a
 * renamed action or a shifted row fails there. The key, help-topic and properties cases run in
 * loops that put the case's name or mode into the failure text.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "mainwindow/ActionDefinitions.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MenuRules.h"
#include "mainwindow/RibbonTables.h"
#include "mainwindow/UIStyles.h"

namespace {

// ---------------------------------------------------------------- tables

TEST(RibbonTablesTest, EveryButtonMenuAndQuickButtonNamesAKnownAction) {
  QSet<QString> known;
  for (const TActionDefinition& d : ActionDefinitions()) known.insert(QString::fromUtf8(d.Name));
  // Collected instead of asserted one by one, so a single run names the unknown entries of all the
  // tables.
  QStringList unknown;
  for (const TRibbonToolbar& t : RibbonToolbars())
    for (const TRibbonButton& b : t.Buttons) {
      const QString item = QLatin1String(b.Item);
      // Two items are let through by name: they may stand in the toolbars without being in the
      // action table.
      if (item != "sepMemberPanel" && item != "edtQuickFind" && !known.contains(item)) unknown << item;
      if (b.Menu && !FindPopupMenu(QLatin1String(b.Menu))) unknown << QLatin1String(b.Menu);
    }
  // A std::function because the lambda calls itself for submenus. It captures itself and unknown
  // by reference, so it must not outlive this test body. An entry without a submenu has an empty
  // Sub, which ends the recursion.
  std::function<void(const QList<TMenuEntry>&)> walk = [&](const QList<TMenuEntry>& entries) {
    for (const TMenuEntry& e : entries) {
      if (e.IsAction() && !known.contains(e.Item)) unknown << e.Item;
      walk(e.Sub);
    }
  };
  for (const TPopupMenuDefinition& m : PopupMenuDefinitions()) walk(m.Entries);
  for (const TFileMenuEntry& e : FileMenuEntries()) {
    if (!known.contains(QLatin1String(e.Action))) unknown << QLatin1String(e.Action);
    for (const char* s : e.Sub)
      if (!known.contains(QLatin1String(s))) unknown << QLatin1String(s);
  }
  for (const TQuickButton& q : QuickButtonRows())
    if (q.Action && !known.contains(QLatin1String(q.Action))) unknown << QLatin1String(q.Action);
  EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
}

TEST(RibbonTablesTest, PagesQuickRowsAndFileMenuNotes) {
  EXPECT_EQ(RibbonPages(), QList<QString>({"Home", "Sending Task", "History", "Group", "Tools", "View"}));
  // Asserted, since rows 8 and 19 are read by index next. The same row numbers serve the flags and
  // QuickButtonShown, so inserting a row shifts them there too.
  ASSERT_EQ(QuickButtonRows().size(), kQuickButtonCount);
  EXPECT_STREQ(QuickButtonRows()[8].Button, "qbtQuickStartTask");
  EXPECT_STREQ(QuickButtonRows()[19].Menu, "popRecentDatabase");
  // Every sub-entry of the File menu has its note, the top entries none.
  for (const TFileMenuEntry& e : FileMenuEntries()) {
    // Fails only for an entry that has both a note and sub-entries; one without sub-entries may
    // have a note of its own.
    EXPECT_TRUE(FileMenuNote(QLatin1String(e.Action)).isEmpty() || e.Sub.isEmpty()) << e.Action;
    for (const char* s : e.Sub) EXPECT_FALSE(FileMenuNote(QLatin1String(s)).isEmpty()) << s;
  }
  EXPECT_EQ(FileMenuNote("actPrintDB"), "Output a list of members to your printer");
}

// ---------------------------------------------------------------- key table

struct TKeyCase {
  const char* Name;
  int Key;
  bool Shift, Ctrl, Alt;
  std::function<void(TKeyContext&)> Context;
  QList<TKeyCommand> Expected;
  // Independent of Expected: F5 gives a command and is still not consumed.
  bool Consumed;
};

TEST(KeyTableTest, EachRowAnswersItsKeyInItsContextOnly) {
  auto none = [](TKeyContext&) {};
  auto grid = [](TKeyContext& k) {
    k.Mode = 3;
    k.MemberGridFocused = true;
  };
  auto textBox = [](TKeyContext& k) {
    k.Mode = 5;
    k.TextBoxFocused = true;
    k.SearchValueFocused = true;
  };
  using C = TKeyCommand;
  // The three flags after the key are Shift, Ctrl and Alt. Rows often differ in one fact, which
  // shows what decides: Ctrl+Alt+S yields nothing without selected members and EmailToSelection
  // with them. In these rows the deletes and the copies are consumed, the others are not.
  const QList<TKeyCase> cases = {
      {"Shift+F5 clears the caches only", Qt::Key_F5, true, false, false, none, {C::ClearCaches}, false},
      {"F5 refreshes", Qt::Key_F5, false, false, false, none, {C::RefreshView}, false},
      {"Ctrl+F5 refreshes", Qt::Key_F5, false, true, false, none, {C::RefreshView}, false},
      {"Delete in the grid removes and stops", Qt::Key_Delete, false, false, false, grid, {C::RemoveMember}, true},
      {"Shift+Delete in the grid too", Qt::Key_Delete, true, false, false, grid, {C::RemoveMember}, true},
      {"Ctrl+D in the grid", Qt::Key_D, false, true, false, grid, {C::RemoveMember}, true},
      {"Delete in a history view", Qt::Key_Delete, false, false, false,
       [](TKeyContext& k) { k.Mode = 15; }, {C::HistoryDelete}, true},
      {"Delete in the group grid", Qt::Key_Delete, false, false, false,
       [](TKeyContext& k) { k.Mode = 21; }, {C::DeleteGroup}, true},
      {"Delete in the search box does nothing here", Qt::Key_Delete, false, false, false, textBox, {}, false},
      {"Ctrl+Alt+D", Qt::Key_D, false, true, true, none, {C::DebugLogOn}, false},
      {"Ctrl+Alt+N", Qt::Key_N, false, true, true, none, {C::NewMember}, false},
      {"Ctrl+Alt+O", Qt::Key_O, false, true, true, none, {C::OutlookSync}, false},
      {"Ctrl+Alt+S needs a selection", Qt::Key_S, false, true, true, none, {}, false},
      {"Ctrl+Alt+S with one", Qt::Key_S, false, true, true, [](TKeyContext& k) { k.MembersSelected = true; },
       {C::EmailToSelection}, false},
      {"Ctrl+Shift+C", Qt::Key_C, true, true, false, none, {C::CommandListProcessor}, false},
      {"Ctrl+Shift+L", Qt::Key_L, true, true, false, textBox, {C::ImportLegacyDatabase}, false},
      {"Ctrl+Shift+S", Qt::Key_S, true, true, false, none, {C::SendWithoutLimits}, false},
      {"Ctrl+Shift+V", Qt::Key_V, true, true, false, none, {C::PasteAsSelection}, false},
      {"Enter in the group tree", Qt::Key_Return, false, false, false,
       [](TKeyContext& k) { k.GroupTreeFocused = true; }, {C::SearchGroups}, false},
      {"Shift+Enter in the group tree is not alone", Qt::Key_Return, true, false, false,
       [](TKeyContext& k) { k.GroupTreeFocused = true; }, {}, false},
      {"Shift+Enter in a search value", Qt::Key_Enter, true, false, false, textBox, {C::StartSearch}, false},
      {"Ctrl+C copies in the grid", Qt::Key_C, false, true, false, grid, {C::Copy}, true},
      {"Ctrl+K copies in the grid", Qt::Key_K, false, true, false, grid, {C::Copy}, true},
      {"Ctrl+C in a text box belongs to it", Qt::Key_C, false, true, false, textBox, {}, false},
      {"Ctrl+V pastes text", Qt::Key_V, false, true, false, [](TKeyContext& k) { k.ClipboardHasText = true; },
       {C::PasteAddresses}, false},
      {"Ctrl+V without text", Qt::Key_V, false, true, false, none, {}, false},
      {"Ctrl+V in a text box", Qt::Key_V, false, true, false,
       [](TKeyContext& k) {
         // Text is on the clipboard here too, so it is the text box that stops the paste.
         k.ClipboardHasText = true;
         k.TextBoxFocused = true;
       },
       {}, false},
      {"Ctrl+Enter in a member view with a selection", Qt::Key_Return, false, true, false,
       [](TKeyContext& k) {
         k.Mode = 4;
         k.MembersSelected = true;
       },
       {C::UpdateField}, false},
      {"Ctrl+Enter outside member views", Qt::Key_Return, false, true, false,
       [](TKeyContext& k) {
         // Same selection as the row before, so the mode alone turns UpdateField off.
         k.Mode = 8;
         k.MembersSelected = true;
       },
       {}, false},
      {"Ctrl+A", Qt::Key_A, false, true, false, grid, {C::SelectAll}, false},
      {"Ctrl+A in the group tree", Qt::Key_A, false, true, false, [](TKeyContext& k) { k.GroupTreeFocused = true; },
       {}, false},
      {"Ctrl+L", Qt::Key_L, false, true, false, none, {C::ResendLastMessage}, false},
      {"Ctrl+S", Qt::Key_S, false, true, false, none, {C::SendNowOrSave}, false},
      {"Ctrl+T", Qt::Key_T, false, true, false, none, {C::StartTaskNow}, false},
      {"Alt+G", Qt::Key_G, false, false, true, none, {C::NewTopGroup}, false},
      {"Shift+F3", Qt::Key_F3, true, false, false, none, {C::FixCapitalisation}, false},
      {"F3 alone", Qt::Key_F3, false, false, false, none, {}, false},
      {"a plain letter", Qt::Key_X, false, false, false, grid, {}, false},
  };
  for (const TKeyCase& c : cases) {
    TKeyContext k;
    k.Key = c.Key;
    k.Shift = c.Shift;
    k.Ctrl = c.Ctrl;
    k.Alt = c.Alt;
    c.Context(k);
    const TKeyResult r = KeyTableCommands(k);
    EXPECT_EQ(r.Commands, c.Expected) << c.Name;
    EXPECT_EQ(r.Consumed, c.Consumed) << c.Name;
  }
}

// ---------------------------------------------------------------- quick-access toolbar

TEST(QuickToolbarRulesTest, TheMenuLeavesOutRowsOfHiddenActionsAndChecksTheVisibleRows) {
  const TQuickButtonFlags flags = DefaultQuickButtonFlags();
  // One character per row, 21 in all; the ones stand at rows 0, 7, 12 and 17.
  EXPECT_EQ(GetQuickButtonFlags(flags), "100000010000100001000");
  QList<TQuickMenuItem> items = QuickToolbarMenuItems(flags, {});
  ASSERT_EQ(items.size(), 21);
  EXPECT_EQ(items[2].Caption, "New SMS");
  EXPECT_TRUE(items[12].Checked);
  EXPECT_FALSE(items[13].Checked);
  items = QuickToolbarMenuItems(flags, {"actNewSMS", "actCloseToTray"});
  QList<int> rows;
  // Collects Row, not the position in the menu: once row 2 is left out, the two no longer agree.
  // Row 17 is switched on in the flags and still goes, so a hidden action outweighs its flag, and
  // 21 - 2 leaves 19.
  for (const TQuickMenuItem& i : items) rows << i.Row;
  EXPECT_EQ(items.size(), 19);
  EXPECT_FALSE(rows.contains(2));
  EXPECT_FALSE(rows.contains(17));
  EXPECT_TRUE(rows.contains(4));
}

TEST(QuickToolbarRulesTest, AButtonNeedsItsRowAndItsActionAMenuButtonItsRowAlone) {
  TQuickButtonFlags flags{};
  flags[2] = true;
  flags[8] = true;
  EXPECT_FALSE(QuickButtonShown(2, flags, false));  // New SMS with SMS sending off
  EXPECT_TRUE(QuickButtonShown(2, flags, true));
  EXPECT_TRUE(QuickButtonShown(8, flags, false));   // the start-task button
  EXPECT_FALSE(QuickButtonShown(19, flags, true));
  // Row 21 is one past the last, 20, and is answered with false.
  EXPECT_FALSE(QuickButtonShown(21, flags, true));
}

// ---------------------------------------------------------------- recent databases, help, status bar

TEST(MenuRulesTest, TheRecentMenusNeverOfferTheOpenDatabase) {
  // The entries mix trailing slashes and a blank. The slash is ignored when comparing with the
  // open folder, so "/data/shop" is dropped for "/data/shop/", yet the remaining entries keep
  // their own spelling. The blank one goes in each case, even with no database open.
  const QStringList recent = {"/data/club/", "/data/shop", " ", "/data/other/"};
  EXPECT_EQ(RecentDatabaseMenuFolders(recent, "/data/shop/"), QStringList({"/data/club/", "/data/other/"}));
  EXPECT_EQ(RecentDatabaseMenuFolders(recent, "/data/club"), QStringList({"/data/shop", "/data/other/"}));
  EXPECT_EQ(RecentDatabaseMenuFolders(recent, ""), QStringList({"/data/club/", "/data/shop", "/data/other/"}));
}

TEST(MenuRulesTest, TheHelpTopicFollowsTheView) {
  // The modes include the ends of each range: 8 and 11, 12 and 19, 20 and 26. Mode 27 falls back
  // to the topic of 0 and 3.
  const std::pair<int, const char*> cases[] = {{0, "index1.htm"},  {3, "index1.htm"},  {8, "index49.htm"},
                                               {11, "index49.htm"}, {12, "index71.htm"}, {19, "index71.htm"},
                                               {20, "index66.htm"}, {26, "index66.htm"}, {27, "index1.htm"}};
  for (const auto& [mode, topic] : cases) EXPECT_EQ(ToolbarHelpTopic(mode), topic) << mode;
}

TEST(MenuRulesTest, StatusPanelsShareTheBarAndTheProgressHintShowsItsPercent) {
  // At 96 dpi the two panels leave 100 for the rest: 1000 - 300 - 600 and 500 - 200 - 200.
  TStatusPanelWidths w = StatusPanelWidths(1000, 96);
  EXPECT_EQ(w.Panel2, 300);
  EXPECT_EQ(w.Panel0, 600);
  w = StatusPanelWidths(500, 96);
  EXPECT_EQ(w.Panel2, 200);
  EXPECT_EQ(w.Panel0, 200);
  w = StatusPanelWidths(1000, 120);
  EXPECT_EQ(w.Panel2, 375);
  // Narrower than those 100, so the width stops at 0 and does not go negative.
  EXPECT_EQ(StatusPanelWidths(50, 96).Panel0, 0);
  // The first argument picks the text: 1 the percentage, 2 the outbox text, and 0 the panel's own
  // hint.
  EXPECT_EQ(StatusPanelHint(1, 40, "outbox", "own"), "Processing: 40%");
  EXPECT_EQ(StatusPanelHint(2, 40, "outbox", "own"), "outbox");
  EXPECT_EQ(StatusPanelHint(0, 40, "outbox", "own"), "own");
}

TEST(MenuRulesTest, LongHintsAreWrappedAtBreakCharactersShortOnesAndBrokenOnesStay) {
  QString long1;
  // 10 words of 7 characters and 20 of 8 make 230, or 229 once trimmed, well over the 121 allowed
  // in a line.
  for (int i = 0; i < 30; ++i) long1 += QStringLiteral("word%1, ").arg(i);
  const QString wrapped = WrapHintText(long1.trimmed());
  const QStringList lines = wrapped.split(u'\n');
  ASSERT_GE(lines.size(), 2);
  for (const QString& line : lines) EXPECT_LE(line.size(), 121) << line.toStdString();
  EXPECT_TRUE(lines[0].endsWith(u',')) << lines[0].toStdString();
  // Only spaces and line breaks may differ, so wrapping neither loses nor repeats text.
  EXPECT_EQ(QString(wrapped).remove(u'\n').remove(u' '), QString(long1).remove(u' '));
  EXPECT_EQ(WrapHintText("short hint"), "short hint");
  // 130 characters in a row are over the limit, but the text has a line break already and comes
  // back unchanged.
  const QString broken = QString(130, u'x') + "\nmore";
  EXPECT_EQ(WrapHintText(broken), broken);
}

TEST(MenuRulesTest, ClosingThePropertiesPanelClearsTheFlagOfTheView) {
  // Modes at the edges: 3 and 6 give Member, 8 and 11 Task, and Group holds for 21 but not for its
  // neighbours 20 and 22.
  const std::pair<int, TPropertiesFlag> cases[] = {
      {0, TPropertiesFlag::None},   {3, TPropertiesFlag::Member}, {6, TPropertiesFlag::Member},
      {7, TPropertiesFlag::None},   {8, TPropertiesFlag::Task},   {11, TPropertiesFlag::Task},
      {20, TPropertiesFlag::None},  {21, TPropertiesFlag::Group}, {22, TPropertiesFlag::None}};
  for (const auto& [mode, flag] : cases) EXPECT_EQ(PropertiesFlagOfMode(mode), flag) << mode;
}

// ---------------------------------------------------------------- popup menus

TEST(MenuRulesTest, RightClickMenuFollowsTheCheckColumnTheSelectionAndTheAdvancedSetting) {
  TRightClickState s;
  s.Mode = 3;
  TMenuItemStates m = RightClickMenuRules(s);
  EXPECT_FALSE(m["Show Only Checked Members"].Visible);
  EXPECT_FALSE(m["Checkbox"].Visible);
  EXPECT_FALSE(m["Invert the Displayed List"].Visible);
  s.CheckColumnShown = true;
  // One selected row takes its mark from the focused member: Checked is set, Unchecked is not.
  s.SelectedRows = 1;
  s.FocusedChecked = true;
  s.ShowAdvancedMenuItems = true;
  m = RightClickMenuRules(s);
  EXPECT_TRUE(m["Show Only Checked Members"].Visible);
  EXPECT_TRUE(m["Show Only Checked Members"].Enabled);
  EXPECT_TRUE(m["Checked"].Checked);
  EXPECT_FALSE(m["Unchecked"].Checked);
  EXPECT_TRUE(m["Invert the Displayed List"].Visible);
  // With two rows neither item is marked, although FocusedChecked is still true.
  s.SelectedRows = 2;
  m = RightClickMenuRules(s);
  EXPECT_FALSE(m["Checked"].Checked);
  EXPECT_FALSE(m["Unchecked"].Checked);
  // The check column is still shown, so it is this mode with this filter that disables the item.
  s.Mode = 6;
  s.CustomFilter = 49;
  EXPECT_FALSE(RightClickMenuRules(s)["Show Only Checked Members"].Enabled);
}

TEST(MenuRulesTest, ModeTreeMenuShowsTheDebugLevelAndTheUnlimitedSendOnlyInTheOutbox) {
  TDisplayModeState s;
  TMenuItemStates m = DisplayModeMenuRules(s);
  EXPECT_TRUE(m["Off"].Checked);
  EXPECT_FALSE(m["Debug Logging"].Checked);
  EXPECT_FALSE(m["Add Comment to Log..."].Enabled);
  EXPECT_FALSE(m["Send Now without ISP Limits"].Visible);
  s.DebugLevel = 2;
  s.Mode = 8;
  s.SendNowEnabled = true;
  s.ConfirmAllAutomatedActions = true;
  m = DisplayModeMenuRules(s);
  EXPECT_TRUE(m["Detailed"].Checked);
  EXPECT_FALSE(m["Normal"].Checked);
  EXPECT_TRUE(m["Debug Logging"].Checked);
  EXPECT_TRUE(m["Add Comment to Log..."].Enabled);
  EXPECT_TRUE(m["Send Now without ISP Limits"].Visible);
  EXPECT_TRUE(m["Confirm All Automated Actions"].Checked);
  EXPECT_FALSE(MainGraphMenuRules(false)["Print Chart..."].Enabled);
}

TEST(MenuRulesTest, StartTaskMenusListNamedStartableEmailTasks) {
  EXPECT_EQ(StartableTaskFilter(), "(\"MessageType\"=0) AND (\"Status\" in (1,11,0))");
  // The name of task 4 is blank, so it is left out and task 7 moves up to index 1 with its own id.
  const QList<TStartableTask> items = StartTaskMenuItems({{3, "Newsletter", ""}, {4, "  ", ""}, {7, "Offer", ""}});
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1].TaskID, 7);
}

// ---------------------------------------------------------------- styles

TEST(UIStylesTest, NamesStylerStylesAndTheDpiRule) {
  // Indexed up to kUIStyleCount, so a new style needs its name here as well.
  const char* names[] = {"Windows White", "Windows Blue", "Office Blue", "Office Silver", "Office Black"};
  for (int s = 0; s < kUIStyleCount; ++s) {
    EXPECT_EQ(GetUIStyleName(s), names[s]);
    // The round trip alone would accept two numbers swapped in both directions, hence the fixed
    // values below.
    EXPECT_EQ(UIStyleOfStylerStyle(StylerStyleOfUIStyle(s)), s);
  }
  EXPECT_EQ(StylerStyleOfUIStyle(0), 17);
  EXPECT_EQ(StylerStyleOfUIStyle(4), 16);
  EXPECT_EQ(UIStyleOfStylerStyle(3), 1);
  EXPECT_EQ(GetUIStyleName(5), "");
  const TRibbonMetrics at120 = RibbonMetrics(120);
  EXPECT_EQ(at120.FileButtonHeight, 30);
  EXPECT_EQ(at120.TabHeight, 32);
  EXPECT_EQ(at120.FileButtonWidth, 68 - kRibbonTabSpacing + 1);
  // At 96 dpi the height is 0, not the 24 that 30 * 96 / 120 would give.
  EXPECT_EQ(RibbonMetrics(96).FileButtonHeight, 0);
}

}  // namespace
