#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

#include "outlook/harvest/OE5Store.h"

namespace qvt::test {

// A store file built by hand, field by field, at chosen offsets.
class TDbxBuilder {
public:
  explicit TDbxBuilder(qint64 Size = 0x4000) : fBytes(Size, '\0') {}

  void U32(qint64 At, quint32 V) {
    for (int i = 0; i < 4; ++i) fBytes[At + i] = char((V >> (8 * i)) & 0xFF);
  }
  void Header(quint32 Root, qint32 Items) {
    U32(kOE5RootOffsetAt, Root);
    U32(kOE5ItemCountAt, quint32(Items));
  }
  // A node with its further nodes and its (record, child) entries.
  void Node(quint32 At, quint32 Next8, quint32 Next12, const QList<std::pair<quint32, quint32>>& Entries) {
    U32(At, At);
    U32(At + 8, Next8);
    U32(At + 12, Next12);
    U32(At + 16, quint32(Entries.size()) << 8);
    for (int i = 0; i < Entries.size(); ++i) {
      U32(At + 24 + 12 * i, Entries[i].first);
      U32(At + 28 + 12 * i, Entries[i].second);
    }
  }
  // A field: a text (codes below 128) or a value (128 and above).
  struct TField {
    quint8 Code;
    QByteArray Text;
    quint32 Value = 0;
  };
  void Record(quint32 At, const QList<TField>& Fields) {
    QByteArray data;
    for (int i = 0; i < Fields.size(); ++i) {
      const TField& f = Fields[i];
      quint32 v = f.Value;
      if (f.Code < 128) {
        v = quint32(data.size());
        data += f.Text;
        if (f.Code != oe5BodyOffset) data += '\0';
      }
      U32(At + 12 + 4 * i, f.Code | (v << 8));
    }
    U32(At, At);
    U32(At + 4, quint32(4 * Fields.size() + data.size()));
    fBytes[At + 10] = char(Fields.size());
    fBytes.replace(At + 12 + 4 * Fields.size(), data.size(), data);
  }
  static QByteArray Value32(quint32 V) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((V >> (8 * i)) & 0xFF);
    return b;
  }
  // A body block holding Data, followed by Next.
  void Block(quint32 At, const QByteArray& Data, quint32 Next, quint32 Own = 0) {
    U32(At, Own ? Own : At);
    U32(At + 8, quint32(Data.size()));
    U32(At + 12, Next);
    fBytes.replace(At + 16, Data.size(), Data);
  }
  QByteArray& Bytes() { return fBytes; }
  bool Save(const QString& Path) const {
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(fBytes) == fBytes.size() && f.flush();
  }

private:
  QByteArray fBytes;
};

}  // namespace qvt::test
