// The editor frame's two formats: switching between HTML and plain text,
// the custom plain-text body, signatures and text put in at the caret.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTextCursor>

#include "foundation/DebugLogHook.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditText.h"
#include "gui/sending/SignatureCombo.h"
#include "messages/EditorSettings.h"
#include "messages/ImageUndo.h"
#include "messages/editor/EditorFrameRules.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraEditor.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

namespace {
const char* kLoseFormatting =
    "If you change to Plain Text you will lose all of your formatting and embedded images. Are you sure you want "
    "to continue?";
const char* kPlainBodyMessage =
    "The plain text body is used by e-mail software that does not support HTML format messages (Outlook also uses "
    "it when showing a message preview)";
const char* kPlainBodyNotSupported =
    "Support for custom plain text bodies is only supported by the SMTP and SMTP Server sending methods.  Other "
    "sending methods will use a text version of the HTML body.";
}  // namespace

void TfraEditor::CreateFormatActions() {
  const auto add = [this](const char* name, const QString& text) { return NewAction(this, name, text); };
  connect(add("actPlainText", tr("Plain Text")), &QAction::triggered, this, [this] { actFormatExecute(false); });
  connect(add("actRichText", tr("HTML")), &QAction::triggered, this, [this] { actFormatExecute(true); });
  connect(add("actEditPlainText", tr("Edit Plain Text Body...")), &QAction::triggered, this,
          &TfraEditor::actEditPlainText);
  connect(fPopSignature, &QMenu::aboutToShow, this, [this] {
    AddSignaturesToMenu(fPopSignature, true, true, [this](int Tag) { SignatureMenuClick(Tag); });
    // The signature editor and list come with their own windows; until then their items are off.
    QSet<QString> installed;
    for (const TServiceHookState& hook : ProgramServiceHooks())
      if (hook.Installed) installed.insert(hook.Name);
    for (QAction* item : fPopSignature->actions()) {
      const int tag = item->data().toInt();
      const char* hook = tag == -1 ? "SetEditSendingSignatureHook" : tag == -2 ? "SetShowSignatureListHook" : nullptr;
      if (hook && !installed.contains(QLatin1String(hook))) {
        item->setEnabled(false);
        item->setToolTip(tr("Not available yet"));
        item->setStatusTip(tr("Not available yet"));
      }
    }
  });
}

