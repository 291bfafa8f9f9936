#include "gui/memberdb/dlgHistoryAdd.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

bool IsContactLogCode(int Code) { return Code >= kFirstContactLogCode && Code <= kLastContactLogCode; }

namespace {

template <class T>
T* Named(QWidget* Parent, const char* Name) {
  auto* w = new T(Parent);
  w->setObjectName(QLatin1String(Name));
  return w;
}

}  // namespace

TdlgHistoryAdd::TdlgHistoryAdd(QWidget* Parent, int& DefaultType) : QDialog(Parent), fDefaultType(DefaultType) {
  setObjectName(QStringLiteral("dlgHistoryAdd"));
  setWindowTitle(QStringLiteral("Add History to Member"));
  lblHeading = Named<QLabel>(this, "lblHeading");
  lblHeading->setText(QStringLiteral("Add history to selected member(s)"));
  lblHistoryType = Named<QLabel>(this, "lblHistoryType");
  lblHistoryType->setText(QStringLiteral("Type:"));
  cmbHistoryType = Named<QComboBox>(this, "cmbHistoryType");
  cmbHistoryType->setToolTip(QStringLiteral("The type of history to record for the member"));
  // Each item shows its code's short title; the code is the item's data.
  for (int code = kFirstContactLogCode; code <= kLastContactLogCode; ++code)
    cmbHistoryType->addItem(GetHistoryTitle(code), code);
  Label1 = Named<QLabel>(this, "Label1");
  Label1->setText(QStringLiteral("Date:"));
  cmbHistoryDate = Named<QDateTimeEdit>(this, "cmbHistoryDate");
  cmbHistoryDate->setCalendarPopup(true);
  cmbHistoryDate->setToolTip(QStringLiteral("The date of this history item"));
  cmbHistoryDate->setDateTime(DateTimeToQDateTime(CurrentDateTime()));
  lblComment = Named<QLabel>(this, "lblComment");
  lblComment->setText(QStringLiteral("Comment:"));
  memComment = Named<QPlainTextEdit>(this, "memComment");
  memComment->setToolTip(QStringLiteral("Add an optional comment"));
  btnOK = Named<QPushButton>(this, "btnOK");
  btnOK->setText(QStringLiteral("OK"));
  btnOK->setDefault(true);
  btnCancel = Named<QPushButton>(this, "btnCancel");
  btnCancel->setText(QStringLiteral("Cancel"));

  auto* form = new QFormLayout;
  form->addRow(lblHistoryType, cmbHistoryType);
  form->addRow(Label1, cmbHistoryDate);
  form->addRow(lblComment, memComment);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TdlgHistoryAdd::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  SetHistoryType(fDefaultType);
  resize(420, 300);
}

TdlgHistoryAdd::~TdlgHistoryAdd() = default;

void TdlgHistoryAdd::SetHeading(const QString& Text) { lblHeading->setText(Text); }

int TdlgHistoryAdd::HistoryType() const { return cmbHistoryType->currentData().toInt(); }

void TdlgHistoryAdd::SetHistoryType(int Code) {
  const int i = cmbHistoryType->findData(Code);
  cmbHistoryType->setCurrentIndex(i < 0 ? 0 : i);
}

TDateTime TdlgHistoryAdd::HistoryDate() const { return QDateTimeToDateTime(cmbHistoryDate->dateTime()); }

void TdlgHistoryAdd::SetHistoryDate(TDateTime Date) { cmbHistoryDate->setDateTime(DateTimeToQDateTime(Date)); }

QString TdlgHistoryAdd::Comment() const { return memComment->toPlainText(); }

void TdlgHistoryAdd::SetComment(const QString& Text) { memComment->setPlainText(Text); }

void TdlgHistoryAdd::btnOKClick() {
  if (HistoryType() == kOtherContactLogCode && Comment().trimmed().isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You need to specify a comment for this history type."),
                    TMessageButtons::OK, this);
    return;
  }
  fDefaultType = HistoryType();
  accept();
}

bool EditContactHistoryItem(TdmML& DM, int HistoryIndex, bool HistoryAccess, int& DefaultType, QWidget* Owner) {
  TLORNEXTable& history = *DM.tblHistory;
  if (!HistoryAccess || !history.Active()) return false;
  if (HistoryIndex >= 0 && !history.Locate(QStringLiteral("Index"), HistoryIndex, {}))
    throw EError(QStringLiteral("The selected history record could not be located"));
  if (history.Eof() && history.Bof()) return false;
  if (!IsContactLogCode(history.FieldByName("HistoryCode")->AsInteger())) return false;
  TdlgHistoryAdd dialog(Owner, DefaultType);
  dialog.SetHeading(QStringLiteral("Edit history of selected member"));
  dialog.SetHistoryType(history.FieldByName("HistoryCode")->AsInteger());
  dialog.SetHistoryDate(DateTimeField(history, "Date"));
  dialog.SetComment(history.FieldByName("Detail")->AsString());
  if (dialog.exec() != QDialog::Accepted) return false;
  EditRecord(history, [&](TLORNEXTable& Row) {
    Row.FieldByName("HistoryCode")->SetAsInteger(dialog.HistoryType());
    const TDateTime date = dialog.HistoryDate();
    SetDateTimeField(Row, "Date", date > 0 ? date : CurrentDateTime());
    SetTextField(Row, "Detail", dialog.Comment());
  });
  return true;
}
