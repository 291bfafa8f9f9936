// The shared steps of text import and export and of table streams: the
// field list built from names, the progress relay bound for the one
// operation, and the dataset's position brought back after it.
#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include "tableengine/cursor/DataCursor.h"
#include "tableengine/cursor/TextImportExport.h"
#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDataSet.h"

namespace {

// Clears the progress callback a transfer bound to a cursor that outlives it.
class TBoundProgress {
public:
  explicit TBoundProgress(TDataCursor& cursor) : fCursor(cursor) {}
  ~TBoundProgress() { fCursor.OnProgress = nullptr; }
  TBoundProgress(const TBoundProgress&) = delete;
  TBoundProgress& operator=(const TBoundProgress&) = delete;

private:
  TDataCursor& fCursor;
};

std::string LimitedEngineText(const QString& text) { return text.left(255).toStdString(); }

TTextFileOptions TextOptions(const TTextTransfer& transfer) {
  TTextFileOptions options;
  options.Delimiter = transfer.Delimiter.toLatin1();
  options.Headers = transfer.Headers;
  options.DateFormat = LimitedEngineText(transfer.DateFormat);
  options.TimeFormat = LimitedEngineText(transfer.TimeFormat);
  options.DecimalSeparator = transfer.DecimalSeparator.toLatin1();
  return options;
}

}  // namespace

void TLORNEXDataSet::RunCursorTransfer(TDataCursor& cursor, const TProgressEvent& progress, TTransferResync resync,
                                       const std::function<void()>& body) {
  if (Active()) CheckBrowseMode();
  TBoundProgress bound(cursor);
  BindProgressEvent(cursor, progress);
  auto restore = [this, resync] {
    if (!Active()) return;
    CursorPosChanged();
    UpdateCursorPos();
    if (resync == trResync) Resync();
  };
  try {
    body();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

namespace {

// The columns of a transfer from its names (none: every field). More names
// than a text file has columns are refused before the list is made.
TTextFieldList TransferFields(const TComponent* dataSet, const TDataCursor& cursor, const QStringList* names,
                              bool import) {
  std::vector<std::string> list;
  if (names) {
    if (static_cast<std::size_t>(names->size()) > kMaxTextColumns)
      DatabaseErrorAgainst(dataSet, QStringLiteral("Too many fields for %1: %2 (at most %3)")
                                        .arg(import ? QStringLiteral("import") : QStringLiteral("export"))
                                        .arg(names->size())
                                        .arg(kMaxTextColumns));
    for (const QString& name : *names) list.push_back(name.toStdString());
  }
  return cursor.TextFieldList(list, import);
}

}  // namespace

void TLORNEXDataSet::DoImportTable(TDataCursor& cursor, const TTextTransfer& transfer) {
  RunCursorTransfer(cursor, OnImportProgress, trResync, [&] {
    // With headers the cursor takes the columns from the first line.
    const TTextFieldList fields =
        transfer.Headers ? TTextFieldList{} : TransferFields(this, cursor, transfer.FieldNames, true);
    cursor.ImportTable(LimitedEngineText(transfer.FileName), fields, TextOptions(transfer));
  });
}

void TLORNEXDataSet::DoExportTable(TDataCursor& cursor, const TTextTransfer& transfer) {
  RunCursorTransfer(cursor, OnExportProgress, trKeepBuffers, [&] {
    cursor.ExportTable(LimitedEngineText(transfer.FileName), TransferFields(this, cursor, transfer.FieldNames, false),
                       TextOptions(transfer));
  });
}

void TLORNEXDataSet::DoLoadFromStream(TDataCursor& cursor, QIODevice& stream) {
  RunCursorTransfer(cursor, OnLoadFromStreamProgress, trResync, [&] {
    if (!stream.seek(0)) DatabaseErrorAgainst(this, QStringLiteral("Stream read error"));
    const QByteArray block = stream.readAll();
    cursor.LoadFromStream(reinterpret_cast<const std::uint8_t*>(block.constData()),
                          static_cast<std::size_t>(block.size()));
  });
}

void TLORNEXDataSet::DoSaveToStream(TDataCursor& cursor, QIODevice& stream) {
  RunCursorTransfer(cursor, OnSaveToStreamProgress, trKeepBuffers, [&] {
    const std::vector<std::uint8_t> block = cursor.SaveToStream();
    // The stream holds only the new contents, whatever it held before.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream)) {
      buffer->buffer().clear();
    } else if (auto* file = qobject_cast<QFileDevice*>(&stream)) {
      if (!file->resize(0)) DatabaseErrorAgainst(this, QStringLiteral("Stream write error"));
    }
    const auto size = static_cast<qint64>(block.size());
    if (!stream.seek(0) || stream.write(reinterpret_cast<const char*>(block.data()), size) != size)
      DatabaseErrorAgainst(this, QStringLiteral("Stream write error"));
  });
}
