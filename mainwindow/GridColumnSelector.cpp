#include "mainwindow/GridColumnSelector.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "gui/controls/DataGrid.h"

TGridColumnSelector::TGridColumnSelector(TXDataGrid* Grid, QWidget* Parent)
    : QDialog(Parent, Qt::Tool), fGrid(Grid) {
  setObjectName(QStringLiteral("dlgColumnSelector"));
  setWindowTitle(QStringLiteral("Column Selector"));
  setModal(false);
  lstColumns = new QListWidget(this);
  lstColumns->setObjectName(QStringLiteral("lstColumns"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(lstColumns);
  resize(220, 360);
  connect(lstColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    if (fFilling) return;
    if (TGridColumn* column = fGrid->ColumnByName(Item->data(Qt::UserRole).toString()))
      column->SetVisible(Item->checkState() == Qt::Checked);
  });
}

void TGridColumnSelector::Fill(const std::function<bool(const TGridColumn& Column)>& Offers) {
  fFilling = true;
  lstColumns->clear();
  for (TGridColumn* column : fGrid->ColumnsInOrder()) {
    if (Offers && !Offers(*column)) continue;
    auto* item = new QListWidgetItem(column->Caption.isEmpty() ? column->Name : column->Caption, lstColumns);
    item->setData(Qt::UserRole, column->Name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(column->Visible() ? Qt::Checked : Qt::Unchecked);
  }
  fFilling = false;
}
