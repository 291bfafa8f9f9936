#include "mainwindow/FileToolCommands.h"

#include "gui/dialogs/dlgAboutBox.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/frmmain.h"
#include "memberdb/DatabaseCopy.h"
#include "gui/memberdb/GroupTree.h"
#include "memberdb/dmML.h"
#include "gui/memberdb/dlgGroupFind.h"

namespace {

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// The group tree a group command works on: the one handed to the window,
// else the Groups view's (filled from the open database when empty).
TXjvCheckTreeView* CommandGroupTree(Tfrmmain& Window) {
  if (TXjvCheckTreeView* tree = Window.GetActiveGroupTree()) return tree;
  TXjvCheckTreeView* tree = Window.GroupTree();
  if (tree && tree->topLevelItemCount() == 0) Window.GroupPanel().Reload();
  return tree;
}

QStringList GroupNames(const TXjvCheckTreeView& Tree) {
  QStringList names;
  for (TXjvTreeNode* node : Tree.AllNodes()) names << node->Text();
  return names;
}

// The command a header of the File menu stands for in the view Mode.
QString FileHeaderCommand(const QString& Header, int Mode) {
  const bool tasks = Mode >= 8 && Mode <= 11, logs = Mode >= 13 && Mode <= 19;
  const bool graph = Mode == 21 || (Mode >= 23 && Mode <= 26), grid = Mode == 22;
  if (Header == QLatin1String("actImportHeader")) {
    if (Mode == 15) return QStringLiteral("actImportVacations");
    if (Mode == 16) return QStringLiteral("actImportUnsubscribers");
    if (Mode == 19) return QStringLiteral("actImportHistory");
    return QStringLiteral("actImportFromFile");
  }
  if (Header == QLatin1String("actExportHeader")) {
    if (tasks) return QStringLiteral("actExportSendingTasks");
    if (logs) return QStringLiteral("actExportHistory");
    if (graph) return QStringLiteral("actExportStatisticsGraph");
    if (grid) return QStringLiteral("actExportStatisticsGrid");
    return QStringLiteral("actExportToFile");
  }
  if (tasks) return QStringLiteral("actPrintMessage");
  if (logs) return QStringLiteral("actPrintHistory");
  if (graph) return QStringLiteral("actPrintStatisticsGraph");
  if (grid) return QStringLiteral("actPrintStatisticsGrid");
  return QStringLiteral("actPrintDB");
}

}  // namespace

void InstallFileToolCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  // The headers of the File menu open their entries; a click runs the
  // entry of the view.
  for (const char* header : {"actImportHeader", "actExportHeader", "actPrintHeader"})
    list.SetHandler(QLatin1String(header), [&Window, name = QString::fromLatin1(header)] {
      Window.ActionList().Execute(FileHeaderCommand(name, Window.GetCurrentMode()));
    });
  list.SetHandler(QStringLiteral("actAboutQVTHeader"), [&Window] { Window.ActionList().Execute(QStringLiteral("actAboutQVT")); });
  list.SetHandler(QStringLiteral("actBackup"), [&Window] {
    if (!OpenDatabase()) return;
    Window.SetLastUsageTime(QStringLiteral("BU"));
    RunBackUpMailingList(true, true, false);
  });
  list.SetHandler(QStringLiteral("actCopyDBToFolder"), [&Window] {
    TdmML* db = OpenDatabase();
    if (!db) return;
    Window.newformpreparation();
    CopyDatabaseToFolder(*db, false);
    Window.AfterDialogDisplay(false, true);
  });
  list.SetHandler(QStringLiteral("actCopySettingsToFolder"), [&Window] {
    Window.newformpreparation();
    CopySettingsToFolder(false);
    Window.AfterDialogDisplay(false, true);
  });
  list.SetHandler(QStringLiteral("actGroupsFindGroup"), [&Window] {
    if (Window.GetCurrentMode() == 21 && !Window.GetActiveGroupTree()) {
      try {
        Window.FindGroupInGrid(Window.GetGroupGrid(false));
      } catch (const std::exception& E) {
        Window.AppException(E);
      }
      return;
    }
    TXjvCheckTreeView* tree = CommandGroupTree(Window);
    if (!tree) return;
    Window.SetLastUsageTime(QStringLiteral("FG"));
    FindGroupInTreeWithDialog(tree, GroupNames(*tree));
  });
  list.SetHandler(QStringLiteral("actExportGroupTree"), [&Window] {
    TXjvCheckTreeView* tree = CommandGroupTree(Window);
    if (!tree) return;
    const QString file = SelectFileToSave(QStringLiteral("Export Group Tree"), QStringLiteral("Text File (*.txt)|*.txt"),
                                          true, QString(), QStringLiteral("Groups.txt"), QString());
    if (!file.isEmpty()) SaveGroupTreeToFile(*tree, file);
  });
  list.SetHandler(QStringLiteral("actAboutQVT"), [&Window] {
    Window.SetLastUsageTime(QStringLiteral("AB"));
    ShowAboutBox(&Window);
    Window.UpdateMainCaption();
  });
  TMainRibbon& ribbon = Window.Ribbon();
  ribbon.SetItemHandler(QStringLiteral("Display QVT Folders..."), [&Window] { ShowKeyFolders(Window); });
}
