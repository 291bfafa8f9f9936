#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

#include "mainwindow/MemberPropertyAccess.h"

class QAction;
class QPrinter;
class QLabel;
class QTabWidget;
class QToolBar;
class TMemberGrid;
class TdmML;
class TfraMemberProperties;
struct TSettingsRecords;

// Close results of the member window besides Accepted (saved) and Rejected.
enum TMemberEditResult {
  merEmailMember = 7001,
  merSendSMS = 7002,
  merTelephone = 7003,
  merDeleted = 7009,
};

// What the member window reads of the program.
struct TMemberEditServices {
  std::function<TdmML*()> Database;
  std::function<TSettingsRecords&()> Settings;
  // The main view's member grid, for navigation in its order; null (or a
  // grid without its data) makes the window walk tblMain.
  TMemberGrid* Grid = nullptr;
  // The main window's group editing (the Edit Groups command); may be empty.
  std::function<void()> EditGroups;
  // The page set-up before the record is printed: false cancels. Empty:
  // the print dialog.
  std::function<bool(QPrinter& Printer, QWidget* Parent)> SetUpPrinter;
};

// The modal window in which one member is created or edited: the member
// frame in its window layout under a ribbon with save, cancel, delete,
// navigation through the main view's members, the e-mail, SMS and
// telephone hand-offs (close results 7001 to 7003) and the member report.
class TdlgMemberEdit : public QDialog {
  Q_OBJECT
public:
  TdlgMemberEdit(QWidget* Parent, TMemberEditServices Services);
  ~TdlgMemberEdit() override;

  // Modes 1 and 2 show the window for a new member (no navigation, no
  // delete, no report, caption "Create New Member"); any other edits
  // tblMain's current member.
  void SetMode(int Mode);
  int GetMode() const;
  // The member saved last (its ID), for the caller's refresh.
  int GetSavedMemberResult() const;
  void SetCaption(const QString& Text);
  QString Caption() const;
  // The frame's change notification: " *" once in the caption.
  void MarkModified();

  TfraMemberProperties& Frame() const { return *fFrame; }
  QAction* Action(const QString& Name) const { return fActions.value(Name); }
  QToolBar* RibbonGroup(const QString& Name) const;

  void FormShow();
  // Whether the window may close now (asks to save unsaved changes).
  bool FormCloseQuery();
  // Action states: e-mail, SMS, telephone, report.
  void MemberActionListUpdate();
  void MemberPropertiespgcMemberChange(int Page);
  // Saves first; then the grid's (else the table's) next or prior member.
  void Navigate(int Step);
  void actDeleteExecute();
  void actLaunchReportExecute(bool Save);
  // Print only: once shown, the record is printed and the window closes
  // with Cancel.
  void SetPrintOnly(bool Value) { fPrintOnly = Value; }
  bool PrintOnly() const { return fPrintOnly; }
  // The member record as the frame shows it, scaled to fit one page of
  // Printer; false when the printer could not be started.
  bool PrintMemberRecord(QPrinter& Printer);
  // The add-history dialog for the member shown (once it is saved).
  void actAddHistoryExecute();

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QAction* AddAction(const QString& Name, const QString& Caption, const QString& Hint, QToolBar* Group);
  QToolBar* AddGroup(QWidget* Page, const QString& Name, const QString& Title);
  // Loads the current member; false when tblMain has none.
  bool LoadCurrentMember(bool FromNavigation);
  void UpdateNavigation();
  bool GridActive() const;
  // Saves (when there is something to save) and closes with Result.
  void SaveAndClose(int Result);
  TdmML* Database() const;

  TMemberEditServices fServices;
  TfraMemberProperties* fFrame;
  QTabWidget* tmsRibbon;
  QLabel* lblRibbonCaption;
  QHash<QString, QAction*> fActions;
  QHash<QString, QToolBar*> fGroups;
  int fMode = memEdit;
  int fSavedMember = 0;
  bool fShown = false;
  bool fClosingAfterDelete = false;
  bool fCloseQueried = false;  // done() runs after the close query
  bool fPrintOnly = false;
};
