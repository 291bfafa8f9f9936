#include "gui/sending/profiles/dlgSignatureList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/sending/profiles/DialogParts.h"
#include "gui/sending/profiles/SignatureWindows.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

TdlgSignatureList::TdlgSignatureList(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgSignatureList"));
  setWindowTitle(QStringLiteral("Edit Signatures"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Edit your signatures")));
  auto* middle = new QHBoxLayout;
  lstSignatures = new QListWidget;
  lstSignatures->setObjectName(QStringLiteral("lstSignatures"));
  middle->addWidget(lstSignatures, 1);
  auto* side = new QVBoxLayout;
  btnNew = AddNamedButton(side, QStringLiteral("New..."), "btnNew");
  btnEdit = AddNamedButton(side, QStringLiteral("Edit..."), "btnEdit");
  btnDelete = AddNamedButton(side, QStringLiteral("Delete"), "btnDelete");
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  memPreview = new QPlainTextEdit;
  memPreview->setObjectName(QStringLiteral("memPreview"));
  memPreview->setReadOnly(true);
  layout->addWidget(memPreview);
  AddOKCancelRow(layout, btnOK, btnCancel);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnNew, &QPushButton::clicked, this, &TdlgSignatureList::NewClick);
  connect(btnEdit, &QPushButton::clicked, this, &TdlgSignatureList::EditClick);
  connect(btnDelete, &QPushButton::clicked, this, &TdlgSignatureList::DeleteClick);
  connect(lstSignatures, &QListWidget::currentRowChanged, this, &TdlgSignatureList::SelectionChanged);
  connect(lstSignatures, &QListWidget::itemDoubleClicked, this, &TdlgSignatureList::EditClick);
  FillList(0);
}

void TdlgSignatureList::FillList(int ID) {
  QStringList items;
  AddSignaturesToCombo(items, ID, nullptr);
  items.sort(Qt::CaseInsensitive);
  lstSignatures->blockSignals(true);
  lstSignatures->clear();
  for (const QString& item : items) {
    int id = 0;
    QString name;
    if (!ParseSignatureComboItem(item, id, name)) continue;
    auto* entry = new QListWidgetItem(name, lstSignatures);
    entry->setData(Qt::UserRole, id);
    if (id == ID) lstSignatures->setCurrentItem(entry);
  }
  lstSignatures->blockSignals(false);
  SelectionChanged();
}

int TdlgSignatureList::SelectedID() const {
  const QListWidgetItem* item = lstSignatures->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TdlgSignatureList::SelectionChanged() {
  const int id = SelectedID();
  TSendingSignature signature;
  memPreview->setPlainText(id > 0 && SendingProfiles().GetSignature(id, signature, true) ? signature.PlainSignature
                                                                                        : QString());
  btnEdit->setEnabled(id > 0);
  btnDelete->setEnabled(id > 0);
}

void TdlgSignatureList::NewClick() {
  const int id = EditSendingSignature(0, this);
  if (id > 0) FillList(id);
}

void TdlgSignatureList::EditClick() {
  const int selected = SelectedID();
  if (selected <= 0) return;
  if (EditSendingSignature(selected, this) > 0) FillList(selected);
}

void TdlgSignatureList::DeleteClick() {
  const int selected = SelectedID();
  if (selected > 0 && SendingProfiles().DeleteSignature(selected)) FillList(0);
}
