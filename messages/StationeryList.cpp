/*
 * Builds the entries of the stationery picker and turns an entry into its caption, image or folder
 * to open; it also prepares the HTML and file names used with stationery. An entry is a bare
 * string whose kind is worked out from its text, so the pseudo names must match exactly and files
 * are known by their extension. ListStationery gathers files from the roots of TStationeryPlaces
 * through one TListing, whose set of taken names spans those roots. Paths may hold backslashes, so
 * they pass through Slashed before folders are compared.
 */
#include "messages/StationeryList.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/StationeryFolders.h"

namespace {
const QString kStationeryMasks = QStringLiteral("*.html;*.htm;*.css;");
const QString kHtmlMasks = QStringLiteral("*.htm;*.html;");

QString Slashed(QString Path) { return Path.replace(u'\\', u'/'); }

// The working lists of one listing: the names taken and the entries found.
struct TListing {
  // Keys are upper-cased names, so this seed must be upper case too; it makes AddFiles pass over
  // the blank page in whatever case it is written.
  QSet<QString> Names{QStringLiteral("BLANK.HTM")};
  QStringList Files;

  void AddFiles(const QString& Folder, const QString& Mask, bool WithSubfolders) {
    QStringList found;
    GetFileList(found, Folder, false, false, Mask, true, false, false);
    // The order decides which file wins when names differ only in case: "A.htm" sorts before
    // "a.htm" and is the one kept.
    std::sort(found.begin(), found.end());
    for (const QString& file : found) {
      const QString key = ExtractFileName(file).toUpper();
      if (Names.contains(key)) continue;
      // The name is taken before the "~" test, so a file dropped by that test still keeps out a
      // same-named file of a later root.
      Names.insert(key);
      if (!Slashed(file).contains(QStringLiteral("/~"))) Files << file;
    }
    if (!WithSubfolders) return;
    // Folders are not checked against Names: two roots that each hold a subfolder "Flowers" give
    // two entries.
    QStringList folders;
    GetSubFolderList(folders, Folder, true, 0, true);
    std::sort(folders.begin(), folders.end());
    for (const QString& folder : folders)
      if (!GetLastFolderName(folder).startsWith(u'.')) Files << folder;  // hidden on this platform
  }
};

QString gProgramFolder;  // '' the program's own folder

bool IsRealFolder(const QString& Folder) { return !Folder.isEmpty() && SafeDirectoryExists(Slashed(Folder)); }
}  // namespace

// Takes effect at the next TStationeryPlaces::Program call; places already built keep their paths.
void SetStationeryProgramFolder(const QString& Folder) { gProgramFolder = Folder; }

TStationeryPlaces TStationeryPlaces::Program(const QString& StationeryFolder) {
  const QString program = gProgramFolder.isEmpty() ? GetAppFolder() : IncludeTrailingSlash(gProgramFolder);
  TStationeryPlaces p;
  p.StationeryFolder = StationeryFolder;
  p.SharedFolder = GetSharedStationeryFolder();
  // The two fixed shared folders of the other platform: missing here, so skipped like any missing root.
  p.FixedSharedFolders = {QStringLiteral("C:\\Program Files (x86)\\Common Files\\Microsoft Shared\\Stationery"),
                          QStringLiteral("C:\\Program Files\\Common Files\\Microsoft Shared\\Stationery")};
  // Without a replacement folder this place comes from its own routine, while the templates,
  // themes and preview page below hang off the program folder either way. UserDataFolder does not
  // follow the replacement.
  p.ProgramFolder = gProgramFolder.isEmpty() ? GetProgramStationeryFolder() : program + QStringLiteral("Stationery/");
  p.TemplatesFolder = program + QStringLiteral("Templates/");
  p.ThemesFolder = program + QStringLiteral("Styles/");
  p.CssPreviewFile = program + QStringLiteral("CssPreview.html");
  p.UserDataFolder = GetUserDataFolder(QStringLiteral("Quorvant"), true);
  return p;
}

QString TStationeryPlaces::OwnListFile() const {
  return IncludeTrailingSlash(UserDataFolder) + QStringLiteral("Stationery.ddt");
}

