#include "gui/tasks/recipientfile/dlgEditFieldsOfTable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

enum class TValueKind { Text, Date, Time, DateTime, Other };

TValueKind KindOf(TFieldType T) {
  switch (T) {
    case ftString: case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftFloat: case ftCurrency:
    case ftMemo: case ftFmtMemo: case ftWideString: case ftFixedChar: case ftFixedWideChar: case ftAutoInc:
      return TValueKind::Text;
    case ftDate: return TValueKind::Date;
    case ftTime: return TValueKind::Time;
    case ftDateTime: case ftTimeStamp: return TValueKind::DateTime;
    default: return TValueKind::Other;
  }
}

QString LongTimeFormat() { return QLocale().timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t")).trimmed(); }

QDateTime ToQDateTime(const QVariant& V) {
  if (V.typeId() == QMetaType::QDateTime) return V.toDateTime();
  if (V.typeId() == QMetaType::QDate) return QDateTime(V.toDate(), QTime(0, 0));
  return DateTimeToQDateTime(V.toDouble());
}

QString ValueText(const TField& F) {
  if (F.IsNull()) return KindOf(F.DataType()) == TValueKind::Other ? TdlgEditFieldsOfTable::NotModifiableText() : QString();
  switch (KindOf(F.DataType())) {
    case TValueKind::Text: return F.AsString();
    case TValueKind::Date: return ToQDateTime(F.AsVariant()).date().toString(ShortDateFormat());
    case TValueKind::Time: return F.AsVariant().toTime().toString(LongTimeFormat());
    case TValueKind::DateTime: return DateTimeToText(QDateTimeToDateTime(ToQDateTime(F.AsVariant())));
    case TValueKind::Other: break;
  }
  return TdlgEditFieldsOfTable::NotModifiableText();
}

void SetValue(TField& F, const QString& Text) {
  const QString t = Text.trimmed();
  const auto fail = [&] { throw EError(QStringLiteral("'%1' is not a valid value for %2").arg(Text, F.DisplayLabel())); };
  switch (KindOf(F.DataType())) {
    case TValueKind::Text: F.SetAsString(Text); return;
    case TValueKind::Date: {
      const QDate d = QDate::fromString(t, ShortDateFormat());
      if (!d.isValid()) fail();
      F.SetAsVariant(d);
      return;
    }
    case TValueKind::Time: {
      QTime time = QTime::fromString(t, LongTimeFormat());
      if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
      if (!time.isValid()) fail();
      F.SetAsVariant(time);
      return;
    }
    case TValueKind::DateTime: {
      const TDateTime v = StrToDateTimeDefault(t, -1);
      if (v == -1) fail();
      F.SetAsVariant(DateTimeToQDateTime(v));
      return;
    }
    case TValueKind::Other: return;
  }
}

}  // namespace

TdlgEditFieldsOfTable::TdlgEditFieldsOfTable(TLORNEXTable& Table, QWidget* Owner) : QDialog(Owner), fTable(Table) {
  setObjectName(QStringLiteral("dlgEditFieldsOfTable"));
  setWindowTitle(QStringLiteral("Edit Fields"));
  auto* layout = new QVBoxLayout(this);
  lblHeading = new QLabel(this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblNote = new QLabel(this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  sgdFields = new TXStringGrid(this);
  sgdFields->setObjectName(QStringLiteral("sgdFields"));
  sgdFields->horizontalHeader()->hide();
  sgdFields->verticalHeader()->hide();
  sgdFields->SetFixedCols(1);
  sgdFields->SetColCount(2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = buttons->button(QDialogButtonBox::Ok);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = buttons->button(QDialogButtonBox::Cancel);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(lblHeading);
  layout->addWidget(sgdFields, 1);
  layout->addWidget(lblNote);
  layout->addWidget(buttons);
  resize(460, 380);
  LoadFields();
  connect(sgdFields, &QTableWidget::cellChanged, this, [this](int Row, int Col) {
    if (!fLoading && Col == 1 && Row < fChanged.size()) fChanged[Row] = true;
  });
}

void TdlgEditFieldsOfTable::SetHeading(const QString& Heading, const QString& Note) {
  lblHeading->setText(Heading);
  lblNote->setText(Note);
}

void TdlgEditFieldsOfTable::LoadFields() {
  fLoading = true;
  const int count = fTable.Active() ? fTable.FieldCount() : 0;
  sgdFields->SetRowCount(count);
  fChanged = QList<bool>(count, false);
  for (int i = 0; i < count; ++i) {
    const TField& f = *fTable.Field(i);
    sgdFields->SetCells(0, i, f.DisplayLabel());
    sgdFields->SetCells(1, i, ValueText(f));
    if (QTableWidgetItem* label = sgdFields->item(i, 0)) label->setFlags(label->flags() & ~Qt::ItemIsEditable);
  }
  sgdFields->resizeColumnsToContents();
  const int half = sgdFields->viewport()->width() / 2;
  if (sgdFields->columnWidth(0) > half) sgdFields->setColumnWidth(0, half);
  fLoading = false;
}

bool TdlgEditFieldsOfTable::SaveChanges() {
  try {
    fTable.Edit();
    for (int i = 0; i < fChanged.size(); ++i) {
      if (!fChanged[i]) continue;
      const QString text = sgdFields->Cells(1, i);
      if (text.compare(NotModifiableText(), Qt::CaseInsensitive) == 0) continue;
      SetValue(*fTable.Field(i), text);
    }
    fTable.Post();
    return true;
  } catch (const std::exception& E) {
    if (fTable.State() != dsBrowse) fTable.Cancel();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your changes: ") +
                                             ExceptionMessage(E), TMessageButtons::OK, this);
    return false;
  }
}

void TdlgEditFieldsOfTable::accept() {
  if (SaveChanges()) QDialog::accept();
}

bool EditFieldsOfTable(TLORNEXTable& Table, const QString& Caption, const QString& Heading, const QString& Note,
                       QWidget* Owner) {
  TdlgEditFieldsOfTable dialog(Table, Owner);
  dialog.setWindowTitle(Caption);
  dialog.SetHeading(Heading, Note);
  return dialog.exec() == QDialog::Accepted;
}
