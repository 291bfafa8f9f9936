#include "gui/dialogs/dlgEditDate.h"

#include "ui_dlgEditDate.h"

TdlgEditDate::TdlgEditDate(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TdlgEditDate>()) {
  ui->setupUi(this);
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnPaste, &QPushButton::clicked, ui->edtDate, &QLineEdit::paste);
  connect(ui->edtDate, &QLineEdit::textChanged, this, [this](const QString& Text) {
    const QDate date = ParseShortDate(Text);
    if (date.isValid()) ui->calDate->setSelectedDate(date);
  });
  connect(ui->calDate, &QCalendarWidget::clicked, this,
          [this](QDate Date) { ui->edtDate->setText(DateToShortText(EncodeDateTime(Date))); });
}

TdlgEditDate::~TdlgEditDate() = default;

void TdlgEditDate::SetMessage(const QString& Message) { ui->lblMessage->setText(Message); }

void TdlgEditDate::SetDateText(const QString& Text) { ui->edtDate->setText(Text); }

QString TdlgEditDate::DateText() const { return ui->edtDate->text(); }

QDate ParseShortDate(const QString& Text) { return QDate::fromString(Text.trimmed(), ShortDateFormat()); }

bool EditDate(const QString& Caption, const QString& Message, QString& DateText) {
  TdlgEditDate dlg;
  if (!Caption.isEmpty()) dlg.setWindowTitle(Caption);
  dlg.SetMessage(Message);
  dlg.SetDateText(DateText);
  if (dlg.exec() != QDialog::Accepted) return false;
  DateText = dlg.DateText();
  return true;
}

bool EditDateValue(const QString& Caption, const QString& Message, TDateTime& Date) {
  QString text = DateToShortText(Date > 0 ? Date : CurrentDate());
  if (!EditDate(Caption, Message, text)) return false;
  const QDate date = ParseShortDate(text);
  if (!date.isValid()) return false;
  Date = EncodeDateTime(date);
  return true;
}
