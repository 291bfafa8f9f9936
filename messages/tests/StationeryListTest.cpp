/*
 * Checks the list from which a stationery is chosen: which entries a folder yields, how an entry
 * is shown, where opening it leads and which entry is the default. The fixture builds a small tree
 * of real folders, and ListStationery turns a folder into a list of fixed entries, then
 * subfolders, then files. The later tests take such entries or plain paths as input. Others cover
 * the preview page for a style sheet, names for saved stationery, its pictures and the shared
 * folder from the registry.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/StationeryFolders.h"
#include "messages/StationeryList.h"
#include "messages/tests/FileTestSupport.h"
#include "platform/RegistryStore.h"

namespace {

// A stationery folder with subfolders, a "~temp" folder and a Blank.htm, a
// shared root, a program root, templates and themes.
class StationeryListTest : public FileFolderTest {
protected:
  // Several files are there to be left out: Blank.htm, names with "~", other file types, and files
  // in a second root whose name the first already uses. Some places end with a slash and others do
  // not, so the code under test has to cope with both.
  void SetUp() override {
    FileFolderTest::SetUp();
    for (const char* f : {"stat/Sub/Deeper", "stat/~temp", "stat/.hidden", "shared/Extra", "program", "templates",
                          "themes", "data"})
      QDir().mkpath(Path(f));
    for (const char* f : {"stat/Blank.htm", "stat/Sunny.htm", "stat/Ocean.html", "stat/notes.txt",
                          "stat/style.css", "stat/~Hidden.htm", "stat/Sub/Leaf.htm", "stat/~temp/Secret.htm",
                          "shared/Sunny.htm", "shared/Apple.html", "shared/~Ocean.htm", "program/Zebra.htm",
                          "templates/Letter.htm", "templates/Form.css", "themes/Blue.css", "themes/Page.htm"})
      Write(f, "<html><body>x</body></html>");
    places.StationeryFolder = Path("stat") + "/";
    places.SharedFolder = Path("shared");
    places.FixedSharedFolders = {"C:\\Program Files (x86)\\Common Files\\Microsoft Shared\\Stationery",
                                 Path("shared")};  // the same as the shared folder: not read twice
    places.ProgramFolder = Path("program") + "/";
    places.TemplatesFolder = Path("templates") + "/";
    places.ThemesFolder = Path("themes") + "/";
    places.UserDataFolder = Path("data") + "/";
  }
  TStationeryPlaces places;
};

TEST_F(StationeryListTest, TheRootListsItsFilesFirstThenTheOtherRootsWithoutTakenNames) {
  const QStringList list = ListStationery(places, places.StationeryFolder, {});
  // Three fixed entries, three folders and four files make ten. The size is asserted first so that
  // a wrong list is printed whole before the slices below are compared.
  ASSERT_EQ(list.size(), 10) << list.join('\n').toStdString();
  EXPECT_EQ(list.mid(0, 3), QStringList({"< None >", "Templates", "Themes"}));
  // Folders first (where "~" sorts is the locale's matter), then the files by name.
  QStringList folders = list.mid(3, 3);
  EXPECT_LT(folders.indexOf(Path("shared/Extra")), folders.indexOf(Path("stat/Sub")));
  // Sorted again before comparing, so that the check does not depend on where the locale puts "~".
  folders.sort();
  EXPECT_EQ(folders, QStringList({Path("shared/Extra"), Path("stat/Sub"), Path("stat/~temp")}));
  // The files of the three roots are merged and ordered by file name, not by path: Apple, Ocean,
  // Sunny, Zebra.
  EXPECT_EQ(list.mid(6), QStringList({Path("shared/Apple.html"), Path("stat/Ocean.html"), Path("stat/Sunny.htm"),
                                      Path("program/Zebra.htm")}));
  // Blank.htm, "~" names, the other root's Sunny and Ocean (taken), CSS and text files of a folder are not listed.
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

TEST_F(StationeryListTest, MyStationeryAppearsAtARootOnlyWithEntries) {
  const QStringList own = {"/own/b.htm", "/own/a.html"};
  // The program folder is a root as well, even when written without its final slash, and the
  // user's own entries add "My Stationery" ahead of the other pseudo folders.
  const QStringList atRoot = ListStationery(places, Path("program"), own);
  EXPECT_EQ(atRoot.mid(0, 4), QStringList({"< None >", "My Stationery", "Templates", "Themes"}));
  const QStringList mine = ListStationery(places, kMyStationery, own);
  // The own files come back sorted. The test never writes them, so their existence is not a
  // condition for being listed.
  EXPECT_EQ(mine, QStringList({"< None >", "Parent Folder", "/own/a.html", "/own/b.htm"}));
}

TEST_F(StationeryListTest, PseudoFoldersListTheirOwnKindWithoutSubfolders) {
  // The inner folder must not show up. Templates lists the page and not the style sheet, and
  // Themes does the opposite.
  QDir().mkpath(Path("templates/Inner"));
  EXPECT_EQ(ListStationery(places, kStationeryTemplates, {}),
            QStringList({"< None >", "Parent Folder", Path("templates/Letter.htm")}));
  EXPECT_EQ(ListStationery(places, kStationeryThemes, {}),
            QStringList({"< None >", "Parent Folder", Path("themes/Blue.css")}));
}

TEST_F(StationeryListTest, ASubfolderAndAMissingRoot) {
  // Below a root the list offers "Parent Folder" in place of the pseudo folders.
  EXPECT_EQ(ListStationery(places, Path("stat/Sub"), {}),
            QStringList({"< None >", "Parent Folder", Path("stat/Sub/Deeper"), Path("stat/Sub/Leaf.htm")}));
  // A "~" folder opened: its files stay out.
  EXPECT_EQ(ListStationery(places, Path("stat/~temp"), {}), QStringList({"< None >", "Parent Folder"}));
  places.SharedFolder = Path("gone");
  const QStringList list = ListStationery(places, places.StationeryFolder, {});
  EXPECT_TRUE(list.contains(Path("stat/Sunny.htm")));
  // Only the missing shared folder is reported. The missing Program Files path among the fixed
  // folders stays silent, and the remaining roots are still listed.
  EXPECT_EQ(shown, QStringList({"Unable to change to the folder, " + Path("gone") + "."}));
}

TEST_F(StationeryListTest, EntryKindsTextsAndImages) {
  // The answers come from the text of an entry alone, as these paths are not created. What has no
  // stationery extension counts as a folder, even "/s/notes.txt". The comparison ignores case, a
  // final slash is left out of the shown text, and "< None >" has no image, given as -1.
  const struct {
    QString Entry;
    bool Pseudo, Folder;
    QString Text;
    int Image;
  } cases[] = {
      {"Parent Folder", true, true, "Parent Folder", 168},   {"My Stationery", true, true, "My Stationery", 40},
      {"Templates", true, true, "Templates", 40},            {"Themes", true, true, "Themes", 40},
      {"< None >", false, false, "< None >", -1},            {"< NONE >", false, false, "< NONE >", -1},
      {"/s/Sub/", false, true, "Sub", 40},                   {"/s/Sub", false, true, "Sub", 40},
      {"/s/Sunny.HTM", false, false, "Sunny", 107},          {"/s/Blue.css", false, false, "Blue", 107},
      {"/s/notes.txt", false, true, "notes.txt", 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStationeryPseudoEntry(c.Entry), c.Pseudo) << c.Entry.toStdString();
    EXPECT_EQ(IsStationeryFolderEntry(c.Entry), c.Folder) << c.Entry.toStdString();
    EXPECT_EQ(StationeryEntryText(c.Entry), c.Text) << c.Entry.toStdString();
    EXPECT_EQ(StationeryEntryImage(c.Entry), c.Image) << c.Entry.toStdString();
  }
}

TEST_F(StationeryListTest, ParentFolderGoesUpOrBackToTheStationeryFolder) {
  // A pseudo folder has no parent on disk, so going up leads back to the stationery folder.
  EXPECT_EQ(OpenedStationeryFolder(places, kStationeryTemplates, kStationeryParent), places.StationeryFolder);
  EXPECT_EQ(OpenedStationeryFolder(places, kMyStationery, kStationeryParent), places.StationeryFolder);
  // Compared with SameFolder because the result may differ from the expected path in its final
  // slash.
  EXPECT_TRUE(SameFolder(OpenedStationeryFolder(places, Path("stat/Sub/Deeper"), kStationeryParent),
                             Path("stat/Sub")));
  // An entry other than the parent entry is itself the folder to open.
  EXPECT_EQ(OpenedStationeryFolder(places, places.StationeryFolder, Path("stat/Sub")), Path("stat/Sub"));
  // A root is recognised with or without the final slash; subfolders and pseudo folders are not
  // roots.
  EXPECT_TRUE(IsStationeryRoot(places, Path("stat")));
  EXPECT_TRUE(IsStationeryRoot(places, Path("shared") + "/"));
  EXPECT_FALSE(IsStationeryRoot(places, Path("stat/Sub")));
  EXPECT_FALSE(IsStationeryRoot(places, kStationeryTemplates));
}

TEST_F(StationeryListTest, TheDefaultOfAnotherFolderLeavesNoneCurrent) {
  const QStringList list = ListStationery(places, places.StationeryFolder, {});
  // The default is matched by its full path without regard to case. Without a match the index is
  // 0, which is the "< None >" entry; a bare file name is not enough.
  EXPECT_EQ(DefaultStationeryIndex(list, Path("stat/SUNNY.htm")), list.indexOf(Path("stat/Sunny.htm")));
  EXPECT_EQ(DefaultStationeryIndex(list, Path("stat/Sub/Leaf.htm")), 0);
  EXPECT_EQ(DefaultStationeryIndex(list, ""), 0);
  EXPECT_EQ(DefaultStationeryIndex(list, "Sunny.htm"), 0);
}

TEST_F(StationeryListTest, TheCssPreviewPage) {
  // The placeholder is replaced at both places whatever its case, with the file's base name. That
  // name is escaped, so "A<b>" cannot add a tag to the page.
  const QString page = CssPreviewPage("<h1>%filename%</h1><p>%FILENAME%", "p{color:red}", "/t/A<b>.css");
  EXPECT_TRUE(page.contains("<h1>A&lt;b&gt;</h1><p>A&lt;b&gt;")) << page.toStdString();
  EXPECT_TRUE(page.contains("p{color:red}"));
  try {
    CssPreviewPage("<p>x", "", "/t/empty.css");
    // Reached only when the empty style sheet raised no error; without it the test would pass
    // unnoticed.
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "File does not contain CSS");
  }
}

TEST_F(StationeryListTest, SavedStationeryNamesArePlainBaseNames) {
  // Folders are cut off at "/" and "\", and the name ends at the dot, so "My.Design" gives "My".
  // Names with nothing before the dot, blank names and names with a control character give an
  // empty result.
  const struct {
    QString Typed, Base;
  } cases[] = {
      {"My.Design", "My"},  {"Spring Sale", "Spring Sale"}, {"../../etc/passwd", "passwd"},
      {"..", ""},           {".hidden", ""},                {"a\tb", ""},
      {"", ""},             {"  ", ""},                     {"C:\\x\\Ocean.htm", "Ocean"},
  };
  for (const auto& c : cases) EXPECT_EQ(StationeryBaseName(c.Typed), c.Base) << c.Typed.toStdString();
  // The base name goes into the UserStationery folder with the extension ".html". When it is empty
  // the file name is empty too, and no path is built.
  EXPECT_EQ(SavedStationeryFileName(Path("data"), "My.Design"), Path("data/UserStationery/My.html"));
  EXPECT_EQ(SavedStationeryFileName(Path("data"), ".."), "");
}

TEST_F(StationeryListTest, StationeryPicturesAndCarriedText) {
  // A picture with this kind of cid reference counts even when no folder is known.
  EXPECT_TRUE(IsStationeryPicture("cid:ridImg001", ""));
  // The path is lowered on purpose: a file URL must match the folder regardless of case.
  EXPECT_TRUE(IsStationeryPicture("file://" + Path("stat/top.gif").toLower(), Path("stat") + "/"));
  EXPECT_TRUE(IsStationeryPicture(Path("stat/top.gif"), Path("stat") + "/"));
  EXPECT_FALSE(IsStationeryPicture(Path("pics/top.gif"), Path("stat") + "/"));
  // An empty folder must not act as a prefix of every path.
  EXPECT_FALSE(IsStationeryPicture("top.gif", ""));
  // The line break of two characters becomes a single <BR>, and the markup characters are escaped.
  EXPECT_EQ(CarriedOverText("a < b & c\r\nnext"), "a &lt; b &amp; c<BR>next");
}

TEST_F(StationeryListTest, TheSharedFolderComesFromTheMachineKey) {
  TRegistryStore store(Path("Registry.txt"));
  // The store is still empty, and a missing value gives an empty folder name.
  EXPECT_EQ(GetSharedStationeryFolder(&store), "");
  ASSERT_TRUE(store.WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Shared Tools\\Stationery",
                               "Stationery Folder", "%programfiles%/Shared/Stationery"));
  // The stored value contains an environment placeholder, which must be expanded on reading; the
  // check below finds no "%" left.
  const QString folder = GetSharedStationeryFolder(&store);
  EXPECT_TRUE(folder.endsWith("/Shared/Stationery")) << folder.toStdString();
  EXPECT_FALSE(folder.contains('%'));
  EXPECT_TRUE(GetProgramStationeryFolder().endsWith("/Stationery/"));
}

}  // namespace
