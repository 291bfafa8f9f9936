/*
 * Builds the window for one sending task, with a toolbar that switches between a properties page
 * and a recipients page. The constructor works out which pages the mode and the task allow, and
 * ShowPage fills a page from the database just before it brings it up. The loaders share the task
 * table's cursor, so they put it on the task again before they read. ShowSendTaskWindow runs the
 * window modally and afterwards writes changed recipient counts back to the task row.
 */
#include "tasks/dlgSendTaskProperties.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/CreateFromRecipients.h"
#include "tasks/RecipientListModel.h"
#include "tasks/SendTaskRecord.h"

// A mode not named here gets the full set. The Recipients page is left out when the task has no
// recipient table to show.
QList<int> SendTaskWindowPages(int Mode, bool HasRecipientTable) {
  switch (Mode) {
    case stwActiveRecipients: return {stpRecipients};
    case stwLogOnly: return {stpLog};
    default:
      return HasRecipientTable ? QList<int>{stpGeneral, stpMessage, stpRecipients, stpLog, stpReport}
                               : QList<int>{stpGeneral, stpMessage, stpLog, stpReport};
  }
}

TdlgSendTaskProperties::TdlgSendTaskProperties(QWidget* Parent, int TaskID, int Mode, bool ActiveTable,
                                               TSendTaskWindowServices Services)
    : QDialog(Parent), fServices(std::move(Services)), fTaskID(TaskID), fMode(Mode), fActiveTable(ActiveTable) {
  setObjectName(QStringLiteral("dlgSendTaskProperties"));
  setWindowTitle(QStringLiteral("Task Properties"));
  resize(720, 520);
  tlbView = new QToolBar(this);
  tlbView->setObjectName(QStringLiteral("tlbView"));
  pgcTask = new QStackedWidget(this);
  pgcTask->setObjectName(QStringLiteral("pgcTask"));
  tabGeneral = new QWidget(pgcTask);
  tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
  edtName = new QLineEdit(tabGeneral);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setReadOnly(true);
  sgdProperties = new QTableWidget(tabGeneral);
  sgdProperties->setObjectName(QStringLiteral("sgdProperties"));
  sgdProperties->setColumnCount(2);
  sgdProperties->horizontalHeader()->setVisible(false);
  sgdProperties->verticalHeader()->setVisible(false);
  sgdProperties->horizontalHeader()->setStretchLastSection(true);
  sgdProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* general = new QVBoxLayout(tabGeneral);
  general->addWidget(edtName);
  general->addWidget(sgdProperties, 1);
  tabRecipients = new QWidget(pgcTask);
  tabRecipients->setObjectName(QStringLiteral("tabRecipients"));
  lblRecipientCounts = new QLabel(tabRecipients);
  lblRecipientCounts->setObjectName(QStringLiteral("lblRecipientCounts"));
  grdRecipients = new QTableView(tabRecipients);
  grdRecipients->setObjectName(QStringLiteral("grdRecipients"));
  grdRecipients->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRecipients->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* recipients = new QVBoxLayout(tabRecipients);
  recipients->addWidget(lblRecipientCounts);
  recipients->addWidget(grdRecipients, 1);
  // A stacked widget makes its first page current, so CurrentPage answers stpGeneral until
  // ShowPage has switched.
  pgcTask->addWidget(tabGeneral);
  pgcTask->addWidget(tabRecipients);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tlbView);
  layout->addWidget(pgcTask, 1);

  // Read from fServices, since the Services parameter was moved from in the initializer list. The
  // hook is tested first because calling an empty std::function throws.
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  bool table = false;
  if (db && PositionTask()) {
    // The field may be blank or hold a create-from-recipients entry in place of a table file;
    // neither is a list that can be shown. Without a database or a matching task, table stays
    // false as well.
    const QString file = db->tblSendTasks->FieldByName("SendTableFile")->AsString().trimmed();
    table = !file.isEmpty() && !IsCreateFromRecipients(file);
  }
  fPages = SendTaskWindowPages(fMode, table);
  // Buttons of pages not offered are created but hidden. The click handler copies Page, because it
  // runs long after this lambda's parameters are gone.
  const auto addPage = [&](const char* Name, const char* Caption, int Page) {
    QAction* action = tlbView->addAction(QLatin1String(Caption));
    action->setObjectName(QLatin1String(Name));
    action->setVisible(fPages.contains(Page));
    connect(action, &QAction::triggered, this, [this, Page] { ShowPage(Page); });
  };
  addPage("actPropertiesTab", "Properties", stpGeneral);
  addPage("actRecipientsTab", "Recipients", stpRecipients);
}

