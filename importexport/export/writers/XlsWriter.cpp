// The compound-file writer's GLib headers come before Qt's keyword macros.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "importexport/export/writers/XlsWriter.h"

#include <QHash>

#include <cstring>
#include <mutex>

#include "foundation/Exceptions.h"

namespace {

// Record types of BIFF8.
enum : quint16 {
  rtBOF = 0x0809,
  rtEOF = 0x000A,
  rtCodePage = 0x0042,
  rtWindow1 = 0x003D,
  rtFont = 0x0031,
  rtXF = 0x00E0,
  rtBoundSheet = 0x0085,
  rtSST = 0x00FC,
  rtContinue = 0x003C,
  rtDimensions = 0x0200,
  rtWindow2 = 0x023E,
  rtLabelSST = 0x00FD,
  rtNumber = 0x0203,
  rtBoolErr = 0x0205,
  rtWriteAccess = 0x005C,
};
// The most data one BIFF8 record may hold, not counting its 4-byte header; longer content has to
// go on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
constexpr int kMaxCellChars = 32767;
// Cell formats: the general one and the built-in date (14) and date-time (22).
constexpr quint16 kXfGeneral = 15, kXfDate = 16, kXfDateTime = 17;

// Low byte first, whatever the host's byte order; Put32 keeps this by writing the low half first,
// so 0x12345678 becomes 78 56 34 12.
void Put16(QByteArray& B, quint16 V) {
  B.append(static_cast<char>(V & 0xFF));
  B.append(static_cast<char>(V >> 8));
}
void Put32(QByteArray& B, quint32 V) {
  Put16(B, static_cast<quint16>(V & 0xFFFF));
  Put16(B, static_cast<quint16>(V >> 16));
}
void PutDouble(QByteArray& B, double V) {
  char bytes[8];
  std::memcpy(bytes, &V, 8);  // little-endian host, as BIFF
  B.append(bytes, 8);
}
// The size field counts the data only and has 16 bits. Nothing is split here, so the caller must
// keep Data within kMaxRecordData.
void Record(QByteArray& Out, quint16 Type, const QByteArray& Data) {
  Put16(Out, Type);
  Put16(Out, static_cast<quint16>(Data.size()));
  Out += Data;
}
QByteArray Bof(quint16 Kind) {
  QByteArray d;
  Put16(d, 0x0600);
  Put16(d, Kind);
  Put16(d, 0x0DBB);
  Put16(d, 0x07CC);
  Put32(d, 0);
  Put32(d, 0x06);
  return d;
}
QByteArray Xf(quint16 Font, quint16 Format, bool Style) {
  QByteArray d;
  Put16(d, Font);
  Put16(d, Format);
  Put16(d, Style ? 0xFFF5 : 0x0001);  // style XF, or a cell XF of style 0 (locked)
  Put16(d, 0x0020);                   // bottom aligned
  Put16(d, 0);
  Put16(d, 0);
  Put32(d, 0);
  Put32(d, 0);
  Put16(d, 0x20C0);
  return d;
}
// A short unicode string (8-bit length) as in sheet names and fonts.
void PutShortString(QByteArray& B, const QString& S) {
  // The length is a single byte, hence the cut at 255. The flags byte 0x01 says that 16-bit
  // characters follow, which is used for plain ASCII text too.
  const QString s = S.left(255);
  B.append(static_cast<char>(s.size()));
  B.append(static_cast<char>(0x01));
  for (const QChar c : s) Put16(B, c.unicode());
}

}  // namespace

// The workbook while it is being built. Cells are encoded into records as soon as their row
// arrives, but their texts are only collected, because the shared strings belong to the globals,
// which precede the sheet. The globals are therefore built only in Finish.
struct TXlsWriter::TState {
  QString SheetName, Author;
  QByteArray Cells;  // the sheet's cell records
  // Distinct texts in order of first use; the position is the index that cell records store, so
  // entries must not be moved or removed.
  QStringList Strings;
  QHash<QString, quint32> StringIndex;
  // Counts each text cell, repeats included, unlike the size of Strings.
  quint32 StringUses = 0;
  int Rows = 0;
  int Columns = 0;

