#pragma once

#include <QString>
#include <QStringList>

#include <QStringView>

#include <memory>
#include <optional>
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
  // The value stored under Key, valid until the source changes or ends;
  // none when there is no such value.
  virtual std::optional<QStringView> FieldValue(const TFieldKey& Key) const = 0;
  // The values of Count keys into Values, as FieldValue gives them: the
  // merge asks for all values of a recipient at once.
  virtual void FieldValues(const TFieldKey* const* Keys, size_t Count, std::optional<QStringView>* Values) const {
    for (size_t i = 0; i < Count; ++i) Values[i] = FieldValue(*Keys[i]);
  }
  // The same as a copy; '' when there is none.
  QString Value(const TFieldKey& Key) const {
    const std::optional<QStringView> v = FieldValue(Key);
    return v ? v->toString() : QString();
  }
};

// The values of a list of name=value lines, looked up without regard to case;
// the first line of a name wins. Lists with the same names in the same order,
// one after the other on a thread, share one layout of names.
class TValueListSource final : public TFieldValueSource {
public:
  TValueListSource() { Assign({}); }
  explicit TValueListSource(const QStringList& Lines) { Assign(Lines); }
  // Replaces the values by those of Lines.
  void Assign(const QStringList& Lines);
  std::optional<QStringView> FieldValue(const TFieldKey& Key) const override { return Find(Key); }
  void FieldValues(const TFieldKey* const* Keys, size_t Count, std::optional<QStringView>* Values) const override {
    // The layout, the spans and the text read once for all keys.
    const quint64 layout = fLayout->Id;
    const TSpan* const spans = fSpans.data();
    const QChar* const text = fText.constData();
    for (size_t i = 0; i < Count; ++i) {
      const TFieldKey& key = *Keys[i];
      if (key.Layout != layout) Locate(key);
      if (key.Index < 0) {
        Values[i] = std::nullopt;
      } else {
        const TSpan span = spans[size_t(key.Index)];
        Values[i] = QStringView(text + span.Start, span.Length);
      }
    }
  }

  // The names in line order, each once, in capitals, with their hashes.
  struct TLayout {
    quint64 Id = 0;  // never 0, never used by another layout
    QStringList Names;
    std::vector<size_t> Hashes;
    std::vector<int> ByHash;  // indexes of Names ordered by hash
  };

private:
  std::optional<QStringView> Find(const TFieldKey& Key) const {
    if (Key.Layout != fLayout->Id) Locate(Key);
    if (Key.Index < 0) return std::nullopt;
    const TSpan span = fSpans[size_t(Key.Index)];
    return QStringView(fText.constData() + span.Start, span.Length);
  }
  // Finds Key's place in the layout and keeps it in Key.
  void Locate(const TFieldKey& Key) const;

  // A value's place in fText.
  struct TSpan {
    qsizetype Start = 0, Length = 0;
  };
  std::shared_ptr<const TLayout> fLayout;
  // The values one after the other in one piece, so a recipient's values
  // are read from a few neighbouring cache lines; never null, so an empty
  // value is no null view.
  QString fText;
  std::vector<TSpan> fSpans;  // by the layout's names
};
