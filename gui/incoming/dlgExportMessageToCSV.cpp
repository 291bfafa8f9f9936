#include "gui/incoming/dlgExportMessageToCSV.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/WebFormMapping.h"
#include "gui/incoming/NamedWidget.h"

namespace {

QString DefaultSchemaDelimiter() {
  TWebFormMapping m;
  m.SetSchemaName(QString());
  m.Load();
  return m.GetFieldDelimiter();
}

}  // namespace

TdlgExportMessageToCSV::TdlgExportMessageToCSV(const QString& FileName, const QString& FieldDelimiter,
                                               QWidget* Parent)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgExportMessageToCSV"));
  setWindowTitle(QStringLiteral("Export Messages to CSV File"));
  auto* heading = new QLabel(QStringLiteral("Export Outlook messages to a CSV File"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  edtFilename = Named(new QLineEdit(FileName, this), "edtFilename");
  btnSelect = Named(new QPushButton(QStringLiteral("Select..."), this), "btnSelect");
  chkIsWebForm = Named(new QCheckBox(QStringLiteral("Messages are web form submissions.  Export each web form field "
                                                    "as a separate column"),
                                     this),
                       "chkIsWebForm");
  edtWebFormFieldDelimiter = Named(new QLineEdit(this), "edtWebFormFieldDelimiter");
  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnOK->setDefault(true);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
  grid->addWidget(edtFilename, 0, 1);
  grid->addWidget(btnSelect, 0, 2);
  grid->addWidget(chkIsWebForm, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Separate field and value with:"), this), 2, 0);
  grid->addWidget(edtWebFormFieldDelimiter, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading);
  v->addLayout(grid);
  v->addStretch();
  v->addLayout(buttons);
  chkIsWebForm->setChecked(!FieldDelimiter.isEmpty());
  edtWebFormFieldDelimiter->setText(FieldDelimiter.isEmpty() ? DefaultSchemaDelimiter() : FieldDelimiter);
  connect(edtFilename, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
  connect(chkIsWebForm, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateEnabled();
}

QString TdlgExportMessageToCSV::FileName() const { return edtFilename->text().trimmed(); }

QString TdlgExportMessageToCSV::FieldDelimiter() const {
  return chkIsWebForm->isChecked() ? edtWebFormFieldDelimiter->text() : QString();
}

void TdlgExportMessageToCSV::btnSelectClick() {
  QFileDialog d(this, QStringLiteral("Export Messages to CSV File"), FileName());
  d.setObjectName(QStringLiteral("dlgSaveCsv"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilter(QStringLiteral("Comma-delimited Files (*.csv)"));
  d.setDefaultSuffix(QStringLiteral("csv"));
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) edtFilename->setText(d.selectedFiles().first());
}

void TdlgExportMessageToCSV::UpdateEnabled() {
  btnOK->setEnabled(!FileName().isEmpty());
  edtWebFormFieldDelimiter->setEnabled(chkIsWebForm->isChecked());
}

bool EditCsvExportSettings(QWidget* Owner, QString& FileName, QString& FieldDelimiter) {
  TdlgExportMessageToCSV d(FileName, FieldDelimiter, Owner);
  if (d.exec() != QDialog::Accepted) return false;
  FileName = d.FileName();
  FieldDelimiter = d.FieldDelimiter();
  return true;
}
