#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>

#include "tasks/RecipientStatus.h"
#include "tasks/SendTaskProperties.h"
#include "tasks/SendTaskWindowRules.h"

class QAction;
class QChartView;
class QPrinter;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPieSeries;
class QBarSeries;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolBar;
class TRecipientListModel;
class TfraEditor;
class TfraViewMessageHeader;
class TdmML;

// What the window reads of the program. Each empty member has the safe
// default named beside it.
struct TSendTaskWindowServices {
  std::function<TdmML*()> Database;  // none: nothing is loaded
  TRecipientMemberEffects Effects;
  std::function<TRecipientStatusSettings()> RecipientSettings;  // defaults
  std::function<TSendTaskPropertySettings()> PropertySettings;  // defaults
  std::function<bool()> ShowProgressAsPie;                       // true
  std::function<void(bool)> SetShowProgressAsPie;               // kept in the window
  // Tfrmmain.CommenceTimer after a start by the user (nothing).
  std::function<void()> CommenceTimer;
  // E-mails File with Subject through the sending module (false: not sent).
  std::function<bool(const QString& File, const QString& Subject)> EmailFile;
  // Opens a file with the desktop (false: logged).
  std::function<bool(const QString& File)> OpenFile;
  // Asks the path of a saved report (Save to File...); '' cancels.
  std::function<QString(QWidget* Owner, const QString& Suggested)> AskReportFile;
  // Asks the file of Export Recipients... (the program's save dialog).
  std::function<bool(QWidget* Parent, QString& FileName, int& Kind)> SaveRecipientsDialog;
  // Stores the recipient view chosen ([Defaults] SendingRecipientView; nothing).
  std::function<void(int View)> StoreRecipientView;
  // Opens the member window for Address (View Member...; nothing).
  std::function<void(const QString& Address, QWidget* Owner)> ShowMember;
  // The printer setup before a page is printed (the print dialog); false cancels.
  std::function<bool(QPrinter& Printer, QWidget* Owner)> SetUpPrinter;
  // The print preview of what Paint draws onto Printer, titled Title (the
  // print preview dialog); false when closed without printing.
  std::function<bool(QPrinter& Printer, const QString& Title, const std::function<void(QPrinter*)>& Paint,
                     QWidget* Owner)>
      PreviewPrint;
};

// The tasks grid the window was opened from: Prior, Next and Delete Task.
struct TSendTaskWindowGrid {
  std::function<bool()> IsFirst, IsLast;  // its focus on the first / last task
  // Moves its focus to the previous or next task and gives its Index; -1
  // when there is none.
  std::function<int(bool Forward)> Move;
  // Around a deletion: keeps its top row and focus, then reads its rows again.
  std::function<void()> BeforeDelete, AfterDelete;
};

// "Task Properties": one sending task's properties, message, recipients
// with their send status, sending log and sending report, with the
// commands on the task. Works on the task row of tblSendTasks, positioned
// on the task before every command.
class TdlgSendTaskProperties : public QDialog {
  Q_OBJECT
public:
  TdlgSendTaskProperties(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, TSendTaskWindowServices Services,
                         const TSendTaskWindowGrid* Grid = nullptr, const QString& LogFile = QString());
  ~TdlgSendTaskProperties() override;

  int TaskID() const { return fTaskID; }
  int Mode() const { return fMode; }
  bool ActiveTable() const { return fActiveTable; }
  // Loads the task (again); false when it cannot be located, or it is the
  // task being sent and the window does not show the sending copy.
  bool LoadTask();
  // Shows the page when the task and the mode offer it; false (after the
  // refusal's message, where there is one) otherwise.
  bool ShowPage(int Page);
  int CurrentPage() const;
  QList<int> Pages() const { return fPages; }
  TRecipientStatus* Recipients() const { return fStatus.get(); }
  QAction* Action(const QString& Name) const { return fActions.value(Name); }
  QString LogFileName() const { return fLogFile; }
  // The message editor; null until the Message page was built.
  TfraEditor* Editor() const { return fraEditor; }
  // Launch 1: the message is printed once the editor has loaded it.
  void SetPrintWhenLoaded(bool Value) { fPrintWhenLoaded = Value; }
  // Restricts the recipient list to one status class for the sending
  // report: -1 all ordered by status, 0 pending ... 7 paused.
  bool UpdateRecipientsListFilterEx(int StatusClass, bool Force);

  // The commands (each positions the task first); false when nothing was done.
  bool SendNowHeader();
  bool SendNow(bool ClearBatchSize, bool AllowResend);
  bool PauseSending();
  bool DeleteTask();
  bool MoveTask(bool Forward);
  bool RenameTask();
  bool ChangeProfile();
  bool ChangeSender();
  bool UpdateCounts();
  bool AddRecipients();
  bool BatchProcessAddresses();
  bool MarkSelected(int Action);
  bool EditCurrentRecipient();
  // View Member...: the member window for the current recipient's address.
  bool ViewCurrentRecipientMember();
  bool ExportRecipients();
  void CopyRecipientsToClipboard();
  bool ChangeTableLessRecipients();
  // The find box's text in the log, onwards from the last hit; false when not found.
  bool FindInLog();
  bool SaveLog();
  void ToggleChart();
  // Print (Ctrl+P) by the current page: the Properties page's chart, the
  // message, the recipients as an HTML table, the log; false when nothing
  // was printed.
  bool PrintCurrentPage();
  bool PrintChart();
  bool PrintRecipients();
  bool PrintLog();
  // Report (0), Email Sending Report... (1), Save to File... (2).
  bool SendingReport(int Kind);
  // Advanced...: the report's PDF document properties; the author entered
  // is kept for this window's reports. False when cancelled.
  bool EditReportProperties();
  // Draws the chosen report page (the report page shown, the editing copy).
  void PaintReportPage();