TdlgSendTaskProperties::~TdlgSendTaskProperties() = default;

// Moves the shared cursor of the task table to this task. False means there is no database or the
// task was not found, and then no field of the current row may be read.
bool TdlgSendTaskProperties::PositionTask() {
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  return db && LocateSendTask(*db, fTaskID);
}

int TdlgSendTaskProperties::CurrentPage() const {
  return pgcTask->currentWidget() == tabRecipients ? stpRecipients : stpGeneral;
}

// Refuses a page outside fPages, for instance stpGeneral in mode stwActiveRecipients. True means
// the page was switched to, not that data was found: the loaders return quietly when the task
// cannot be reached.
bool TdlgSendTaskProperties::ShowPage(int Page) {
  if (!fPages.contains(Page) || (Page != stpGeneral && Page != stpRecipients)) return false;
  if (Page == stpGeneral) {
    LoadProperties();
    pgcTask->setCurrentWidget(tabGeneral);
  } else {
    LoadRecipients();
    pgcTask->setCurrentWidget(tabRecipients);
  }
  return true;
}

// Runs again on each visit to the page, so it shows the task's present values.
void TdlgSendTaskProperties::LoadProperties() {
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db || !PositionTask()) return;
  const TSendTaskPropertySettings settings = fServices.PropertySettings ? fServices.PropertySettings()
                                                                        : TSendTaskPropertySettings();
  QStringList lines;
  // The widgets are not touched until the text is complete, so after an error they keep what they
  // showed before.
  try {
    TSendTaskPropertyForm form;
    form.Detailed = true;
    GetSendTaskPropertiesText(*db, fTaskID, form, {}, &lines, settings);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadProperties"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    return;
  }
  const QString name = db->tblSendTasks->FieldByName("TaskName")->AsString();
  // An unnamed task gets a default name. That call takes no task ID and relies on the cursor still
  // being on the task.
  edtName->setText(name.isEmpty() ? GetSendTaskDefaultName(*db) : name);
  sgdProperties->setRowCount(int(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    // Captions are matched to values by row index, so the order of lines must agree with
    // SendTaskPropertyCaption. The table owns its items and deletes the ones replaced on a reload.
    sgdProperties->setItem(r, 0, new QTableWidgetItem(SendTaskPropertyCaption(r)));
    sgdProperties->setItem(r, 1, new QTableWidgetItem(lines[r]));
  }
}

// The status object is made on the first visit and kept. The list itself is read once, and later
// visits just refresh the view and the counts, so changes held in fStatus are not lost by
// switching pages.
void TdlgSendTaskProperties::LoadRecipients() {
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db || !PositionTask()) return;
  if (!fStatus) {
    fStatus = std::make_unique<TRecipientStatus>(*db, fServices.Effects,
                                                 fServices.RecipientSettings ? fServices.RecipientSettings()
                                                                             : TRecipientStatusSettings());
    // Must be set before ShowRecipients below reads the list.
    fStatus->ActiveTable = fActiveTable;
  }
  if (!fRecipientsLoaded) {
    fStatus->ResetForTask();
    // On failure fRecipientsLoaded stays false, so the next visit tries again. Returning here also
    // keeps the code below from using a model that does not exist yet.
    if (!fStatus->ShowRecipients(false, false, false)) return;
    fRecipientsLoaded = true;
    if (!fRecipientModel) {
      fRecipientModel = new TRecipientListModel(*fStatus, this);
      grdRecipients->setModel(fRecipientModel);
    }
  }
  fRecipientModel->Refresh();
  lblRecipientCounts->setText(fStatus->ProgressLabel() + QLatin1Char('\n') + fStatus->SuccessLabel());
}

void ShowSendTaskWindow(QWidget* Parent, int TaskID, int Mode, bool ActiveTable, const QString& Caption,
                        const TSendTaskWindowServices& Services) {
  TdlgSendTaskProperties window(Parent, TaskID, Mode, ActiveTable, Services);
  window.setWindowTitle(Caption);
  window.ShowPage(Mode == stwActiveRecipients ? stpRecipients : stpGeneral);
  window.exec();
  // Recipients() is null if the Recipients page was never loaded, and then there are no counts to
  // save. For an active table this window leaves the counts alone.
  if (window.Recipients() && !ActiveTable && window.Recipients()->CountsChanged()) {
    TdmML* db = Services.Database ? Services.Database() : nullptr;
    // The cursor may have moved while the window was open, so the task is located again; otherwise
    // the counts could end up in another task's row.
    if (db && LocateSendTask(*db, TaskID)) window.Recipients()->SaveSendTasksCounts();
  }
}
