#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "foundation/SmtpAddress.h"
#include "mainwindow/loggrids/LogGridRules.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QKeyEvent;
class TLORNEXGridDataSet;
class TLORNEXTable;
class TDataSource;
class TLogGridModel;
class TXDataGrid;
class TdmML;
struct TGridColumn;

// The settings the log grids read at each use.
struct TLogGridSettings {
  bool EnableSMSSending = false;                 // [Sending] EnableSMSSending
  bool IncludeTime = true;                       // [Defaults] IncludeTime
  bool HistoryAccess = false;                    // [Database] HistoryAccess
  bool SendReminderForUnassignedGroups = false;  // [MessageChecking]
  int MaximumVacationDays = 0;                   // [Database] MaximumVacationDays
};

// What the frame needs of the main window; every member may be empty.
struct TLogGridsHost {
  std::function<TdmML*()> Database;
  std::function<TLogGridSettings()> Settings;
  // The main window's command by name, its rules, and running it.
  std::function<QAction*(const QString& Name)> Action;
  std::function<void(const TLogActionChanges& Changes)> ApplyActions;
  std::function<void(const QString& Name)> ExecuteAction;
  // The first panel of the status bar.
  std::function<void(const QString& Text)> SetStatusText;
  // The window's record of the last user action.
  std::function<void(const QString& Code)> SetLastUsageTime;
};

// The history and log grids ("History and Errors"): seven pages over the
// logs of the open database, each a grid with its filter list and search
// box. The frame holds no data; each page's grid reads its table through a
// grid data set once the page is first shown.
class TrfmHistoryGrids : public QWidget {
  Q_OBJECT
public:
  TrfmHistoryGrids(TLogGridsHost Host, QWidget* Parent = nullptr);
  ~TrfmHistoryGrids() override;

  void SetActivePage(int Page);
  int GetActivePage() const;
  TXDataGrid* GetCurrentGrid() const;
  bool HasCurrentGrid() const { return GetCurrentGrid() != nullptr; }
  TXDataGrid* GridForTable(const QString& TableName) const;
  static QString GetPageTitle(int Page) { return LogPageTitle(Page); }
  QString GetCurrentPageTitle() const { return LogPageTitle(GetActivePage()); }
  QString GetStatusText() const;
  void UpdateStatusText();
  void RefreshCurrentView();
  void RefreshHistoryView();
  // The member history of one group (its name chosen in the group box,
  // view "History for Group") or, ByAddress, of an address or domain
  // (view "Find Email or Domain"); then the view refreshed.
  void ShowHistoryFor(const QString& Name, bool ByAddress);
  // Fills a group combo (the history group combo when null) when it holds at
  // most one item, optionally with "All Groups" first, and selects the first.
  void FillGroupCombo(QComboBox* Combo, bool WithAllGroups);
  void UpdateHistoryActions();
  bool HasSelection(bool ShowMessage) const;
  TSmtpAddress GetCurrentEntryAddress() const;
  // Marks the history rows whose e-mail holds Text (any case); the mark, -1
  // when nothing was marked (empty text, failure, cancel).
  int SearchLogTableForText(const QString& Text);
  void HistoryNextMonth();
  void HistoryPreviousMonth();
  void btnSelectAllClick();
  // Whether the history shows the month of today.
  bool CurrentMonthShown() const { return fCurrentMonth; }
  QMenu* PopupMenu() const { return popHistoryGrid; }
  // The text of a cell as the grid shows it (Column: the column's name).
  QString CellText(int Page, int Row, const QString& Column) const;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  struct TPageView;
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void CreatePage(int Page);
  void CreateColumns(int Page);
  void pgcDisplayChange();
  void Bind(int Page);
  bool Bound(int Page) const;
  void Reset(int Page);
  void RefreshPage(int Page);
  void RefreshErrors();
  void RefreshPending(bool Vacation);
  void RefreshRemovals();
  void RefreshSubscribes();
  void RefreshSendLog();
  void RefreshHistory();
  void ArrangeHistoryControls();
  void ApplyFilter(int Page, const QString& Filter, bool Refresh);
  void SearchButtonClick(int Page);
  void GridClick();
  void GridDoubleClick();
  bool GridKey(QKeyEvent* Event, bool Released);
  void ColumnClick(int Page, int Section);
  QVariant RowValue(int Page, int Row, const QString& Field) const;
  int FocusedRow(int Page) const;
  int SelectedCount(int Page) const;
  TLORNEXTable* Table(int Page) const;
  TDataSource* Source(int Page) const;
  TdmML* DB() const { return fHost.Database ? fHost.Database() : nullptr; }
  TLogGridSettings Settings() const { return fHost.Settings ? fHost.Settings() : TLogGridSettings{}; }
  QString GroupName(int GroupID) const;
  void LookUpMember(int UserID, QString& Email, QString& FullName) const;

  TLogGridsHost fHost;
  QTabWidget* pgcDisplay;
  std::array<std::unique_ptr<TPageView>, lpCount> fPages;
  QComboBox *cmbErrorsFilter, *cmbRemovals, *cmbRemovalsGroup, *cmbSubscribes, *cmbSubscribesGroup, *cmbSendLog,
      *cmbHistory, *cmbHistoryGroup, *cmbHistoryType, *cmbLogMonth, *cmbLogYear;
  QWidget* pnlActivity;
  QMenu* popHistoryGrid;
  bool fShown = false;
  bool fCurrentMonth = false;
  bool fSearching = false;
  int fSearchMark = -1;
};
