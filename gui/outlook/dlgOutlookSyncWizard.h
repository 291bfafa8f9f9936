#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "outlook/sync/OutlookSyncRun.h"
#include "outlook/sync/OutlookSyncSettings.h"

class QComboBox;
class TdmML;

namespace Ui {
class TdlgOutlookSyncWizard;
}

// The program-wide values of the daily run the wizard's last page sets.
struct TOutlookSyncSchedule {
  bool AutomatedOutlookSyncEnabled = false;
  bool AutomatedOutlookSyncAllowDeletion = false;
};

// What the wizard reads of the open database and the program.
struct TSyncWizardContext {
  TdmML* DM = nullptr;  // the open database: its group tree fills the group list
  QString DatabaseFolder;
  QString IniFileName;
  int UniqueRecords = 0;
  TDateTime LastSyncDate = 0;
  QString DefaultGroup;  // shown while categories are the groups
  // The group check of the group text ("ALL" is refused before it); True
  // accepts the text, which it may correct. Empty: accepted.
  std::function<bool(QString& Groups)> CheckGroups;
  // The new-group dialog: the new group's name, '' when cancelled.
  std::function<QString()> NewGroup;
};

// "Outlook Contacts Synchronization Wizard": four pages choosing the run
// kind, the rules, the contacts folder and groups, and when to run.
class TdlgOutlookSyncWizard : public QDialog {
  Q_OBJECT
public:
  explicit TdlgOutlookSyncWizard(TSyncWizardContext Context, QWidget* Parent = nullptr);
  ~TdlgOutlookSyncWizard() override;

  void SetSettings(const TOutlookSyncSettings& Settings);
  TOutlookSyncSettings GetSettings() const;
  void LoadSchedule(const TOutlookSyncSchedule& Schedule);
  void SaveSchedule(TOutlookSyncSchedule& Schedule) const;
  void SetSyncAction(int Kind);
  int GetSyncAction() const;
  void SetFirstSync(bool FirstSync);
  // 1-based.
  int Page() const;
  bool SyncNow() const;
  bool SyncNowConfirm() const;
  // After a successful run from the wizard: the next one is none first.
  void ClearFirstSync();

  void btnPreviousClick(bool Forward);
  // Sets up the acknowledgement box and its "Options" label for subscribe
  // acknowledgements of the chosen group (none while categories are groups).
  void SetUpAcknowledgementBox();
  // Pops the advice menu; Item (0..2) is asked about and used on Yes.
  void ApplyAdvice(int Item);

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UpdatePage();
  bool ValidatePage(int Page);
  void rdbSynchronizeClick();
  void rdbOutlookCategoriesAreGroupsClick();
  void lnkRulesClick();
  void FillGroups();
  void FillActionCombo(QComboBox* Combo, const QList<int>& Choices);
  void SelectAction(QComboBox* Combo, const QList<int>& Choices, int Action);
  static int ActionOf(const QComboBox* Combo);

  std::unique_ptr<Ui::TdlgOutlookSyncWizard> ui;
  TSyncWizardContext fContext;
  QString fQVTSyncDatabase;
};

// Fills the wizard from the stored settings, shows it and, when "Perform
// synchronization now" is checked, runs at once (interactive with the
// confirmation box); the settings and the schedule are saved after OK.
// True when the user finished with a run asked for now. Driver, when
// given, gets the wizard before it shows (tests).
bool RunOutlookSyncWizard(TOutlookSyncRunContext& Context, const QString& IniFileName,
                          TOutlookSyncSchedule& Schedule, QWidget* Parent,
                          const std::function<void(TdlgOutlookSyncWizard&)>& Driver = {});
