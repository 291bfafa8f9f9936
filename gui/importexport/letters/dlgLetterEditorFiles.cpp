// The letter editor's mode, settings, templates and files.
#include "gui/importexport/letters/dlgLetterEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QBuffer>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/importexport/letters/FoldMarkOverlay.h"
#include "gui/importexport/letters/LabelSheetPanel.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "importexport/documents/MergeFields.h"
#include "importexport/documents/OfflineTextDocument.h"
#include "importexport/documents/RtfReader.h"
#include "importexport/documents/RtfWriter.h"
#include "importexport/letters/LabelDefFile.h"
#include "importexport/letters/LetterEditorTexts.h"
#include "importexport/letters/LetterOpenRules.h"
#include "messages/ConditionalText.h"
#include "messages/FieldDefaults.h"
#include "messages/MessageFile.h"
#include "messages/MessageFileReaders.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "messages/SpellParser.h"
#include "gui/messages/LiveSpelling.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/frmSpellOptions.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgConditionalText.h"
#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"
#include "gui/messages/personalization/dlgPersonalizationOptions.h"
#include "memberdb/MemberFilters.h"
#include "platform/AtomicFile.h"
#include "platform/ExclusiveFile.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace {

// OpenDefaultTemplate looks for this name in the settings folder first and then in the program
// folder, while SaveAsDefaultTemplate writes it to the settings folder.
const QString kLetterTemplate = QStringLiteral("LetterTemplate.rtf");
const QString kLabelTemplate = QStringLiteral("LabelTemplate.rtf");
const QString kUserStyles = QStringLiteral("UserStyles.xcss");
const QString kDefaultStyles = QStringLiteral("DefaultStyles.xcss");
const QString kLabelDefsFile = QStringLiteral("Labels.ddt");
// How many random names LoadWordDocument tries for its temporary file before it gives up.
constexpr int kConversionNameTries = 20;
// Checked before a file is read whole into memory. It holds for HTML and plain text as well as for
// rich text, and a file of exactly this size still loads.
constexpr qint64 kMaxLoadedFileBytes = kMaxRtfBytes;

}  // namespace

// ---- Files and settings ----

QString TdlgLetterEditor::SettingsPath(const QString& FileName) const {
  // A folder given in the context takes the place of the user's own settings folder. Label
  // definitions, templates and user styles all go through here, so one context field moves them
  // together.
  if (fContext.SettingsFolder.isEmpty()) return SettingsFolderPath(FileName);
  return QDir(fContext.SettingsFolder).filePath(FileName);
}

// Same rule as SettingsPath: an empty folder in the context falls back to the application's
// folder.
QString TdlgLetterEditor::ProgramPath(const QString& FileName) const {
  return QDir(fContext.ProgramFolder.isEmpty() ? GetAppFolder() : fContext.ProgramFolder).filePath(FileName);
}

// Replaces the whole document with a single address field, the starting text of a label. The
// character format is put on the cursor before the insertion so that the field itself is in 10
// point Arial.
void TdlgLetterEditor::NewLabelText() {
  QTextDocument* d = wpEditor->document();
  d->clear();
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(10);
  QTextCursor c(d);
  c.setCharFormat(f);
  InsertMergeField(c, QStringLiteral("%PostalAddress%"));
}

// Turns the one dialog into the label or the letter editor. fLabels has to be set first because
// LoadSettings branches on it, and the modified flag is cleared last because loading a template or
// the default label text changes the document.
void TdlgLetterEditor::SetLabelMode(bool Labels) {
  fLabels = Labels;
  LoadSettings();
  pnlLabel->setVisible(Labels);
  const QString caption = Labels ? QStringLiteral("Label Editor") : QStringLiteral("Letter Editor");
  setWindowTitle(caption);
  actPrint->setText(Labels ? QStringLiteral("Print Labels") : QStringLiteral("Print Letters"));
  // The object name follows the mode too, so a lookup by name must use the one that fits the
  // current mode.
  actPrint->setObjectName(Labels ? QStringLiteral("actPrintLabels") : QStringLiteral("actPrintLetters"));
  for (QAction* a : {actShowFoldLine, actPageBreak, actPageSetup, actOpenTemplate, actAlwaysShowTemplate, actSaveAsTemplate})
    a->setVisible(!Labels);
  // The panel has its lines and selection from LoadSettings by now, so the sheet can be applied to
  // the editor.
  if (Labels) SheetChanged();
  ApplyViewOptions();
  UpdateFoldMark();
  SetModified(false);
}

