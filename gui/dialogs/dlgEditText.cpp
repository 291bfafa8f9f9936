#include "gui/dialogs/dlgEditText.h"

#include <QTextCursor>

#include "gui/dialogs/TextLoading.h"
#include "ui_dlgEditText.h"

TdlgEditText::TdlgEditText(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TdlgEditText>()) {
  ui->setupUi(this);
  ui->chkOverride->hide();
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnPaste, &QPushButton::clicked, ui->memText, &QPlainTextEdit::paste);
  connect(ui->btnLoad, &QPushButton::clicked, this, [this] { LoadTextFileInto(*ui->memText); });
  connect(ui->chkOverride, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
}

TdlgEditText::~TdlgEditText() = default;

void TdlgEditText::SetMessage(const QString& Message) { ui->lblMessage->setText(Message); }

void TdlgEditText::SetText(const QString& Text, bool SelectAll) {
  ui->memText->setPlainText(Text);
  QTextCursor cursor = ui->memText->textCursor();
  if (SelectAll) cursor.select(QTextCursor::Document);
  else cursor.movePosition(QTextCursor::Start);
  ui->memText->setTextCursor(cursor);
}

QString TdlgEditText::Text() const { return ui->memText->toPlainText(); }

void TdlgEditText::ShowOverride(bool State) {
  ui->chkOverride->setChecked(State);
  ui->chkOverride->show();
  UpdateEnabled();
}

bool TdlgEditText::Override() const { return ui->chkOverride->isChecked(); }

void TdlgEditText::MakeCompact() {
  const int unit = ui->btnOK->sizeHint().width();
  resize(6 * unit, 3 * unit);
}

void TdlgEditText::UpdateEnabled() {
  const bool editable = ui->chkOverride->isHidden() || ui->chkOverride->isChecked();
  ui->memText->setEnabled(editable);
  ui->btnPaste->setEnabled(editable);
  ui->btnLoad->setEnabled(editable);
}

bool EditText(const QString& Caption, const QString& Message, QString& Text, bool ShowOverride, bool& Override,
              bool SelectAll, bool Compact) {
  TdlgEditText dlg;
  if (!Caption.isEmpty()) dlg.setWindowTitle(Caption);
  dlg.SetMessage(Message);
  dlg.SetText(Text, SelectAll);
  if (ShowOverride) dlg.ShowOverride(Override);
  if (Compact) dlg.MakeCompact();
  if (dlg.exec() != QDialog::Accepted) return false;
  Text = dlg.Text();
  if (ShowOverride) Override = dlg.Override();
  return true;
}

bool EditText(const QString& Caption, const QString& Message, QString& Text) {
  bool unused = false;
  return EditText(Caption, Message, Text, false, unused, false, false);
}

bool EditTextCompact(const QString& Caption, const QString& Message, QString& Text) {
  bool unused = false;
  return EditText(Caption, Message, Text, false, unused, true, true);
}
