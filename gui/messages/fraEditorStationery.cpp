// The editor frame's stationery and themes: the default stationery of new
// messages, a chosen stationery that keeps the written text, style sheets,
// and the message saved as new stationery.
#include <QAction>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/StationeryList.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/dlgSaveStationery.h"
#include "gui/messages/dlgStationery.h"
#include "gui/messages/fraEditor.h"

void TfraEditor::LoadStationeryFile() {
  if (fControlCreated) _LoadStationeryFile();
  else fStationeryRequested = true;
}

void TfraEditor::_LoadStationeryFile() {
  const QString tag = QStringLiteral("_LoadStationeryFile");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const QString file = EditorSettings().StationeryFile;
  if (file.isEmpty()) return;
  AddToDebugLog(tag, QStringLiteral("Filename: ") + file);
  const bool blank = fIsBlank;
  fStationeryRequested = false;
  try {
    if (IsCssFile(file)) LoadCSSFile(file, true);
    else LoadDocumentFile(file, true);
    fStationeryLoaded = true;
    fDefaultFontsPending = false;  // the stationery brings its own
    SetCaretPosition(9999);
    if (blank) fIsBlank = true;
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::LoadCSSFile(const QString& File, bool ForStationery) {
  try {
    const QString css = LoadFileToString(File);
    if (css.isEmpty()) throw EError(QStringLiteral("File does not contain CSS"));
    QString document;
    if (ForStationery) {
      document = WrapHtmlDocument(fPendingSignature, css);
      fPendingSignature.clear();  // now part of the document
    } else {
      const QString source = IsEditorReady() ? fHTMLEditor->Source(false) : QString();
      if (source.isEmpty() || fHTMLEditor->IsEmptyDocument(source)) throw EError(QStringLiteral("Editor is loading"));
      document = ApplyThemeStyle(source, css);
    }
    fLoadGuard = false;
    LoadBody(document);
    fSourceCache.clear();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your CSS file: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

void TfraEditor::ApplyStationery(const QString& File, bool Interactive) {
  try {
    QString carried;
    if (fHTMLMode) {
      if (IsEditorReady()) {
        const QString stationery = EditorSettings().StationeryFolder;
        QString first;
        fHTMLEditor->ForEachImage([&first](const QString& Source, int, int) {
          if (first.isEmpty()) first = Source.isEmpty() ? QStringLiteral(" ") : Source;
          return Source;
        });
        // A relative source names a file of the document's folder.
        const QString base = GetHTMLBasePath();
        if (!first.isEmpty() && !first.contains(u':') && !first.startsWith(u'/') && !base.isEmpty())
          first = IncludeTrailingSlash(base) + first;
        if (!first.isEmpty() && IsStationeryPicture(first, stationery)) {
          fHTMLEditor->ExecCommand(THtmlCommand::SelectFirstImage);
          fHTMLEditor->ExecCommand(THtmlCommand::Delete);
        }
        fHTMLEditor->SelectAll();
        if (!fHTMLEditor->SelectedText().trimmed().isEmpty()) carried = fHTMLEditor->SelectionHtml();
      }
    } else {
      if (File.isEmpty()) return;
      if (Interactive &&
          ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("To use stationery your message needs to be in rich text (HTML) format. Do "
                                         "you want to change your message format?"),
                          TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
        return;
      const QString text = fTextEditor->toPlainText();
      if (!text.isEmpty()) carried = CarriedOverText(text);
    }
    if (IsCssFile(File) && fHTMLMode) {
      LoadCSSFile(File, false);
      return;
    }
    if (IsCssFile(File)) {
      // Plain text has no document to style: the text goes into a themed one.
      const QString css = LoadFileToString(File);
      if (css.isEmpty()) throw EError(QStringLiteral("File does not contain CSS"));
      SetHTMLMode(true);
      fTextEditor->clear();
      LoadBody(WrapHtmlDocument(carried, css));
      return;
    }
    if (!File.isEmpty()) {
      if (!SafeFileExists(File)) throw EError(QStringLiteral("File not found: ") + File);
      LoadDocumentFile(File, false);
    } else {
      fDocumentFile.clear();
      LoadBody(WrapHtmlDocument(QString()));
    }
    if (!fHTMLMode) SetHTMLMode(true);
    if (!carried.isEmpty()) {
      fTextEditor->clear();
      if (IsEditorReady()) fHTMLEditor->InsertHtml(carried);
      else fPendingInsert = carried;
    }
    fLoadGuard = false;
    DropSourceCache();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ApplyStationery"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    if (Interactive)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered setting your stationery."),
                      TMessageButtons::OK, this);
  }
}

void TfraEditor::actStationeryExecute() {
  QString file;
  if (!TdlgStationery::SelectStationery(this, true, file)) return;
  QString text;
  LoadHTMLFromFile(file, text);
  ApplyStationery(file, true);
  if (GetHTMLBasePath().isEmpty() && !file.isEmpty()) SetHTMLBasePath(ExtractFilePath(file));
  CheckSourceForEmbeddedImages(true, text, false);
}

void TfraEditor::actSaveAsStationeryExecute() {
  if (!fHTMLMode) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Stationery can only be created with HTML format messages."),
                    TMessageButtons::OK, this);
    return;
  }
  const TStationeryPlaces places = TStationeryPlaces::Program(EditorSettings().StationeryFolder);
  TdlgSaveStationery dialog(this, places.UserDataFolder);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString file = dialog.GetStationeryFileName();
  if (file.isEmpty() || !fHTMLEditor || !fHTMLEditor->SaveToFile(file)) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("An error was encountered saving your Stationery file."),
                    TMessageButtons::OK, this);
    return;
  }
  if (!AppendLineToFile(places.OwnListFile(), file, false, 0, QString(), QString()))
    AddToDebugLog(QStringLiteral("actSaveAsStationery"), QStringLiteral("Cannot write ") + places.OwnListFile());
  if (dialog.SetAsDefault()) {
    StoreSettings([&file](TEditorSettings& s) { s.StationeryFile = file; });
  }
  SetModified(false);
}
