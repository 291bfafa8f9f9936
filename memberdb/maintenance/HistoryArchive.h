#pragma once

#include <QString>

#include <map>
#include <memory>

#include "foundation/DateRoutines.h"

class QFile;

// One history row as the archive writes it.
struct THistoryArchiveRow {
  TDateTime Date = 0;
  QString Email;
  QString Text;             // the history item's text without the address
  QString TextWithAddress;  // the same naming the address
  int HistoryCode = 0;
};

// "Archive/" of the database folder, made when missing; the database folder
// itself when it cannot be made. With trailing "/".
QString HistoryArchiveFolder(const QString& DatabaseFolder);
// "History-mm-yyyy.csv" (or ".txt") for the month of Date.
QString HistoryArchiveFileName(TDateTime Date, bool AsCSV);
// A CSV line: date, address, text and code, each in double quotes (quotes
// inside doubled), joined by ","; a text line: "[date] text with address".
// Without the line break.
QString HistoryArchiveLine(const THistoryArchiveRow& Row, bool AsCSV);

// Appends archive lines to the month files of one folder. The lines are
// buffered: they are on disk after Sync or Close, so the delete of an
// archived row is committed only after one of them. Write failures raise
// EError naming the file.
class THistoryArchiveWriter {
public:
  THistoryArchiveWriter(const QString& Folder, bool AsCSV);
  ~THistoryArchiveWriter();
  THistoryArchiveWriter(const THistoryArchiveWriter&) = delete;
  THistoryArchiveWriter& operator=(const THistoryArchiveWriter&) = delete;

  void Append(const THistoryArchiveRow& Row);
  // Puts every line appended so far on disk; raises on the first failure.
  void Sync();
  // Syncs and closes every file; raises on the first failure.
  void Close();

private:
  QString fFolder;
  bool fAsCSV;
  std::map<QString, std::unique_ptr<QFile>> fFiles;  // by file name
};
