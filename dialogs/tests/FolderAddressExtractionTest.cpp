#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/FolderAddressExtraction.h"
#include "testsupport/DialogTestSupport.h"
#include "dialogs/tests/MemberDialogsFixture.h"
#include "foundation/DebugLogHook.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "incoming/classify/WebFormProcessing.h"
#include "memberdb/MainWindowServices.h"
#include "testsupport/UnreadableFiles.h"

namespace qvt::test {
namespace {

bool WriteBytes(const QString& Name, const QByteArray& Bytes) {
  QFile f(Name);
  return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size() && f.flush();
}

// Text of Size bytes holding no address, ending in a blank.
QByteArray Filler(qsizetype Size) {
  QByteArray b;
  while (b.size() < Size) b += "Some words, no address here; ";
  b.truncate(Size - 1);
  return b + ' ';
}

// A folder of fixture files in a temporary directory; the progress window
// recorded and cancelled when told, message boxes answered from a list,
// debug entries kept.
class FolderExtractionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/source";
    ASSERT_TRUE(QDir().mkpath(folder + "/sub/.hiddendir"));
    MainWindowServices() = {};
    MainWindowServices().ShowProgress = [this](const QString& Caption, const QString& Text, int Position, int Max,
                                               bool, bool) {
      progress << QString("%1 | %2 | %3/%4").arg(Caption, Text).arg(Position).arg(Max);
      return progress.size() != cancelAt;
    };
    MainWindowServices().HideProgress = [this](bool) { ++hidden; };
    SetDebugLogEntryHook([this](const QString&, const QString& Text, bool) { log << Text; });
  }
  void TearDown() override {
    MainWindowServices() = {};
    SetDebugLogEntryHook({});
  }
  void Put(const QString& Name, const QByteArray& Content) { ASSERT_TRUE(WriteBytes(folder + "/" + Name, Content)); }
  // The fixtures: each file with the addresses its text gives.
  void PutFixtures() {
    Put("plain.txt", "Write to Ann.Lee@example.com or\r\nbob_smith@mail.example.org today.");
    Put("page.html",
        "<a href=\"mailto:carol@example.net?subject=Hi&amp;body=x\">Carol</a> &lt;dave@example.com&gt; &#64;none");
    Put("old.HTM", "<p>eve-x@sub.example.co.uk</p>");
    Put("data.xml", "<m email=\"frank@example.com\"/><m>Grace@Example.com</m>");
    // The address runs over the end of the first piece read.
    Put("split.txt", Filler(kExtractionPieceBytes - 6) + "henry@split.example and more");
    Put("case.txt", "ivy@example.com IVY@EXAMPLE.COM Ivy@Example.Com");
    Put("entry.formtxt", "E-mail: jane@forms.example\r\nGroup: Club\r\n");
    Put("none.txt", "nothing @ here, not even user@localhost");
    Put("blob.bin", QByteArray("\x00\xff\x13kim@bin.example\x00\x01", 20) + QByteArray(5000, '\0'));
    Put(".hidden.txt", "hidden@example.com");
    Put("sub/deep.txt", "ann.lee@EXAMPLE.com zed@deep.example");
    Put("sub/more.xml", "<a>liam@deep.example</a>");
    Put("sub/index.html", "<a href='mailto:mia@deep.example'>Mia</a>");
    Put("sub/.hiddendir/x.txt", "hid@example.com");
  }
  // The whole run over the folder: step 1 answered with Settings.
  void Retrieve(int FileType, bool Subfolders) {
    TFolderExtractionSteps steps;
    steps.AskFolder = [&](TFolderExtractionSettings& S) {
      if (asked++ > 0) return false;
      S = {folder, FileType, Subfolders};
      return true;
    };
    steps.ProcessWebForm = [this](const QString& File) {
      forms << QFileInfo(File).fileName();
      return true;
    };
    steps.ProcessAddresses = [this](const QString& Caption, const QString& Heading, const QStringList& Addresses) {
      stepTwo << Caption << Heading;
      found = Addresses;
    };
    RetrieveAddressesFromFolder(steps);
  }

