// The editor frame's HTML document: the body for saving and sending, the
// source cache, the requests kept while the document loads, the base path
// and the character set.
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/TextFiles.h"
#include "messages/EditorSettings.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraEditor.h"

namespace {
// Moves the message body between the frame and an HTML control that loads asynchronously. Requests
// made too early wait in pending fields, and HTMLEditorCanGetDOM carries them out in a fixed order
// each time the control reports readiness. fSourceCache holds the body as it was loaded and is
// preferred when reading, until an edit drops it. fLoadGuard protects that cache from the changes
// the load itself causes. The base path and character set follow the same wait-until-ready
// pattern.
bool IsRemoteReference(const QString& S) { return IsHttpUrl(S) || IsFtpUrl(S); }
}  // namespace

bool TfraEditor::IsEditorReady() const { return fHTMLEditor && fControlCreated && fHTMLEditor->IsDocumentReady(); }

// Takes the body from the first source that has one: the cache, the HTML still waiting to load,
// then the control. Complete wraps the HTML into a full document. An empty but ready document
// gives an empty string; one still loading does too, unless RaiseIfLoading asks for an exception.
QString TfraEditor::GetMessageBody(bool RaiseIfLoading, bool Complete) {
  const QString tag = QStringLiteral("GetMessageBody");
  AddToDebugLog(tag, QStringLiteral("Commence"));
  const TEditorSettings settings = EditorSettings();
  const bool ownTitle = IsEditorReady() && !fHTMLEditor->Title().isEmpty();
  QString result;
  bool emptyDocument = false;
  if (!fHTMLMode) {
    result = fTextEditor->toPlainText();
    AddToDebugLog(tag, QStringLiteral("Text Source: ") + result, false);
  } else {
    // The cache comes first so that an unedited body is returned from its loaded text and not as
    // the control would write it out again.
    if (!fSourceCache.isEmpty()) {
      result = fSourceCache;
      AddToDebugLog(tag, QStringLiteral("Source Preserveration: ") + result, false);
    } else if (!fPendingHTML.isEmpty()) {
      result = fPendingHTML;
      AddToDebugLog(tag, QStringLiteral("Pending HTML Source: ") + result, false);
    } else if (IsEditorReady()) {
      const bool preserve = fHTMLEditor->SourceCodePreservation();
      result = fHTMLEditor->Source(preserve);
      emptyDocument = fHTMLEditor->IsEmptyDocument(result);
      AddToDebugLog(tag, QStringLiteral("HTML Source (Preserveration: %1): ").arg(preserve ? "True" : "False") +
                             result, false);
    } else {
      emptyDocument = true;  // still loading
    }
    if (!emptyDocument) result = NormalizeHTMLSource(result, settings.AddDoctypeToHTMLSource, QString());
  }
  if (emptyDocument) {
    if (RaiseIfLoading && !IsEditorReady()) throw EError(QStringLiteral("HTML Editor is still loading document"));
    AddToDebugLog(tag, QStringLiteral("End, result="));
    return QString();
  }
  if (Complete && fHTMLMode)
    result = CompleteHtmlDocument(result, !ownTitle, fSubjectEdit ? fSubjectEdit->text() : QString(),
                                  settings.StripPRETags, settings.AddDoctypeToHTMLSource);
  AddToDebugLog(tag, QStringLiteral("End, result=") + result, false);
  return result;
}

// Uses the same order as GetMessageBody but without normalizing, and hands back the pending HTML
// while the document loads.
QString TfraEditor::GetHTMLSource() const {
  if (!fHTMLMode) return fTextEditor->toPlainText();
  if (!fSourceCache.isEmpty()) return fSourceCache;
  if (!IsEditorReady()) return fPendingHTML;
  const QString source = fHTMLEditor->Source(fHTMLEditor->SourceCodePreservation());
  return fHTMLEditor->IsEmptyDocument(source) ? QString() : source;
}

QString TfraEditor::GetPlainTextBody() const {
  if (!fHTMLMode) return fTextEditor->toPlainText();
  if (!IsEditorReady()) return QString();
  const QString text = fHTMLEditor->PlainText();
  return fHTMLEditor->IsEmptyDocument(text) ? QString() : text;
}