bool IsStationeryPseudoEntry(const QString& Entry) {
  return Entry == kStationeryParent || Entry == kMyStationery || Entry == kStationeryTemplates ||
         Entry == kStationeryThemes;
}

bool IsStationeryFolderEntry(const QString& Entry) {
  if (IsStationeryPseudoEntry(Entry)) return true;
  return Entry.compare(kStationeryNone, Qt::CaseInsensitive) != 0 && !FileExtInList(Entry, kStationeryMasks);
}

// Pseudo entries are ruled out first because they are names, not paths. Unset roots are skipped,
// so an empty folder setting cannot match.
bool IsStationeryRoot(const TStationeryPlaces& Places, const QString& Folder) {
  if (IsStationeryPseudoEntry(Folder)) return false;
  QStringList roots{Places.StationeryFolder, Places.SharedFolder, Places.ProgramFolder};
  roots << Places.FixedSharedFolders;
  return std::any_of(roots.cbegin(), roots.cend(),
                     [&](const QString& r) { return !r.isEmpty() && SameFolder(Slashed(r), Slashed(Folder)); });
}

bool StationeryEntryLess(const QString& A, const QString& B) {
  const bool folderA = !FileExtInList(A, kStationeryMasks);
  const bool folderB = !FileExtInList(B, kStationeryMasks);
  if (folderA != folderB) return folderA;
  const auto name = [](const QString& e, bool folder) { return folder ? GetLastFolderName(e) : ExtractFileName(e); };
  return QString::localeAwareCompare(name(A, folderA), name(B, folderB)) < 0;
}

// The fixed entries are kept apart from the listing, so sorting never moves them from the top. A
// pseudo-folder is not a root and therefore gets "Parent Folder".
QStringList ListStationery(const TStationeryPlaces& Places, const QString& CurrentFolder,
                           const QStringList& MyStationery) {
  const bool isRoot = IsStationeryRoot(Places, CurrentFolder);
  QStringList entries{kStationeryNone};
  if (isRoot) {
    if (!MyStationery.isEmpty()) entries << kMyStationery;
    entries << kStationeryTemplates << kStationeryThemes;
  } else {
    entries << kStationeryParent;
  }
  TListing listing;
  if (CurrentFolder == kMyStationery) {
    // The own list is taken as given: neither the duplicate, the "~" nor the blank page test of
    // AddFiles applies to it, only the sorting below.
    listing.Files = MyStationery;
  } else if (CurrentFolder == kStationeryTemplates) {
    listing.AddFiles(Places.TemplatesFolder, kHtmlMasks, false);
  } else if (CurrentFolder == kStationeryThemes) {
    listing.AddFiles(Places.ThemesFolder, QStringLiteral("*.css;"), false);
  } else {
    listing.AddFiles(CurrentFolder, kHtmlMasks, true);
    if (isRoot) {
      // The current folder has been read by now, so its names are already taken when the other
      // roots follow. Their order here sets which of them wins a shared name: shared, fixed, then
      // program.
      QStringList others{Places.SharedFolder};
      for (const QString& fixed : Places.FixedSharedFolders)
        if (fixed != Places.SharedFolder && IsRealFolder(fixed)) others << fixed;
      others << Places.ProgramFolder;
      for (const QString& root : others)
        if (!root.isEmpty() && !SameFolder(Slashed(root), Slashed(CurrentFolder)))
          listing.AddFiles(root, kHtmlMasks, true);
    }
  }
  // Entries with equal shown names keep the order they were found in, so a subfolder of the
  // current folder stays ahead of its namesake from another root.
  std::stable_sort(listing.Files.begin(), listing.Files.end(), StationeryEntryLess);
  return entries + listing.Files;
}

int DefaultStationeryIndex(const QStringList& Entries, const QString& Default) {
  if (Default.isEmpty()) return 0;
  // Escaping makes the dots and backslashes of a path literal, and anchoring demands the whole
  // entry: "a.htm" does not match "a.html". Index 0, the fallback, is "< None >" in a list from
  // ListStationery.
  const qsizetype i = Entries.indexOf(QRegularExpression(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(Default)), QRegularExpression::CaseInsensitiveOption));
  return i < 0 ? 0 : int(i);
}

