#pragma once

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

#include "tasks/RecipientStatus.h"
#include "tasks/SendTaskProperties.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class TRecipientListModel;
class TdmML;

// The window's pages and modes.
enum TSendTaskWindowPage : int { stpGeneral = 0, stpMessage = 1, stpRecipients = 2, stpLog = 3, stpReport = 4 };
enum TSendTaskWindowMode : int { stwFull = 0, stwActiveRecipients = 1, stwLogOnly = 2 };

// The pages a window of Mode offers for a task with or without a recipient
// table of its own.
QList<int> SendTaskWindowPages(int Mode, bool HasRecipientTable);

// What the window reads of the program.
struct TSendTaskWindowServices {
  std::function<TdmML*()> Database;
  TRecipientMemberEffects Effects;
  std::function<TRecipientStatusSettings()> RecipientSettings;
  std::function<TSendTaskPropertySettings()> PropertySettings;
};

// "Task Properties": one sending task's properties and its recipients with
// their send status. Works on the task row of tblSendTasks, positioned on
// the task before every use.
class TdlgSendTaskProperties : public QDialog {
  Q_OBJECT
public:
  TdlgSendTaskProperties(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, TSendTaskWindowServices Services);
  ~TdlgSendTaskProperties() override;

  int TaskID() const { return fTaskID; }
  // Shows the page when the task and the mode offer it; false otherwise.
  bool ShowPage(int Page);
  int CurrentPage() const;
  QList<int> Pages() const { return fPages; }
  TRecipientStatus* Recipients() const { return fStatus.get(); }

private:
  bool PositionTask();
  void LoadProperties();
  void LoadRecipients();

  TSendTaskWindowServices fServices;
  int fTaskID;
  int fMode;
  bool fActiveTable;
  QList<int> fPages;
  bool fRecipientsLoaded = false;
  QStackedWidget* pgcTask;
  QWidget* tabGeneral;
  QWidget* tabRecipients;
  QLineEdit* edtName;
  QTableWidget* sgdProperties;
  QTableView* grdRecipients;
  QLabel* lblRecipientCounts;
  QToolBar* tlbView;
  std::unique_ptr<TRecipientStatus> fStatus;
  TRecipientListModel* fRecipientModel = nullptr;
};

// Opens the window modally for the task (Mode, ActiveTable as the Part's
// launches); the Properties page in mode 0, the Recipients page in mode 1.
void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, const QString& Caption,
                        const TSendTaskWindowServices& Services);