bool TfraEditor::HasMessageText() const {
  if (!fHTMLMode) return !fTextEditor->toPlainText().isEmpty();
  // A filled cache counts as text without being looked into: <p></p> in the cache gives true,
  // although the control would report no text for it.
  if (!fSourceCache.isEmpty()) return true;
  if (IsEditorReady()) return !fHTMLEditor->PlainText().trimmed().isEmpty();
  return !fPendingHTML.isEmpty();
}

void TfraEditor::LoadDocument(const QString& Html) {
  fHTMLEditor->LoadFromString(Html);
}

// Unlike SetHTMLBody, this does not keep the HTML as the cached source, so once loaded the body is
// read from the control.
void TfraEditor::LoadBody(const QString& Html) {
  DropSourceCache();
  if (IsEditorReady()) LoadDocument(Html);
  else fPendingHTML = Html;
}

void TfraEditor::SetHTMLBody(const QString& Html) {
  const QString tag = QStringLiteral("SetHTMLBody");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const THourglass hourglass = ShowHourglass();
  SetHTMLMode(true, false);
  // The old cache must go before the guard is raised, because DropSourceCache does nothing while
  // the guard is set. HTMLEditorCanGetDOM lowers the guard once loading is over.
  DropSourceCache();
  fLoadGuard = true;
  fSourceCache = Html;
  if (IsEditorReady()) {
    AddToDebugLog(tag, QStringLiteral("HTML: ") + Html, false);
    LoadDocument(Html);
  } else {
    fPendingHTML = Html;
  }
  AddToDebugLog(tag, QStringLiteral("End"));
}

// Called before or after every edit to the body. The heading is updated only when there was a
// cache to drop, so repeated calls cost nothing.
void TfraEditor::DropSourceCache() {
  if (fLoadGuard || fSourceCache.isEmpty()) return;
  fSourceCache.clear();
  UpdateHeading();
}

void TfraEditor::UpdateHeading() {
  if (fEvents.OnUpdateHeading) fEvents.OnUpdateHeading(this);
}

bool TfraEditor::IsDocumentEmpty() const {
  // A document that is not ready counts as empty. The leading :: reaches the free function, which
  // the member of the same name hides.
  return !IsEditorReady() || ::IsDocumentEmpty(fHTMLEditor->BodyMarkup());
}

