/*
 * Runs the conversion on a real ".docx" that a Python script makes afresh for each test, and
 * checks the documents, files and messages that result. The fixture gives the converter a
 * temporary folder of its own, so tests can see whether anything is left in it. It also installs a
 * message hook that gathers the texts in fMessages instead of showing them. The ".doc" route runs
 * a small shell script in place of an office program. Python with its docx module and pandoc must
 * be installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "foundation/UserMessages.h"
#include "importexport/documents/DocxReader.h"
#include "importexport/documents/WordDocumentConversion.h"
#include "testsupport/PythonRun.h"

namespace {

using qvt::test::RunProgramOutput;
using qvt::test::RunSystemPython;

// A document with a heading, a bold run, a centred paragraph, a bulleted
// list, a table and a picture, made by the Debian writer module.
const char* kMakeDocx = R"(
import sys, docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
d = docx.Document()
d.add_heading('Quarterly Letter', 1)
p = d.add_paragraph('Plain start ')
p.add_run('bold words').bold = True
p.add_run(' and ')
p.add_run('italic words').italic = True
c = d.add_paragraph('Centred line')
c.alignment = WD_ALIGN_PARAGRAPH.CENTER
d.add_paragraph('First point', style='List Bullet')
d.add_paragraph('Second point', style='List Bullet')
t = d.add_table(rows=2, cols=2)
t.cell(0, 0).text = 'Name'
t.cell(0, 1).text = 'City'
t.cell(1, 0).text = 'Ada'
t.cell(1, 1).text = 'Zurich'
d.add_picture(sys.argv[2])
d.add_paragraph('After the picture')
d.save(sys.argv[1])
)";

class WordDocumentConversionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture has to exist before the script runs, which embeds it through its second
    // argument.
    ASSERT_TRUE(picture.save(Path("picture.png")));
    bool ok = false;
    const QString out = RunSystemPython(kMakeDocx, {Path("letter.docx"), Path("picture.png")}, &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    // QTemporaryDir does not create parent folders, so this one must be there before a ".doc" is
    // converted.
    QDir().mkpath(Path("temp"));
    fOptions.TempFolder = Path("temp");
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      fMessages << Text;
      return TMessageAnswer::OK;
    });
  }
  // The hook holds a pointer to this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { SetUserMessageHook({}); }
  QString Path(const QString& Name) const { return fDir.filePath(Name); }
  // A file that cannot be opened gives an empty string, so the content checks that follow fail by
  // themselves.
  static QString Read(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Hidden entries count too, so a leftover whose name starts with a dot is noticed.
  QStringList TempLeft() const { return QDir(Path("temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
  // A stand-in converter: records its arguments, then copies the fixture to
  // the output folder under the source's base name (or fails).
  QString WriteConverter(bool Fail) {
    // The space in the name checks that the program path is not split. As it contains a slash, it
    // is taken as a file and not searched on the path.
    const QString script = Path("bin/fake office");
    QDir().mkpath(Path("bin"));
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes one argument to a line. QString::arg replaces only the %1, so printf's %s stays.
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(Path("args.txt")).toUtf8());
    // Exits before the copying part, but after the arguments were recorded.
    if (Fail) f.write("echo broken >&2\nexit 3\n");
    // The loop keeps the argument after --outdir as the folder and ends with src as the last
    // argument. For "a.doc" the copy is named "a.docx", the name the conversion looks for.
    f.write(QStringLiteral("out=''\nprev=''\nfor a in \"$@\"; do\n  if [ \"$prev\" = --outdir ]; then out=\"$a\"; fi\n"
                           "  prev=\"$a\"; src=\"$a\"\ndone\nbase=$(basename \"$src\" .doc)\n"
                           "cp '%1' \"$out/$base.docx\"\n")
                .arg(Path("letter.docx"))
                .toUtf8());
    f.close();
    // Without the execute permission the converter would be reported as not installed.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
  }

  QTemporaryDir fDir;
  TWordConversionOptions fOptions;
  QStringList fMessages;
};

TEST_F(WordDocumentConversionTest, DocxReadsHeadingFormatsListTableAndPicture) {
  QTextDocument doc;
  const QList<TDocxImage> images = ReadDocxDocument(Path("letter.docx"), doc, "pic");
  ASSERT_EQ(images.size(), 1);
  // The given prefix, a number counted from 1 and the picture's own type.
  EXPECT_EQ(images[0].Name, "pic1.png");
  const QString text = doc.toPlainText();
  for (const char* part : {"Quarterly Letter", "bold words", "Centred line", "First point", "Zurich", "After the picture"})
    EXPECT_TRUE(text.contains(part)) << part;
  EXPECT_EQ(doc.firstBlock().blockFormat().headingLevel(), 1);
  // All three begin false, so a paragraph or run that is absent fails the test as well.
  bool bold = false, centred = false, listed = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.text() == "Centred line") centred = b.blockFormat().alignment() == Qt::AlignHCenter;
    if (b.text() == "First point") listed = b.textList() != nullptr;
    // The whole fragment must equal the bold words, so bold has to begin and end at exactly the
    // right characters.
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().text() == "bold words") bold = it.fragment().charFormat().fontWeight() == QFont::Bold;
  }
  EXPECT_TRUE(bold);
  EXPECT_TRUE(centred);
  EXPECT_TRUE(listed);
}

TEST_F(WordDocumentConversionTest, HtmlHoldsTheContentWithThePictureBesideIt) {
  // The target folder does not exist yet: writing must fail and not create it. The message this
  // leaves is cleared, so that the next call can be checked for silence.
  ASSERT_TRUE(ConvertWordDocumentFile(Path("letter.docx"), Path("out/letter.html"), fOptions) == false);  // no folder
  fMessages.clear();
  QDir().mkpath(Path("out"));
  ASSERT_TRUE(ConvertWordDocumentFile(Path("letter.docx"), Path("out/letter.html"), fOptions));
  EXPECT_TRUE(fMessages.isEmpty());
  const QString html = Read(Path("out/letter.html"));
  EXPECT_TRUE(html.contains("Quarterly Letter"));
  // Either number is accepted as bold, so the test does not depend on which one Qt writes.
  EXPECT_TRUE(html.contains("font-weight:700") || html.contains("font-weight:600")) << html.toStdString();
  EXPECT_TRUE(html.contains("<table"));
  EXPECT_TRUE(html.contains("Zurich"));
  EXPECT_TRUE(html.contains("src=\"letter_image1.png\""));
  // A file that is absent or cannot be decoded would give a null image.
  EXPECT_FALSE(QImage(Path("out/letter_image1.png")).isNull());
}

TEST_F(WordDocumentConversionTest, RtfTargetInAnyCaseIsRichTextPandocReads) {
  for (const QString name : {"letter.rtf", "LETTER.RTF"}) {
    ASSERT_TRUE(ConvertWordDocumentFile(Path("letter.docx"), Path(name), fOptions)) << name.toStdString();
    // The content is checked because a target not recognised as RTF would be written as HTML under
    // the same name, and the call would still succeed.
    EXPECT_TRUE(Read(Path(name)).startsWith("{\\rtf")) << name.toStdString();
    bool ok = false;
    const QString plain = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "plain", Path(name)}, &ok);
    ASSERT_TRUE(ok);
    for (const char* part : {"Quarterly Letter", "bold words", "Zurich"}) EXPECT_TRUE(plain.contains(part)) << part;
  }
}

TEST_F(WordDocumentConversionTest, FailuresShowTheMessageAndWriteNothing) {
  QFile bad(Path("broken.docx"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a zip");
  bad.close();
  QFile old(Path("old.doc"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("binary");
  old.close();
  // Matters only for "old.doc"; the ".docx" sources never look for a converter.
  fOptions.ConverterPath = Path("no such converter");
  // Each source fails at a different stage: reading the broken archive, finding the converter, and
  // the check that the file exists.
  for (const QString& source : {Path("broken.docx"), Path("old.doc"), Path("missing.docx")}) {
    fMessages.clear();
    EXPECT_FALSE(ConvertWordDocumentFile(source, Path("x.html"), fOptions));
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].startsWith("An error was encountered converting your Word file: ")) << fMessages[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.html")));
  }
  // For "old.doc" the temporary folder had already been made when the converter was not found, so
  // this shows that it is removed on an exception too.
  EXPECT_TRUE(TempLeft().isEmpty());
}

TEST_F(WordDocumentConversionTest, BinaryDocumentGoesThroughTheConverterWithoutAShell) {
  fOptions.ConverterPath = WriteConverter(false);
  // Quotes, spaces, a dollar sign and a semicolon would each be split or expanded if a shell saw
  // the name.
  const QString source = Path("my \"odd\" file's $HOME; name.doc");
  // The content is really a ".docx"; the suffix alone decides that the converter is used.
  ASSERT_TRUE(QFile::copy(Path("letter.docx"), source));
  ASSERT_TRUE(ConvertWordDocumentFile(source, Path("converted.html"), fOptions)) << fMessages.join("|").toStdString();
  // Splitting by line is exact here, because the path contains no newline.
  const QStringList args = Read(Path("args.txt")).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(args.isEmpty());
  EXPECT_EQ(args.last(), source);  // one argument, as it stands
  EXPECT_TRUE(args.contains("--headless"));
  EXPECT_TRUE(Read(Path("converted.html")).contains("Quarterly Letter"));
  EXPECT_TRUE(TempLeft().isEmpty()) << TempLeft().join(",").toStdString();
}

TEST_F(WordDocumentConversionTest, AFailingConverterIsReportedAndCleanedUp) {
  fOptions.ConverterPath = WriteConverter(true);
  ASSERT_TRUE(QFile::copy(Path("letter.docx"), Path("a.doc")));
  EXPECT_FALSE(ConvertWordDocumentFile(Path("a.doc"), Path("a.html"), fOptions));
  ASSERT_EQ(fMessages.size(), 1);
  // The script prints this word to standard error, so it reaches the message only through the
  // merged output channels.
  EXPECT_TRUE(fMessages[0].contains("broken"));
  EXPECT_FALSE(QFile::exists(Path("a.html")));
  EXPECT_TRUE(TempLeft().isEmpty());
}

}  // namespace
