#pragma once

#include <QString>

// The temporary workbook a print goes through: "~qvtprint<n>.xlsx" (n from
// 0 to 99) in the private temporary folder, created exclusively so that no
// file of another owner is written through; deleted with the object
// whatever the print's outcome.
class TPrintWorkbookFile {
public:
  // Creates the file in Folder (the private temporary folder when empty),
  // beginning at a random number and skipping names that are taken.
  // Raises EError when no name is free or the folder is missing.
  explicit TPrintWorkbookFile(const QString& Folder = QString());
  ~TPrintWorkbookFile();
  TPrintWorkbookFile(const TPrintWorkbookFile&) = delete;
  TPrintWorkbookFile& operator=(const TPrintWorkbookFile&) = delete;

  const QString& FileName() const { return fFileName; }

private:
  QString fFileName;
};