// May run several times for one message, since some steps reload the document. Each step therefore
// tests readiness again, and a step that starts a load either returns or leaves the rest to the
// next report.
void TfraEditor::HTMLEditorCanGetDOM() {
  if (!fControlCreated) return;
  const QString tag = QStringLiteral("HTMLEditorCanGetDOM");
  AddToDebugLog(tag, QStringLiteral("Start"));
  AddToDebugLog(tag, QStringLiteral("HTML Ready: ") + (IsEditorReady() ? "True" : "False"));
  const TEditorSettings settings = EditorSettings();
  if (IsEditorReady() && !fPendingHTML.isEmpty()) {
    const QString body = fPendingHTML;
    AddToDebugLog(tag, QStringLiteral("SetPendingText: ") + body, false);
    // Cleared before loading, so that the next readiness report does not load the same body again.
    fPendingHTML.clear();
    fLoadGuard = true;
    LoadDocument(body);
    DropSourceCache();
    fSourceCache = body;
    // The load makes the control report readiness again; the rest waits for it.
    AddToDebugLog(tag, QStringLiteral("End"));
    return;
  }
  if (IsEditorReady() && !fPendingInsert.isEmpty()) {
    AddToDebugLog(tag, QStringLiteral("Insert HTML: ") + fPendingInsert, false);
    fHTMLEditor->InsertHtml(fPendingInsert);
    fPendingInsert.clear();
  }
  if (IsEditorReady() && fWordFixPending) {
    AddToDebugLog(tag, QStringLiteral("Fix Word tags"));
    CheckWordLineBreaks();
  }
  // An empty subject takes the document's title, except when the base path is the stationery
  // folder.
  if (IsEditorReady() && fSubjectEdit && fSubjectEdit->text().isEmpty() &&
      (settings.StationeryFolder.isEmpty() || !SameFolder(GetHTMLBasePath(), settings.StationeryFolder)))
    fSubjectEdit->setText(fHTMLEditor->Title());
  if (IsEditorReady() && !fPendingSignature.isEmpty()) {
    const QString signature = fPendingSignature;
    AddToDebugLog(tag, QStringLiteral("Add Signature: ") + signature, false);
    fLoadGuard = false;  // the signature is the frame's own change: the cached body no longer holds
    DropSourceCache();
    // Remembered because inserting the signature is itself a change; restoring it keeps a message
    // with only a signature blank.
    const bool blank = fIsBlank;
    fPendingSignature.clear();
    if (IsDocumentEmpty()) {
      AddToDebugLog(tag, QStringLiteral("New Document"));
      // The caret goes to the start once the signature document is ready.
      fPendingCaret = 0;
      LoadDocument(signature);
      if (blank) fIsBlank = true;
      AddToDebugLog(tag, QStringLiteral("End"));
      return;
    }
    fHTMLEditor->SetCaretPosition(9999);
    const int p = fHTMLEditor->CaretPosition();
    fHTMLEditor->InsertHtml(signature);
    // Places the caret just past the insertion point: p = 0 gives 1, and p = 12 gives 14.
    fHTMLEditor->SetCaretPosition(p + 1 + (p > 0 ? 1 : 0));
    if (blank) fIsBlank = true;
  }
  if (IsEditorReady() && fPendingCaret >= 0) {
    AddToDebugLog(tag, QStringLiteral("SetCaretPosition"));
    const int caret = fPendingCaret;
    // -1 means no request, as 0 is a real position. It is reset before the call because
    // SetCaretPosition may set it again.
    fPendingCaret = -1;
    SetCaretPosition(caret);
  }
  if (IsEditorReady() && !fPendingBasePath.isEmpty()) {
    AddToDebugLog(tag, QStringLiteral("SetHTMLBasePath"));
    SetHTMLBasePath(fPendingBasePath);
    if (!IsEditorReady()) {
      AddToDebugLog(tag, QStringLiteral("End"));
      return;  // reloading; the rest runs when it is ready again
    }
  }
  if (IsEditorReady() && fCharSet.PendingCharSet != QLatin1String("-") && !fCharSet.PendingCharSet.isEmpty()) {
    AddToDebugLog(tag, QStringLiteral("Set CharSet: ") + fCharSet.PendingCharSet);
    // "-" means nothing is pending, "_Get" asks to read the document's own character set, and any
    // other value is applied.
    if (fCharSet.PendingCharSet == QLatin1String("_Get")) {
      fCharSet.ChosenCharSet = fHTMLEditor->CharSet();
      fCharSet.PendingCharSet = QStringLiteral("-");
      UpdateHeading();
    } else {
      SetCharSet(fCharSet.PendingCharSet);
    }
  }
  if (IsEditorReady() && fDefaultFontsPending) {
    AddToDebugLog(tag, QStringLiteral("Set default fonts"));
    // Cleared first, so the fonts are tried only once even if the control throws.
    fDefaultFontsPending = false;
    try {
      if (settings.DefaultFontSize > 0) fHTMLEditor->SetFontSize(PointsToHtmlFontSize(settings.DefaultFontSize));
      if (!settings.DefaultFontName.isEmpty()) {
        fHTMLEditor->SetFontName(settings.DefaultFontName);
        // Loading replaces the whole body, so this is done only when there is neither content nor
        // a cached source to lose.
        if (IsDocumentEmpty() && fSourceCache.isEmpty())
          LoadDocument(WrapInFontTags(QString(), settings.DefaultFontName, settings.DefaultFontSize));
      }
    } catch (const std::exception&) {
    }
  }
  if (IsEditorReady() && fLiveOptionsPending) _SetLiveSpellCheckingOptions();
  if (IsEditorReady() && PrintWhenReady) {
    // Both flags are cleared before the print is queued, so another readiness report cannot print
    // twice. The timer lets this handler finish first.
    PrintWhenReady = fPrintPending = false;
    QTimer::singleShot(0, this, [this] { PrintWithSetup(true); });
  }
  AddToDebugLog(tag, QStringLiteral("Update heading"));
  // Loading the document is over: changes from now on are the user's.
  fLoadGuard = false;
  UpdateHeading();
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::SetHTMLBasePath(const QString& NewPath) {
  const QString Path = NewPath;  // NewPath may be the pending field itself
  // Stored first, so the path survives when the document is not ready; it is cleared again once it
  // can be applied.
  fPendingBasePath = Path;
  if (!IsEditorReady()) return;
  try {
    const QString before = fHTMLEditor->CharSet();
    fPendingBasePath.clear();
    // C:\Mail\Pics becomes C:/Mail/Pics with a trailing separator. Without that, a relative
    // picture name would be resolved against the parent folder.
    if (!Path.isEmpty()) fHTMLEditor->SetBaseUrl(IncludeTrailingSlash(QString(Path).replace('\\', '/')));
    // Setting the base can alter the character set, so the earlier one is put back.
    if (!before.isEmpty() && fHTMLEditor->CharSet() != before) fHTMLEditor->SetCharSet(before);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SetHTMLBasePath"), QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
  }
}

// A path still waiting to be applied wins over the control's. If the control has none, the folder
// of the document file is used.
QString TfraEditor::GetHTMLBasePath() const {
  if (!fPendingBasePath.isEmpty()) return fPendingBasePath;
  const QString base = fHTMLEditor ? fHTMLEditor->BaseUrl() : QString();
  if (base.isEmpty() || (fHTMLEditor && fHTMLEditor->IsEmptyDocument(base)))
    return fDocumentFile.isEmpty() ? QString() : ExtractFilePath(fDocumentFile);
  return base;
}

void TfraEditor::RefreshCharSetState() {
  fCharSet.AlwaysSpecifyCharSet = EditorSettings().AlwaysSpecifyCharSet;
  fCharSet.HTMLMode = fHTMLMode;
  fCharSet.Ready = fHTMLMode ? IsEditorReady() : true;
  fCharSet.DocumentCharSet = IsEditorReady() ? fHTMLEditor->CharSet() : QString();
  fCharSet.DefaultCharSet = fHTMLEditor ? fHTMLEditor->DefaultCharSet() : QStringLiteral("utf-8");
}

QString TfraEditor::GetCharSet() {
  RefreshCharSetState();
  const bool always = fCharSet.AlwaysSpecifyCharSet;
  const QString result = CharSetToSend(fCharSet);
  // CharSetToSend can change this flag in the state it is given; a change is written back to the
  // settings.
  if (fCharSet.AlwaysSpecifyCharSet != always) {
    const bool value = fCharSet.AlwaysSpecifyCharSet;
    StoreSettings([value](TEditorSettings& s) { s.AlwaysSpecifyCharSet = value; });
  }
  return result;
}

void TfraEditor::SetCharSet(const QString& NewName) {
  const QString Name = NewName;  // NewName may be the pending field itself
  RefreshCharSetState();
  // RefreshCharSetState treats plain text mode as ready, but here the value goes to the HTML
  // control, so the control's own readiness counts.
  fCharSet.Ready = IsEditorReady();
  if (!ChooseCharSet(fCharSet, Name)) return;
  const QString chosen = fCharSet.ChosenCharSet;
  StoreSettings([chosen](TEditorSettings& s) { s.OverrideCharSet = chosen; });
  fHTMLEditor->SetCharSet(DocumentCharSetToApply(fCharSet));
  DropSourceCache();
}

void TfraEditor::DoSetEncoding(QAction* Item) {
  // The tool tip carries the value that FillEncodingMenu put there; the caption is for display
  // only. Altering the tool tip would alter the chosen encoding.
  const QString value = Item->toolTip();
  AddToDebugLog(QStringLiteral("tbiSetCharSet"), QStringLiteral("Set to: %1 (%2)").arg(GetCharSet(), value));
  const TEditorSettings settings = EditorSettings();
  const TEncodingChoice choice =
      ChooseEncoding(value, settings.AlwaysSpecifyCharSet, settings.HtmlSourceCodePreservation);
  StoreSettings([&choice](TEditorSettings& s) {
    s.AlwaysSpecifyCharSet = choice.AlwaysSpecifyCharSet;
    s.HtmlSourceCodePreservation = choice.SourceCodePreservation;
  });
  if (choice.SetCharSet) SetCharSet(choice.Value.isEmpty() ? QStringLiteral("Default") : choice.Value);
  if (fHTMLEditor) fHTMLEditor->SetSourceCodePreservation(choice.SourceCodePreservation);
  AddToDebugLog(QStringLiteral("tbiSetEncodingClick"),
                QStringLiteral("HTMLEditor.SourceCodePreservation=") + (choice.SourceCodePreservation ? "True" : "False"));
  UpdateHeading();
}

void TfraEditor::FillEncodingMenu(QMenu* Menu) {
  const THourglass hourglass = ShowHourglass();
  Menu->clear();
  const QString current = GetCharSet();
  bool read = false;
  const QStringList lines = ReadTextLines(IncludeTrailingSlash(GetAppFolder()) + QStringLiteral("charsets.ddt"), &read);
  const bool always = EditorSettings().AlwaysSpecifyCharSet;
  for (const TEncodingMenuItem& item : EncodingMenuItems(lines, read, current, always)) {
    if (item.Separator) {
      Menu->addSeparator();
      continue;
    }
    QAction* action = Menu->addAction(item.Caption);
    action->setToolTip(item.Value);
    action->setStatusTip(item.Value);
    action->setCheckable(true);
    action->setChecked(item.Checked);
    connect(action, &QAction::triggered, this, [this, action] { DoSetEncoding(action); });
  }
}

void TfraEditor::SetCaretPosition(int Position) {
  if (!fHTMLMode) {
    QTextCursor cursor = fTextEditor->textCursor();
    // The count includes the final paragraph mark, so the last valid position is one less: abc
    // counts 4 and allows 0 to 3.
    cursor.setPosition(qBound(0, Position, int(fTextEditor->document()->characterCount()) - 1));
    fTextEditor->setTextCursor(cursor);
  } else if (IsEditorReady()) {
    fHTMLEditor->SetCaretPosition(Position, 0);
  } else {
    fPendingCaret = Position;
  }
}

QString TfraEditor::GetBackgroundImage() const {
  if (!IsEditorReady()) return QString();
  QString image = fHTMLEditor->BackgroundImage();
  // Only a bare file name gets the base path: bg.jpg is completed, while a web address or a name
  // with a slash is returned unchanged.
  if (!image.isEmpty() && !fHTMLEditor->IsEmptyDocument(image) && !IsRemoteReference(image) &&
      !image.contains('/') && !image.contains('\\')) {
    const QString base = GetHTMLBasePath();
    if (!base.isEmpty()) image = IncludeTrailingSlash(base) + image;
  }
  return image;
}

void TfraEditor::SetBackgroundImage(const QString& Reference) {
  if (!IsEditorReady()) return;
  fHTMLEditor->SetBackgroundImage(Reference);
  DropSourceCache();
}

void TfraEditor::CheckWordLineBreaks() {
  // Set before the readiness test, so that HTMLEditorCanGetDOM repeats the check if the document
  // is still loading.
  fWordFixPending = true;
  if (!IsEditorReady()) return;
  fWordFixPending = false;
  if (EditorSettings().StripWordLineBreaks && HasOfficeMarkup(fHTMLEditor->Source(false))) _FixWordLineBreakTags();
}

void TfraEditor::_FixWordLineBreakTags() {
  if (!IsEditorReady()) return;
  const int caret = fHTMLEditor->CaretPosition();
  fHTMLEditor->RemoveOfficeEmptyParagraphs();
  fHTMLEditor->LoadFromString(RemoveMsoStyles(fHTMLEditor->Source(false)));
  // The cache needs the same cleaning, because it is read in preference to the control and would
  // bring the removed styles back.
  fSourceCache = RemoveMsoStyles(fSourceCache);
  AddToDebugLog(QStringLiteral("_FixWordLineBreakTags"), QStringLiteral("Set Modified = True"));
  SetModified(true);
  fPendingCaret = caret;  // the reloaded document takes it when ready
}
