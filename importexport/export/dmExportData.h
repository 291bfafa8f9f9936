#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;
class TdmML;

// What one member export is asked to do.
struct TExportDataParams {
  QString FileName;        // empty: print onto Printer
  QString Title;           // heads HTML pages and printouts
  int Indent = 5;          // blanks before a printed contacts sheet's title
  int Copies = 1;          // printed copies
  int GroupID = -1;        // a group: its join dates and reminders
  bool UseMemberIDs = false;  // only the members of MemberIDs
  QList<int> MemberIDs;
  QString Delimiter;       // empty: ","
  bool ContactSheet = false;  // cards instead of a table (HTML and printing)
  bool Backup = false;     // changes only the progress texts
  QSet<int> Fields;        // export fields 0 to 23; empty: all
  QTextDocument* Output = nullptr;  // collects the printed or HTML lines (optional)
  QPagedPaintDevice* Printer = nullptr;  // the printout's device
  bool ShowMessages = false;
  QString GroupName;       // only the members of this group
  bool KeepDisplayed = false;  // the member table's filter stays (the members displayed)
};

// What the export takes from the program.
struct TExportDataServices {
  // A maker address, left out of every export (empty: none).
  std::function<bool(const QString& Email)> IsVantrelAddress;
  bool UseOlderExcelExport = false;  // [Toolbox] UseOlderExcelExport
  QString ExcelAuthor;               // [Export_Defaults] ExcelAuthor
  QString ProgramFolder;             // where "HtmlCss.txt" is
  // The main window's abort request, asked once per member.
  std::function<bool()> AbortRequested;
  // Progress: title, text, position and count (empty: the installed progress window).
  std::function<void(const QString& Title, const QString& Text, int Position, int Count)> Progress;
};

// Writes members to a file or a printout. The format follows the file's
// extension: ".csv" and other text files as delimited text, ".htm"/".html"
// as an HTML table or contacts sheet, ".xlsx" and ".xls" as workbooks, and
// ".xml", ".pdf", ".rtf" and ".odt" as documents; ".mdb" and ".doc" are
// refused. A file is written beside its name and renamed over it only when
// the whole export succeeded, so a failed or cancelled run leaves an
// existing file as it was. The member table's filter and position are
// restored however the run ends.
class TdmExportData {
public:
  TdmExportData(TdmML& DM, TExportDataServices Services);
  TdmExportData(const TdmExportData&) = delete;
  TdmExportData& operator=(const TdmExportData&) = delete;

  // True on success; else LastErrorText says why (shown too with ShowMessages).
  bool ExportDataToFile(const TExportDataParams& Params);
  const QString& LastErrorText() const { return fLastErrorText; }
  bool Cancelled() const { return fCancelled; }

private:
  struct TRun;
  bool Run(const TExportDataParams& Params);

  TdmML& fDM;
  TExportDataServices fServices;
  QString fLastErrorText;
  bool fCancelled = false;
};

// Creates the module, runs one export and frees it; LastErrorText (may be
// null) gets the run's error text.
bool ExportDataToFile(TdmML& DM, const TExportDataServices& Services, const TExportDataParams& Params,
                      QString* LastErrorText = nullptr);

// The current member of the member table (DM.tblMain) as a contact card page.
QString BuildCurrentMemberContactCard(TdmML& DM, const QString& ProgramFolder);
