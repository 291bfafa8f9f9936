#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <optional>

#include "mainwindow/ActionAvailability.h"

namespace {

// What one row expects of one item; an empty member is not checked.
struct TExpect {
  const char* Name;
  std::optional<bool> Enabled{};
  std::optional<bool> Visible{};
  std::optional<bool> Checked{};
  std::optional<QString> Caption{};
};

struct TRow {
  const char* Case;
  std::function<void(TActionState&)> State;
  std::vector<TExpect> Expect;
};

constexpr std::nullopt_t _ = std::nullopt;

// An open database in All Members with one member selected.
TActionState OpenState() {
  TActionState s;
  s.Mode = 3;
  s.Open = true;
  s.Rows = 1;
  s.CurrentEmail = "anna@example.com";
  return s;
}

void Check(const std::vector<TRow>& Rows, TActionChanges (*Rules)(const TActionState&)) {
  for (const TRow& row : Rows) {
    TActionState state = OpenState();
    row.State(state);
    const TActionChanges changes = Rules(state);
    for (const TExpect& e : row.Expect) {
      SCOPED_TRACE(std::string(row.Case) + ": " + e.Name);
      const auto it = changes.find(QString::fromLatin1(e.Name));
      ASSERT_NE(it, changes.end());
      const TActionChange& c = it->second;
      if (e.Enabled) {
        EXPECT_EQ(c.Enabled, e.Enabled);
      }
      if (e.Visible) {
        EXPECT_EQ(c.Visible, e.Visible);
      }
      if (e.Checked) {
        EXPECT_EQ(c.Checked, e.Checked);
      }
      if (e.Caption) {
        EXPECT_EQ(c.Caption, e.Caption);
      }
    }
  }
}

TEST(ActionAvailability, MemberAndListCommands) {
  const std::vector<TRow> rows = {
      {"no database open",
       [](TActionState& s) {
         s.Open = false;
         s.ClipboardHasText = true;
         s.EmailSoftware = 1;
         s.EnableSMSSending = true;
       },
       {{"actAddAddresses", false}, {"actCheckForNew", false}, {"actPasteAddresses", false},
        {"actAddFromOutlook", false}, {"actFindMember", false}, {"actQuickFind", false}, {"actNewEmail", false},
        {"actNewSMS", false, true}, {"actNewCampaign", false}, {"actPhoneMember", false}}},
      {"open, clipboard text, mail software",
       [](TActionState& s) {
         s.ClipboardHasText = true;
         s.EmailSoftware = 1;
       },
       {{"actAddAddresses", true}, {"actPasteAddresses", true}, {"actAddFromOutlook", true}, {"actNewEmail", true},
        {"actNewCampaign", true}}},
      {"open, no mail software, empty clipboard",
       [](TActionState& s) { s.EmailSoftware = 0; },
       {{"actAddFromOutlook", false}, {"actPasteAddresses", false}}},
      {"no member selected",
       [](TActionState& s) { s.Rows = 0; },
       {{"actEmailToSelection", false, _, _, "New Email to Selection..."},
        {"actBlockMember", false, _, _, "Block address"},
        {"actBlockDomain", false, _, _, "Block domain"},
        {"actRemoveMember", false, true},
        {"actMemberCanSend", _, _, false},
        {"actMemberCannotSend", _, _, false}}},
      {"one member selected",
       [](TActionState& s) {
         s.CurrentSendRights = true;
         s.CurrentVacation = true;
         s.AllowDuplicateEmailAddresses = true;
       },
       {{"actEmailToSelection", true, _, _, "Email Member..."},
        {"actSMSToSelection", true, false, _, "SMS to Member..."},
        {"actBlockMember", true, _, _, "Block address: anna@example.com"},
        {"actBlockDomain", true, _, _, "Block domain: Example.com"},
        {"actCapitalizeNames", _, false},
        {"actUpdateField", _, false},
        {"actFindDuplicates", false, true},
        {"actResetBounces", _, false},
        {"actMemberCanSend", _, _, true},
        {"actMemberCannotSend", _, _, false},
        {"actVacationModeOn", _, _, true},
        {"actVacationModeOff", _, _, false},
        {"actVacationMode", true, true, true}}},
      {"two members selected, duplicates allowed",
       [](TActionState& s) {
         s.Rows = 2;
         s.AllowDuplicateEmailAddresses = true;
         s.ShowAdvancedMenuItems = true;
         s.CurrentSendRights = true;
       },
       {{"actEmailToSelection", true, _, _, "New Email to Selection..."},
        {"actBlockMember", true, _, _, "Block 2 selected addresses"},
        {"actBlockDomain", true, _, _, "Block domains of 2 selected members"},
        {"actCapitalizeNames", _, true},
        {"actUpdateField", _, true},
        {"actFindDuplicates", true, true},
        {"actResetBounces", _, true},
        {"actMemberCanSend", _, _, false},
        {"actPhoneMember", false}}},
      {"two members selected, duplicates not allowed",
       [](TActionState& s) { s.Rows = 2; },
       {{"actFindDuplicates", true, false}, {"actResetBounces", _, false}}},
      {"one member with a valid phone",
       [](TActionState& s) { s.CurrentPhoneValid = true; },
       {{"actPhoneMember", true}}},
      {"SMS sending on",
       [](TActionState& s) { s.EnableSMSSending = true; },
       {{"actSMSToSelection", true, true}, {"actNewSMS", true, true}}},
      {"SMS sending off",
       [](TActionState& s) { s.EnableSMSSending = false; },
       {{"actSMSToSelection", _, false}, {"actNewSMS", _, false}}},
      {"member sending allowed",
       [](TActionState& s) { s.AllowMemberSending = true; },
       {{"actSendingRights", true, true}}},
      {"automated messages on",
       [](TActionState& s) {
         s.SendWelcomeMessageForUnassignedGroups = true;
         s.SendBirthdayGreetings = true;
       },
       {{"actSendWelcomeMessage", true, true}, {"actSendBirthdayGreeting", true, true},
        {"actSendSubscriptionReminder", true, false}}},
      {"mode 3: the alphabet bar is checked and disabled",
       [](TActionState&) {},
       {{"actShowAlphabetToolbar", false, _, true}, {"actShowMemberProperties", true}, {"actGroupPanelPosition", _, false},
        {"actGridSorting", true}, {"actGridColumns", true}}},
      {"mode 5 with the alphabet flag",
       [](TActionState& s) {
         s.Mode = 5;
         s.AlphabetBarShown = true;
         s.MemberPropertiesShown = true;
       },
       {{"actShowAlphabetToolbar", true, _, true}, {"actShowMemberProperties", true, _, true}}},
      {"mode 4",
       [](TActionState& s) { s.Mode = 4; },
       {{"actGroupPanelPosition", _, true}, {"actShowAlphabetToolbar", true, _, false}}},
      {"task view: the selection does not count",
       [](TActionState& s) {
         s.Mode = 8;
         s.TaskPropertiesShown = true;
       },
       {{"actEmailToSelection", false, _, _, "Email Member..."},
        {"actBlockMember", false, _, _, "Block address"},
        {"actMemberCanSend", _, _, false},
        {"actMemberCannotSend", _, _, true},
        {"actEditMember", false, false},
        {"sepMemberPanel", _, false},
        {"actShowTaskProperties", true, _, true},
        {"actShowMemberProperties", false},
        {"actGridSorting", true},
        {"actExportSendingTasks", _, true}}},
      {"log view without its frame's grid",
       [](TActionState& s) { s.Mode = 15; },
       {{"actGridSorting", false}, {"actGridColumns", false}, {"actExportSendingTasks", _, false}}},
      {"log view with its frame's grid",
       [](TActionState& s) {
         s.Mode = 15;
         s.HistoryFrameHasGrid = true;
       },
       {{"actGridSorting", true}}},
      {"statistics page without a grid",
       [](TActionState& s) { s.Mode = 24; },
       {{"actGridColumns", false}, {"actShowGroupProperties", false}}},
      {"home page",
       [](TActionState& s) { s.Mode = 0; },
       {{"actGridSorting", false}, {"actHomePage", _, true}, {"actQuickAlphaSelector", false}}},
  };
  Check(rows, ActionListUpdateRules);
}

TEST(ActionAvailability, GroupCommands) {
  const std::vector<TRow> rows = {
      {"groups view, a node selected, two checked",
       [](TActionState& s) {
         s.Mode = 4;
         s.HasGroupTree = s.TreeIsShowGroups = s.TreeHasSelection = s.TreeSeveralChecked = true;
         s.TreeNodeCount = 5;
         s.AllowSubGroups = true;
       },
       {{"actEditGroup", true}, {"actDeleteGroup", true}, {"actNewSubGroup", true, true}, {"actGroupsSelectAll", true},
        {"actGroupsFindGroup", true, true}, {"actMergeGroups", true}, {"actGroupHistory", true},
        {"actGroupReportEmail", true}}},
      {"the Groups view's tree outside mode 4 is not usable",
       [](TActionState& s) {
         s.Mode = 3;
         s.HasGroupTree = s.TreeIsShowGroups = s.TreeHasSelection = true;
         s.TreeNodeCount = 5;
       },
       {{"actEditGroup", false}, {"actGroupsSelectAll", false}, {"actGroupsFindGroup", false, false},
        {"actMergeGroups", false}, {"actGroupHistory", false}}},
      {"a dialog's tree in another view is usable",
       [](TActionState& s) {
         s.Mode = 3;
         s.HasGroupTree = s.TreeHasSelection = true;
         s.TreeNodeCount = 2;
       },
       {{"actEditGroup", true}, {"actGroupsDeselectAll", true}, {"actMergeGroups", false}}},
      {"31 groups without check marks still enable Merge Groups",
       [](TActionState& s) {
         s.Mode = 4;
         s.HasGroupTree = s.TreeIsShowGroups = true;
         s.TreeNodeCount = 31;
       },
       {{"actMergeGroups", true}, {"actEditGroup", false}}},
      {"no groups checked",
       [](TActionState& s) { s.Mode = 4; },
       {{"actMergeGroups", false}, {"actEditGroup", false}, {"actGroupsSelectAll", false},
        {"actAllGroupsReportPreview", true}, {"actAllGroupsReportSave", true}}},
      {"group grid with a current group and two rows",
       [](TActionState& s) {
         s.Mode = 21;
         s.HasGroupGrid = true;
         s.CurrentGroupDisplayName = "Sports";
         s.GroupGridSelectedRows = 2;
         s.AllowSubGroups = true;
       },
       {{"actEditGroup", true}, {"actMergeGroups", true}, {"actGroupHistory", true}, {"actGroupsFindGroup", true, true},
        {"actGroupsSelectAll", false}, {"actExportGroupTree", _, true}}},
      {"group grid without a current group",
       [](TActionState& s) {
         s.Mode = 21;
         s.HasGroupGrid = true;
       },
       {{"actEditGroup", false}, {"actMergeGroups", false}, {"actExportGroupTree", _, false}}},
      {"statistics page reporting a group",
       [](TActionState& s) {
         s.Mode = 23;
         s.StatisticsFrame = s.StatisticsGroupSelected = true;
       },
       {{"actEditGroup", true}, {"actGroupReportPreview", true}, {"actDeleteGroup", false}, {"actGroupHistory", false}}},
  };
  Check(rows, ActionListUpdateRules);
}

TEST(ActionAvailability, ReportActionsCarryTheirOperation) {
  const TActionChanges c = ActionListUpdateRules(OpenState());
  EXPECT_EQ(c.at("actAllGroupsReportPreview").Tag, 5);
  EXPECT_EQ(c.at("actGroupReportPreview").Tag, 5);
  EXPECT_EQ(c.at("actAllGroupsReportEmail").Tag, 2);
  EXPECT_EQ(c.at("actGroupReportEmail").Tag, 2);
  EXPECT_EQ(c.at("actAllGroupsReportSave").Tag, 0);
  EXPECT_EQ(c.at("actGroupReportSave").Tag, 0);
  EXPECT_EQ(c.at("actAllGroupsReportProps").Tag, 10);
  EXPECT_EQ(c.at("actGroupReportProps").Tag, 10);
}

TEST(ActionAvailability, RibbonToolbarsAndRemainingCommands) {
  const std::vector<TRow> rows = {
      {"home page with its graphs",
       [](TActionState& s) {
         s.Mode = 0;
         s.HomePageShowSendingGraph = true;
       },
       {{"tpnStatistics", _, true}, {"tpnStatisticsPeriod", _, false}, {"tpnDisplay", _, false}}},
      {"home page without graphs",
       [](TActionState& s) { s.Mode = 0; },
       {{"tpnStatistics", _, false}, {"tpnDisplay", _, true}}},
      {"chart view",
       [](TActionState& s) { s.Mode = 25; },
       {{"tpnStatistics", _, true}, {"tpnStatisticsPeriod", _, true}, {"tpnDisplay", _, false},
        {"actHomePage", _, false}}},
      {"statistics groups page",
       [](TActionState& s) { s.Mode = 21; },
       {{"tpnStatistics", _, true}, {"tpnDisplay", _, true}}},
      {"close to tray set",
       [](TActionState& s) {
         s.CloseToTray = true;
         s.ActiveGridExists = true;
       },
       {{"actCloseToTray", _, true}, {"actQuickAlphaSelector", true},
        {"actSupportPage", _, _, _, "Support Forum"}, {"btnSendingRights", _, _, _, "Sending"}}},
  };
  Check(rows, ActionListUpdateRules);
}

TEST(ActionAvailability, FileMenuFollowsTheMode) {
  const std::vector<TRow> rows = {
      {"no database open",
       [](TActionState& s) { s.Open = false; },
       {{"actImportFromFile", false, true}, {"actImportFromBackup", false, true}, {"actImportHeader", true},
        {"actExportToFile", false, true}}},
      {"member view",
       [](TActionState&) {},
       {{"actPrintMember", _, true}, {"actPrintDB", _, true}, {"actPrintMessage", _, false},
        {"actPrintHistory", _, false}, {"actPrintHeader", true}, {"actExportToFile", true, true},
        {"actImportFromFile", true, true}}},
      {"task view",
       [](TActionState& s) { s.Mode = 9; },
       {{"actPrintMessage", _, true}, {"actPrintDB", _, false}, {"actExportToFile", false, true}}},
      {"history parent",
       [](TActionState& s) { s.Mode = 12; },
       {{"actPrintHistory", _, true}, {"actExportHistory", false, true}, {"actPrintHeader", false},
        {"actExportToFile", _, false}}},
      {"log view",
       [](TActionState& s) { s.Mode = 18; },
       {{"actPrintHistory", _, true}, {"actImportHistory", _, true}, {"actExportHistory", true, true},
        {"actPrintHeader", true}}},
      {"statistics parent: graph entries shown but disabled, Print disabled",
       [](TActionState& s) { s.Mode = 20; },
       {{"actPrintStatisticsGraph", false, true}, {"actExportStatisticsGraph", false, true},
        {"actPrintStatisticsGrid", _, false}, {"actPrintHeader", false}}},
      {"group cloud",
       [](TActionState& s) { s.Mode = 22; },
       {{"actPrintStatisticsGraph", _, false}, {"actPrintStatisticsGrid", _, true}}},
      {"activity chart",
       [](TActionState& s) { s.Mode = 23; },
       {{"actPrintStatisticsGraph", true, true}, {"actExportStatisticsGrid", _, true}}},
      {"home page",
       [](TActionState& s) { s.Mode = 0; },
       {{"actPrintDB", _, true}, {"actPrintMember", _, false}, {"actPrintHeader", true}}},
      {"help pages",
       [](TActionState& s) { s.Mode = 7; },
       {{"actPrintHeader", false}}},
      {"Outlook with advanced items, groups statistics",
       [](TActionState& s) {
         s.Mode = 21;
         s.EmailSoftware = 1;
         s.ShowAdvancedMenuItems = true;
       },
       {{"actExportToOutlook", _, true}, {"actExportOutlookFolder", _, true}, {"actExportToFile", _, false}}},
      {"other mail software",
       [](TActionState& s) { s.EmailSoftware = 2; },
       {{"actExportToOutlook", _, false}, {"actExportOutlookFolder", _, false}}},
  };
  Check(rows, FileMenuRules);
}

TEST(ActionAvailability, TheSendCommandsNameTheirRecipients) {
  const std::vector<TRow> rows = {
      {"all members", [](TActionState&) {}, {{"actNewEmail", _, _, _, "New Email to Mailing List..."}}},
      {"groups checked",
       [](TActionState& s) {
         s.Mode = 4;
         s.TreeHasCheckedOrSelected = true;
       },
       {{"actNewEmail", _, _, _, "New Email to Selected Groups..."}}},
      {"groups view without a group", [](TActionState& s) { s.Mode = 4; },
       {{"actNewEmail", _, _, _, "New Email to Mailing List..."}}},
      {"search shown",
       [](TActionState& s) {
         s.Mode = 5;
         s.MemberGridConnected = true;
       },
       {{"actNewEmail", _, _, _, "New Email to Displayed Members..."}}},
      {"search without the grid's data", [](TActionState& s) { s.Mode = 6; },
       {{"actNewEmail", _, _, _, "New Email to Mailing List..."}}},
      {"ISP limits restrict sending",
       [](TActionState& s) { s.SendingRestricted = true; },
       {{"actISPLimits", _, true}, {"tbrAlphabet2", _, true}, {"actPrintMember", _, true}}},
      {"alphabet bar hidden in the home page",
       [](TActionState& s) {
         s.Mode = 0;
         s.AlphabetBarShown = true;
       },
       {{"actISPLimits", _, false}, {"tbrAlphabet2", _, false}}},
  };
  Check(rows, ToolbarButtonRules);
  TActionState s = OpenState();
  s.Mode = 5;
  s.MemberGridConnected = true;
  const TActionChanges c = ToolbarButtonRules(s);
  EXPECT_EQ(c.at("actNewCampaign").Hint, "Schedule a series of messages to Displayed Members...");
  EXPECT_EQ(c.at("actNewSMS").Hint, "Send an SMS message to the mobile phones of Displayed Members...");
}

TEST(ActionAvailability, TheOpenDatabaseIsDisabledInTheRecentList) {
  EXPECT_FALSE(RecentDatabaseEntryEnabled(" /home/u/Lists/Chess/ ", "/home/u/Lists/Chess"));
  EXPECT_TRUE(RecentDatabaseEntryEnabled("/home/u/Lists/Chess", "/home/u/Lists/Choir"));
  EXPECT_TRUE(RecentDatabaseEntryEnabled("/home/u/Lists/Chess", ""));
}

TEST(ActionAvailability, NothingChangesWhileTheWindowIsInTheTray) {
  TActionState s = OpenState();
  s.WindowVisible = false;
  EXPECT_TRUE(ActionListUpdateRules(s).empty());
  EXPECT_TRUE(FileMenuRules(s).empty());
  EXPECT_TRUE(ToolbarButtonRules(s).empty());
}

TEST(ActionAvailability, LaterRulesReplaceEarlierOnesPropertyByProperty) {
  TActionChanges earlier, later;
  earlier["a"].Enabled = true;
  earlier["a"].Caption = QString("one");
  later["a"].Enabled = false;
  later["b"].Visible = true;
  MergeActionChanges(earlier, later);
  EXPECT_EQ(earlier["a"].Enabled, false);
  EXPECT_EQ(earlier["a"].Caption, "one");
  EXPECT_EQ(earlier["b"].Visible, true);
}

TEST(ActionAvailability, BlockCaptionsWriteLargeCountsWithSeparators) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(BlockMemberCaption(12345, "x@y.z"), "Block 12,345 selected addresses");
  EXPECT_EQ(BlockDomainCaption(1, "someone@mail.example.org"), "Block domain: Mail.example.org");
  QLocale::setDefault(before);
}

}  // namespace