QString StationeryEntryText(const QString& Entry) {
  // Must come before the folder test, which also answers true for pseudo entries and would have
  // their text handled as a path.
  if (IsStationeryPseudoEntry(Entry) || Entry.compare(kStationeryNone, Qt::CaseInsensitive) == 0) return Entry;
  if (IsStationeryFolderEntry(Entry)) return GetLastFolderName(Entry);
  return ExtractFileNameNoExt(Entry);
}

int StationeryEntryImage(const QString& Entry) {
  // Tested first because "Parent Folder" also counts as a folder entry and would otherwise get the
  // common folder image.
  if (Entry == kStationeryParent) return 168;
  if (IsStationeryFolderEntry(Entry)) return 40;
  if (Entry.compare(kStationeryNone, Qt::CaseInsensitive) == 0) return -1;
  return 107;
}

QString OpenedStationeryFolder(const TStationeryPlaces& Places, const QString& CurrentFolder, const QString& Entry) {
  if (Entry != kStationeryParent) return Entry;
  // Pseudo-folders have no parent on disk, so leaving "Templates" leads back to the stationery
  // root; from a real folder the way up is its parent.
  if (IsStationeryPseudoEntry(CurrentFolder)) return Places.StationeryFolder;
  return GetParentFolder(CurrentFolder);
}

QString CssPreviewPage(const QString& Template, const QString& Css, const QString& CssFileName) {
  if (Css.isEmpty()) throw EError(QStringLiteral("File does not contain CSS"));
  QString page = Template;
  // Filled in before the CSS is added, so a "%FILENAME%" inside the CSS itself is left alone.
  page.replace(QStringLiteral("%FILENAME%"), EscapeHtmlText(ExtractFileNameNoExt(CssFileName)), Qt::CaseInsensitive);
  return WrapHtmlDocument(page, Css);
}

QString ApplyThemeStyle(const QString& Source, const QString& Css) {
  const QString block = MakeStyleBlock(Css);
  QString r = ReplaceHtmlStyles(Source, block);
  // When the replaced source already holds the block, inserting it again would double it. Only a
  // source where it is still absent goes on to the head search.
  if (block.isEmpty() || r.contains(block)) return r;
  // After "head" only white space or ">" may follow, so "<header>" is not taken for the head tag.
  static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = head.match(r);
  if (m.hasMatch()) return r.insert(m.capturedEnd(), QStringLiteral("\r\n") + block);
  return block + r;
}

QString StationeryBaseName(const QString& Name) {
  // Runs on the untrimmed name, so a trailing tab or line end makes the name unusable rather than
  // being trimmed away.
  for (const QChar c : Name)
    if (c.unicode() < 32 || c.unicode() == 127) return QString();
  // The second trim removes blanks left before the extension: "notes .html" becomes "notes".
  const QString base = ExtractFileNameNoExt(Name.trimmed()).trimmed();
  if (base.isEmpty() || base.startsWith(u'.') || IsDotFolder(base)) return QString();
  return base;
}

QString SavedStationeryFileName(const QString& UserDataFolder, const QString& Name) {
  const QString base = StationeryBaseName(Name);
  if (base.isEmpty()) return QString();
  return IncludeTrailingSlash(UserDataFolder) + QStringLiteral("UserStationery/") + base + QStringLiteral(".html");
}

bool IsStationeryPicture(const QString& Source, const QString& StationeryFolder) {
  const QString source = Slashed(Source).toUpper();
  if (source.contains(QStringLiteral("RIDIMG"))) return true;
  const QString folder = Slashed(StationeryFolder).toUpper();
  // The empty test is needed because every string contains the empty one, which would make any
  // picture count as stationery.
  return !folder.isEmpty() && source.contains(folder);
}

QString CarriedOverText(const QString& Text) { return TextToHtml(Text); }