// Reads the settings and spreads them over the actions, the panel and the document. The unit comes
// first, since the label definitions are loaded for it. An exception ends the loading where it
// occurs: what was set before it stays, the rest keeps its earlier state, and the user gets one
// message.
void TdlgLetterEditor::LoadSettings() {
  try {
    TMemIniFile ini(fContext.SettingsIniFile.isEmpty() ? GetSettingsIniFilename() : fContext.SettingsIniFile);
    fSettings = LoadLetterEditorSettings(ini);
    {
      // The two actions are set as a pair from the stored unit. With their signals blocked, the
      // change is not taken for a choice by the user.
      const QSignalBlocker a(actInches), b(actCentimeters);
      actInches->setChecked(fSettings.UseInches);
      actCentimeters->setChecked(!fSettings.UseInches);
    }
    pnlLabel->SetUseInches(fSettings.UseInches);
    SetZoom(fSettings.SelectedZoom);
    if (fLabels) {
      QStringList lines;
      QString defaultName;
      LoadLabelDefs(SettingsPath(kLabelDefsFile), fSettings.UseInches, lines, defaultName);
      wpEditor->document()->clear();
      // A missing template and one that cannot be read end the same way, with the plain address
      // field, so the label is not left empty.
      if (!QFileInfo::exists(SettingsPath(kLabelTemplate)) || !LoadRtfFile(SettingsPath(kLabelTemplate))) NewLabelText();
      pnlLabel->SetReturnAddress(fSettings.ReturnAddress);
      // The saved label name and the default name from the definitions both go into the choice.
      // With no saved label and inches in use, for example, the Letter sheet with 2 x 7 labels is
      // selected.
      pnlLabel->SetLines(lines, SelectLabelDefLine(lines, fSettings.SelectedLabel, defaultName));
    } else {
      actShowFoldLine->setChecked(fSettings.ShowFoldLine);
      actAlwaysShowTemplate->setText(AutoLoadTemplateCaption(fSettings.AutoLoadTemplate));
      // The template goes into an empty document only, so text that is already there is not
      // replaced.
      if (fSettings.AutoLoadTemplate && wpEditor->document()->isEmpty()) OpenDefaultTemplate();
    }
    actShowRuler->setChecked(fSettings.ShowRuler);
    actShowMargins->setChecked(fSettings.ShowMargins);
    actShowChars->setChecked(fSettings.ShowSpecialChars);
    // The program's default styles are handed over as well, for a user who has no styles file of
    // their own yet.
    fStyles = LoadTextStyles(SettingsPath(kUserStyles), ProgramPath(kDefaultStyles));
    // Emptied first, because the list would otherwise show each style twice after a second call.
    cmbStyles->clear();
    for (const TTextStyle& s : fStyles) cmbStyles->addItem(s.Name);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your settings: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

// Writes the label files, the settings and the styles, in that order. An EError skips whatever
// comes after it: when the label template cannot be written, neither the ini file nor the styles
// are updated.
void TdlgLetterEditor::SaveSettings() {
  try {
    TMemIniFile ini(fContext.SettingsIniFile.isEmpty() ? GetSettingsIniFilename() : fContext.SettingsIniFile);
    if (fLabels) {
      // The panel holds the current values while the editor is open. They are copied into
      // fSettings here so that SaveLetterEditorSettings below writes them.
      fSettings.ReturnAddress = pnlLabel->ReturnAddress();
      fSettings.SelectedLabel = DescribeLabelDef(pnlLabel->Sheet());
      // A failure here is only logged and the saving goes on, unlike the template and styles,
      // whose failure reaches the user.
      if (!SaveLabelDefs(SettingsPath(kLabelDefsFile), pnlLabel->Lines(), pnlLabel->Sheet()))
        AddToDebugLog(QStringLiteral("SaveSettings"), QStringLiteral("Labels.ddt could not be written"));
      if (!WriteFileAtomically(SettingsPath(kLabelTemplate), DocumentToRtf(*wpEditor->document()), false))
        throw EError(QStringLiteral("Unable to write ") + SettingsPath(kLabelTemplate));
    }
    SaveLetterEditorSettings(ini, fSettings, fLabels);
    ini.UpdateFile();
    if (!SaveTextStyles(SettingsPath(kUserStyles), fStyles))
      throw EError(QStringLiteral("Unable to write ") + SettingsPath(kUserStyles));
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your settings: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

// Accepts rich text, HTML or plain text and finds out which from the content. Text that starts
// like rich text but does not parse falls through to the other two checks, so it still appears in
// the editor.
void TdlgLetterEditor::LoadText(const QString& Text) {
  QTextDocument* d = wpEditor->document();
  if (Text.startsWith(QStringLiteral("{\\rtf"))) {
    // A trial run into a throwaway document. The editor's document is touched only after the same
    // bytes have parsed, so damaged rich text cannot wipe out the current letter.
    TOfflineTextDocument check;
    if (RtfToDocument(Text.toUtf8(), check)) {
      RtfToDocument(Text.toUtf8(), *d);
      return;
    }
  }
  // Qt guesses from the tags it finds. A text such as "alpha beta alpha" has none and is set as
  // plain text.
  if (Qt::mightBeRichText(Text))
    d->setHtml(Text);
  else
    d->setPlainText(Text);
}

// Returns false without a message when the file is missing, too large or not readable as rich
// text; telling the user is left to the callers. As in LoadText, the bytes are parsed into a
// scratch document first, so a false from that step leaves the letter as it was.
bool TdlgLetterEditor::LoadRtfFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLoadedFileBytes) return false;
  const QByteArray bytes = f.readAll();
  TOfflineTextDocument check;
  if (!RtfToDocument(bytes, check)) return false;
  return RtfToDocument(bytes, *wpEditor->document());
}

// Converts the document to a temporary rich text file, loads that and deletes it again. Returns
// false if no temporary name could be claimed, the conversion failed or the result did not load.
bool TdlgLetterEditor::LoadWordDocument(const QString& FileName) {
  const QString folder = fContext.TempFolder.isEmpty() ? GetTempFolder() : fContext.TempFolder;
  QString target;
  for (int i = 0; i < kConversionNameTries && target.isEmpty(); ++i) {
    // The number is from 0 to 9999, so names can collide. Creating the file exclusively claims the
    // name, and a name that is already taken just leads to the next try.
    const QString name = WordConversionFileName(folder, QRandomGenerator::global()->bounded(10000));
    if (CreateFileExclusive(name)) target = name;
  }
  if (target.isEmpty()) return false;
  bool loaded = false;
  // A converter from the context replaces the built-in one; the tests use this.
  const bool converted = fContext.ConvertWordDocument ? fContext.ConvertWordDocument(FileName, target)
                                                      : ConvertWordDocument(FileName, target);
  if (converted) loaded = LoadRtfFile(target);
  // Runs whether or not the conversion worked, because the file was already created above. If the
  // file is gone by itself there is nothing to log, and a file that stays behind does not change
  // the result.
  if (!QFile::remove(target) && QFileInfo::exists(target))
    AddToDebugLog(QStringLiteral("LoadWordDocument"), QStringLiteral("Could not delete ") + target);
  return loaded;
}

bool TdlgLetterEditor::LoadMessageFile(const QString& FileName) {
  TXMessage message;
  // Throws when the file cannot be read, which LoadFile catches. The message is read completely
  // before the document is cleared, so a failure leaves the letter in place.
  LoadMessageFileOrRaise(FileName, message);
  wpEditor->document()->clear();
  if (message.IsHTML)
    wpEditor->document()->setHtml(message.Body);
  else
    wpEditor->document()->setPlainText(message.Body);
  return true;
}

// Picks a loader by file kind and turns every failure, returned or thrown, into one message and
// false. On success the file name and the modified flag are set to match the new content.
bool TdlgLetterEditor::LoadFile(const QString& FileName) {
  bool ok = false;
  try {
    switch (LetterFileKind(FileName)) {
      case TLetterFileKind::RecipientList: {
        TdlgSendRecipients* r = dlgSendRecipients();
        // The recipients dialog must exist, the file dialog must be confirmed and a file must
        // really have been loaded before the source changes to the file.
        if (r && OpenRecipientFileDialog(FileName) && !LoadedRecipientFileName().isEmpty()) {
          r->SetRecipientSource(rsFile);
          RecipientCountChanged();
        }
        // A recipient list does not replace the letter, so this leaves before the file name and
        // the modified flag are reset. Cancelling the file dialog also counts as handled.
        return true;
      }
      case TLetterFileKind::WordDocument:
        ok = LoadWordDocument(FileName);
        break;
      case TLetterFileKind::MessageFile:
        ok = LoadMessageFile(FileName);
        break;
      case TLetterFileKind::Document: {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLoadedFileBytes) break;
        // Peeking leaves the read position at the start, so readAll below still gets the whole
        // file.
        const QByteArray head = f.peek(5);
        if (head.startsWith("{\\rtf")) {
          // LoadRtfFile opens the file itself.
          f.close();
          ok = LoadRtfFile(FileName);
        } else {
          const QByteArray bytes = f.readAll();
          // Binary files (mail-client messages, unknown formats) are not text.
          if (bytes.contains('\0')) break;
          const QString text = DecodeText(bytes);
          // An HTML extension is enough, even if the content does not look like markup; with other
          // extensions the content decides.
          if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;*.mht;")) || Qt::mightBeRichText(text))
            wpEditor->document()->setHtml(text);
          else
            wpEditor->document()->setPlainText(text);
          ok = true;
        }
        break;
      }
    }
  } catch (const std::exception& e) {
    // The reason goes to the log, and the user sees the general message below.
    AddToDebugLog(QStringLiteral("LoadFile"), QString::fromUtf8(e.what()));
    ok = false;
  }
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(FileName),
                    TMessageButtons::OK, this);
    return false;
  }
  // Only a document keeps its name as the target of Save. SaveToFile writes rich text for any
  // extension it does not know, so keeping the name of a Word or message file would put rich text
  // over the original; with an empty name, SaveClick asks instead.
  fFileName = LetterFileKind(FileName) == TLetterFileKind::Document ? FileName : QString();
  SetModified(false);
  return true;
}

