// The editor frame's paste commands and the editing of the HTML source, in
// the "Edit Text" dialog or in an outside HTML editor.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QUrl>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/dialogs/dlgEditText.h"
#include "messages/EditorSettings.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/PasteKinds.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraEditor.h"
#include "platform/ExclusiveFile.h"
#include "platform/SpecialFolders.h"

namespace {
const char* kPastedHtmlBody =
    "You appear to have pasted an HTML body. Do you want to replace your current message with the pasted one?";
const char* kExternalEditorOpened =
    "Your message has been opened in your HTML Editor.  When you have completed editing of your message:\n\n"
    "1. Click \"Save\" in your HTML editor\n2. Close your HTML Editor\n3. Click OK to load your changes";
const char* kExternalEditorError = "Error encountered editing your message in your external editor.";
const char* kTempCopyName = "~HTMLMessage.html";

// Gives an empty string both when the clipboard has no data object and when its content has no
// text form.
QString ClipboardText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText() ? data->text() : QString();
}

// A new file for the temporary copy in Folder: the name itself, else the
// next free numbered one; made exclusively. '' when none can be made.
QString CreateTempCopy(const QString& Folder) {
  if (Folder.isEmpty()) return QString();
  // Another program can take the name between finding it free and creating it, hence the repeated
  // tries. The limit of 100 keeps this from running on endlessly.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = MakeUniqueFileName(IncludeTrailingSlash(Folder) + QLatin1String(kTempCopyName), "_", 0);
    if (name.isEmpty()) return QString();
    if (CreateFileExclusive(name)) return name;
    // If the file does not exist after the failed creation, the name was not the problem, for
    // instance because the folder cannot be written to. Another name would not help, so it gives
    // up at once.
    if (!QFileInfo::exists(name)) return QString();
  }
  return QString();
}
}  // namespace

void TfraEditor::CreatePasteActions() {
  const auto add = [this](const char* name, const QString& text) { return NewAction(this, name, text); };
  connect(add("actPaste", tr("Paste")), &QAction::triggered, this, [this] { PasteFromClipboard(true); });
  connect(add("actPasteAsPlainText", tr("Paste as Plain Text")), &QAction::triggered, this,
          &TfraEditor::actPasteAsPlainText);
  connect(add("actPasteImage", tr("Paste Image")), &QAction::triggered, this, &TfraEditor::actPasteImage);
  connect(add("actEditHTMLSource", tr("Edit HTML Source...")), &QAction::triggered, this,
          [this] { EditHTMLSource(); });
  // The empty name makes EditMessageInExternalEditor create, and later remove, its own temporary
  // copy.
  connect(add("actOpenInEditor", tr("Open in HTML Editor...")), &QAction::triggered, this, [this] {
    QString file;
    EditMessageInExternalEditor(file);
  });
}

// Sees the events of the watched widgets before they do; returning true keeps an event from them.
// Button updates never consume an event.
bool TfraEditor::eventFilter(QObject* Watched, QEvent* Event) {
  // Ctrl+V and Shift+Insert in either editor paste through PasteText.
  if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool paste = key->matches(QKeySequence::Paste) ||
                       (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier);
    // Host controls come first and get the full paste order. If that fails with an error the
    // result is false, and the control then handles the key itself. A watched object that is no
    // widget casts to null.
    if (paste && fHostControls.contains(qobject_cast<QWidget*>(Watched))) {
      // Qt sends ShortcutOverride before the key press. Accepting it claims the key, so no
      // shortcut on the same keys takes it; the paste itself happens once, on the KeyPress that
      // follows.
      if (Event->type() == QEvent::ShortcutOverride) {
        Event->accept();
        return false;
      }
      return PasteFromClipboard(true);
    }
    // In a read-only message the paste keys fall through to the normal handling below.
    if (paste && !fReadOnly) {
      if (Event->type() == QEvent::ShortcutOverride) {
        Event->accept();
        return false;
      }
      PasteText();
      return true;
    }
    if (Event->type() == QEvent::KeyPress && IsHtmlControlWidget(Watched) && HtmlKeyPress(key))
      return true;
  }
  // The selection is finished when the button is released, so the format painter is applied now
  // and the buttons are refreshed after it.
  if (Event->type() == QEvent::MouseButtonRelease && IsHtmlControlWidget(Watched)) {
    ApplyFormatPainter();
    UpdateEditorButtons();
  }
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) UpdateEditorButtons();
  return QWidget::eventFilter(Watched, Event);
}

