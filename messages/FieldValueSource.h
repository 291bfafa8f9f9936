#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A value's name in capitals with its hash, made once by the merge and looked
// up for every recipient. A source may keep in Hint where it found the name,
// to try there first for the next recipient, whose values usually come in the
// same order.
struct TFieldKey {
  explicit TFieldKey(const QString& Name = QString());
  QString Name;
  size_t Hash;
  mutable qsizetype Hint = -1;
};

// Where the merge reads one recipient's values: field names in capitals, and
// condition keys with "True" or "False". The member database and the send
// list provide their own sources; a name=value list serves everywhere else.
class TFieldValueSource {
public:
  virtual ~TFieldValueSource() = default;
  // The value stored under Key, valid until the source changes; nullptr when
  // there is none.
  virtual const QString* FieldValue(const TFieldKey& Key) const = 0;
  // The same as a copy; '' when there is none.
  QString Value(const TFieldKey& Key) const {
    const QString* v = FieldValue(Key);
    return v ? *v : QString();
  }
};

// The values of a list of name=value lines, looked up without regard to case;
// the first line of a name wins.
class TValueListSource : public TFieldValueSource {
public:
  TValueListSource() = default;
  explicit TValueListSource(const QStringList& Lines) { Assign(Lines); }
  // Replaces the values by those of Lines.
  void Assign(const QStringList& Lines);
  const QString* FieldValue(const TFieldKey& Key) const override;

private:
  struct TEntry {
    size_t Hash;
    QString Name;  // in capitals
    QString Value;
  };
  std::vector<TEntry> fEntries;  // in line order, the first line of each name
  std::vector<int> fByHash;      // indexes of fEntries ordered by hash
};