// The extension decides the format: .htm and .html give a page, .txt gives plain text, and
// everything else, including no extension, gives rich text. The name and the modified flag change
// only after the write succeeded, so a failed save leaves the letter marked as before.
bool TdlgLetterEditor::SaveToFile(const QString& FileName) {
  QTextDocument* d = wpEditor->document();
  QByteArray bytes;
  if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;"))) {
    bytes = HtmlWithImageFiles(FileName);
    // An empty result means that a picture could not be written. Even an empty letter gives some
    // HTML, so the two cannot be confused.
    if (bytes.isEmpty()) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(FileName), TMessageButtons::OK, this);
      return false;
    }
  } else if (FileExtInList(FileName, QStringLiteral("*.txt;"))) {
    // Merge fields are written out by name, as in "Dear %FirstName%, welcome".
    bytes = PlainTextWithFields().toUtf8();
  } else {
    bytes = DocumentToRtf(*d);
  }
  if (!WriteFileAtomically(FileName, bytes, false)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(FileName), TMessageButtons::OK, this);
    return false;
  }
  fFileName = FileName;
  SetModified(false);
  return true;
}

// Returns the page for SaveToFile to write, and an empty array if a picture cannot be encoded or
// written. The renaming happens in a copy, so the pictures in the open letter keep their own
// names.
QByteArray TdlgLetterEditor::HtmlWithImageFiles(const QString& FileName) const {
  // The pictures live in the document; as HTML each becomes a file beside
  // the page, named "_img%d" (numbered from 1) with its type.
  std::unique_ptr<QTextDocument> copy(wpEditor->document()->clone());
  struct TPicture {
    int Position, Length;
    QTextImageFormat Format;
  };
  // Collected first and changed afterwards, because setting a format while walking the fragments
  // would alter what is being walked. The positions stay valid, since a new format adds and
  // removes no characters.
  QList<TPicture> pictures;
  for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictures.append({it.fragment().position(), it.fragment().length(), it.fragment().charFormat().toImageFormat()});
  const QDir folder = QFileInfo(FileName).absoluteDir();
  int n = 0;
  for (TPicture& p : pictures) {
    const QVariant v = wpEditor->document()->resource(QTextDocument::ImageResource, QUrl(p.Format.name()));
    // A picture resource can be a ready image or the encoded bytes of one. One that gives no image
    // is skipped before the counter moves, so the numbers have no gaps: if the first of two
    // pictures is unreadable, the second becomes _img1.png.
    const QImage picture = v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
    if (picture.isNull()) continue;
    const QString name = QStringLiteral("_img%1.png").arg(++n);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Every picture is encoded as PNG, whatever form it was stored in.
    if (!picture.save(&buffer, "PNG") || !WriteFileAtomically(folder.filePath(name), png, false)) return QByteArray();
    p.Format.setName(name);
    QTextCursor c(copy.get());
    c.setPosition(p.Position);
    c.setPosition(p.Position + p.Length, QTextCursor::KeepAnchor);
    c.setCharFormat(p.Format);
  }
  return copy->toHtml().toUtf8();
}

