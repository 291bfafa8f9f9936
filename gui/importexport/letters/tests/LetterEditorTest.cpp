/*
 * Drives the complete letter editor through its methods, actions and controls, and checks both
 * what it shows and what it writes. The fixture sends settings, program files and conversions to a
 * temporary directory, so any file a test prepares must be there before Open, which loads the
 * settings. Closing with reject saves the settings, and several tests then open a second editor to
 * see whether they read back. MessageRecorder takes the place of message boxes: it gives a fixed
 * answer and keeps the texts, and it has to exist before the call that asks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "foundation/DesktopOpener.h"
#include "foundation/IniFile.h"
#include "foundation/TextFiles.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/importexport/letters/LabelSheetPanel.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "importexport/documents/MergeFields.h"
#include "importexport/documents/WordDocumentConversion.h"
#include "testsupport/PythonRun.h"

namespace {

using qvt::test::RunProgramOutput;

// Each test gets its own fixture and so its own empty directory; nothing carries over from one
// test to another.
class LetterEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Path("settings")));
    ASSERT_TRUE(QDir().mkpath(Path("program")));
    ASSERT_TRUE(QDir().mkpath(Path("temp")));
    // The screenshots go to the build directory, so they can be looked at after the temporary
    // directory is gone.
    QDir(QVT_BUILD_DIR).mkpath("screenshots");
  }
  QString Path(const QString& Name) const { return fDir.filePath(Name); }
  // Fills in every path the editor would otherwise look up for itself, which keeps the real
  // settings of whoever runs the tests out of play.
  TLetterEditorContext Context() const {
    TLetterEditorContext c;
    c.SettingsIniFile = Path("settings/Settings.ini");
    c.SettingsFolder = Path("settings");
    c.ProgramFolder = Path("program");
    c.TempFolder = Path("temp");
    c.ConvertWordDocument = [this](const QString& Document, const QString& Rtf) {
      TWordConversionOptions o;
      // A path where no converter exists, so the results do not depend on what is installed. A
      // .docx file still loads in the test further down, while the .doc file there fails.
      o.ConverterPath = "/nonexistent/quorvant/soffice";
      o.TempFolder = Path("temp");
      return ConvertWordDocumentFile(Document, Rtf, o);
    };
    return c;
  }
  // SetLabelMode is part of opening, because it is the step that loads the settings, templates and
  // styles.
  std::unique_ptr<TdlgLetterEditor> Open(bool Labels) {
    auto e = std::make_unique<TdlgLetterEditor>(Context());
    e->SetLabelMode(Labels);
    return e;
  }
  // Must run before Open to have an effect on the editor. Boolean values are given as the text
  // "True".
  void WriteIni(const QString& Key, const QString& Value) {
    TMemIniFile ini(Path("settings/Settings.ini"));
    ini.WriteString("TextEditor", Key, Value);
    ini.UpdateFile();
  }
  // Creates the file below the temporary directory and returns its full path, ready for LoadFile.
  QString Write(const QString& Name, const QByteArray& Data) {
    QFile f(Path(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Data), Data.size());
    return f.fileName();
  }
  QTemporaryDir fDir;
};

TEST_F(LetterEditorTest, LabelModeHidesTheLetterOnlyCommandsAndShowsThePanel) {
  // The unit also decides the default sheet: with inches it is the Letter sheet checked below.
  WriteIni("UseInches", "True");
  auto labels = Open(true);
  EXPECT_EQ(labels->windowTitle(), "Label Editor");
  EXPECT_EQ(labels->actPrint->text(), "Print Labels");
  // The window has not been shown yet, so isVisible would be false for every widget. isVisibleTo
  // asks whether the panel would show along with its window.
  EXPECT_TRUE(labels->pnlLabel->isVisibleTo(labels.get()));
  for (QAction* a : {labels->actShowFoldLine, labels->actPageBreak, labels->actPageSetup, labels->actOpenTemplate,
                     labels->actAlwaysShowTemplate, labels->actSaveAsTemplate})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  EXPECT_EQ(MergeFieldNames(*labels->ContentDocument()), QStringList{"%PostalAddress%"});
  QTextCursor c(labels->ContentDocument());
  // A cursor reports the format of the character before it, so it steps over the first character
  // of the field to read the field's own font.
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(c.charFormat().fontPointSize(), 10);
  // There is no Labels.ddt yet, so the list holds just the two built-in sheets, A4 and Letter.
  EXPECT_EQ(labels->pnlLabel->cmbLabel->count(), 2);
  EXPECT_EQ(labels->pnlLabel->cmbLabel->currentText(), "Letter, 2 x 7 Labels");
  // Two columns share a printable width of 8.1 inches, which gives 4.05 each.
  EXPECT_NEAR(labels->pnlLabel->spnLabelWidth->value(), 4.05, 1e-3);
  // Inserting the default address field must not count as a change by the user.
  EXPECT_FALSE(labels->Modified());
  labels->resize(1000, 700);
  labels->show();
  QApplication::processEvents();
  labels->grab().save(QDir(QVT_BUILD_DIR).filePath("screenshots/LabelEditor.png"));

  auto letters = Open(false);
  EXPECT_EQ(letters->windowTitle(), "Letter Editor");
  EXPECT_EQ(letters->actPrint->text(), "Print Letters");
  EXPECT_FALSE(letters->pnlLabel->isVisibleTo(letters.get()));
  for (QAction* a : {letters->actShowFoldLine, letters->actPageBreak, letters->actOpenTemplate}) EXPECT_TRUE(a->isVisible());
  // Answers a possible save question on closing, so that no real message box can block the test.
  MessageRecorder answers(TMessageAnswer::No);
  labels->reject();
}

TEST_F(LetterEditorTest, AutoLoadPutsTheTemplateIntoAnEmptyLetterUnlessSwitchedOff) {
  Write("program/LetterTemplate.rtf", "{\\rtf1\\ansi Dear member,\\par Yours}");
  auto e = Open(false);
  // The \par in the template comes back as a line break.
  EXPECT_EQ(e->ContentDocument()->toPlainText(), "Dear member,\nYours");
  EXPECT_FALSE(e->Modified());
  {
    MessageRecorder told;
    e->ToggleAutoLoadTemplate();
    EXPECT_TRUE(told.texts.value(0).startsWith("Auto-Load Template: Never\r\n\r\n"));
    EXPECT_EQ(e->actAlwaysShowTemplate->text(), "Auto-Load Template: Never");
    // Closing writes the switched setting to the ini file, which the second editor then reads.
    e->reject();
  }
  auto second = Open(false);
  // The template still exists in the program folder, so the empty letter shows that the setting
  // was obeyed.
  EXPECT_TRUE(second->ContentDocument()->isEmpty());
  // The settings folder's template wins over the program's.
  Write("settings/LetterTemplate.rtf", "{\\rtf1\\ansi Mine}");
  // Opening the template by hand works even though loading it automatically is off.
  ASSERT_TRUE(second->OpenDefaultTemplate());
  EXPECT_EQ(second->ContentDocument()->toPlainText(), "Mine");
}

TEST_F(LetterEditorTest, ClosingInLabelModeWritesTheDefinitionsTemplateAndSettingsThatReadBack) {
  WriteIni("UseInches", "True");
  {
    auto e = Open(true);
    e->pnlLabel->spnColumnCount->setValue(3);
    // With three columns the same 8.1 inches give 2.7 per label.
    EXPECT_NEAR(e->pnlLabel->spnLabelWidth->value(), 8.1 / 3, 1e-3);
    e->pnlLabel->edtReturnAddress->setText("Club, 1 Main St");
    // Entering an address ticks the box without a click.
    EXPECT_TRUE(e->pnlLabel->chkReturnAddress->isChecked());
    EXPECT_EQ(e->SheetDefinition().Caption, "Club, 1 Main St");
    // The sheet has three columns, but the definition for a single label has one.
    EXPECT_EQ(e->LabelDefinition().Columns(), 1);
    QTextCursor c(e->ContentDocument());
    c.movePosition(QTextCursor::End);
    c.insertText(" and more");
    e->reject();
  }
  const QStringList lines = ReadTextLines(Path("settings/Labels.ddt"));
  // The two built-in sheets plus the changed one, which was added under a new name made from its
  // columns and rows and did not replace the 2 x 7 sheet.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("A4, 2 x 7 Labels="));
  EXPECT_TRUE(lines[1].startsWith("Letter, 2 x 7 Labels="));
  EXPECT_TRUE(lines[2].startsWith("Letter, 3 x 7 Labels="));
  TMemIniFile ini(Path("settings/Settings.ini"));
  EXPECT_EQ(ini.ReadString("TextEditor", "SelectedLabel", ""), "Letter, 3 x 7 Labels");
  EXPECT_EQ(ini.ReadString("TextEditor", "ReturnAddress", ""), "Club, 1 Main St");
  // The ruler and the zoom were not touched, so these are default values, written out all the
  // same.
  EXPECT_EQ(ini.ReadString("TextEditor", "ShowRuler", ""), "True");
  EXPECT_EQ(ini.ReadString("TextEditor", "SelectedZoom", ""), "100");
  EXPECT_TRUE(QFile::exists(Path("settings/UserStyles.xcss")));
  // No styles file existed at all, so this Normal style was made by the editor.
  EXPECT_TRUE(ReadTextFile(Path("settings/UserStyles.xcss")).startsWith("Normal {font-family: Arial; font-size: 10pt"));

  auto again = Open(true);
  EXPECT_EQ(again->pnlLabel->cmbLabel->currentText(), "Letter, 3 x 7 Labels");
  EXPECT_EQ(again->SheetDefinition().Columns(), 3);
  EXPECT_EQ(again->pnlLabel->edtReturnAddress->text(), "Club, 1 Main St");
  EXPECT_TRUE(again->ContentDocument()->toPlainText().endsWith(" and more"));
  EXPECT_EQ(MergeFieldNames(*again->ContentDocument()), QStringList{"%PostalAddress%"});
  // A label wider than the printable width changes nothing.
  again->pnlLabel->spnLabelWidth->setValue(9);
  // Three columns are still there, so the entry was refused as a whole.
  EXPECT_EQ(again->SheetDefinition().Columns(), 3);
  // Centimetres convert the panel.
  again->actCentimeters->trigger();
  // The sheet is 8.5 inches wide, which is 21.59 cm.
  EXPECT_NEAR(again->pnlLabel->spnSheetWidth->value(), 8.5 * 2.54, 1e-3);
  EXPECT_EQ(again->pnlLabel->spnSheetWidth->suffix(), " cm");
  {
    MessageRecorder yes(TMessageAnswer::Yes);
    again->pnlLabel->btnDeleteClick();
    EXPECT_EQ(yes.texts, QStringList{"Delete the label type, Letter, 3 x 7 Labels?"});
  }
  // Deleting the changed sheet leaves the two built-in ones and selects the first.
  EXPECT_EQ(again->pnlLabel->cmbLabel->count(), 2);
  EXPECT_EQ(again->pnlLabel->cmbLabel->currentIndex(), 0);
  MessageRecorder closing;
  again->reject();
}

TEST_F(LetterEditorTest, StylesFileReadsBackAndNormalIsMadeWhenMissing) {
  Write("program/DefaultStyles.xcss", "Heading {font-family: Georgia; font-size: 16pt; font-weight: bold}\n");
  auto e = Open(false);
  // The file defines Heading alone; Normal is added in front of it.
  ASSERT_EQ(e->cmbStyles->count(), 2);
  EXPECT_EQ(e->cmbStyles->itemText(0), "Normal");
  EXPECT_EQ(e->cmbStyles->itemText(1), "Heading");
  e->reject();
  // Compared in full, because the order, the separators and the line ends are all part of what
  // must read back. The program's styles are now in the user's file.
  EXPECT_EQ(ReadTextFile(Path("settings/UserStyles.xcss")),
            "Normal {font-family: Arial; font-size: 10pt}\nHeading {font-family: Georgia; font-size: 16pt; font-weight: bold}\n");
}

TEST_F(LetterEditorTest, RtfWrittenByPandocOpensAndALetterWithFieldsRoundTrips) {
  const QString md = Write("l.md", "Dear **friend**,\n\n| A | B |\n|---|---|\n| 1 | 2 |\n");
  bool ok = false;
  // Needs pandoc on the machine. It acts as an independent writer of rich text, so the reader is
  // not tested only against this program's own output.
  const QString rtf = RunProgramOutput("pandoc", {"-s", "-f", "markdown", "-t", "rtf", md}, &ok);
  ASSERT_TRUE(ok);
  const QString file = Write("pandoc.rtf", rtf.toUtf8());
  auto e = Open(false);
  ASSERT_TRUE(e->LoadFile(file));
  EXPECT_TRUE(e->ContentDocument()->toPlainText().startsWith("Dear friend,"));
  EXPECT_FALSE(e->Modified());

  QTextCursor c(e->ContentDocument());
  c.movePosition(QTextCursor::End);
  // The cursor made above belongs to the document. The editor has its own, and the fields are
  // inserted there, so it has to be moved explicitly.
  e->wpEditor->setTextCursor(c);
  e->InsertPersonalizationText("%FirstName%");
  // A conditional text: an opening field, the text itself and a closing field.
  e->InsertPersonalizationText("%CONDITION:Member.City=\"Bern\"%Hello Bern%CONDITION:END%");
  e->InsertPersonalizationText("%FirstName%");
  EXPECT_TRUE(e->PersonalizationFieldsPresent());
  QStringList fields, defaults;
  EXPECT_TRUE(e->GetPersonalizationFieldsUsedInMessage(fields, defaults));
  // %FirstName% was inserted twice but is listed once, and the closing part of the condition is
  // not listed as a field.
  EXPECT_EQ(fields, (QStringList{"%CONDITION:Member.City=\"Bern\"%", "%FirstName%"}));
  ASSERT_TRUE(e->SaveToFile(Path("letter.rtf")));
  // Pandoc now reads what the editor wrote, which shows that the file is usable outside this
  // program.
  const QString plain = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "plain", Path("letter.rtf")}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(plain.contains("Dear friend,")) << plain.toStdString();
  auto back = Open(false);
  ASSERT_TRUE(back->LoadFile(Path("letter.rtf")));
  // Here the repeated fields count too, so none may be lost or merged on the way through the file.
  EXPECT_EQ(MergeFieldNames(*back->ContentDocument()), MergeFieldNames(*e->ContentDocument()));
}

TEST_F(LetterEditorTest, AWordDocumentThatCannotBeConvertedShowsTheErrorAndLeavesTheLetter) {
  auto e = Open(false);
  e->LoadText("Kept text");
  const QString damaged = Write("broken.docx", "not a zip archive");
  const QString old = Write("old.doc", "\xd0\xcf\x11\xe0 binary");
  for (const QString& file : {damaged, old}) {
    // A new recorder for each file, so that the count below covers one attempt.
    MessageRecorder messages;
    EXPECT_FALSE(e->LoadFile(file));
    // The first message comes from the conversion and gives the reason; the second is the general
    // one from LoadFile.
    ASSERT_EQ(messages.texts.size(), 2) << messages.texts.join("\n").toStdString();
    EXPECT_TRUE(messages.texts[0].startsWith("An error was encountered converting your Word file: "));
    EXPECT_EQ(messages.texts[1], "Unable to load the file, " + file + ".");
    EXPECT_EQ(e->ContentDocument()->toPlainText(), "Kept text");
  }
  // The temporary file is created before the conversion starts, so it has to be removed after a
  // failure as well.
  EXPECT_TRUE(QDir(Path("temp")).entryList({"~Doc2RTF_*"}, QDir::Files).isEmpty());
}

TEST_F(LetterEditorTest, AWordDocumentOpensThroughItsRichTextCopyWhichIsDeletedAfterwards) {
  const QString docx = Path("letter.docx");
  bool ok = false;
  // Builds a genuine document with Python's docx module, which must be installed for this test.
  qvt::test::RunSystemPython("import docx, sys\nd = docx.Document()\nd.add_paragraph('Dear member')\n"
                             "d.add_paragraph('See you in spring')\nd.save(sys.argv[1])\n",
                             {docx}, &ok);
  ASSERT_TRUE(ok);
  auto e = Open(false);
  MessageRecorder messages;
  ASSERT_TRUE(e->LoadFile(docx));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  EXPECT_EQ(e->ContentDocument()->toPlainText(), "Dear member\nSee you in spring");
  EXPECT_FALSE(e->Modified());
  // The rich text copy was the only file in this folder, so an empty folder shows that it was
  // deleted.
  EXPECT_TRUE(QDir(Path("temp")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LetterEditorTest, CancelOnTheSaveQuestionKeepsTheWindow) {
  auto e = Open(false);
  e->show();
  // Typed as real key presses, which mark the letter as modified the way a user would.
  QTest::keyClicks(e->wpEditor, "Hello");
  EXPECT_TRUE(e->Modified());
  {
    MessageRecorder cancel(TMessageAnswer::Cancel);
    e->reject();
    EXPECT_EQ(cancel.texts, QStringList{"Do you want to save changes?"});
    EXPECT_TRUE(e->isVisible());
  }
  // Cancel stops the closing before anything is saved, the settings included.
  EXPECT_FALSE(QFile::exists(Path("settings/UserStyles.xcss")));
  e->resize(900, 600);
  e->grab().save(QDir(QVT_BUILD_DIR).filePath("screenshots/LetterEditor.png"));
  MessageRecorder no(TMessageAnswer::No);
  e->reject();
  EXPECT_FALSE(e->isVisible());
  // The answer No is about the letter. The settings and styles are saved all the same.
  EXPECT_TRUE(QFile::exists(Path("settings/UserStyles.xcss")));
}

TEST_F(LetterEditorTest, StatusLinesPrintWithoutTheMergeServiceAndLinks) {
  auto e = Open(false);
  e->show();
  QApplication::processEvents();
  EXPECT_EQ(e->lblCountStatus->text(), "0 Recipients (0 pages)");
  EXPECT_EQ(e->lblCaretStatus->text(), "Page 1 of 1, Line 1");
  // The messages below appear only without a merge service, so the test stops here if one is
  // registered.
  ASSERT_FALSE(LetterMergeAvailable());
  {
    MessageRecorder told;
    e->actPrint->trigger();
    e->actPreview->trigger();
    EXPECT_EQ(told.texts, (QStringList{"Printing letters is not available in this version.",
                                      "Previewing letters is not available in this version."}));
  }
  QList<QUrl> opened;
  // Collects the links in place of opening them on the desktop.
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  EXPECT_TRUE(TdlgLetterEditor::OpenLink(QUrl("https://example.com/a")));
  EXPECT_TRUE(TdlgLetterEditor::OpenLink(QUrl("mailto:ann@example.com")));
  EXPECT_FALSE(TdlgLetterEditor::OpenLink(QUrl("file:///etc/passwd")));
  EXPECT_FALSE(TdlgLetterEditor::OpenLink(QUrl("javascript:alert(1)")));
  // The hook refers to the local list, so it must be removed before the test ends.
  SetDesktopOpenerHook({});
  // Only the web and mail links arrived; the file and script links were turned away before the
  // hook was called.
  EXPECT_EQ(opened.size(), 2);
  {
    MessageRecorder yes(TMessageAnswer::Yes);
    e->LoadText("alpha beta alpha");
    EXPECT_TRUE(e->FindText("beta"));
    // The search starts after "beta", asks whether to go on from the start, gets Yes and still
    // finds nothing.
    EXPECT_FALSE(e->FindText("gamma"));
    EXPECT_EQ(yes.texts.value(0), "Text not found.  Search from start?");
  }
  MessageRecorder closing(TMessageAnswer::No);
  e->reject();
}

TEST_F(LetterEditorTest, TheFoldMarkShowsInLetterModeWhenSwitchedOnAndNotWhileMerging) {
  WriteIni("ShowFoldLine", "True");
  auto e = Open(false);
  e->show();
  EXPECT_TRUE(e->actShowFoldLine->isChecked());
  EXPECT_TRUE(e->pnlFoldMark->isVisible());
  // Merging hides the mark while the option itself stays on, which is why the mark can return
  // afterwards.
  e->SetMerging(true);
  EXPECT_FALSE(e->pnlFoldMark->isVisible());
  e->SetMerging(false);
  e->actShowFoldLine->trigger();
  EXPECT_FALSE(e->pnlFoldMark->isVisible());
  // The action changes the setting in memory as well as the display.
  EXPECT_FALSE(e->Settings().ShowFoldLine);
  auto labels = Open(true);
  labels->show();
  EXPECT_FALSE(labels->pnlFoldMark->isVisible());
  MessageRecorder closing(TMessageAnswer::No);
  e->reject();
  labels->reject();
}

TEST_F(LetterEditorTest, ImagePlacementsAreKeptAndAnUnknownOneRaises) {
  auto e = Open(false);
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::green);
  // The picture is stored under a name, and the image format below refers to it by that name.
  e->ContentDocument()->addResource(QTextDocument::ImageResource, QUrl("pic"), image);
  QTextCursor c(e->ContentDocument());
  QTextImageFormat f;
  f.setName("pic");
  c.insertImage(f);
  // Puts the cursor directly before the picture, so that the placement calls find it.
  c.movePosition(QTextCursor::Start);
  e->wpEditor->setTextCursor(c);
  EXPECT_EQ(e->ImagePlacement(), TImagePlacement::EmbedInText);
  e->SetImagePlacement(static_cast<int>(TImagePlacement::BehindText));
  EXPECT_EQ(e->ImagePlacement(), TImagePlacement::BehindText);
  EXPECT_TRUE(e->actImagePlacements[static_cast<int>(TImagePlacement::BehindText)]->isChecked());
  // A number that matches no placement raises an exception and is not silently accepted.
  EXPECT_THROW(e->SetImagePlacement(6), std::exception);
  MessageRecorder closing(TMessageAnswer::No);
  e->reject();
}

}  // namespace

namespace {

TEST_F(LetterEditorTest, TextTypedAfterAFieldIsTextAndSurvivesSaving) {
  auto e = Open(false);
  e->show();
  e->wpEditor->setFocus();
  QTest::keyClicks(e->wpEditor, "Dear ");
  e->InsertPersonalizationText("%FirstName%");
  QTest::keyClicks(e->wpEditor, ", welcome");
  // Still exactly one field, so the text typed after it did not take on the field's format and
  // become part of it.
  EXPECT_EQ(MergeFieldNames(*e->ContentDocument()), QStringList{"%FirstName%"});
  EXPECT_EQ(e->PlainTextWithFields(), "Dear %FirstName%, welcome");
  ASSERT_TRUE(e->SaveToFile(Path("typed.rtf")));
  auto back = Open(false);
  ASSERT_TRUE(back->LoadFile(Path("typed.rtf")));
  // The boundary between the field and the text has to survive the file as well as the typing.
  EXPECT_EQ(back->PlainTextWithFields(), "Dear %FirstName%, welcome");
  EXPECT_EQ(MergeFieldNames(*back->ContentDocument()), QStringList{"%FirstName%"});
  MessageRecorder closing(TMessageAnswer::No);
  e->reject();
}

TEST_F(LetterEditorTest, HtmlSavingWritesThePicturesBesideAndBinaryFilesDoNotLoad) {
  auto e = Open(false);
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The picture exists only inside the document, so saving has to create a file for it.
  e->ContentDocument()->addResource(QTextDocument::ImageResource, QUrl("inside"), image);
  QTextCursor c(e->ContentDocument());
  c.insertText("Logo ");
  QTextImageFormat f;
  f.setName("inside");
  c.insertImage(f);
  ASSERT_TRUE(QDir().mkpath(Path("web")));
  ASSERT_TRUE(e->SaveToFile(Path("web/letter.html")));
  // The page refers to the picture by a bare file name, so the two can be moved together.
  EXPECT_TRUE(ReadTextFile(Path("web/letter.html")).contains("src=\"_img1.png\""));
  EXPECT_EQ(QImage(Path("web/_img1.png")).size(), QSize(6, 4));
  // The length is given because the data contains zero bytes, at which a plain C string would end:
  // 4 + 2 + 6 = 12. Those zero bytes are what makes LoadFile treat the file as binary.
  const QString msg = Write("mail.msg", QByteArray("\xd0\xcf\x11\xe0\0\0binary", 12));
  MessageRecorder messages;
  EXPECT_FALSE(e->LoadFile(msg));
  EXPECT_EQ(messages.texts, QStringList{"Unable to load the file, " + msg + "."});
  // The refused file has not replaced the letter.
  EXPECT_TRUE(e->ContentDocument()->toPlainText().startsWith("Logo "));
}

}  // namespace
