#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

#include "outlook/sync/OutlookSyncRun.h"

class QPoint;
class QPushButton;
class QLabel;
class QMenu;
class TLORNEXGridDataSet;
class TSyncTableModel;
class TXDataGrid;
class TXFormPlacement;

namespace Ui {
class TdlgOutlookSyncConfirmActions;
}

// "Outlook Synchronization - Confirm Actions": the rows of a run's sync
// table with their status and planned action, the counts of the status
// groups, and the changes of a group's or one row's action before the run
// goes on ("Finish") or stops ("Cancel").
class TdlgOutlookSyncConfirmActions : public QDialog {
  Q_OBJECT
public:
  explicit TdlgOutlookSyncConfirmActions(QWidget* Parent = nullptr);
  ~TdlgOutlookSyncConfirmActions() override;

  // The run's data module (not owned): counts the groups and shows its
  // sync table in the grid, keyed on "Index".
  void SetSyncData(TdmOutlookSyncData& Data);
  TXDataGrid* Grid() const;
  // The width of the "..." button at the right of an action cell.
  static constexpr int kActionButtonWidth = 20;
  void SetHeading(int Kind);
  void SetShowUnchanged(bool Show);
  bool ShowUnchanged() const { return fShowUnchanged; }
  // The group action of Status (one of the six groups).
  void SetGroupAction(int Status, int Action);
  int GroupAction(int Status) const;
  // FormPlacement1BeforeRestorePlacement: the owner's check before the
  // stored placement is restored (none: always restored).
  void SetPlacementCheck(std::function<bool()> Allowed);
  // Holds back the caption refresh while several actions are set.
  void SetUpdating(bool Updating);

  // The menu of Status's choices; a choice sets the group's action or the
  // row's. Exposed for tests, which pick from it.
  QMenu* PopupMenu() const { return fMenu.get(); }
  // Opens the group menu of Status under its link / the row's menu (Row
  // focused and selected).
  void lnkOnlyInQVTActionClick(int Status);
  void ShowRowMenu(int Row, const QPoint& Global);

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void RefreshCaptions();
  void RefreshGrid();
  // dxgSyncMouseDown: a left click on the button of an action cell.
  bool ActionButtonClick(const QPoint& At);
  void ChangeGroupAction(int Status, int Action);
  void ChangeRowAction(int Row, int Action);
  void PopUp(int Status, const QPoint& Global, const std::function<void(int Action)>& Chosen);
  int GroupOf(int Status) const;

  std::unique_ptr<Ui::TdlgOutlookSyncConfirmActions> ui;
  TdmOutlookSyncData* fData = nullptr;
  std::array<int, 6> fActions{};
  std::array<QPushButton*, 6> fLinks{};
  std::array<QLabel*, 6> fImages{}, fCaptions{}, fCounts{}, fActionCaptions{};
  bool fUpdating = false;
  bool fShowUnchanged = true;
  std::unique_ptr<QMenu> fMenu;
  std::unique_ptr<TLORNEXGridDataSet> fDataSet;
  std::unique_ptr<TSyncTableModel> fModel;
  TXFormPlacement* fPlacement;  // owned by the window
};

// Shows the window for ConfirmOutlookSyncActions, owned by Parent (a
// top-level window when null), its placement restored when PlacementAllowed
// (when given) allows.
bool ShowOutlookSyncConfirmActions(TdmOutlookSyncData& Data, const TSyncConfirmRequest& Request, QWidget* Parent,
                                   const std::function<bool()>& PlacementAllowed = {});
// Installs the window behind the confirmation of interactive runs, owned by
// Owner (the main window) while it lives, with the owner's placement check.
void InstallOutlookSyncWindowServices(QWidget* Owner = nullptr, std::function<bool()> PlacementAllowed = {});