// Tries a whole HTML body first, then a bitmap, then ordinary text. With Fallback false the text
// step is left to the caller, and false means nothing was handled. Errors are logged and also give
// false.
bool TfraEditor::PasteFromClipboard(bool Fallback) {
  try {
    if (PasteHTMLBody() || PasteBitmapAsImage(true)) return true;
    if (!Fallback) return false;
    PasteText();
    return true;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PasteFromClipboard"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

void TfraEditor::PasteText() {
  QWidget* active = GetActiveEditor();
  if (fHTMLEditor && active == fHTMLEditor->Widget()) {
    // Only the pasted HTML is scanned for pictures, not the whole message, so the user is not
    // asked again about missing pictures that were there before. The base folder stays as it is.
    const QString html = GetClipboardHtml();
    fHTMLEditor->ExecCommand(THtmlCommand::Paste);
    DropSourceCache();
    if (!html.isEmpty()) CheckSourceForEmbeddedImages(true, html, false);
    CheckWordLineBreaks();
    return;
  }
  const QString text = ClipboardText();
  if (text.isEmpty()) return;
  // Any active widget other than the HTML view and the subject ends up in the plain text editor.
  // Both inserts replace the current selection.
  if (active == fSubjectEdit) fSubjectEdit->insert(text);
  else fTextEditor->textCursor().insertText(text);
}

// Yes replaces the message. Cancel also returns true, because that stops PasteFromClipboard with
// nothing pasted. No returns false, and the text is then pasted into the message in the usual way.
bool TfraEditor::PasteHTMLBody() {
  const THourglass hourglass = ShowHourglass();
  const QString text = ClipboardText();
  if (!IsHtmlBodyText(text)) return false;
  switch (ShowUserMessage(TMessageKind::Question, QLatin1String(kPastedHtmlBody), TMessageButtons::YesNoCancel, this)) {
    case TMessageAnswer::Yes:
      SetHTMLBody(text);
      // The base folder may change here, since the new body replaces the old one and its pictures
      // can come from another folder.
      CheckSourceForEmbeddedImages(true, text, true);
      return true;
    case TMessageAnswer::Cancel: return true;
    default: return false;
  }
}

// With DoIt false it only answers whether the clipboard qualifies and changes nothing. Otherwise
// the bitmap is saved as a JPEG first, because the message lists pictures by file.
bool TfraEditor::PasteBitmapAsImage(bool DoIt) {
  try {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !IsBitmapPaste(fHTMLMode, data->hasImage(), data->hasText())) return false;
    if (!DoIt) return true;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    TEditorSettings settings = EditorSettings();
    // The upper bound is exclusive, so the names run from image0.jpg to image9999.jpg.
    const QString name =
        QStringLiteral("image%1.jpg").arg(QRandomGenerator::global()->bounded(10000));
    const QString file =
        SaveImageAsJpeg(image, name, GetJPEGQuality(settings.Images), fEditorKind == 2, settings.Images);
    // Thrown to reach the handler below, so a failed save is logged and reported as false like
    // other errors.
    if (file.isEmpty()) throw EError(QStringLiteral("Save Error"));
    return !InsertImage(file, true).isEmpty();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PasteBitmapAsImage"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

// Handles clipboard text that names a picture, either as a link or as a file. As in
// PasteBitmapAsImage, DoIt false only tests.
bool TfraEditor::PasteImageFileOrURL(bool DoIt) {
  try {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!fHTMLMode || !data || !data->hasText()) return false;
    QString name;
    const TPastedImageKind kind = PastedImageKind(data->text(), GetImageFileMasks(EditorSettings().Images), name);
    if (kind == TPastedImageKind::None) return false;
    if (!DoIt) return true;
    // A linked picture goes into the body by its address and is not put on the list; a file goes
    // through InsertImage with its content and duplicate checks.
    if (kind == TPastedImageKind::Link) {
      if (!IsEditorReady()) return false;
      // Escaping matters because a quote in the address would otherwise end the src attribute
      // early.
      fHTMLEditor->InsertHtml(QStringLiteral("<img src=\"%1\">").arg(name.toHtmlEscaped()));
      DropSourceCache();
      return true;
    }
    return !InsertImage(name, true).isEmpty();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PasteImageFileOrURL"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

// Text naming a picture is tried before bitmap data, and the beep sounds only when neither could
// be inserted.
void TfraEditor::actPasteImage() {
  if (!PasteImageFileOrURL(true) && !PasteBitmapAsImage(true)) ControlBeep();
}

void TfraEditor::actPasteAsPlainText() {
  const QString text = ClipboardText();
  if (!text.isEmpty()) InsertIntoActiveEditor(text);
}

bool TfraEditor::EditHTMLSource() {
  if (!fHTMLMode) return false;
  QString text;
  try {
    text = GetMessageBody(true, false);
  } catch (const EError&) {
    return false;  // still loading
  }
  // The base folder is read before the body is replaced and set again before the scan, so relative
  // pictures still resolve against the same folder.
  const QString base = GetHTMLBasePath();
  if (!EditText(QStringLiteral("Edit HTML Source"), QStringLiteral("Edit the HTML source of your message:"), text))
    return false;
  SetHTMLBody(text);
  SetHTMLBasePath(base);
  CheckSourceForEmbeddedImages(true, text, false);
  return true;
}

// Keeps the same order as EditHTMLSource: body, base folder, then scan. An empty BasePath leaves
// the current folder alone.
void TfraEditor::ReloadFromFile(const QString& FileName, const QString& BasePath) {
  const QString html = LoadFileToString(FileName);
  SetHTMLBody(html);
  if (!BasePath.isEmpty()) SetHTMLBasePath(BasePath);
  CheckSourceForEmbeddedImages(true, html, false);
}

// A name given by the caller is written to and kept; an empty one stands for a temporary copy. The
// result is true only when the edited text was loaded back.
bool TfraEditor::EditMessageInExternalEditor(QString& FileName) {
  const QString tag = QStringLiteral("EditMessageInExternalEditor");
  AddToDebugLog(tag, QStringLiteral("Start: ") + FileName);
  if (!fHTMLMode) return false;
  if (!IsEditorReady()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Please wait until the page completes loading."),
                    TMessageButtons::OK, this);
    return false;
  }
  QString madeCopy;  // the temporary copy this call made, removed at the end
  bool result = false;
  try {
    // Read before the round trip, so that the reloaded message gets its own folder back and not
    // the one holding the temporary copy.
    const QString base = GetHTMLBasePath();
    QString file = FileName;
    if (file.isEmpty()) {
      // Beside the document, so that its relative pictures show; else in the private temporary folder.
      const QString folder = fDocumentFile.isEmpty() ? QString() : ExtractFilePath(fDocumentFile);
      // A document folder that is empty, "." or "/" is passed over. If no copy can be made beside
      // the document, file is still empty and the temporary folder is tried next.
      if (folder != QLatin1String(".") && folder != QLatin1String("/") && !folder.isEmpty())
        file = CreateTempCopy(folder);
      if (file.isEmpty()) file = CreateTempCopy(GetUserTempFolder());
      if (file.isEmpty()) throw EError(QStringLiteral("No temporary file"));
      // Set only for a file created here, which protects a caller's own file from the removal at
      // the end.
      madeCopy = file;
    }
    if (!fHTMLEditor->SaveToFile(file)) throw EError(QStringLiteral("Cannot save ") + file);
    AddToDebugLog(tag, QStringLiteral("Saved to: ") + file);
    // Without a configured program the desktop's default for the file is used. The path is passed
    // as a separate argument, so spaces in it need no quoting.
    const QString program = EditorSettings().ExternalHTMLEditor;
    const bool launched = program.isEmpty() ? OpenWithDesktop(QUrl::fromLocalFile(file))
                                            : QProcess::startDetached(program, {file});
    AddToDebugLog(tag, QStringLiteral("Lauched: ") + (launched ? "True" : "False"));
    if (!launched) throw EError(QStringLiteral("The HTML editor could not be started"));
    // The program runs detached, so this box is what waits for the user. OK loads the saved file;
    // Cancel leaves the message unchanged.
    if (ShowUserMessage(TMessageKind::Information, QLatin1String(kExternalEditorOpened), TMessageButtons::OKCancel,
                        this) == TMessageAnswer::OK) {
      ReloadFromFile(file, base);
      result = true;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    ShowUserMessage(TMessageKind::Error, QLatin1String(kExternalEditorError), TMessageButtons::OK, this);
  }
  // Stands after the catch, so the copy goes away after success, cancel and failure alike.
  if (!madeCopy.isEmpty()) QFile::remove(madeCopy);
  AddToDebugLog(tag, QStringLiteral("End"));
  return result;
}

// Both steps are needed: the filter brings the control's events here, and the list makes
// eventFilter give it the full paste order.
void TfraEditor::AddHostControl(QWidget* Control) {
  fHostControls << Control;
  Control->installEventFilter(this);
}

// EditorKeyUp sets the key to 0 when it has used it, so a value other than 0 means the event
// should go on to the control.
bool TfraEditor::HostKeyUp(QKeyEvent* Event) {
  int key = Event->key();
  EditorKeyUp(key, Event->modifiers());
  if (key != 0) return false;
  Event->accept();
  return true;
}

// The view and its focus proxy both count, as key and mouse events can arrive at either.
bool TfraEditor::IsHtmlControlWidget(QObject* Object) const {
  if (!fHTMLEditor || !Object) return false;
  QWidget* view = fHTMLEditor->Widget();
  return Object == view || (view->focusProxy() && Object == view->focusProxy());
}

// Does nothing while there is no proxy, so call it once the page exists. Repeated calls are
// harmless, as Qt keeps a filter object only once per widget.
void TfraEditor::WatchHtmlControlInput() {
  // A browser view takes its keys and clicks in a focus proxy made with the page.
  if (fHTMLEditor && fHTMLEditor->Widget()->focusProxy()) fHTMLEditor->Widget()->focusProxy()->installEventFilter(this);
}
