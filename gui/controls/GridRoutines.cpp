#include "gui/controls/GridRoutines.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <optional>

#include "foundation/BoolRoutines.h"
#include "foundation/ControlBeep.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/GridDataSet.h"
#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ShellRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridExport.h"
#include "gui/controls/ImageList.h"
#include "gui/controls/OwnerDrawRoutines.h"
#include "gui/controls/RecordSourceModel.h"
#include "platform/Clock.h"

namespace {

// Type-ahead state, kept until the program ends.
QString gSearchText;
std::optional<QDateTime> gLastKey;

QVariant NodeValue(const QModelIndex& Node, int Column) {
  if (!Node.isValid()) return QVariant();
  return Node.siblingAtColumn(Column).data(Qt::DisplayRole);
}

void FillCell(QPainter* Canvas, const QRect& Rect, bool Selected) {
  const QPalette pal = QApplication::palette();
  Canvas->fillRect(Rect, Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  Canvas->setPen(Selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
}

void DrawCellText(QPainter* Canvas, const QRect& Rect, int Left, const QString& Text) {
  const QFontMetrics fm(Canvas->font());
  const int room = std::max(0, Rect.width() - Left);
  Canvas->drawText(QRect(Rect.left() + Left, Rect.top(), room, Rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(Text, Qt::ElideRight, room));
}

// Focuses the grid's row of the data set's current record.
void FocusDataSetRecord(TXDataGrid* Grid) {
  TGridDataSet* ds = Grid->DataSet();
  if (!ds || ds->RecNo() < 0) return;
  if (TRecordSourceModel* m = Grid->RecordModel()) m->EnsureLoaded(ds->RecNo());
  const QModelIndex node = Grid->model()->index(ds->RecNo(), 0);
  Grid->setCurrentIndex(node);
}

bool HasChildren(const QModelIndex& Node) { return Node.model() && Node.model()->hasChildren(Node); }

}  // namespace

int GetNodeInt(const QModelIndex& Node, int Column) {
  const QVariant v = NodeValue(Node, Column);
  return v.isValid() && !v.isNull() ? StrToIntDefault(v.toString(), 0) : 0;
}

bool GetNodeBool(const QModelIndex& Node, int Column) {
  const QVariant v = NodeValue(Node, Column);
  if (!v.isValid() || v.isNull()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  return StrToBoolean(v.toString(), false);
}

QString GetNodeText(const QModelIndex& Node, int Column) {
  const QVariant v = NodeValue(Node, Column);
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}

TDateTime GetNodeDateTime(const QModelIndex& Node, int Column, TDateTime Default) {
  const QVariant v = NodeValue(Node, Column);
  if (v.typeId() == QMetaType::QDateTime) return QDateTimeToDateTime(v.toDateTime());
  if (v.typeId() == QMetaType::Double) return v.toDouble();
  const QString text = GetNodeText(Node, Column);
  return text.isEmpty() ? Default : StrToDateTimeDefault(text, Default);
}

void DrawGridCell(QPainter* Canvas, const QRect& Rect, bool Selected, const TImageList* Images, int ImageIndex,
                  bool& Done, const QString& Text, int ImageX, bool TextAfterImage) {
  if (!Canvas) return;
  Canvas->save();
  FillCell(Canvas, Rect, Selected);
  const bool image = Images && ImageIndex >= 0;
  int textLeft = 2;
  if (image) {
    int x = ImageX >= 0 ? ImageX : !Text.isEmpty() ? 2 : (Rect.width() - Images->Width()) / 2;
    Images->Draw(Canvas, Rect.left() + x, Rect.top() + (Rect.height() - Images->Height()) / 2, ImageIndex);
    if (TextAfterImage) textLeft = Images->Width() + 4;
  }
  if (!Text.isEmpty()) DrawCellText(Canvas, Rect, textLeft, Text);
  Canvas->restore();
  Done = true;
}

void DrawGridCellText(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Text, bool& Done) {
  DrawGridCell(Canvas, Rect, Selected, nullptr, -1, Done, Text, -1, false);
}

void DrawGridCellLines(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Text, bool& Done,
                       const QString& LineBreak) {
  QString text = Text;
  while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\r' || text.front() == '\n')) text.remove(0, 1);
  while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.chop(1);
  if (!LineBreak.isEmpty()) text.replace("\r\n", LineBreak);
  DrawGridCellText(Canvas, Rect, Selected, text, Done);
}

void DrawCheckBoxCell(QPainter* Canvas, const QRect& Rect, bool Selected, const QString& Value, bool& Done) {
  if (!Canvas) return;
  Canvas->save();
  FillCell(Canvas, Rect, Selected);
  const QSize box = GetCheckBoxSize();
  const QRect at(Rect.left() + (Rect.width() - box.width()) / 2, Rect.top() + (Rect.height() - box.height()) / 2,
                 box.width(), box.height());
  DrawThemedCheckBox(Canvas, at, StrToBoolean(Value, false) ? 1 : 0, true, false);
  Canvas->restore();
  Done = true;
}

int DrawPercentBarCell(QPainter* Canvas, const QRect& Rect, bool Selected, int Percent, bool& Done,
                       const QString& Text, int MinWidth, int BarWidth) {
  if (!Canvas) return -1;
  Percent = std::clamp(Percent, 0, 100);
  Canvas->save();
  FillCell(Canvas, Rect, Selected);
  const QPen textPen = Canvas->pen();
  int textLeft = 2;
  if (MinWidth > 0 && MinWidth < Rect.width() && BarWidth > 0) {
    const int top = Rect.top() + (Rect.height() - 8) / 2;
    Canvas->setPen(QColor(0x54, 0x76, 0xED));
    Canvas->setBrush(Qt::white);
    Canvas->drawRect(Rect.left() + 4, top, BarWidth - 1, 7);
    const int filled = (BarWidth - 2) * Percent / 100;
    if (filled > 0) {
      Canvas->setPen(QColor(0xBC, 0xF3, 0xBD));
      Canvas->setBrush(QColor(0x5F, 0xDE, 0x62));
      Canvas->drawRect(Rect.left() + 5, top + 1, filled - 1, 5);
    }
    textLeft = BarWidth + 10;
  }
  if (!Text.isEmpty()) {
    Canvas->setPen(textPen);
    const QFontMetrics fm(Canvas->font());
    const int room = std::max(0, Rect.width() - textLeft - 2);
    Canvas->drawText(QRect(Rect.left() + textLeft, Rect.top(), room, Rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(Text, Qt::ElideRight, room));
  }
  Canvas->restore();
  Done = true;
  return textLeft;
}

TGridDataSet* GetGridDataSet(const TXDataGrid* Grid) { return Grid ? Grid->DataSet() : nullptr; }

bool IsGridLoadAllRecords(const TXDataGrid* Grid) { return Grid && Grid->LoadAllRecords(); }

void GridFocusNode(TXDataGrid* Grid, const QModelIndex& Node) {
  if (!Grid || !Node.isValid()) return;
  Grid->clearSelection();
  Grid->selectionModel()->setCurrentIndex(Node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridFocusFirstNode(TXDataGrid* Grid) {
  if (!Grid) return;
  GridFocusNode(Grid, Grid->FirstNode());
  if (Grid->FirstNode().isValid()) Grid->scrollTo(Grid->FirstNode());
}

void GridFocusLastNode(TXDataGrid* Grid) {
  if (!Grid) return;
  if (TRecordSourceModel* m = Grid->RecordModel()) m->EnsureLoaded(m->DataSet() ? m->DataSet()->RecordCount() : 0);
  const QModelIndex last = Grid->LastNode();
  GridFocusNode(Grid, last);
  if (last.isValid()) Grid->scrollTo(last);
}

bool GridFocusNext(TXDataGrid* Grid) {
  if (!Grid) return false;
  QModelIndex node = Grid->FocusedNode();
  if (!node.isValid()) return false;
  do node = Grid->indexBelow(node);
  while (node.isValid() && HasChildren(node));
  if (!node.isValid()) return false;
  GridFocusNode(Grid, node);
  return true;
}

bool GridFocusPrior(TXDataGrid* Grid) {
  if (!Grid) return false;
  QModelIndex node = Grid->FocusedNode();
  if (!node.isValid()) return false;
  do node = Grid->indexAbove(node);
  while (node.isValid() && HasChildren(node));
  if (!node.isValid()) return false;
  GridFocusNode(Grid, node);
  return true;
}

bool IsGridOnLastNode(const TXDataGrid* Grid) {
  return Grid && Grid->FocusedNode().isValid() && Grid->FocusedNode() == Grid->LastNode();
}

bool IsGridOnFirstNode(const TXDataGrid* Grid) {
  return Grid && Grid->FocusedNode().isValid() && Grid->FocusedNode() == Grid->FirstNode();
}

void GridGotoFirst(TXDataGrid* Grid) {
  if (!Grid) return;
  const THourglass wait = ShowHourglass();
  if (Grid->LoadAllRecords() || !Grid->DataSet()) {
    GridFocusFirstNode(Grid);
    return;
  }
  Grid->DataSet()->First();
  FocusDataSetRecord(Grid);
  GridShowFocusedNode(Grid);
}

void GridGotoLast(TXDataGrid* Grid) {
  if (!Grid) return;
  const THourglass wait = ShowHourglass();
  if (Grid->LoadAllRecords() || !Grid->DataSet()) {
    GridFocusLastNode(Grid);
    return;
  }
  Grid->DataSet()->Last();
  FocusDataSetRecord(Grid);
  GridShowFocusedNode(Grid);
}

void GridShowFocusedNode(TXDataGrid* Grid) {
  if (!Grid) return;
  const QModelIndex node = Grid->FocusedNode();
  if (!node.isValid() || Grid->selectionModel()->isRowSelected(node.row(), node.parent())) return;
  GridFocusNode(Grid, node);
  Grid->scrollTo(node);
}

void GridSelectFirstIfNone(TXDataGrid* Grid) {
  if (!Grid || !Grid->FirstNode().isValid()) return;
  const QModelIndex node = Grid->FocusedNode();
  if (node.isValid() && Grid->selectionModel()->isRowSelected(node.row(), node.parent())) return;
  Grid->selectionModel()->select(Grid->FirstNode(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SaveGridPosition(const TXDataGrid* Grid, int& TopIndex, int& KeyValue) {
  TopIndex = -1;
  KeyValue = 0;
  if (!Grid || !Grid->FocusedNode().isValid()) return;
  TopIndex = Grid->TopRowIndex();
  KeyValue = GetNodeInt(Grid->FocusedNode(), Grid->KeyColumn());
}

void RestoreGridPosition(TXDataGrid* Grid, int TopIndex, int KeyValue) {
  if (!Grid || TopIndex == -1) return;
  Grid->SetTopRowIndex(TopIndex);
  const QModelIndex node = Grid->FindNodeByKey(KeyValue);
  GridFocusNode(Grid, node.isValid() ? node : Grid->FirstNode());
}

void GetSelectedGridNodes(std::vector<TGridColumn*>& List, const TXDataGrid* Grid) {
  List.clear();
  if (Grid) List = Grid->ColumnsInOrder();
}

void GridUngroupAll(TXDataGrid* Grid) {
  if (!Grid) return;
  for (std::vector<TGridColumn*> groups = Grid->GroupColumns(); !groups.empty(); groups = Grid->GroupColumns())
    groups.back()->GroupIndex = -1;
  Grid->ApplyGrouping();
}

void LocateNodeRecord(TGridDataSet* Table, const TXDataGrid* Grid, const QModelIndex& Node) {
  if (!Node.isValid() || !Grid) throw EError("Invalid Node");
  const int key = GetNodeInt(Node, Grid->KeyColumn());
  if (!Table || !Table->Locate("Index", key, false, false)) throw EError(QString("Cannot locate node %1").arg(key));
}

bool SortGridByColumn(TXDataGrid* Grid, TGridColumn* Column) {
  if (!Grid || !Column || Grid->LoadAllRecords()) return false;
  TGridDataSet* ds = Grid->DataSet();
  if (ds && !Column->FieldName.isEmpty()) {
    for (const QString& name : ds->IndexNames()) {
      if (ds->IndexFields(name).compare(Column->FieldName, Qt::CaseInsensitive) != 0) continue;
      const THourglass wait = ShowHourglass();
      try {
        for (int i = 0; i < Grid->ColumnCount(); ++i)
          if (Grid->Column(i) != Column) Grid->Column(i)->Sorted = csNone;
        ds->SetIndexName(name);
        Column->Sorted = csDown;
        if (TRecordSourceModel* m = Grid->RecordModel()) m->Refresh();
        return true;
      } catch (const std::exception&) {
        break;
      }
    }
  }
  ControlBeep();
  return false;
}

void ResetGridIncrementalSearch() {
  gSearchText.clear();
  gLastKey.reset();
}

bool GridIncrementalSearch(TXDataGrid* Grid, int Key, int Modifiers, const QString& FieldName,
                           const QString& DefaultField) {
  TGridDataSet* ds = GetGridDataSet(Grid);
  const bool digit = Key >= Qt::Key_0 && Key <= Qt::Key_9;
  const bool letter = Key >= Qt::Key_A && Key <= Qt::Key_Z;
  if (Modifiers != 0 || !ds || !(digit || letter)) return false;
  const THourglass wait = ShowHourglass();
  const QDateTime now = GetClock().Now();
  if (!gLastKey || now < *gLastKey || gLastKey->msecsTo(now) > 1000) gSearchText.clear();
  gSearchText += QChar(Key);
  gLastKey = now;

  QString field = FieldName;
  if (field.isEmpty()) {
    field = DefaultField;
    if (TGridColumn* c = Grid->FocusedColumn();
        c && !c->FieldName.isEmpty() && (c->Kind == TGridColumnKind::Text || c->Kind == TGridColumnKind::Memo))
      field = c->FieldName;
  }
  Grid->clearSelection();
  bool found = false;
  try {
    found = ds->Locate(field, gSearchText, true, true);
  } catch (const std::exception&) {
    if (!DefaultField.isEmpty()) {
      try {
        found = ds->Locate(DefaultField, gSearchText, true, true);
      } catch (const std::exception&) {
        found = false;
      }
    }
  }
  if (found) FocusDataSetRecord(Grid);
  const QModelIndex node = Grid->FocusedNode();
  if (node.isValid())
    Grid->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return found;
}

bool FindTextInGrid(const QString& Text, bool& FromStart, TXDataGrid* Grid, TGridDataSet* DataSet,
                    const QString& Field, const QString& ExtraField) {
  QString search = Text;
  while (!search.isEmpty() && (search.front() == ' ' || search.front() == '*')) search.remove(0, 1);
  while (!search.isEmpty() && (search.back() == ' ' || search.back() == '*')) search.chop(1);
  search = search.toUpper();
  if (search.isEmpty() || !DataSet) return false;
  bool result = false;
  {
    const THourglass wait = ShowHourglass();
    if (Grid) Grid->BeginUpdate();
    try {
      const int saved = DataSet->RecNo();
      bool more = DataSet->RecordCount() > 0;
      if (FromStart)
        DataSet->First();
      else
        more = more && DataSet->Next();
      while (more) {
        const bool hit = DataSet->FieldValue(Field).toString().toUpper().contains(search) ||
                         (!ExtraField.isEmpty() && DataSet->FieldValue(ExtraField).toString().toUpper().contains(search));
        if (hit) {
          result = true;
          FromStart = false;
          break;
        }
        more = DataSet->Next();
      }
      if (!result) {
        DataSet->SetRecNo(saved);
        ShowUserMessage(TMessageKind::Information, FromStart ? "No items were found matching your search text."
                                                             : "No more items were found matching your search text.");
        FromStart = true;
      }
    } catch (const std::exception&) {
      ShowUserMessage(TMessageKind::Error, "An error was encountered search for your text");
    }
    if (Grid) {
      Grid->EndUpdate();
      if (Grid->DataSet() == DataSet) FocusDataSetRecord(Grid);
      GridShowFocusedNode(Grid);
    }
  }
  return result;
}

void PrintGridAsHtml(QWidget* Wnd, TXDataGrid* Grid) {
  if (!Grid) return;
  try {
    const QString file = IncludeTrailingSlash(GetTempFolder()) + "~qvtprint.htm";
    SaveGridAsHtml(Grid, file);
    ShellPrintFile(Wnd, file);
  } catch (const std::exception&) {
  }
}
