#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "tasks/SendTasksGridCommands.h"

class TdmML;
class TLORNEXTable;

// The columns of the sending-tasks grid, in the form's order.
enum TSendTasksColumn : int {
  stcStatusImage = 0, stcTaskDate, stcName, stcSubject, stcRecipients, stcStatus, stcProgress, stcNextSend,
  stcFrequency, stcSendCountPerBatch, stcSentCount, stcTotalRecipients, stcSuccessRate, stcSentSuccessfully,
  stcFailureCount, stcSendingProfile, stcSendAttempts, stcSender, stcLastError, stcMessageType, stcSendingSpeed,
  stcRemaining, stcUndeliverableCount, stcResponseCount, stcResendAfter, stcIndex, stcColumnCount
};

// Caption, component name and field of a column.
QString SendTasksColumnCaption(int Column);
QString SendTasksColumnName(int Column);
QString SendTasksColumnField(int Column);

// What the rows are read with besides the table.
struct TSendTasksRowContext {
  int View = 8;
  int ActiveTaskID = 0;      // the task being sent, 0 none
  int LivePercent = 0;       // the main window's live progress of it
  QString LiveText;
  QString SmsGatewayName;    // the sender of SMS tasks
};

// One task row as the grid shows it.
struct TSendTasksGridRow {
  int Index = 0;
  int Status = 0;
  int MessageType = 0;
  bool IsSms = false;
  int SendCountPerBatch = 0;
  int RecipientSent = 0;
  TDateTime NextSend = 0;
  QString Recipients;       // DisplayRecipients on one line
  QStringList Texts;        // one per column
  QList<QVariant> Keys;     // one sort key per column
  TSendTasksHintValues Hint;
};

// The texts of the current record of Row (the display table).
TSendTasksGridRow ReadSendTasksGridRow(TdmML& DM, TLORNEXTable& Row, const TSendTasksRowContext& Context);

// The grid's rows, read in one walk of the display table by Reload.
class TSendTasksGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TSendTasksGridModel(QObject* Parent = nullptr);

  // Walks the table's records from the first (leaving it on the first).
  void Reload(TdmML& DM, TLORNEXTable& Table, const TSendTasksRowContext& Context);
  void Clear();
  const QList<TSendTasksGridRow>& Rows() const { return fRows; }
  // The row of the task with that Index, -1 when not shown.
  int RowOfTask(int Index) const;
  // The column the rows are ordered by (-1 none) and the order; kept
  // across reloads.
  int SortColumn() const { return fSortColumn; }
  Qt::SortOrder SortOrder() const { return fSortOrder; }
  void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
  void SortRows();

  QList<TSendTasksGridRow> fRows;
  int fSortColumn = -1;
  Qt::SortOrder fSortOrder = Qt::AscendingOrder;
};
