/*
 * Saves messages to files and reads them back, both through the loaders and key by key through
 * TMemIniFile, so the text on disk is pinned as well as the loaded values. The fixture's helpers
 * cut the long argument lists down to a file name and a body. The tests then cover round trips,
 * long bodies cut into pieces, files written by hand, broken files, a failing write and the dates
 * kept across saves. Program-wide settings reach the code through a hook that outlives a test, so
 * the fixture clears it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <csignal>
#include <sys/resource.h>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "messages/MessageFile.h"
#include "messages/MessageSettings.h"
#include "messages/tests/FileTestSupport.h"
#include "testsupport/FixedClock.h"

namespace {

using qvt::test::ScopedFixedClock;

// The static helpers open the file anew at each call and keep nothing between calls, so every
// check sees what the last save left on disk.
class MessageFile : public FileFolderTest {
protected:
  // The hook belongs to the process and not to the fixture. Left set, the date settings of one
  // test would change what the next one loads and saves.
  void TearDown() override {
    SetMessageSettingsHook({});
    FileFolderTest::TearDown();
  }

  // The default "<absent>" tells a missing key from a key with an empty value, which an empty
  // default would not.
  static QString Key(const QString& File, const QString& Section, const QString& Ident) {
    TMemIniFile ini(File);
    return ini.ReadString(Section, Ident, QStringLiteral("<absent>"));
  }
  // Saves a message with only a body (and the rest empty).
  static bool SaveBody(const QString& File, const QString& Body) {
    // The 0 is the sent date and means none: no SentDate key is written, as
    // SavingAgainKeepsCreateDateAndEditCount checks.
    return SaveQVTMessageFile(File, {}, nullptr, nullptr, nullptr, 0, QString(),
                              MakeXMessage("S", Body, QString(), false, QString(), false), false, QString(), nullptr,
                              nullptr, nullptr, QString(), QString(), 0);
  }
  // Profile starts at -1 so that a test which expects 0 proves that the loader set it.
  struct TLoaded {
    bool Result = false;
    TSmtpAddress Sender;
    TXMessage Message;
    bool Customized = false;
    QString BasePath, DateFormat, CurrentYear;
    QStringList Attachments, Images;
    int Profile = -1;
  };
  // With CheckActive the Result also reflects the Active key. The other members are filled either
  // way, so a false Result does not mean an empty message.
  static TLoaded Load(const QString& File, bool CheckActive = false) {
    TLoaded l;
    l.Result = LoadMessageFileEx(File, l.Sender, l.Message, l.Customized, l.BasePath, &l.Attachments, &l.Images,
                                 l.DateFormat, l.CurrentYear, l.Profile, CheckActive);
    return l;
  }
};

// Each value differs from its default, so a key that is not written or not read shows up as a
// difference.
TEST_F(MessageFile, EveryKeyRoundTripsAndANewFileHoldsTheSectionsInOrder) {
  ScopedFixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
  const QString file = Path("full.qvt");
  const QStringList attachments{"/files/a.pdf", "/files/%Field:Code%.txt"};
  const QStringList images{"/img/logo one.png"};
  const QStringList fields{"%FirstName%", "CONDITION:Country=France"};
  const QStringList to{"x@example.com"};
  // The subject has blanks at both ends to show the trimming. The HTML body lacks a final line
  // break while the plain text has one, to show what a load makes of each.
  TXMessage m = MakeXMessage("  Hello %FirstName%  ", "<p>Line 1</p>\r\n<p>\"two\", three</p>",
                             "Line 1\r\n\"two\", three\r\n", true, "iso-8859-1", true);
  ASSERT_TRUE(SaveQVTMessageFile(file, MakeSmtpAddress(" sender@example.com ", "Sam Sender", false), &to, nullptr,
                                 nullptr, EncodeDateTime(QDate(2026, 1, 2)), "X-Extra: 1", m, true, "/base/folder",
                                 &attachments, &images, &fields, "dd mmm yyyy", "-", 7));

  const TLoaded l = Load(file);
  EXPECT_TRUE(l.Result);
  EXPECT_EQ(l.Sender.Email, "sender@example.com");
  EXPECT_EQ(l.Sender.Name, "Sam Sender");
  EXPECT_EQ(l.Message.Subject, "Hello %FirstName%");  // plain values come back trimmed
  // The body is stored by lines, so it gains the final break it was saved without; the plain text
  // below already ended in one and gains no second.
  EXPECT_EQ(l.Message.Body, "<p>Line 1</p>\r\n<p>\"two\", three</p>\r\n");
  EXPECT_EQ(l.Message.PlainTextBody, "Line 1\r\n\"two\", three\r\n");
  EXPECT_TRUE(l.Message.IsHTML);
  EXPECT_EQ(l.Message.CharSet, "iso-8859-1");
  EXPECT_TRUE(l.Message.Urgent);
  EXPECT_TRUE(l.Customized);
  EXPECT_EQ(l.BasePath, "/base/folder");
  EXPECT_EQ(l.Attachments, attachments);
  EXPECT_EQ(l.Images, images);
  EXPECT_EQ(l.DateFormat, "dd mmm yyyy");
  EXPECT_EQ(l.CurrentYear, "-");
  EXPECT_EQ(l.Profile, 7);

  QStringList readFields, defaults;
  EXPECT_TRUE(LoadMessagePersonalizationFields(file, &readFields, &defaults));
  EXPECT_EQ(readFields, fields);
  // Only the placeholder gets an entry, its name in upper case without the percent signs and with
  // an empty default. The condition yields none.
  EXPECT_EQ(defaults, QStringList{"FIRSTNAME="});
  EXPECT_EQ(GetMessageFileSubject(file), "Hello %FirstName%");

  TMemIniFile ini(file);
  // ReadSections gives the file's own order, so this pins the layout of a new file and not just
  // which sections exist.
  EXPECT_EQ(ini.ReadSections(), (QStringList{"General", "PersonalizationFields", "MetaData", "Attachments",
                                              "EmbeddedImages", "ToRecipients"}));
  EXPECT_EQ(ini.ReadString("General", "Active", ""), "True");
  // Personalized follows from the field list that was passed; a save without one writes False, as
  // the list test shows.
  EXPECT_EQ(ini.ReadString("General", "Personalized", ""), "True");
  EXPECT_EQ(ini.ReadString("General", "QVTFileVersion", ""), "1121");
  EXPECT_EQ(ini.ReadString("PersonalizationFields", "Field_2", ""), "CONDITION:Country=France");
  EXPECT_EQ(ini.ReadString("Attachments", "File_1", ""), "/files/a.pdf");
  EXPECT_EQ(ini.ReadString("ToRecipients", "Email_1", ""), "x@example.com");
  // Long texts are stored as pieces between tildes, closed by an E~N~D entry under the next key.
  // The blanks in this text cause the quotes; a plain run of letters is stored without them.
  EXPECT_EQ(ini.ReadString("General", "Header", ""), "~\"X-Extra: 1\"~");
  EXPECT_EQ(ini.ReadString("General", "Header_2", ""), "E~N~D");
  EXPECT_FALSE(ini.ReadString("MetaData", "SentDate", "").isEmpty());
  EXPECT_EQ(ini.ReadString("MetaData", "EditCount", ""), "0");
  // UTF-8 text with LF line ends.
  EXPECT_FALSE(Bytes(file).contains('\r'));
}

// A piece holds up to 1000 characters, not counting the tildes. The cases sit just at and just
// over that size, where an error of one would show.
TEST_F(MessageFile, LongBodiesArePiecedAroundTheirSize) {
  // In the last case the quoted text is 1 + 998 + 3 + 1 = 1003 characters. The first piece takes
  // the opening quote, the 998 letters and one blank, which makes 1000; the second takes the other
  // two blanks and the closing quote. The tilde after the first blank keeps it from being trimmed
  // as the end of a value.
  struct Case {
    QString Line;      // the body: one line without a line break
    QStringList Keys;  // the values of Body, Body_2, ... in the file
  } cases[] = {
      {"", {"E~N~D"}},
      {QString(1000, u'a'), {"~" + QString(1000, u'a') + "~", "E~N~D"}},
      {QString(1001, u'a'), {"~" + QString(1000, u'a') + "~", "~a~", "E~N~D"}},
      // Blanks at a piece boundary are quoted and wrapped, so they survive.
      {QString(998, u'b') + "   ", {"~\"" + QString(998, u'b') + " ~", "~  \"~", "E~N~D"}},
  };
  for (const Case& c : cases) {
    const QString file = Path("long.qvt");
    // Each case starts without a file, so a key left by the case before cannot satisfy a check.
    QFile::remove(file);
    ASSERT_TRUE(SaveBody(file, c.Line));
    for (int n = 0; n < c.Keys.size(); ++n) {
      // The first piece has the bare key name and numbering starts with _2; there is no Body_1.
      const QString key = n == 0 ? QStringLiteral("Body") : QStringLiteral("Body_%1").arg(n + 1);
      EXPECT_EQ(Key(file, "General", key), c.Keys[n]) << key.toStdString() << " of " << c.Line.size();
    }
    // An empty body stays empty, while a body with text gains a final line break.
    EXPECT_EQ(Load(file).Message.Body, c.Line.isEmpty() ? QString() : c.Line + "\r\n") << c.Line.size();
  }

  // A character outside the basic plane at the boundary is not cut in two.
  const QString emoji = QString(999, u'c') + QString::fromUtf8("\xF0\x9F\x98\x80") + "d";
  // The 999 letters leave room for one more code unit in the first piece, but the emoji is a
  // surrogate pair and needs two. A cut at exactly 1000 would part the pair, and UTF-8 cannot
  // encode either half alone.
  const QString file = Path("emoji.qvt");
  ASSERT_TRUE(SaveBody(file, emoji));
  EXPECT_EQ(Load(file).Message.Body, emoji + "\r\n");

  // Two lines without a final break, and one empty line.
  ASSERT_TRUE(SaveBody(file, "one\r\ntwo"));
  EXPECT_EQ(Load(file).Message.Body, "one\r\ntwo\r\n");
  ASSERT_TRUE(SaveBody(file, "\r\n"));
  // One empty line is stored as a quoted empty piece. That keeps it apart from an empty body,
  // whose Body key holds the end mark at once.
  EXPECT_EQ(Key(file, "General", "Body"), "~\"\"~");
  EXPECT_EQ(Load(file).Message.Body, "\r\n");
  // A lone LF and a lone CR each count as a line break and come back as CR LF, while the blanks
  // and the tab at the ends of lines are kept.
  ASSERT_TRUE(SaveBody(file, " lead\n\ttab\rtrail "));
  EXPECT_EQ(Load(file).Message.Body, " lead\r\n\ttab\r\ntrail \r\n");
}

TEST_F(MessageFile, ShorterBodyOverLongerReadsOnlyTheNewTextAndKeepsOtherKeys) {
  const QString file = Path("resave.qvt");
  // The comment, CustomKey and the Extra section are nothing the save writes itself, so they show
  // whether it edits the existing file or replaces it.
  Write("resave.qvt", "; kept comment\n[General]\nCustomKey=kept value\n[Extra]\nA=1\n");
  ASSERT_TRUE(SaveBody(file, QString(2500, u'x')));
  // 2500 characters make pieces of 1000, 1000 and 500 under Body, Body_2 and Body_3, which puts
  // the end mark in Body_4.
  EXPECT_EQ(Key(file, "General", "Body_4"), "E~N~D");
  ASSERT_TRUE(SaveBody(file, "short"));
  EXPECT_EQ(Load(file).Message.Body, "short\r\n");
  // The end mark has moved up to Body_2, and a load takes only the pieces before it.
  EXPECT_EQ(Key(file, "General", "Body_2"), "E~N~D");
  EXPECT_EQ(Key(file, "General", "CustomKey"), "kept value");
  EXPECT_EQ(Key(file, "Extra", "A"), "1");
  EXPECT_TRUE(Bytes(file).startsWith("; kept comment\n"));
  TMemIniFile ini(file);
  // Sections that were there stay in front, and those the save adds come after them.
  EXPECT_EQ(ini.ReadSections().mid(0, 2), (QStringList{"General", "Extra"}));
}

TEST_F(MessageFile, ListsAreReadInFileOrderWithoutEmptyEntries) {
  // The order of the lines counts, not the numbers in the keys: File_3 comes before File_1, and
  // even the key Other gives an entry. File_2 and File_9 are empty and are skipped.
  const QString file = Write("lists.qvt",
                             "[General]\nSubject=s\n[Attachments]\nFile_3=/c.txt\nFile_1=/a.txt\nFile_2=\n"
                             "Other=/b.txt\n[EmbeddedImages]\nFile_9=\n");
  const TLoaded l = Load(file);
  EXPECT_EQ(l.Attachments, (QStringList{"/c.txt", "/a.txt", "/b.txt"}));
  EXPECT_TRUE(l.Images.isEmpty());

  // Re-saving without lists removes them; with a list, numbered from 1.
  const QStringList one{"/z.txt"};
  ASSERT_TRUE(SaveMessageToFileSimple(file, "s", "b", "b", false, &one));
  TMemIniFile ini(file);
  // The list sections are replaced as a whole, unlike General, where foreign keys survive a save.
  // Otherwise File_3 and Other would come back as attachments at the next load.
  EXPECT_EQ(ini.ReadSectionValues("Attachments"), QStringList{"File_1=/z.txt"});
  EXPECT_FALSE(ini.SectionExists("EmbeddedImages"));
  EXPECT_EQ(ini.ReadString("General", "Personalized", ""), "False");
}

TEST_F(MessageFile, OlderFilesTakeTheProgramDateSettings) {
  SetMessageSettingsHook([] {
    TMessageSettings s;
    s.Personalization.PersonalizationCustomDateFormat = "mmmm d";
    s.Personalization.PersonalizationCustomDateCurrentYearText = "-";
    return s;
  });
  // The program settings step in only when the version is below 1121 or absent and the file has no
  // DateFormat of its own. The two values go together: in the last case the file's own format also
  // keeps the year text empty instead of mixing in the "-".
  struct Case {
    const char* Content;
    const char *Format, *CurrentYear;
  } cases[] = {
      {"[General]\nQVTFileVersion=1120\n", "mmmm d", "-"},
      {"[General]\nSubject=no version\n", "mmmm d", "-"},
      {"[General]\nQVTFileVersion=1121\n", "", ""},
      {"[General]\nQVTFileVersion=1120\nDateFormat=yyyy\n", "yyyy", ""},
  };
  for (const Case& c : cases) {
    const TLoaded l = Load(Write("old.qvt", c.Content));
    EXPECT_EQ(l.DateFormat, c.Format) << c.Content;
    EXPECT_EQ(l.CurrentYear, c.CurrentYear) << c.Content;
  }
  // A simple save writes the program-wide settings.
  const QString file = Path("simple.qvt");
  ASSERT_TRUE(SaveMessageToFileSimple(file, "s", "b", "", false, nullptr));
  EXPECT_EQ(Key(file, "General", "DateFormat"), "mmmm d");
  // Only one of the two texts was given to the save, and the plain text comes back filled with it.
  EXPECT_EQ(Load(file).Message.PlainTextBody, "b\r\n");
}

TEST_F(MessageFile, ActiveCheckReturnsFalseOnlyForTheFalseWords) {
  // Only a recognised word for false makes a message inactive; an unknown word such as "maybe" or
  // a missing key leaves it active.
  struct Case {
    const char* Active;
    bool Result;
  } cases[] = {{"False", false}, {"no", false}, {"0", false}, {"True", true}, {"maybe", true}, {nullptr, true}};
  for (const Case& c : cases) {
    QByteArray content = "[General]\nSubject=Hi\nProfile=3\n";
    if (c.Active) content += QByteArray("Active=") + c.Active + "\n";
    const QString file = Write("active.qvt", content);
    const TLoaded checked = Load(file, true);
    EXPECT_EQ(checked.Result, c.Result) << (c.Active ? c.Active : "absent");
    // The message is loaded in full even when the check says it is inactive, so a caller has to
    // look at the result and not at whether the fields are filled.
    EXPECT_EQ(checked.Message.Subject, "Hi");
    EXPECT_EQ(checked.Profile, 3);
    EXPECT_TRUE(Load(file, false).Result);
  }
}

// Each value here carries text that would be a key or a section of its own if its line breaks
// reached the file unchanged.
TEST_F(MessageFile, LineBreaksInPlainValuesNeverStartAKeyOrSection) {
  const QString file = Path("breaks.qvt");
  TXMessage m = MakeXMessage("Hi\r\n[MetaData]\r\nHTML=True", "b", "b", false, "utf-8\nUrgent=True", false);
  // The name tries to set Profile to 9 against the 0 passed at the end, the base path to add an
  // attachment, and the date format to lower the file version.
  ASSERT_TRUE(SaveQVTMessageFile(file, MakeSmtpAddress("a@example.com", "Ann\rProfile=9", false), nullptr, nullptr,
                                 nullptr, 0, QString(), m, false, "/x\n[Attachments]\nFile_1=/etc/passwd", nullptr,
                                 nullptr, nullptr, "d\nQVTFileVersion=1", QString(), 0));
  const TLoaded l = Load(file);
  EXPECT_FALSE(l.Message.IsHTML);
  EXPECT_FALSE(l.Message.Urgent);
  EXPECT_EQ(l.Profile, 0);
  EXPECT_TRUE(l.Attachments.isEmpty());
  // CR and LF each turn into one blank, so a CR LF pair leaves two.
  EXPECT_EQ(l.Message.Subject, "Hi  [MetaData]  HTML=True");
  EXPECT_EQ(Key(file, "General", "QVTFileVersion"), "1121");
  TMemIniFile ini(file);
  // The one MetaData section is the save's own; the subject has not added another.
  EXPECT_EQ(ini.ReadSections().count("MetaData"), 1);
}

TEST_F(MessageFile, FilesInWindows1252AndUtf8ReadTheSame) {
  // The byte E9 followed by a blank is not valid UTF-8, so this text has to be read as
  // Windows-1252, where 80 is the euro sign. The CR LF line ends are part of the case too.
  const TLoaded latin = Load(Write("latin.qvt", "[General]\r\nSubject=Caf\xE9 \x80 5\r\nBody=~\"r\xE9sum\xE9 x\"~\r\n"
                                                "Body_2=E~N~D\r\n"));
  EXPECT_EQ(latin.Message.Subject, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC 5"));
  EXPECT_EQ(latin.Message.Body, QString::fromUtf8("r\xC3\xA9sum\xC3\xA9 x\r\n"));
  const TLoaded utf8 = Load(Write("utf8.qvt", "[General]\nSubject=Caf\xC3\xA9 \xE2\x82\xAC 5\n"));
  EXPECT_EQ(utf8.Message.Subject, latin.Message.Subject);

  // Written back as UTF-8.
  const QString file = Path("latin.qvt");
  // This goes over the Windows-1252 file itself, so the save changes the encoding of an existing
  // file and does not append UTF-8 to it.
  ASSERT_TRUE(SaveMessageToFileSimple(file, latin.Message.Subject, "b", "b", false, nullptr));
  EXPECT_TRUE(Bytes(file).contains("Subject=Caf\xC3\xA9 \xE2\x82\xAC 5\n"));
}

TEST_F(MessageFile, EmbeddedPicturesBecomeContentIdsAndOtherFilesAreLeftOut) {
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString png = Path("my logo.png");
  ASSERT_TRUE(picture.save(png, "PNG"));
  // Its name says PNG but its content does not, so it shows that the content decides.
  const QString fakePng = Write("fake.png", "not a picture at all");
  const QString text = Write("notes.txt", "secret notes");
  const QString file = Path("images.qvt");
  // Of the four entries only the first is a readable picture. The other three must each be dropped
  // with a log line, which the count of 3 below checks.
  const QStringList images{png, fakePng, text, Path("missing.png")};
  const QStringList attachments{"/a.pdf"};
  TXMessage m = MakeXMessage("s",
                             "<html><head><BASE HREF=\"file:///x/\"></head><body><img src=\"my logo.png\">"
                             "<img src=\"http://example.com/w.png\"></body></html>",
                             "t", true, QString(), false);
  ASSERT_TRUE(SaveQVTMessageFile(file, {}, nullptr, nullptr, nullptr, 0, QString(), m, false, QString(),
                                 &attachments, &images, nullptr, QString(), QString(), 0));

  TXMessage loaded;
  bool customized = false;
  QString base, format, year;
  QStringList got;
  ASSERT_TRUE(LoadMessageFromFile(file, loaded, customized, base, &got, format, year, false, true));
  // An embedded picture follows the attachments as "CID//", its content id, "///" and its path.
  // The id is the file name with the blank replaced, and the body must refer to the same id.
  EXPECT_EQ(got, (QStringList{"/a.pdf", "CID//my_logo.png///" + png}));
  EXPECT_TRUE(loaded.Body.contains("src=\"cid:my_logo.png\"")) << loaded.Body.toStdString();
  // A picture with a web address is not in the list of embedded files and keeps its source.
  EXPECT_TRUE(loaded.Body.contains("http://example.com/w.png"));
  EXPECT_FALSE(loaded.Body.contains("BASE", Qt::CaseInsensitive));
  EXPECT_EQ(log.filter("not a picture").size(), 3) << log.join("\n").toStdString();

  // Without resolving, the embedded pictures are not read at all.
  ASSERT_TRUE(LoadMessageFromFile(file, loaded, customized, base, &got, format, year, false, false));
  // The list still holds the CID entry of the first load, so equality also proves that a load
  // replaces the list and does not add to it.
  EXPECT_EQ(got, attachments);
  EXPECT_TRUE(loaded.Body.contains("src=\"my logo.png\""));
}

TEST_F(MessageFile, MissingFileLoadsEmptyAndBrokenFilesFailAndStayAsTheyAre) {
  // A missing file is not an error: it loads as an empty message that counts as active, with the
  // profile set to 0.
  const TLoaded missing = Load(Path("none.qvt"), true);
  EXPECT_TRUE(missing.Result);
  EXPECT_TRUE(missing.Message.Subject.isEmpty() && missing.Message.Body.isEmpty());
  EXPECT_FALSE(missing.Message.IsHTML);
  EXPECT_EQ(missing.Profile, 0);

  ASSERT_TRUE(QDir().mkdir(Path("folder.qvt")));
  // The length is passed because the data holds zero bytes, at which a C string would end.
  const QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[General]", 24);
  const QString broken[] = {Path("folder.qvt"), Write("binary.qvt", binary),
                            Write("plain.qvt", "just some text\nwithout sections\n")};
  for (const QString& file : broken) {
    const QByteArray before = Bytes(file);
    TXMessage m;
    try {
      LoadMessageFileOrRaise(file, m);
      // Without this a load that raises nothing would pass the test unnoticed.
      ADD_FAILURE() << "no error for " << file.toStdString();
    } catch (const EError& e) {
      EXPECT_EQ(ExceptionMessage(e), "Unable to load " + file);
    }
    EXPECT_TRUE(GetMessageFileSubject(file).isEmpty());
    // A save reads the existing file first and refuses one it cannot read, so a file that is no
    // message is not overwritten by mistake.
    EXPECT_FALSE(SaveBody(file, "new"));
    EXPECT_EQ(Bytes(file), before);
  }
  // The three calls on each of the three broken files leave six of these lines in all. The count
  // is exact, so logging more or less in any of them shows here.
  EXPECT_EQ(log.filter("LoadQVTMessageFile: Error encountered loading the message, ").size(), 6);
}

TEST_F(MessageFile, FailedSaveLeavesThePreviousFile) {
  const QString file = Path("keep.qvt");
  ASSERT_TRUE(SaveBody(file, "old body"));
  const QByteArray before = Bytes(file);

  // Writes beyond 4 KiB fail, as on a full disk.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // The default action of SIGXFSZ ends the process. Once it is ignored, a write beyond the limit
  // returns an error that the save can handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again without special rights.
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is only stored here, because the limit covers every file the process writes, a test
  // report included. The checks wait until the limit and the handler are back.
  const bool saved = SaveBody(file, QString(20000, u'n'));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Bytes(file), before);
  // No partly written or temporary file may stay beside the old one.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"keep.qvt"});
}

TEST_F(MessageFile, SavingAgainKeepsCreateDateAndEditCount) {
  ScopedFixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
  // The file has a count but no CreateDate, so the first save has to add the date while it keeps
  // the count.
  const QString file = Write("meta.qvt", "[MetaData]\nEditCount=12\n");
  ASSERT_TRUE(SaveBody(file, "a"));
  const QString created = Key(file, "MetaData", "CreateDate");
  const QString edited = Key(file, "MetaData", "EditDate");
  // The clock moves on between the saves; at a fixed time an EditDate that is never renewed would
  // look the same as a renewed one.
  clock.Set(QDateTime(QDate(2026, 6, 2), QTime(11, 30)));
  ASSERT_TRUE(SaveBody(file, "b"));
  EXPECT_EQ(Key(file, "MetaData", "CreateDate"), created);
  EXPECT_NE(Key(file, "MetaData", "EditDate"), edited);
  EXPECT_EQ(Key(file, "MetaData", "EditCount"), "12");
  EXPECT_EQ(Key(file, "MetaData", "SentDate"), "<absent>");

  // A count that is not a number restarts at 0, and an empty CreateDate is treated like a missing
  // one and filled.
  Write("meta.qvt", "[MetaData]\nEditCount=many\nCreateDate=\n");
  ASSERT_TRUE(SaveBody(file, "c"));
  EXPECT_EQ(Key(file, "MetaData", "EditCount"), "0");
  EXPECT_FALSE(Key(file, "MetaData", "CreateDate").isEmpty());
}

TEST(MessageFileNames, ExtensionsAndTheProposedSaveName) {
  for (const char* name : {"a.qvt", "b.QVT", "/x/c.Xmsg", "d.XMSG", "e.qVt"}) EXPECT_TRUE(IsMessageFile(name)) << name;
  // The name must end in the extension with its dot: "qvt" alone has none, and the one in
  // "/x.qvt/d" belongs to the folder.
  for (const char* name : {"a.msg", "b.eml", "qvt", "c.qvt.txt", "/x.qvt/d"}) EXPECT_FALSE(IsMessageFile(name)) << name;
  // The extension is added only to a name that has none, so a chosen .html stays, and an empty
  // name stays empty instead of becoming ".qvt".
  EXPECT_EQ(CompleteMessageSaveFileName("/m/letter"), "/m/letter.qvt");
  EXPECT_EQ(CompleteMessageSaveFileName("/m/letter.html"), "/m/letter.html");
  EXPECT_EQ(CompleteMessageSaveFileName(""), "");
  EXPECT_EQ(MessageSaveFileFilter(true),
            "Quorvant Message (*.qvt)|*.QVT|Message Body Only (*.html)|*.HTML|Message Body Only (*.txt)|*.TXT");
  EXPECT_EQ(MessageSaveFileFilter(false), "Quorvant Message (*.qvt)|*.QVT|Message Body Only (*.txt)|*.TXT");
}

TEST_F(MessageFile, HtmlFileBecomesAMessageWithItsTitle) {
  const QString file = Write("page.html", "<html><head><Title>Spring news</title></head><body>x</body></html>");
  TXMessage m;
  LoadHtmlFileAsMessage(file, m);
  // The title is found although its opening and closing tags differ in case.
  EXPECT_EQ(m.Subject, "Spring news");
  EXPECT_TRUE(m.Body.startsWith("<html>"));
  EXPECT_EQ(m.PlainTextBody, "This message must be viewed with HTML compatible email software");
  EXPECT_TRUE(m.IsHTML);
  // The same message object is used again, so the empty subject shows that the old title is
  // cleared.
  LoadHtmlFileAsMessage(Write("untitled.html", "<p>x</p>"), m);
  EXPECT_EQ(m.Subject, "");
  // Here a missing file raises an error, unlike the loading of a message file, where it gives an
  // empty message.
  EXPECT_THROW(LoadHtmlFileAsMessage(Path("absent.html"), m), EError);
}

}  // namespace
