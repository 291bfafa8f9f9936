#include "mainwindow/GridGroupCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include "dialogs/MemberBatchActions.h"
#include "dialogs/MemberFind.h"
#include "dialogs/options/OptionsPages.h"
#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/MenuRoutines.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupFind.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GridCommandRules.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberDialogProgramServices.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/rfmSendTasksGrid.h"

namespace {

constexpr int kQuickFindMembersMode = 3;
constexpr int kGroupTreeMode = 4;
constexpr int kCheckFiltersMode = 6;
constexpr int kGroupHistoryMode = 19;
constexpr int kGroupGridMode = 21;
constexpr int kGroupNameColumn = 1;  // the group grid's display-name column
const char* const kInvertFailed = "Error encountered inverting your displayed list.";
const char* const kShowCheckedFailed = "Error encountered showing only the checked members.";
const char* const kNoValidGroupItem = "You have not selected a valid group item";

TdmML* GridCommandDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

QLineEdit* QuickFindBox(Tfrmmain& Window) { return Window.findChild<QLineEdit*>(QStringLiteral("edtQuickFind")); }

// The member grid's focus on the member, in its view or else in the All
// Members view; false when no view shows it.
bool FocusFoundMember(Tfrmmain& Window, int MemberID) {
  if (IsMemberMode(Window.GetCurrentMode()) && FocusMemberInGrid(Window, MemberID)) return true;
  Window.SelectMode(kQuickFindMembersMode, QString(), true);
  return FocusMemberInGrid(Window, MemberID);
}

// "Find...": a member by part of its name or address (its window opens), or
// in a task view a task (its properties open); the box emptied after a find.
void QuickFind(Tfrmmain& Window) {
  QLineEdit* box = QuickFindBox(Window);
  if (!box || box->text().isEmpty()) return;
  const QString text = box->text();
  if (IsSendingTaskMode(Window.GetCurrentMode())) {
    // A task found opens in its properties.
    auto* tasks = Window.findChild<TrfmSendTasksGrid*>();
    if (!tasks || !tasks->FindTask(text)) return;
    box->clear();
    return;
  }
  TdmML* db = GridCommandDatabase();
  if (!db || !FindMemberByText(*db, text)) return;
  if (!FocusFoundMember(Window, db->tblMain->FieldByName(QStringLiteral("Index"))->AsInteger())) return;
  Window.ActionList().Execute(QStringLiteral("actEditMember"));
  box->clear();
}

// "Checked" / "Unchecked": the batch operation over the selected members.
void SetSelectedChecks(Tfrmmain& Window, bool Checked, const QString& Caption) {
  if (!CheckMembersSelected(Window, true)) return;
  TMemberBatchRequest request;
  request.Action = Checked ? mbaCheckMembers : mbaUncheckMembers;
  request.MemberIDs = GetSelectedMemberIDs(Window);
  if (RunMemberBatchOperation(Caption, request)) Window.UpdateDisplay(true, false);
}

// One check-mark statement over every member, then the grid shows it.
void RunCheckStatement(Tfrmmain& Window, bool (*Statement)(TdmML&)) {
  TdmML* db = GridCommandDatabase();
  if (!db) return;
  const THourglass hourglass = ShowHourglass();
  if (!Statement(*db)) ControlBeep();
  Window.MemberGrid().Refresh();
}

bool UncheckAllMembers(TdmML& DM) { return UncheckMembers(DM, false); }

// "Show Only Checked Members": the marks outside the display cleared, then
// the checked members shown.
void ShowOnlyCheckedMembers(Tfrmmain& Window) {
  TdmML* db = GridCommandDatabase();
  if (!db) return;
  try {
    const THourglass hourglass = ShowHourglass();
    if (!UncheckMembers(*db, true)) {
      ControlBeep();
      return;
    }
    Window.SelectMode(kCheckFiltersMode, QString(), false);
    Window.SelectCustomFilter(kCheckedMembersFilter);
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QLatin1String(kShowCheckedFailed), TMessageButtons::OK, &Window);
  }
}

// "Invert the Displayed List": the checked and unchecked filters swap; any
// other view has its members become exactly the checked ones and the others
// are shown.
void InvertDisplayedList(Tfrmmain& Window) {
  TdmML* db = GridCommandDatabase();
  if (!db) return;
  try {
    const THourglass hourglass = ShowHourglass();
    switch (InvertDisplayedListStep(Window.GetCurrentMode(), Window.GetCustomFilterIndex())) {
      case TInvertStep::ShowChecked: Window.SelectCustomFilter(kCheckedMembersFilter); return;
      case TInvertStep::ShowUnchecked: Window.SelectCustomFilter(kUncheckedMembersFilter); return;
      case TInvertStep::CheckDisplayedThenShowUnchecked: break;
    }
    // Two statements over the table: every mark cleared, then the members
    // of the view's filter checked (all of them when the view is unfiltered).
    if (!UncheckMembers(*db, false) || !CheckMembers(*db, true)) throw EError(QLatin1String(kInvertFailed));
    Window.SelectMode(kCheckFiltersMode, QString(), false);
    Window.SelectCustomFilter(kUncheckedMembersFilter);
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QLatin1String(kInvertFailed), TMessageButtons::OK, &Window);
  }
}

