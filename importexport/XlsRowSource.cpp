/*
 * Reads the worksheets of an .xls workbook as rows of text through FreeXL. The constructor opens
 * the file and collects the sheet names, whose positions are the indexes StartTable takes.
 * StartTable makes one sheet the library's active one, and NextRow then walks its rows from the
 * top. Failures go through Fail, which raises an error with the bare file name and, if there is
 * one, the library's code.
 */
#include "importexport/XlsRowSource.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "importexport/CellText.h"

TXlsRowSource::TXlsRowSource(const QString& FileName) : fName(QFileInfo(FileName).fileName()) {
  const QFileInfo info(FileName);
  if (!info.isFile() || !info.isReadable())
    throw EError(QStringLiteral("The file %1 cannot be read: it does not exist or is not readable").arg(fName));
  // The shift turns bytes into megabytes for the message: 256 * 1048576 becomes 256.
  if (info.size() > kMaxFileBytes)
    throw EError(QStringLiteral("The file %1 cannot be read: it is larger than %2 MB").arg(fName).arg(kMaxFileBytes >> 20));
  const int code = freexl_open(QFile::encodeName(FileName).constData(), &fHandle);
  if (code != FREEXL_OK) {
    // A failed open can still leave a handle, so it is closed before Fail raises the error.
    if (fHandle) freexl_close(fHandle);
    fHandle = nullptr;
    Fail(QStringLiteral("it is not an Excel 97-2003 workbook or is damaged"), code);
  }
  unsigned password = 0, sheets = 0;
  if (freexl_get_info(fHandle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
    Fail(QStringLiteral("it is protected by a password"), 0);
  const int infoCode = freexl_get_info(fHandle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  if (infoCode != FREEXL_OK) Fail(QStringLiteral("its worksheets cannot be read"), infoCode);
  // The library takes the sheet index as an unsigned short; the limit keeps the cast below from
  // wrapping round.
  for (unsigned i = 0; i < sheets && i < 65535; ++i) {
    const char* name = nullptr;
    const int nameCode = freexl_get_worksheet_name(fHandle, (unsigned short)i, &name);
    if (nameCode != FREEXL_OK) Fail(QStringLiteral("its worksheets cannot be read"), nameCode);
    // A sheet without a name is still added, as an empty text, so that the list positions stay
    // equal to the library's sheet indexes.
    fSheetNames << QString::fromUtf8(name ? name : "");
  }
}

TXlsRowSource::~TXlsRowSource() {
  if (fHandle) freexl_close(fHandle);
}

void TXlsRowSource::Fail(const QString& What, int Code) const {
  QString text = QStringLiteral("The file %1 cannot be read: %2").arg(fName, What);
  if (Code != 0) text += QStringLiteral(" (error %1)").arg(Code);
  throw EError(text);
}

// The sheet must be selected first, since the dimensions and cell calls work on the active one.
// Index counts from 0, the message from 1. Starting the same sheet again reads it from its first
// row.
void TXlsRowSource::StartTable(int Index) {
  if (Index < 0 || Index >= fSheetNames.size()) Fail(QStringLiteral("it has no worksheet %1").arg(Index + 1), 0);
  int code = freexl_select_active_worksheet(fHandle, (unsigned short)Index);
  unsigned short columns = 0;
  if (code == FREEXL_OK) code = freexl_worksheet_dimensions(fHandle, &fRows, &columns);
  if (code != FREEXL_OK) Fail(QStringLiteral("worksheet %1 cannot be read").arg(fSheetNames[Index]), code);
  // Columns beyond the limit are left out without an error.
  fColumns = std::min<unsigned>(columns, kMaxColumns);
  fRow = 0;
}

bool TXlsRowSource::NextRow(QStringList& Cells, int& RowIndex) {
  // Before the first StartTable the row count is 0, so this also covers a call made too early.
  if (fRow >= fRows) return false;
  Cells.clear();
  for (unsigned c = 0; c < fColumns; ++c) {
    FreeXL_CellValue value;
    const int code = freexl_get_cell_value(fHandle, fRow, (unsigned short)c, &value);
    if (code != FREEXL_OK) Fail(QStringLiteral("cell %1 of row %2 cannot be read").arg(c + 1).arg(fRow + 1), code);
    QString text;
    switch (value.type) {
      case FREEXL_CELL_INT: text = QString::number(value.value.int_value); break;
      case FREEXL_CELL_DOUBLE: text = NumberCellText(value.value.double_value); break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT: text = QString::fromUtf8(value.value.text_value ? value.value.text_value : ""); break;
      // Dates come as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: text = QString::fromLatin1(value.value.text_value ? value.value.text_value : ""); break;
      // Empty cells and other types keep an empty text, which is still added below so that later
      // cells stay in their columns.
      default: break;
    }
    Cells << text;
  }
  // The index returned counts from 0. Rows without content are returned too, so no numbers are
  // skipped.
  RowIndex = int(fRow++);
  return true;
}