  // Returns the index of S, adding it on first use. The texts a, b, a give 0, 1, 0 and leave
  // StringUses at 3 with two entries in Strings.
  quint32 Intern(const QString& S) {
    ++StringUses;
    const auto it = StringIndex.constFind(S);
    if (it != StringIndex.constEnd()) return it.value();
    const quint32 index = static_cast<quint32>(Strings.size());
    Strings << S;
    StringIndex.insert(S, index);
    return index;
  }
  void CellHeader(QByteArray& D, int Column, quint16 Xf) const {
    // AddRow has already counted the current row, so its zero-based index is Rows - 1.
    Put16(D, static_cast<quint16>(Rows - 1));
    Put16(D, static_cast<quint16>(Column));
    Put16(D, Xf);
  }
  void Cell(int Column, const TExportCell& C) {
    QByteArray d;
    switch (C.Kind) {
      case TExportCellKind::Number:
        CellHeader(d, Column, kXfGeneral);
        PutDouble(d, C.Value);
        Record(Cells, rtNumber, d);
        return;
      case TExportCellKind::Boolean:
        CellHeader(d, Column, kXfGeneral);
        d.append(static_cast<char>(C.Value != 0 ? 1 : 0));
        // The second byte marks the value as a boolean rather than an error code.
        d.append(static_cast<char>(0));
        Record(Cells, rtBoolErr, d);
        return;
      case TExportCellKind::DateTime:
        // No date means no record, so the cell stays blank instead of showing day 0.
        if (C.Value == 0) return;
        CellHeader(d, Column, C.DateOnly ? kXfDate : kXfDateTime);
        PutDouble(d, C.Value);
        Record(Cells, rtNumber, d);
        return;
      case TExportCellKind::Text:
        if (C.Text.isEmpty()) return;
        CellHeader(d, Column, kXfGeneral);
        // Cut before interning, so the length also fits the 16-bit field in the shared strings,
        // and texts that differ only after the cut share one entry.
        Put32(d, Intern(C.Text.left(kMaxCellChars)));
        Record(Cells, rtLabelSST, d);
        return;
    }
  }
  // The SST record and its CONTINUE records. A string's header is never
  // split; its characters may be, each continuation starting with the
  // string's flags byte again.
  QByteArray SharedStrings() const {
    QByteArray out;
    QByteArray current;
    quint16 type = rtSST;
    Put32(current, StringUses);
    Put32(current, static_cast<quint32>(Strings.size()));
    // Closes the current record. The first one written is the SST, and those after it are CONTINUE
    // records.
    const auto flush = [&] {
      Record(out, type, current);
      current.clear();
      type = rtContinue;
    };
    for (const QString& s : Strings) {
      // Room for the 3-byte string header and one 2-byte character, so a header is not left alone
      // at the end of a record.
      if (current.size() + 5 > kMaxRecordData) flush();
      Put16(current, static_cast<quint16>(s.size()));
      current.append(static_cast<char>(0x01));
      for (const QChar c : s) {
        // A character is not split either. A first string of 32767 characters puts 4106 into the
        // SST record, after 11 bytes of counts and header; the rest fills 7 CONTINUE records of up
        // to 4111 characters each.
        if (current.size() + 2 > kMaxRecordData) {
          flush();
          current.append(static_cast<char>(0x01));
        }
        Put16(current, c.unicode());
      }
    }
    // Writes the last partial record; with no strings at all this is an SST holding just two zero
    // counts.
    flush();
    return out;
  }
  // The workbook-wide records that open the stream. SheetOffset is the position of the sheet's BOF
  // record, counted from the start of the stream.
  QByteArray Globals(quint32 SheetOffset) const {
    QByteArray g;
    Record(g, rtBOF, Bof(0x0005));
    {
      QByteArray d;
      // 54 characters take 3 + 108 = 111 bytes, which fits the fixed 112.
      QString author = Author.left(54);
      Put16(d, static_cast<quint16>(author.size()));
      d.append(static_cast<char>(0x01));
      for (const QChar c : author) Put16(d, c.unicode());
      // The record has a fixed size of 112 bytes, padded with blanks.
      while (d.size() < 112) d.append(' ');
      Record(g, rtWriteAccess, d.left(112));
    }
    {
      QByteArray d;
      Put16(d, 1200);  // UTF-16
      Record(g, rtCodePage, d);
    }
    {
      QByteArray d;
      for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) Put16(d, v);
      Record(g, rtWindow1, d);
    }
    for (int i = 0; i < 5; ++i) {
      QByteArray d;
      for (quint16 v : {200, 0, 0x7FFF, 400, 0}) Put16(d, v);
      d.append(static_cast<char>(0));  // underline
      d.append(static_cast<char>(0));  // family
      d.append(static_cast<char>(0));  // character set
      d.append(static_cast<char>(0));
      PutShortString(d, QStringLiteral("Arial"));
      Record(g, rtFont, d);
    }
    // Cells refer to these formats by position: the 15 style formats take 0 to 14, so the next
    // three must stay in the order of kXfGeneral, kXfDate and kXfDateTime.
    for (int i = 0; i < 15; ++i) Record(g, rtXF, Xf(0, 0, true));
    Record(g, rtXF, Xf(0, 0, false));
    Record(g, rtXF, Xf(0, 14, false));
    Record(g, rtXF, Xf(0, 22, false));
    {
      QByteArray d;
      Put32(d, SheetOffset);
      Put16(d, 0);
      PutShortString(d, SheetName);
      Record(g, rtBoundSheet, d);
    }
    g += SharedStrings();
    Record(g, rtEOF, QByteArray());
    return g;
  }
  QByteArray Sheet() const {
    QByteArray s;
    Record(s, rtBOF, Bof(0x0010));
    {
      QByteArray d;
      Put32(d, 0);
      // The end of the range is one past the last row and column, so the plain counts fit.
      Put32(d, static_cast<quint32>(Rows));
      Put16(d, 0);
      Put16(d, static_cast<quint16>(Columns));
      Put16(d, 0);
      Record(s, rtDimensions, d);
    }
    {
      QByteArray d;
      Put16(d, 0x06B6);
      Put16(d, 0);
      Put16(d, 0);
      Put32(d, 0x40);
      Put16(d, 0);
      Put16(d, 0);
      Put32(d, 0);
      Record(s, rtWindow2, d);
    }
    // These are complete records already, so they are appended without another header.
    s += Cells;
    Record(s, rtEOF, QByteArray());
    return s;
  }
};