void TfraEditor::_SetHTMLMode(bool HTML, bool Convert) {
  const QString tag = QStringLiteral("_SetHTMLMode");
  AddToDebugLog(tag, QStringLiteral("Start, HTML Mode: ") + (HTML ? "True" : "False"));
  // The HTML's text is read before the switch: it is gone afterwards.
  const QString htmlText = fHTMLMode ? GetPlainTextBody() : QString();
  if (fHTMLMode && !HTML && !fReadOnly && Convert && !htmlText.trimmed().isEmpty() &&
      ShowUserMessage(TMessageKind::Question, QLatin1String(kLoseFormatting), TMessageButtons::YesNo, this) !=
          TMessageAnswer::Yes) {
    AddToDebugLog(tag, QStringLiteral("End"));
    return;
  }
  DropSourceCache();
  fHTMLMode = HTML;
  AddToDebugLog(tag, QStringLiteral("Hide text editor"));
  fTextEditor->setVisible(!HTML || !fHTMLEditor);
  if (fHTMLEditor) fHTMLEditor->Widget()->setVisible(HTML);
  if (Convert) {
    if (HTML) {
      const QString plain = fTextEditor->toPlainText();
      if (!plain.isEmpty() && fHTMLEditor) {
        AddToDebugLog(tag, QStringLiteral("Setting plain text of HTML"));
        LoadBody(PlainTextToHtmlBody(plain));
      }
      fTextEditor->clear();
    } else {
      AddToDebugLog(tag, QStringLiteral("Setting plain text body"));
      if (!fCustomPlainText.isEmpty()) fTextEditor->setPlainText(fCustomPlainText);
      else if (!htmlText.isEmpty()) fTextEditor->setPlainText(htmlText);
    }
    FocusEditor();
  }
  UpdateLiveSpellControl();
  AddToDebugLog(tag, QStringLiteral("Update buttons"));
  ApplyFeatures();
  UpdateEditorButtons();
  if (fEvents.OnHTMLModeChange) fEvents.OnHTMLModeChange(this, Convert);
  fImageUndo->Clear();
  UpdateEditorButtons();
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::SetHTMLMode(bool HTML) {
  if (HTML != fHTMLMode) _SetHTMLMode(HTML, false);
}

void TfraEditor::SetPlainTextBody(const QString& Text) {
  SetHTMLMode(false);
  fTextEditor->setPlainText(Text);
}

void TfraEditor::SwitchEditorMode() { _SetHTMLMode(!fHTMLMode, true); }

void TfraEditor::actFormatExecute(bool HTML) {
  const QString tag = QStringLiteral("actFormatExecute");
  AddToDebugLog(tag, QStringLiteral("Start"));
  StoreSettings([HTML](TEditorSettings& s) { s.MessageFormatHTML = HTML; });
  if (HTML != fHTMLMode) _SetHTMLMode(HTML, true);
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TfraEditor::SetCustomizedPlainText(bool On) {
  if (!On) fCustomPlainText.clear();
  else if (fCustomPlainText.isEmpty()) fCustomPlainText = QStringLiteral(" ");
}

bool TfraEditor::EditPlainTextBody() {
  if (!fHTMLMode) return false;
  bool override = !fCustomPlainText.isEmpty();
  QString text = override ? fCustomPlainText : GetPlainTextBody();
  if (!EditText(QStringLiteral("Edit Plain Text Body"), QLatin1String(kPlainBodyMessage), text, true, override, false,
                false))
    return false;
  if (override) {
    fCustomPlainText = text;
    SetCustomizedPlainText(true);
  } else {
    SetCustomizedPlainText(false);
  }
  return true;
}

void TfraEditor::actEditPlainText() {
  TSendingProfile chosen;
  GetSendingProfile(chosen);
  if (SendsCustomPlainText(chosen.SendingMethod)) EditPlainTextBody();
  else ShowUserMessage(TMessageKind::Information, QLatin1String(kPlainBodyNotSupported), TMessageButtons::OK, this);
}

void TfraEditor::InsertSignature(const TSendingSignature& Signature, bool ReplaceAll) {
  const QString tag = QStringLiteral("InsertSignature");
  if (!fHTMLMode) {
    const QString text = Signature.GetText(false, true, QString(), 0);
    AddToDebugLog(tag, QStringLiteral("Plain Text: ") + text, false);
    if (ReplaceAll) {
      fTextEditor->setPlainText(text);
      SetCaretPosition(0);
    } else {
      SetSelectedText(text);
    }
    return;
  }
  const TEditorSettings settings = EditorSettings();
  const QString html = Signature.GetText(true, true, settings.DefaultFontName, settings.DefaultFontSize);
  AddToDebugLog(tag, QStringLiteral("HTML: ") + html, false);
  if (!IsEditorReady()) {
    // While the document loads only an insertion is kept; a whole new body would be lost to the load.
    if (!ReplaceAll) SetPendingSignature(html);
    return;
  }
  DropSourceCache();
  if (ReplaceAll) {
    fPendingCaret = 0;
    LoadDocument(html);
  } else {
    fHTMLEditor->InsertHtml(html);
  }
}

void TfraEditor::SignatureMenuClick(int Tag) {
  if (Tag == -2) {
    ShowSignatureList(this);
    return;
  }
  const int id = Tag == -1 ? EditSendingSignature(0) : Tag;
  if (id <= 0) return;
  TSendingSignature signature;
  if (SendingProfiles().GetSignature(id, signature, true)) InsertSignature(signature, false);
}

void TfraEditor::InsertIntoActiveEditor(const QString& Text) {
  if (fSubjectEdit && fSubjectEdit->hasFocus()) fSubjectEdit->insert(Text);
  else SetSelectedText(Text);
}

void TfraEditor::SetSelectedText(const QString& Text) {
  AddToDebugLog(QStringLiteral("SetSelectedText"), QStringLiteral("Text: ") + Text, false);
  if (fHTMLMode && fHTMLEditor) {
    if (IsEditorReady()) fHTMLEditor->ReplaceSelection(Text);
  } else {
    fTextEditor->textCursor().insertText(Text);
  }
}
