#include "foundation/GridDataSet.h"

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"

int TGridDataSet::FieldIndex(const QString& Name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (FieldName(i).compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TGridDataSet::Next() {
  if (RecNo() < 0 || RecNo() + 1 >= RecordCount()) return false;
  SetRecNo(RecNo() + 1);
  return true;
}

QVariant TGridDataSet::FieldValue(const QString& Name) const {
  const int field = FieldIndex(Name);
  return field < 0 || RecNo() < 0 ? QVariant() : Value(RecNo(), field);
}

bool TGridDataSet::Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive, bool PartialKey) {
  const int field = FieldIndex(FieldName);
  if (field < 0) throw EError(QString("Field '%1' not found").arg(FieldName));
  const QString wanted = Value.toString();
  const Qt::CaseSensitivity cs = CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (int i = 0; i < RecordCount(); ++i) {
    const QString text = this->Value(i, field).toString();
    if (PartialKey ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0) {
      SetRecNo(i);
      return true;
    }
  }
  return false;
}

bool LocateIntegerField(TGridDataSet& DataSet, const QString& Field, int Value) {
  const int field = DataSet.FieldIndex(Field);
  if (field < 0) return false;
  for (int i = 0; i < DataSet.RecordCount(); ++i) {
    bool ok = false;
    const int v = DataSet.Value(i, field).toInt(&ok);
    if (ok && v == Value) {
      DataSet.SetRecNo(i);
      return true;
    }
  }
  return false;
}

bool LocateStringField(TGridDataSet& DataSet, const QString& Field, const QString& Value, bool IgnoreCase) {
  try {
    return DataSet.Locate(Field, Value, IgnoreCase, false);
  } catch (const std::exception&) {
    return false;
  }
}

QString DateTimeFieldText(const TGridDataSet& DataSet, const QString& Field, const QString& Default) {
  const QVariant v = DataSet.FieldValue(Field);
  TDateTime value = 0;
  if (v.typeId() == QMetaType::QDateTime)
    value = QDateTimeToDateTime(v.toDateTime());
  else {
    bool ok = false;
    value = v.toDouble(&ok);
    if (!ok) value = 0;
  }
  return value == 0 ? Default : DateTimeToText(value);
}