  QTemporaryDir dir;
  QString folder;
  QStringList progress, log, forms, stepTwo, found;
  int cancelAt = -1, hidden = 0, asked = 0;
  MessageAnswers answers;
};

TEST_F(FolderExtractionTest, EachFileTypeGivesItsAddressesSortedAndOnceEach) {
  PutFixtures();
  const QStringList top{"Ann.Lee@example.com", "bob_smith@mail.example.org", "carol@example.net",
                        "dave@example.com",    "eve-x@sub.example.co.uk",    "frank@example.com",
                        "Grace@Example.com",   "henry@split.example",        "ivy@example.com",
                        "kim@bin.example"};
  struct {
    int type;
    bool subfolders;
    QStringList addresses;
    int forms;
  } cases[] = {
      {0, false, {"Ann.Lee@example.com", "bob_smith@mail.example.org", "henry@split.example", "ivy@example.com"}, 0},
      {0, true,
       {"Ann.Lee@example.com", "bob_smith@mail.example.org", "henry@split.example", "ivy@example.com",
        "zed@deep.example"},
       0},
      {1, false, {"carol@example.net", "dave@example.com", "eve-x@sub.example.co.uk"}, 0},
      {1, true, {"carol@example.net", "dave@example.com", "eve-x@sub.example.co.uk", "mia@deep.example"}, 0},
      {2, false, {}, 1},
      {2, true, {}, 1},
      {3, false, {"frank@example.com", "Grace@Example.com"}, 0},
      {3, true, {"frank@example.com", "Grace@Example.com", "liam@deep.example"}, 0},
      {4, false, top, 1},
      {4, true, top + QStringList{"liam@deep.example", "mia@deep.example", "zed@deep.example"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.subfolders ? " with" : " without") << " sub-folders");
    asked = 0;
    hidden = 0;
    forms.clear();
    found.clear();
    stepTwo.clear();
    answers.texts.clear();
    QStringList sorted = c.addresses;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    Retrieve(c.type, c.subfolders);
    EXPECT_EQ(found, sorted);
    EXPECT_EQ(forms.size(), c.forms);
    EXPECT_GE(hidden, 1) << "the progress window is closed";
    if (!c.addresses.isEmpty()) {
      EXPECT_EQ(stepTwo, (QStringList{"Process Addresses (Step 2 of 2)",
                                      QString("%1 addresses were retrieved from your files").arg(sorted.size())}));
      EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
    } else {
      EXPECT_TRUE(stepTwo.isEmpty());
      EXPECT_EQ(answers.texts, QStringList{"1 web form message was processed successfully"});
    }
  }
}

TEST_F(FolderExtractionTest, APieceAtATimeFindsWhatTheWholeFileGives) {
  // Addresses on every side of the piece boundaries, and a run without any
  // character that can end an address longer than a piece.
  QByteArray text = Filler(kExtractionPieceBytes - 3) + "ab@cd.example x";
  text += Filler(kExtractionPieceBytes - 10) + "@x.y name.last@far.example.org. ";
  text += QByteArray(kExtractionPieceBytes + 100, 'q') + " tail@end.example";
  Put("big.txt", text);
  TFolderAddressExtraction extraction({});
  extraction.ExtractFromFile(folder + "/big.txt");
  QStringList whole;
  ExtractEmailAddresses(QString::fromLatin1(text), whole);
  whole.removeDuplicates();
  std::sort(whole.begin(), whole.end());
  EXPECT_EQ(extraction.Addresses(), whole);
  EXPECT_EQ(extraction.Addresses(), (QStringList{"ab@cd.example", "name.last@far.example.org", "tail@end.example"}));
}