void TdlgLetterEditor::OpenClick() {
  const QString file = SelectFileToOpen(QStringLiteral("Select a file to open"), LetterOpenFilter(), QString(), QString());
  // An empty name means that the selection was cancelled.
  if (!file.isEmpty()) LoadFile(file);
}

void TdlgLetterEditor::SaveClick() {
  // A letter that is new, or came from a Word or message file, has no name and goes through the
  // dialog.
  if (fFileName.isEmpty())
    SaveAsClick();
  else
    SaveToFile(fFileName);
}

void TdlgLetterEditor::SaveAsClick() {
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Save as");
  dialog.Filter = LetterSaveFilter();
  dialog.DefaultExt = QStringLiteral("rtf");
  dialog.FileName = fFileName;
  if (dialog.Execute()) SaveToFile(dialog.FileName);
}

// Replaces the document with the default text of the current mode. Returns false without a message
// when no letter template exists.
bool TdlgLetterEditor::OpenDefaultTemplate() {
  if (fLabels) {
    NewLabelText();
    return true;
  }
  // The first file that exists decides. If the user's own template is damaged, the error is shown
  // and the program's template is not tried in its place.
  for (const QString& file : {SettingsPath(kLetterTemplate), ProgramPath(kLetterTemplate)})
    if (QFileInfo::exists(file)) {
      if (LoadRtfFile(file)) return true;
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(file), TMessageButtons::OK, this);
      return false;
    }
  return false;
}

