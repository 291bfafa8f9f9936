#include "mainwindow/LogMessageViewing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "foundation/ShellRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "foundation/GridDataSet.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/LogEntryCommands.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/loggrids/HistoryGrids.h"
#include "mainwindow/loggrids/LogGridRules.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "messages/editor/EntryNavigator.h"
#include "gui/messages/dlgViewLogMessage.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("LogMessageViewing");

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// The value of Field in the grid's focused row; invalid without one.
QVariant FocusedValue(const TXDataGrid& Grid, const QString& Field) {
  const TGridDataSet* data = Grid.DataSet();
  const int row = Grid.FocusedSourceRow();
  if (!data || row < 0 || row >= data->RecordCount()) return {};
  const int field = data->FieldIndex(Field);
  return field < 0 ? QVariant() : data->Value(row, field);
}

// Table stands on the row of the grid's focused entry.
bool PositionOnFocusedEntry(const TXDataGrid& Grid, TLORNEXTable& Table) {
  const QVariant key = FocusedValue(Grid, QStringLiteral("Index"));
  return key.isValid() && Table.Active() && Table.Locate(QStringLiteral("Index"), key.toInt(), {});
}

// "View Message" of the log views: by page, the sending log's entry, the
// unknown message of a processing error, or the sent message a history
// entry names.
void ViewMessageOfCurrentEntry(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  TrfmHistoryGrids* frame = HistoryGridsFrame(Window);
  TXDataGrid* grid = frame ? frame->GetCurrentGrid() : nullptr;
  if (!db || !grid || !frame->HasSelection(true)) return;
  Window.SetLastUsageTime(QStringLiteral("HV"));
  const int page = frame->GetActivePage();
  Window.newformpreparation();
  int result = 0;
  try {
    if (page == lpSendLog && PositionOnFocusedEntry(*grid, *db->tblSendLog)) {
      TTableEntryNavigator entries(*db->tblSendLog);
      result = ViewSentMessage(*db, &entries);
    } else if (page == lpErrors && PositionOnFocusedEntry(*grid, *db->tblErrors)) {
      TTableEntryNavigator entries(*db->tblErrors);
      result = ViewUnknownMessage(*db, &entries);
    } else if (page == lpHistory) {
      const int id = FocusedValue(*grid, QStringLiteral("MessageID")).toInt();
      if (id > 0) result = ViewSendLogMessage(*db, id);
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &Window);
  }
  AddToDebugLog(kTag, QStringLiteral("Viewer result: %1").arg(result), false);
  Window.AfterDialogDisplay(false, true);
  frame->RefreshCurrentView();
  if (page == lpHistory && result == 1000)
    db->tblSendLog->Locate(QStringLiteral("Index"), FocusedValue(*grid, QStringLiteral("MessageID")).toInt(), {});
  if (page != lpErrors) HandleLogViewerResult(Window, result);
}

// A received message saved from the database goes to the desktop only as
// mail or text: any other extension it came with gets ".txt" added, so no
// handler of a type chosen by the sender opens it.
void OpenStoredMessage(QWidget* Owner, const QString& FileName) {
  QString file = FileName;
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix != QLatin1String("eml") && suffix != QLatin1String("txt")) {
    const QString text = file + QStringLiteral(".txt");
    if (QFileInfo::exists(text) || !QFile::rename(file, text)) {
      AddToDebugLog(kTag, QStringLiteral("Stored message not renamed: ") + file);
      QFile::remove(file);
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving the current message"),
                      TMessageButtons::OK, Owner);
      return;
    }
    file = text;
  }
  if (!ShellOpenFile(Owner, file, QString()))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The message file could not be opened: ") + QDir::toNativeSeparators(file),
                    TMessageButtons::OK, Owner);
}

}  // namespace

void InstallLogMessageViewing(Tfrmmain& Window) {
  Window.ActionList().SetHandler(QStringLiteral("actHistoryViewMessage"), [&Window] { ViewMessageOfCurrentEntry(Window); });
  SetStoredMessageViewerHook([window = QPointer<Tfrmmain>(&Window)](const QString& FileName) {
    OpenStoredMessage(window, FileName);
  });
  QObject::connect(&Window, &QObject::destroyed, [] { SetStoredMessageViewerHook({}); });
}
