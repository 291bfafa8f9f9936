#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Where the merge reads one recipient's values: field names in capitals, and
// condition keys with "True" or "False". The member database and the send
// list provide their own sources; a name=value list serves everywhere else.
class TFieldValueSource {
public:
  virtual ~TFieldValueSource() = default;
  // The value stored under Key (given in capitals); '' when there is none.
  virtual QString FieldValue(const QString& Key) const = 0;
};

// The values of a list of name=value lines, looked up without regard to case;
// the first line of a name wins.
class TValueListSource : public TFieldValueSource {
public:
  TValueListSource() = default;
  explicit TValueListSource(const QStringList& Lines) { Assign(Lines); }
  // Replaces the values by those of Lines.
  void Assign(const QStringList& Lines);
  QString FieldValue(const QString& Key) const override { return fValues.value(Key); }

private:
  QHash<QString, QString> fValues;  // keys in capitals
};