TEST_F(FolderExtractionTest, LinksOutOfTheFolderAndLoopsAreNotFollowed) {
  Put("sub/deep.txt", "zed@deep.example");
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/outside"));
  ASSERT_TRUE(WriteBytes(dir.path() + "/outside/secret.txt", "secret@outside.example"));
  ASSERT_TRUE(QFile::link(folder, folder + "/sub/loop"));                    // back to the folder itself
  ASSERT_TRUE(QFile::link(folder + "/sub", folder + "/sub/again"));          // to its own parent
  ASSERT_TRUE(QFile::link(dir.path(), folder + "/up"));                      // to the folder's parent
  ASSERT_TRUE(QFile::link("/", folder + "/root"));                           // to the file system's root
  ASSERT_TRUE(QFile::link(dir.path() + "/outside/secret.txt", folder + "/secret.txt"));
  ASSERT_TRUE(QFile::link(folder + "/sub/deep.txt", folder + "/near.txt"));  // a file inside
  const QStringList files = TFolderAddressExtraction::FilesOf(folder, 0, true);
  EXPECT_EQ(files, (QStringList{folder + "/near.txt", folder + "/sub/deep.txt"}));
  EXPECT_TRUE(log.contains("Link out of the folder skipped: " + folder + "/up"));
  EXPECT_TRUE(log.contains("Link out of the folder skipped: " + folder + "/root"));
  EXPECT_TRUE(log.contains("Link out of the folder skipped: " + folder + "/secret.txt"));
  EXPECT_EQ(TFolderAddressExtraction::FilesOf(folder, 0, false), QStringList{folder + "/near.txt"});
}

TEST_F(FolderExtractionTest, AnUnreadableFileAsksAndNoEndsTheRunWhileYesGoesOn) {
  Put("a.txt", "first@example.com");
  Put("b.txt", "second@example.com");
  Put("c.txt", "third@example.com");
  ASSERT_TRUE(QDir().mkpath(folder + "/locked"));
  Put("locked/d.txt", "locked@example.com");
  TPermissionsHonoured honoured;
  ASSERT_TRUE(TPermissionsHonoured::Unreadable(folder + "/b.txt"));
  ASSERT_TRUE(TPermissionsHonoured::Unreadable(folder + "/locked"));
  const QString question =
      "An error was encountered processing the file, " + folder + "/b.txt. Do you want to continue processing?";

  answers.answers = {TMessageAnswer::No};
  Retrieve(0, true);
  EXPECT_EQ(answers.texts, QStringList{question});
  EXPECT_TRUE(stepTwo.isEmpty()) << "No ends everything";
  EXPECT_EQ(progress.size(), 2);
  EXPECT_GE(hidden, 1);
  EXPECT_TRUE(log.contains("Unreadable folder skipped: " + folder + "/locked"));

  asked = 0;
  answers.texts.clear();
  answers.answers = {TMessageAnswer::Yes};
  Retrieve(0, true);
  EXPECT_EQ(answers.texts, QStringList{question});
  EXPECT_EQ(found, (QStringList{"first@example.com", "third@example.com"}));
  ASSERT_TRUE(TPermissionsHonoured::Readable(folder + "/locked"));
}

TEST_F(FolderExtractionTest, ACancelledProgressEndsWithoutTheSecondStep) {
  PutFixtures();
  cancelAt = 3;
  Retrieve(4, true);
  EXPECT_EQ(progress.size(), 3);
  EXPECT_TRUE(progress[0].startsWith("Processing Files | Extracting addresses from file: ")) << progress[0].toStdString();
  EXPECT_TRUE(progress[0].endsWith(" | 0/12")) << progress[0].toStdString();
  EXPECT_TRUE(stepTwo.isEmpty());
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_GE(hidden, 1);
}

TEST_F(FolderExtractionTest, AFolderWithoutFilesOfTheTypeIsToldAndAskedForAgain) {
  Put("plain.txt", "nobody here");
  QStringList shown;
  TFolderExtractionSteps steps;
  steps.AskFolder = [&](TFolderExtractionSettings& S) {
    shown << QString::number(asked);
    if (asked++ == 0) S = {folder, 3, false};  // no XML file
    else S = {folder, 0, false};
    return asked <= 2;
  };
  RetrieveAddressesFromFolder(steps);
  EXPECT_EQ(shown, (QStringList{"0", "1"}));
  EXPECT_EQ(answers.texts, (QStringList{"No files of the specified type could be found in the folder, " + folder + ".",
                                        "No e-mail addresses were found in files of the folder, " + folder + "."}));
}