// Writes to the settings folder only, so the program's template stays as it is and the user's copy
// wins from then on. The letter's own file name and modified flag are not touched.
bool TdlgLetterEditor::SaveAsDefaultTemplate() {
  if (WriteFileAtomically(SettingsPath(kLetterTemplate), DocumentToRtf(*wpEditor->document()), false)) return true;
  ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(SettingsPath(kLetterTemplate)),
                  TMessageButtons::OK, this);
  return false;
}

// Changes the setting in memory; SaveSettings puts it into the ini file. The document on screen is
// left alone.
void TdlgLetterEditor::ToggleAutoLoadTemplate() {
  fSettings.AutoLoadTemplate = !fSettings.AutoLoadTemplate;
  actAlwaysShowTemplate->setText(AutoLoadTemplateCaption(fSettings.AutoLoadTemplate));
  ShowUserMessage(TMessageKind::Information, AutoLoadTemplateMessage(fSettings.AutoLoadTemplate), TMessageButtons::OK, this);
}

void TdlgLetterEditor::RecentClicked(QAction* Item) {
  try {
    QString body;
    // No provider, a failed lookup and an empty message all get a beep, and the current letter
    // stays.
    if (!fContext.RecentMessageBody || !fContext.RecentMessageBody(Item, body) || body.isEmpty()) {
      QApplication::beep();
      return;
    }
    LoadText(body);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was displaying your letter: \r\n") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}