// The letter menu, filled once: "123" and "A" to "Z", each tagged with the
// code of its first character.
void FillQuickAlphaMenu(Tfrmmain& Window, QMenu* Menu) {
  if (!Menu || !Menu->isEmpty()) return;
  try {
    Menu->setUpdatesEnabled(false);
    QStringList captions{QStringLiteral("123")};
    for (char letter = 'A'; letter <= 'Z'; ++letter) captions << QString(QChar::fromLatin1(letter));
    for (const QString& caption : captions)
      AddMenuItem(Menu, caption, QString(), true, false, -1, caption.at(0).unicode(),
                  [&Window](QAction* Item) { Window.AlphabetButtonClick(MenuItemTag(Item)); }, true);
    Menu->setUpdatesEnabled(true);
  } catch (const std::exception& E) {
    Menu->setUpdatesEnabled(true);
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered:") + QString::fromUtf8(E.what()),
                    TMessageButtons::OK, &Window);
  }
}

void PopupBelow(QMenu* Menu, QWidget* Control) {
  if (!Menu) return;
  if (Control && Control->isVisible()) PopupMenuBelowControl(Menu, Control);
  else Menu->popup(QCursor::pos());
}

// The tree the group commands act on: another window's, or the Groups view's.
TXjvCheckTreeView* CommandTree(Tfrmmain& Window) {
  if (TXjvCheckTreeView* tree = Window.GetActiveGroupTree()) return tree;
  return Window.GetCurrentMode() == kGroupTreeMode ? Window.GroupTree() : nullptr;
}

// "View History": the selected group of the tree, or the group grid's current group.
void ViewGroupHistory(Tfrmmain& Window) {
  if (TXjvCheckTreeView* tree = CommandTree(Window); tree && tree->SelectedNode()) {
    Window.ShowGroupHistory(tree->SelectedNode()->Text(), false);
    return;
  }
  if (Window.GetCurrentMode() != kGroupGridMode || !StatisticsFrame(Window)) return;
  QAbstractItemView* grid = Window.GetGroupGrid(false);
  if (!grid || !grid->selectionModel() || !grid->selectionModel()->hasSelection()) return;
  const QModelIndex current = grid->currentIndex();
  if (current.isValid()) Window.ShowGroupHistory(current.siblingAtColumn(kGroupNameColumn).data().toString(), false);
}

void EmailGroup(Tfrmmain& Window) {
  QString groups;
  Window.GetSelectedGroupNamesText(groups);
  if (groups.isEmpty()) return;
  Window.GroupPanel().ShowGroupsAndFilter(groups, false);
  Window.PromptToSendMessage(QString(), false, nullptr);
}

void DockGroupPanel(Tfrmmain& Window, bool OnLeft) {
  Window.GroupPanel().RememberGroupPanelSize();
  Window.GroupPanel().SetGroupPanelPosition(OnLeft);
}

}  // namespace

bool FocusedMemberChecked(Tfrmmain& Window) {
  TdmML* db = GridCommandDatabase();
  TXDataGrid* grid = Window.MemberGridView();
  if (!db || !grid || !grid->currentIndex().isValid()) return false;
  try {
    Window.PositionDBAtNode(grid->currentIndex().row());
    return db->tblMain->FieldByName(QStringLiteral("Tagged"))->AsBoolean();
  } catch (const std::exception&) {
    return false;
  }
}

