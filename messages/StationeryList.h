#pragma once

#include <QString>
#include <QStringList>

// Where stationery is looked for, the entries of the stationery picker's
// list, and the rules of stationery in a message. An entry is "< None >",
// a pseudo-folder, "Parent Folder", a full folder path or a full path of an
// ".htm", ".html" or ".css" file.

inline const QString kStationeryNone = QStringLiteral("< None >");
inline const QString kStationeryParent = QStringLiteral("Parent Folder");
inline const QString kMyStationery = QStringLiteral("My Stationery");
inline const QString kStationeryTemplates = QStringLiteral("Templates");
inline const QString kStationeryThemes = QStringLiteral("Themes");

struct TStationeryPlaces {
  QString StationeryFolder;        // the root the picker opens with ('' none)
  QString SharedFolder;            // the registry's shared stationery folder ('' none)
  QStringList FixedSharedFolders;  // further roots, used when they exist
  QString ProgramFolder;           // the program's stationery folder
  QString TemplatesFolder;         // "Templates": HTML files
  QString ThemesFolder;            // "Themes": CSS files
  QString CssPreviewFile;          // the page a theme is previewed in
  QString UserDataFolder;          // the own list and the saved stationery

  // The program's places around StationeryFolder.
  static TStationeryPlaces Program(const QString& StationeryFolder);
  // UserDataFolder + "Stationery.ddt".
  QString OwnListFile() const;
};

// The folder in place of the program's folder for the templates, themes,
// CSS preview page and program stationery of TStationeryPlaces::Program
// (tests point it at their own folder); '' restores the program's.
void SetStationeryProgramFolder(const QString& Folder);

// Exactly "Parent Folder", "My Stationery", "Templates" or "Themes".
bool IsStationeryPseudoEntry(const QString& Entry);
// A pseudo entry, or not "< None >" (any case) and not an ".html", ".htm" or ".css" name.
bool IsStationeryFolderEntry(const QString& Entry);
// Folder is, as a folder, the stationery folder, the shared folder, a fixed
// shared folder or the program's stationery folder.
bool IsStationeryRoot(const TStationeryPlaces& Places, const QString& Folder);
// Folders before files, each kind by its shown name (last folder name, file
// name) in the user's locale, case counting.
bool StationeryEntryLess(const QString& A, const QString& B);

// The picker's list while CurrentFolder is open: "< None >", then at a root
// "My Stationery" (when MyStationery has entries), "Templates" and "Themes",
// elsewhere "Parent Folder"; then the files and subfolders. The first file
// of a name wins (the current folder's before the other roots'), "Blank.htm"
// is never listed, nor a file with a "~" folder or name in its path. A
// missing folder shows "Unable to change to the folder, %s.".
QStringList ListStationery(const TStationeryPlaces& Places, const QString& CurrentFolder,
                           const QStringList& MyStationery);
// The entry equal to Default ignoring case, else 0.
int DefaultStationeryIndex(const QStringList& Entries, const QString& Default);
// The entry as the list shows it / the index of its image (-1 none).
QString StationeryEntryText(const QString& Entry);
int StationeryEntryImage(const QString& Entry);
// The folder opened by a folder entry: the parent of CurrentFolder for
// "Parent Folder" (the stationery folder from a pseudo-folder), else Entry.
QString OpenedStationeryFolder(const TStationeryPlaces& Places, const QString& CurrentFolder, const QString& Entry);

// A theme's preview: in Template "%FILENAME%" (any case) becomes the CSS
// file's name without folder and extension (escaped); Css goes into the
// head. Raises EError "File does not contain CSS" for an empty Css.
QString CssPreviewPage(const QString& Template, const QString& Css, const QString& CssFileName);

// Source with its style blocks replaced by one holding Css; the block goes
// after the head tag of any case (before everything without one).
QString ApplyThemeStyle(const QString& Source, const QString& Css);

// The typed name as a plain base name without extension; '' when nothing
// usable is left (no folders, "..", hidden names or control characters).
QString StationeryBaseName(const QString& Name);
// UserDataFolder + "UserStationery/" + the base name + ".html"; '' for an unusable name.
QString SavedStationeryFileName(const QString& UserDataFolder, const QString& Name);

// A picture of a stationery: its source holds "ridImg" or the stationery
// folder (compared in upper case; an empty folder matches nothing).
bool IsStationeryPicture(const QString& Source, const QString& StationeryFolder);
// Plain text carried into a stationery: escaped HTML with its line breaks.
QString CarriedOverText(const QString& Text);
