#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

#include "foundation/DateRoutines.h"

class IEntryNavigator;
class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class TDataSet;
class TdmML;
class TfraEditor;
class TfraViewMessageHeader;

// "View Message": one entry of the sending log, or an unknown message of the
// processing-error log, shown read-only with its header, body, attachments
// and (for the sending log) the task's log file. The entry is the current
// row of the navigator's dataset, or of the data module's table without one.
class TdlgViewLogMessage : public QDialog {
  Q_OBJECT
public:
  explicit TdlgViewLogMessage(TdmML& DM, QWidget* Parent = nullptr);
  ~TdlgViewLogMessage() override;  // FormDestroy

  // Resend, Find Recipients and Find Responses shown by Visible; View Recipient hidden.
  void SetSentMessageActions(bool Visible);
  // 0 the sending log, 1 unknown messages.
  void SetSourceKind(int Kind);
  int Kind() const { return fKind; }
  // The grid to step through (not owned; null for none).
  void SetNavigationGrid(IEntryNavigator* Grid);

  // Loads the current entry by kind and enables Prior and Next.
  bool LoadCurrentEntry();
  bool LoadSendLogEntry();
  bool LoadUnknownMessage();
  // Next or prior entry; closes the window when there is none or it cannot be shown.
  void ShowAdjacentEntry(bool Forward);
  void actDeleteExecute();
  // Deletes the entry (no confirmation); false after the error box, the window closing.
  bool DeleteCurrentEntry();
  void ShowViewerPage(int Index);
  int ViewerPage() const;
  void EnableSendingLogActions(bool Enabled);
  void LoadSendingLog();
  // The search of edtFindLog in the log (the search button, Enter, F3).
  void FindInLog();
  void MessageActionListUpdate();
  void SetViewerCaption(const QString& Text);
  QString ViewerCaption() const;

  QAction* Action(const QString& Name) const { return fActions.value(Name); }
  QToolBar* RibbonGroup(const QString& Name) const { return fGroups.value(Name); }
  TfraEditor* Editor() const { return fEditor; }
  TfraViewMessageHeader* Header() const { return fHeader; }
  QString LogFileName() const { return fLogFileName; }
  bool LogLoaded() const { return fLogLoaded; }
  QString TaskDateText() const { return fTaskDateText; }
  // The dataset of the entry shown (null when none).
  TDataSet* CurrentRecord() const;

  // The printer the print commands set up and print to (not owned; null: a new one).
  QPrinter* Printer = nullptr;
  // The saved parts of unknown messages (SavedMessagePartsRoot by default).
  QString PartsRoot;

protected:
  void showEvent(QShowEvent* Event) override;  // FormShow: LoadCurrentEntry
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAction* AddAction(const char* Name, const QString& Caption, const QString& Hint, QToolBar* Group);
  QToolBar* AddGroup(QWidget* Page, const char* Name, const QString& Title);
  void BuildRibbon();
  void BuildPages();
  void ConnectActions();
  void actPrintMessageExecute();
  void actPrintLogFileExecute();
  void actSaveLogToFileExecute();
  void actCopyToClipboardExecute();
  bool PreviewShown() const;

  TdmML& fDM;
  TfraViewMessageHeader* fHeader;
  TfraEditor* fEditor;
  QTextEdit* wpPreview;
  QTextEdit* redLogFile;
  QLineEdit* edtFindLog;
  QLabel* lblSendingLog;
  QLabel* lblRibbonCaption;
  QTabWidget* tmsToolbar;
  QTabWidget* pgcViewer;
  QToolButton* btnFile;
  QAction* fFindRecipientsButton;  // the toolbar's places of the two drop-down buttons
  QAction* fForwardLogButton;
  QHash<QString, QAction*> fActions;
  QHash<QString, QToolBar*> fGroups;
  IEntryNavigator* fGrid = nullptr;
  int fKind = 0;
  bool fSentMessageActions = false;
  QString fLogFileName;
  bool fLogLoaded = false;
  QString fTaskDateText;
  bool fSearchFromStart = false;
  bool fInPageSwitch = false;
  bool fShown = false;
};

// Shows the viewer modally on the current entry of Kind (0 the sending log,
// 1 unknown messages), stepping through Grid when given. 1000 resend, 1002
// a member search for the recipients or responders was shown, 1030 open the
// recipient's member record, else 0.
int ShowLogMessageViewer(TdmML& DM, int Kind, IEntryNavigator* Grid);
int ViewSentMessage(TdmML& DM, IEntryNavigator* Grid);
int ViewUnknownMessage(TdmML& DM, IEntryNavigator* Grid);
// The sending-log entry with that Index without a grid; 0 after the
// information box when there is none.
int ViewSendLogMessage(TdmML& DM, int ID);
// The member search for the field Caption ("Recipients of Message" or
// "Responded to Message") and "[MSG:" Index "]" of the sending-log entry of
// Record (the sending log's current row when null); false after the error box.
bool ShowRecipientsOfCurrentSentMessage(TdmML& DM, const QString& Caption, TDataSet* Record = nullptr);
