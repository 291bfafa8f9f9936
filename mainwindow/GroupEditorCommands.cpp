#include "mainwindow/GroupEditorCommands.h"

#include <QPointer>

#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/memberdb/GroupEditorServices.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/dmML.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TGroupEditorProgramSettings SettingsOf(Tfrmmain& Window) {
  const TSettingsRecords& r = Window.Settings().Records();
  TGroupEditorProgramSettings s;
  s.Editor.DisableHistory = r.Database.DisableHistory;
  s.Editor.DisableStatistics = r.Database.DisableStatistics;
  s.Editor.SaveSubscribeMessages = r.Database.SaveSubscribeMessages;
  s.Editor.StatsChartsTimeScale = r.StatsCharts.StatsChartsTimeScale;
  s.Editor.StatsChartsStyle = r.StatsCharts.StatsChartsStyle;
  s.Editor.StatsChartsVerticalLabels = r.StatsCharts.StatsChartsVerticalLabels;
  s.Editor.StatsChartsShowBounces = r.StatsCharts.StatsChartsShowBounces;
  s.Editor.StatsChartsShowAdminDeletes = r.StatsCharts.StatsChartsShowAdminDeletes;
  s.Editor.StatsChartsStackColumns = r.StatsCharts.StatsChartsStackColumns;
  s.Editor.MainChartUniqueOnly = r.Charts.MainChartUniqueOnly;
  s.Editor.IncludeTime = r.Display.IncludeTime;
  s.Editor.ShownDelayedMessagesWarning = r.Flags.ShownDelayedMessagesWarning;
  QPointer<Tfrmmain> window(&Window);
  s.Editor.RecordDelayedMessagesWarning = [window] {
    if (!window) return;
    window->Settings().Records().Flags.ShownDelayedMessagesWarning = true;
    window->Settings().SaveEntries();
  };
  s.Switches.MemberSending = r.MemberSending.AllowMemberSending;
  s.Switches.DoubleOptIn = r.OptIn.SubscribeDoubleOptIn;
  s.Switches.DoubleOptOut = r.OptIn.UnsubscribeDoubleOptIn;
  s.SubscribeDoubleOptIn = r.OptIn.SubscribeDoubleOptIn;
  s.UnsubscribeDoubleOptIn = r.OptIn.UnsubscribeDoubleOptIn;
  return s;
}

// The group of the tree's selected node, -1 for none.
int SelectedGroupID(TXjvCheckTreeView* Tree) {
  TXjvTreeNode* node = Tree ? Tree->SelectedNode() : nullptr;
  return node ? GroupNodeID(node) : -1;
}

}  // namespace

void InstallGroupEditorCommands(Tfrmmain& Window) {
  const auto settings = [&Window] { return SettingsOf(Window); };
  InstallGroupEditorServices(&OpenDatabase, settings);
  SetAddressListEditorHook([](QWidget* Owner, QStringList& Addresses) {
    return AskEmailAddressList(Owner, Addresses, QStringLiteral("Edit your address list:"), true, false, false, false);
  });
  SetGroupMessageFileHook([](int Kind, int FileID) {
    switch (Kind) {
      case gmkSubscribeAck: return GetGroupSubscribeMessageFileName(FileID, false);
      case gmkUnsubscribeAck: return GetGroupUnsubscribeMessageFileName(FileID, false);
      case gmkWelcome: return GetGroupWelcomeMessageFileName(FileID, false);
      case gmkReminder: return GetGroupReminderMessageFileName(FileID, false);
      case gmkDoubleOptIn: return GetGroupSubDoubleOptMessageFileName(FileID, false);
      default: return GetGroupUnsubDoubleOptMessageFileName(FileID, false);
    }
  });
  // The editor run between the window's dialog bracket.
  const auto run = [&Window, settings](auto Work) {
    return [&Window, settings, Work] {
      TdmML* db = OpenDatabase();
      if (!db) return;
      const TGroupEditorProgramSettings s = settings();
      GroupEditSettings() = s.Editor;
      Window.newformpreparation();
      Work(*db, s, Window.GetActiveGroupTree());
      Window.AfterDialogDisplay(true, false);
    };
  };
  TActionList& list = Window.ActionList();
  list.SetHandler(QStringLiteral("actNewGroup"),
                  run([](TdmML& DB, const TGroupEditorProgramSettings& S, TXjvCheckTreeView* Tree) {
                    QString name;
                    EditGroupInTree(DB, Tree, S.Switches.MemberSending, S.SubscribeDoubleOptIn, -1,
                                    S.UnsubscribeDoubleOptIn, name);
                  }));
  list.SetHandler(QStringLiteral("actNewSubGroup"),
                  run([](TdmML& DB, const TGroupEditorProgramSettings& S, TXjvCheckTreeView* Tree) {
                    QString name;
                    EditGroupInTree(DB, Tree, S.Switches.MemberSending, S.SubscribeDoubleOptIn, SelectedGroupID(Tree),
                                    S.UnsubscribeDoubleOptIn, name);
                  }));
  list.SetHandler(QStringLiteral("actEditGroup"),
                  run([](TdmML& DB, const TGroupEditorProgramSettings& S, TXjvCheckTreeView* Tree) {
                    TXjvTreeNode* node = Tree ? Tree->SelectedNode() : nullptr;
                    if (!node || GroupNodeID(node) <= 0) return;
                    EditGroupByName(DB, Tree, node->Text(), S.Switches.MemberSending, false,
                                    S.UnsubscribeDoubleOptIn, S.SubscribeDoubleOptIn);
                  }));
}
