/*
 * Keeps each merge field as a single object replacement character whose character format holds the
 * object type and the name. InsertMergeField writes such characters, and MergeFieldNames walks the
 * blocks and reads the names back from the formats. Drawing is separate: a layout shows the name
 * only after RegisterMergeFields has given it the handler, while inserting and collecting work
 * without one.
 */
#include "importexport/documents/MergeFields.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

const QColor kFieldBackground(0xDD, 0xE8, 0xF6);

// Draws a field as its name on a light background.
class TMergeFieldObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
public:
  explicit TMergeFieldObject(QObject* Parent) : QObject(Parent) {}

  QSizeF intrinsicSize(QTextDocument* Document, int, const QTextFormat& Format) override {
    const QTextCharFormat f = Format.toCharFormat();
    const QFontMetricsF metrics(f.font(), Document ? Document->documentLayout()->paintDevice() : nullptr);
    // The 2 extra units of width leave one on each side of the name, which drawObject centres.
    return {metrics.horizontalAdvance(MergeFieldName(f)) + 2, metrics.height()};
  }

  void drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument*, int, const QTextFormat& Format) override {
    const QTextCharFormat f = Format.toCharFormat();
    Painter->save();
    Painter->fillRect(Rect, kFieldBackground);
    Painter->setFont(f.font());
    Painter->setPen(f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color());
    Painter->drawText(Rect, Qt::AlignCenter, MergeFieldName(f));
    Painter->restore();
  }
};

void CollectNames(const QTextBlock& Block, QStringList& Names) {
  for (auto it = Block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid() || !IsMergeField(fragment.charFormat())) continue;
    // Neighbouring fields of one name share a fragment: one name per object character.
    for (int i = MergeFieldCount(fragment.text()); i > 0; --i) Names.append(MergeFieldName(fragment.charFormat()));
  }
}

}  // namespace

void RegisterMergeFields(QTextDocument& Document) {
  QAbstractTextDocumentLayout* layout = Document.documentLayout();
  // The handler belongs to the layout as its parent and dies with it, so a document that gets a
  // new layout must be registered again.
  if (layout->handlerForObject(kMergeFieldObject)) return;
  layout->registerHandler(kMergeFieldObject, new TMergeFieldObject(layout));
}

void InsertMergeField(QTextCursor& Cursor, const QString& Name) {
  QTextCharFormat f = Cursor.charFormat();
  f.setObjectType(kMergeFieldObject);
  f.setProperty(kMergeFieldName, Name);
  Cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
  // Without this, text inserted next would take over the field's object type and name.
  Cursor.setCharFormat(WithoutMergeField(f));
}

QTextCharFormat WithoutMergeField(const QTextCharFormat& Format) {
  QTextCharFormat f = Format;
  f.setObjectType(QTextFormat::NoObject);
  f.clearProperty(kMergeFieldName);
  return f;
}

// Text typed beside fields may share their format: two object characters followed by "ab" count as
// 2.
int MergeFieldCount(const QString& Text) { return static_cast<int>(Text.count(QChar::ObjectReplacementCharacter)); }

bool IsMergeField(const QTextCharFormat& Format) { return Format.objectType() == kMergeFieldObject; }

QString MergeFieldName(const QTextCharFormat& Format) { return Format.stringProperty(kMergeFieldName); }

QStringList MergeFieldNames(const QTextDocument& Document) {
  QStringList names;
  // Table cells consist of blocks of the same document, so this walk reaches them too. A name used
  // twice is listed twice.
  for (QTextBlock b = Document.begin(); b.isValid(); b = b.next()) CollectNames(b, names);
  return names;
}

#include "MergeFields.moc"
