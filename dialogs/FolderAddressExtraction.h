#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Address extraction from the files of a folder: the e-mail addresses found
// in the text of the chosen file type are collected once each and handed on
// to the add/remove addresses window; saved web-form submissions among them
// are processed as submissions instead.

// The file types of "File Types:", in the window's order.
struct TFolderFileType {
  QString Caption;  // "Text Files (*.txt)"
  QString Mask;     // "*.txt", an extension list
};
const QList<TFolderFileType>& FolderFileTypes();

// The settings of the first step, [RetrieveFromFolders] of "Settings.ini".
struct TFolderExtractionSettings {
  QString FolderText;              // FolderText
  int FolderMask = 0;              // FolderMask: the index into FolderFileTypes
  bool IncludeSubFolders = false;  // IncludeSubFolders
};
// The stored settings; the defaults for what cannot be read.
TFolderExtractionSettings ReadFolderExtractionSettings(const QString& IniFileName);
// Stores the settings; a failure is logged and otherwise ignored.
void WriteFolderExtractionSettings(const QString& IniFileName, const TFolderExtractionSettings& Settings);
// Folder names an existing folder.
bool IsValidExtractionFolder(const QString& Folder);

// Files are read this many bytes at a time.
constexpr qint64 kExtractionPieceBytes = qint64(1) << 20;
// The longest address: the overlap kept when a piece holds no character
// that can end an address.
constexpr int kLongestAddress = 254;

// How a run over the files ended.
enum class TFolderExtractionEnd {
  Finished,   // every file was taken
  Cancelled,  // the progress window was cancelled
  Stopped,    // the user chose not to go on after an error
};

class TFolderAddressExtraction {
public:
  // ProcessWebForm processes a saved web-form submission (".formtxt"); true
  // when it succeeded.
  explicit TFolderAddressExtraction(std::function<bool(const QString& FileName)> ProcessWebForm);

  // The files of FileType in Folder, with Subfolders those of its
  // sub-folders too, sorted by path. Hidden files and folders are left out;
  // no folder is visited twice, no symbolic link leading out of Folder is
  // followed, and unreadable sub-folders are skipped (named in the debug log).
  static QStringList FilesOf(const QString& Folder, int FileType, bool Subfolders);

  // Adds the addresses of the file's text to the list (read a piece at a
  // time, with the result of a whole-file read). Raises EError when the file
  // cannot be read.
  void ExtractFromFile(const QString& FileName);

  // Takes each file in turn under the progress window: a web-form file is
  // processed, any other one searched for addresses. An error asks whether
  // to go on. The progress window is left open.
  TFolderExtractionEnd Run(const QStringList& Files);

  // The addresses found, sorted, each once whatever its letter case (the
  // first spelling found kept).
  QStringList Addresses() const { return fAddresses.values(); }
  int WebFormsProcessed() const { return fWebForms; }
  // The heading of the add/remove window: "N addresses were retrieved from
  // your files".
  QString RetrievedHeading() const;
  // The closing message when no address was found: none found in Folder, or
  // the count of web-form messages processed.
  QString ClosingMessage(const QString& Folder) const;

private:
  void AddMatches(const QString& Text);

  std::function<bool(const QString&)> fProcessWebForm;
  QMap<QString, QString> fAddresses;  // case-folded address -> the address as found
  int fWebForms = 0;                  // web-form files processed successfully
};

// What the whole command uses beside the extraction.
struct TFolderExtractionSteps {
  // The first step's window over the settings; false when cancelled.
  std::function<bool(TFolderExtractionSettings& Settings)> AskFolder;
  std::function<bool(const QString& FileName)> ProcessWebForm;
  // The add/remove addresses window with its caption, heading and list.
  std::function<void(const QString& Caption, const QString& Heading, const QStringList& Addresses)>
      ProcessAddresses;
};

// "Add/Remove from Folder...": asks for the folder until one holds files of
// the chosen type, extracts, then opens the add/remove window with the
// addresses or tells what was done. The progress window is closed in every
// case.
void RetrieveAddressesFromFolder(const TFolderExtractionSteps& Steps);
