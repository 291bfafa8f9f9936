#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A value's name in capitals with its hash, made once by the merge and looked
// up for every recipient. A source keeps in Layout and Index where it found
// the name: the recipients' values usually come with the same names in the
// same order, and then the next lookup is that place, without comparing a name.
struct TFieldKey {
  explicit TFieldKey(const QString& Name = QString());
  QString Name;
  size_t Hash;
  mutable quint64 Layout = 0;  // the source's layout of names Index is in; 0 for none
  mutable qsizetype Index = -1;  // the name's place in that layout; -1 when it has none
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
// the first line of a name wins. Lists with the same names in the same order,
// one after the other on a thread, share one layout of names.
class TValueListSource : public TFieldValueSource {
public:
  TValueListSource() { Assign({}); }
  explicit TValueListSource(const QStringList& Lines) { Assign(Lines); }
  // Replaces the values by those of Lines.
  void Assign(const QStringList& Lines);
  const QString* FieldValue(const TFieldKey& Key) const override;

  // The names in line order, each once, in capitals, with their hashes.
  struct TLayout {
    quint64 Id = 0;  // never 0, never used by another layout
    QStringList Names;
    std::vector<size_t> Hashes;
    std::vector<int> ByHash;  // indexes of Names ordered by hash
  };

private:
  std::shared_ptr<const TLayout> fLayout;
  std::vector<QString> fValues;  // by the layout's names
};