void PasteAddressesFromClipboard(Tfrmmain& Window) {
  const QString text = QApplication::clipboard()->text();
  PasteAddressesAsSelection(Window, text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}

QStringList Tfrmmain::GetSelectedGroupNames() {
  if (GetCurrentMode() == kGroupGridMode)
    if (TfraStatistics* frame = StatisticsFrame(*this)) return frame->GetSelectedGroups();
  TXjvCheckTreeView* tree = CommandTree(*this);
  return tree ? GetCheckedGroupNames(*tree, false) : QStringList();
}

void Tfrmmain::GetSelectedGroupNamesText(QString& Text) { Text = SelectedGroupNamesText(GetSelectedGroupNames()); }

void Tfrmmain::ShowGroupHistory(const QString& Name, bool ByAddress) {
  if (Name.isEmpty()) return;
  if (GetCurrentMode() != kGroupHistoryMode) SelectMode(kGroupHistoryMode, QString(), true);
  if (TrfmHistoryGrids* frame = HistoryGridsFrame(*this)) frame->ShowHistoryFor(Name, ByAddress);
}

void Tfrmmain::FindGroupInGrid(QAbstractItemView* Grid) {
  QAbstractItemModel* model = Grid ? Grid->model() : nullptr;
  if (!model) return;
  QStringList names;
  for (int row = 0; row < model->rowCount(); ++row)
    names << model->index(row, kGroupNameColumn).data().toString();
  QString text;
  bool partial = false;
  if (!ShowGroupFindDialog(names, text, partial) || text.isEmpty()) return;
  int row = -1;
  {
    const THourglass hourglass = ShowHourglass();
    Grid->setUpdatesEnabled(false);
    row = FindGroupRow(names, text, partial);
    if (row >= 0) Grid->setCurrentIndex(model->index(row, kGroupNameColumn));
    Grid->setUpdatesEnabled(true);
  }
  if (row < 0) throw EError(QStringLiteral("A group of the specified name could not be found."));
}

void InstallGridGroupCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  TMainRibbon& ribbon = Window.Ribbon();
  // Errors the commands let through reach the application's handler.
  const auto guarded = [&Window](std::function<void()> Work) {
    return [&Window, Work = std::move(Work)] {
      try {
        Work();
      } catch (const std::exception& E) {
        Window.AppException(E);
      }
    };
  };

  list.SetHandler(QStringLiteral("actQuickFind"), guarded([&Window] { QuickFind(Window); }));
  if (QLineEdit* box = QuickFindBox(Window)) {
    QAction* button = box->addAction(box->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                     QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("edtQuickFindButton"));
    const auto find = [&Window] { Window.ActionList().Execute(QStringLiteral("actQuickFind")); };
    QObject::connect(box, &QLineEdit::returnPressed, &Window, find);
    QObject::connect(button, &QAction::triggered, &Window, find);
  }

  QMenu* alpha = ribbon.Menu(QStringLiteral("popQuickAlpha"));
  if (alpha) QObject::connect(alpha, &QMenu::aboutToShow, &Window, [&Window, alpha] { FillQuickAlphaMenu(Window, alpha); });
  list.SetHandler(QStringLiteral("actQuickAlphaSelector"), [&Window, alpha] {
    FillQuickAlphaMenu(Window, alpha);
    PopupBelow(alpha, Window.findChild<QToolButton*>(QStringLiteral("qbtAlphaSelect")));
  });

  QMenu* position = ribbon.Menu(QStringLiteral("popGroupPanelPosition"));
  if (position)
    QObject::connect(position, &QMenu::aboutToShow, &Window, [&Window] {
      const bool left = Window.GroupPanel().IsGroupPanelOnLeft();
      Window.Ribbon().ApplyMenuItemStates({{QStringLiteral("On Left"), {true, true, left}},
                                           {QStringLiteral("On Top"), {true, true, !left}}});
    });
  // Its button only opens the menu.
  list.SetHandler(QStringLiteral("actGroupPanelPosition"), [position] {
    if (position) position->popup(QCursor::pos());
  });
  ribbon.SetItemHandler(QStringLiteral("On Left"), [&Window] { DockGroupPanel(Window, true); });
  ribbon.SetItemHandler(QStringLiteral("On Top"), [&Window] { DockGroupPanel(Window, false); });

  ribbon.SetItemHandler(QStringLiteral("Checked"), [&Window] { SetSelectedChecks(Window, true, QStringLiteral("Checked")); });
  ribbon.SetItemHandler(QStringLiteral("Unchecked"),
                        [&Window] { SetSelectedChecks(Window, false, QStringLiteral("Unchecked")); });
  ribbon.SetItemHandler(QStringLiteral("Toggle checkboxes"), [&Window] { RunCheckStatement(Window, &ToggleMemberChecks); });
  ribbon.SetItemHandler(QStringLiteral("Uncheck all members"), [&Window] { RunCheckStatement(Window, &UncheckAllMembers); });
  ribbon.SetItemHandler(QStringLiteral("Show Only Checked Members"), [&Window] { ShowOnlyCheckedMembers(Window); });
  ribbon.SetItemHandler(QStringLiteral("Invert the Displayed List"), [&Window] { InvertDisplayedList(Window); });
  ribbon.SetItemHandler(QStringLiteral("Paste Addresses as Selection"), [&Window] { PasteAddressesFromClipboard(Window); });

  list.SetHandler(QStringLiteral("actEmailGroup"), [&Window] { EmailGroup(Window); });
  list.SetHandler(QStringLiteral("actGroupHistory"), [&Window] { ViewGroupHistory(Window); });
  list.SetHandler(QStringLiteral("actGroupList"), [&Window] {
    Window.DisplayOptions(true, OptionsPageIndex(TOptionsPage::Groups), true);
  });
  list.SetHandler(QStringLiteral("actGroupsSkipAll"), [&Window] {
    try {
      TXjvCheckTreeView* tree = CommandTree(Window);
      if (!tree) throw EError(QLatin1String(kNoValidGroupItem));
      tree->GrayAll();
    } catch (const std::exception&) {
      ShowUserMessage(TMessageKind::Error, QLatin1String(kNoValidGroupItem), TMessageButtons::OK, &Window);
    }
  });
}