TEST(FolderExtractionTexts, TheCountsReadForOneAndForMany) {
  TFolderAddressExtraction one([](const QString&) { return true; });
  EXPECT_EQ(one.ClosingMessage("/data"), "No e-mail addresses were found in files of the folder, /data.");
  QTemporaryDir dir;
  ASSERT_TRUE(WriteBytes(dir.filePath("a.formtxt"), "x"));
  ASSERT_TRUE(WriteBytes(dir.filePath("b.formtxt"), "x"));
  ASSERT_TRUE(WriteBytes(dir.filePath("c.txt"), "a@b.example"));
  MainWindowServices() = {};
  EXPECT_EQ(one.Run({dir.filePath("a.formtxt"), dir.filePath("c.txt")}), TFolderExtractionEnd::Finished);
  EXPECT_EQ(one.ClosingMessage("/data"), "1 web form message was processed successfully");
  EXPECT_EQ(one.RetrievedHeading(), "1 address was retrieved from your files");
  EXPECT_EQ(one.Run({dir.filePath("b.formtxt")}), TFolderExtractionEnd::Finished);
  EXPECT_EQ(one.ClosingMessage("/data"), "2 web form messages were processed successfully");
}

TEST(FolderExtractionSettings, TheThreeSettingsAreReadAndWrittenInTheirSection) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Settings.ini");
  TFolderExtractionSettings s = ReadFolderExtractionSettings(ini);
  EXPECT_EQ(s.FolderText, "");
  EXPECT_EQ(s.FolderMask, 0);
  EXPECT_FALSE(s.IncludeSubFolders);
  WriteFolderExtractionSettings(ini, {"/home/ann/mail", 3, true});
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "[RetrieveFromFolders]\nFolderText=/home/ann/mail\nFolderMask=3\nIncludeSubFolders=True\n");
  s = ReadFolderExtractionSettings(ini);
  EXPECT_EQ(s.FolderText, "/home/ann/mail");
  EXPECT_EQ(s.FolderMask, 3);
  EXPECT_TRUE(s.IncludeSubFolders);
  // A stored type out of range is the first one.
  ASSERT_TRUE(WriteBytes(ini, "[RetrieveFromFolders]\nFolderMask=9\n"));
  EXPECT_EQ(ReadFolderExtractionSettings(ini).FolderMask, 0);
  EXPECT_EQ(FolderFileTypes().size(), 5);
  EXPECT_EQ(FolderFileTypes()[1].Mask, "*.htm;*.html");
}

// The web-form file creates its member in a created member database.
class FolderExtractionWebFormTest : public MemberDialogsTest {};

TEST_F(FolderExtractionWebFormTest, AWebFormFileSubscribesItsMemberToItsGroups) {
  const int club = CreateGroup(*dm, false, "Club", TGroupProperties{});
  const int chess = CreateGroup(*dm, false, "Chess", TGroupProperties{});
  ASSERT_GT(club, 0);
  ASSERT_GT(chess, 0);
  QTemporaryDir dir;
  ASSERT_TRUE(WriteBytes(dir.filePath("entry.formtxt"),
                         "E-mail: jane@forms.example\r\nFull Name: Jane Roe\r\nGroup: Club\r\nGroup: Chess\r\n"));
  ASSERT_TRUE(WriteBytes(dir.filePath("notes.txt"), "no address"));
  messages.clear();
  TFolderExtractionSteps steps;
  int asked = 0;
  steps.AskFolder = [&](TFolderExtractionSettings& S) {
    S = {dir.path(), 4, false};
    return asked++ == 0;
  };
  steps.ProcessWebForm = [this](const QString& File) { return ProcessSavedWebForm(File, *dm, {}); };
  RetrieveAddressesFromFolder(steps);
  EXPECT_EQ(messages, QStringList{"1 web form message was processed successfully"});
  const QList<int> ids = MembersWithEmail("jane@forms.example");
  ASSERT_EQ(ids.size(), 1);
  EXPECT_EQ(GetMemberGroupNames(*dm, ids[0]), "Chess,Club");
}

}  // namespace
}  // namespace qvt::test