  // The counts are saved, the list closed and its filter removed (also on close).
  void CloseTask();

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TdmML* DB() const;
  bool PositionTask();
  QAction* AddAction(const char* Name, const QString& Caption, QToolBar* Group, const QKeySequence& Key = {});
  void BuildToolbars();
  void BuildGeneralPage();
  void BuildMessagePage();
  void BuildRecipientsPage();
  void BuildLogPage();
  void BuildReportPage();
  void ConnectCommands();
  void LoadProperties();
  void LoadMessage();
  void LoadRecipients(bool Passes);
  void LoadLog();
  void UpdatePage();
  void UpdateTaskActions();
  void UpdateToolbars();
  void UpdateRecipientLabels();
  // cmbRecipientView, the class ticks and the find box applied to the list.
  void ChangeRecipientView(int View);
  void ApplyRecipientFilter();
  void ShowChosenChart();
  void SaveCounts();
  QList<TBookmark> SelectedRecipients() const;
  // The PDF document information of a report: the task's name, the subject
  // and the sender, or the author entered under Advanced...
  void ReportInformation(QString& Title, QString& Subject, QString& Author);

  TSendTaskWindowServices fServices;
  const TSendTaskWindowGrid* fGrid;
  int fTaskID;
  int fMode;
  bool fActiveTable;
  QString fLogFile;
  bool fLogFromCaller;
  QList<int> fPages;
  bool fHasRecipientTable = false;
  bool fCreateFrom = false;
  bool fLogExists = false;
  bool fPropertiesLoaded = false, fMessageLoaded = false, fRecipientsLoaded = false, fLogLoaded = false;
  bool fLoading = false;
  bool fSearchFromStart = true;
  bool fAsPie = true;  // without the program's option
  bool fPrintWhenLoaded = false;
  bool fReportInfoEdited = false;  // the author was entered under Advanced...
  QString fReportAuthor;
  QString fCreateDateText;
  QHash<QString, QAction*> fActions;
  QStackedWidget* pgcTask;
  QLabel* lblRibbonCaption;
  QToolBar *tlbActions, *tlbNavigate, *tlbTools, *tlbView, *tlbRecipients;
  // Properties page.
  QWidget* tabGeneral;
  QLineEdit *edtName, *edtSubject, *edtMessageType, *edtTaskCreateDate, *edtDisplayRecipients, *edtMessageSender,
      *edtFrequency, *edtRecipientCount, *edtStatus, *edtSendProgress, *edtRemaining, *edtThroughput, *edtResponses,
      *edtRecipientSentSuccess, *edtAttempts;
  QLabel *lblSubject, *lblAttempts;
  QComboBox* cmbSendingProfile;
  QPushButton *btnSendingProfile, *btnEditSched, *btnRenameTask, *btnShowRecipients, *btnUpdateCounts1, *btnToggleChart;
  QTableWidget* sgdProperties;
  QChartView *chtProgressPie, *chtProgressBar;
  QPieSeries* fPie;
  QBarSeries* fBars;
  // Message page.
  QWidget* tabMessage;
  TfraViewMessageHeader* fraHeader;
  TfraEditor* fraEditor;
  // Recipients page.
  QWidget* tabRecipients;
  QTableView* grdRecipients;
  QLabel* lblRecipientCounts;
  QPushButton* btnUpdateCounts2;
  QComboBox* cmbRecipientView;
  QListWidget* cbxRecipientsFilter;
  QLineEdit* edtFindRecipients;
  // Log page.
  QWidget* tabLog;
  QLabel* lblSendingLog;
  QLineEdit* edtFindLog;
  QPushButton* btnFindLog;
  QTextEdit* redLogFile;
  // Report page.
  QWidget* tabReport;
  QComboBox* cmbReportPage;
  QWidget* pnlReport;
  QLabel* lblReportNote;
  std::unique_ptr<TRecipientStatus> fStatus;
  TRecipientListModel* fRecipientModel = nullptr;
};

// Opens the window for the task: caption, mode (TSendTaskWindowMode), the
// grid (may be null), the sending copy with ActiveTable, the log path of
// mode 2 and the launch (TSendTaskWindowLaunch). Shown modally on the
// Properties page in mode 0, Recipients in mode 1, Log File in mode 2;
// launches 2-4 run their report command without showing it.
void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, const TSendTaskWindowGrid* Grid, bool ActiveTable,
                        const QString& Caption, const QString& LogFile, int Launch,
                        const TSendTaskWindowServices& Services);
// The same without a grid, log path or launch.
void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, const QString& Caption,
                        const TSendTaskWindowServices& Services);
// The task under the cursor of the tasks grid's table (tblSendTasks_Display):
// mode 0, "Task Properties", the editing copy.
void ShowTaskProperties(QWidget* Parent, const TSendTaskWindowGrid* Grid, int Launch,
                        const TSendTaskWindowServices& Services);
// A sending log alone (mode 2, "Sending Log") when the file exists; else
// "The log file could not be found!".
void ShowSendingLogFile(QWidget* Parent, int TaskID, const QString& LogFile, const TSendTaskWindowServices& Services);