TXlsWriter::TXlsWriter(const QString& SheetName, const QString& Author) : f(std::make_unique<TState>()) {
  // Excel limits sheet names to 31 characters.
  f->SheetName = SheetName.isEmpty() ? QStringLiteral("Sheet1") : SheetName.left(31);
  f->Author = Author;
}

TXlsWriter::~TXlsWriter() = default;

int TXlsWriter::RowCount() const { return f->Rows; }

void TXlsWriter::AddRow(const TExportRow& Cells) {
  if (f->Rows >= kMaxRows)
    throw EError(QStringLiteral("Cannot write to XLS file. Excel 2003 format supports a maximum of %1 rows.").arg(kMaxRows));
  // A BIFF8 sheet has 256 columns.
  const int columns = std::min<int>(Cells.size(), 256);
  // Raised before the cells are written, since CellHeader derives the row index from it. The limit
  // is checked earlier, so a refused row changes nothing. Cells past column 256 are dropped
  // without an error.
  ++f->Rows;
  f->Columns = std::max(f->Columns, columns);
  for (int c = 0; c < columns; ++c) f->Cell(c, Cells[c]);
}

QByteArray TXlsWriter::Finish() {
  // The sheet follows the globals; their size does not depend on the offset.
  const qsizetype globalsSize = f->Globals(0).size();
  // The first pass only measures. If the globals take 2000 bytes, the sheet starts at 2000; the
  // offset is a fixed 4-byte field, so filling it in does not shift anything.
  const QByteArray stream = f->Globals(static_cast<quint32>(globalsSize)) + f->Sheet();

  static std::once_flag once;
  // The library is initialised once per process, even when several threads finish workbooks at the
  // same time.
  std::call_once(once, [] { gsf_init(); });
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* compound = gsf_outfile_msole_new(sink);
  bool ok = compound != nullptr;
  if (ok) {
    GsfOutput* child = gsf_outfile_new_child(compound, "Workbook", FALSE);
    ok = child && gsf_output_write(child, static_cast<size_t>(stream.size()),
                                   reinterpret_cast<const guint8*>(stream.constData()));
    if (child) {
      // The close call stands first so that it runs even after a failed write. The child must be
      // closed before its container.
      ok = gsf_output_close(child) && ok;
      g_object_unref(child);
    }
    // Closing the container completes the compound file in the sink, so the bytes are read only
    // afterwards.
    ok = gsf_output_close(GSF_OUTPUT(compound)) && ok;
    g_object_unref(compound);
  }
  QByteArray out;
  if (ok) {
    const gsf_off_t size = gsf_output_size(sink);
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    // The bytes belong to the sink, so they are copied before it is released.
    if (bytes && size > 0) out = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  }
  if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
  g_object_unref(sink);
  // An empty result stands for any failure above; it is raised only here, after the GLib objects
  // are released.
  if (out.isEmpty()) throw EError(QStringLiteral("The workbook could not be written"));
  return out;
}
