// The message editor frame: the spelling check and live spelling.
#include <QAction>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "messages/SpellParser.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/LiveSpelling.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/frmSpellOptions.h"

namespace {
const char* kSpellingComplete = "The spelling check is complete.";
}  // namespace

void TfraEditor::CreateSpellingActions() {
  fSpell = new TSpellChecker(this);
  fSpell->setObjectName(QStringLiteral("AddictSpell"));
  fSpell->AddCustomIgnore(std::make_unique<TSpellCheckIgnorePersonalizationField>());
  connect(fSpell, &TSpellChecker::ConfigurationChanged, this, [this] {
    if (fControlCreated && fLiveOptionsPending) ApplyLiveSpellOptions(*fSpell);
  });
  fTextLiveMarks = new TLiveSpellHighlighter(nullptr, fSpell);
  fTextLiveMarks->setParent(this);
  new TLiveCorrector(fTextEditor, fSpell);
  connect(fTmrLiveCheck, &QTimer::timeout, this, &TfraEditor::tmrLiveCheckTimer);
  connect(NewAction(this, "actCheckSpelling", tr("Spelling")), &QAction::triggered, this,
          [this] { CheckSpelling(fSubjectEdit, true); });
  QAction* live = NewAction(this, "actLiveSpellCheck", tr("Live Spell Checking"));
  live->setCheckable(true);
  connect(live, &QAction::triggered, this, [this] {
    TEditorSettings settings = EditorSettings();
    settings.UseLiveSpellChecking = !settings.UseLiveSpellChecking;
    StoreEditorSettings(settings);
    SetLiveSpelling(settings.UseLiveSpellChecking);
  });
  QAction* correct = NewAction(this, "actAutoCorrectText", tr("Auto-Correct Text"));
  correct->setCheckable(true);
  connect(correct, &QAction::triggered, this, [this] {
    TEditorSettings settings = EditorSettings();
    settings.UseLiveAutoCorrect = !settings.UseLiveAutoCorrect;
    StoreEditorSettings(settings);
    SetLiveCorrect(settings.UseLiveAutoCorrect);
  });
  connect(fSpell, &TSpellChecker::LiveOptionsChanged, this, [this, live, correct] {
    live->setChecked(GetLiveSpelling());
    correct->setChecked(GetLiveCorrect());
  });
  connect(NewAction(this, "actSpellingOptions", tr("Spelling Options...")), &QAction::triggered, this,
          [this] { TfrmSpellOptions::Execute(*fSpell, window()); });
}

bool TfraEditor::CheckSpelling(QLineEdit* SubjectEdit, bool EndMessage) {
  const QString tag = QStringLiteral("CheckSpelling");
  AddToDebugLog(tag, QStringLiteral("Start"));
  bool result = true;
  fSpellChecking = true;
  const THourglass hourglass = ShowHourglass();
  // The subject is checked as a one-line document and written back when changed.
  if (SubjectEdit) {
    QTextDocument subject(SubjectEdit->text());
    result = TfrmSpellCheck::Execute(*fSpell, &subject, window()) == TSpellCheckResult::Completed;
    if (subject.toPlainText() != SubjectEdit->text()) SubjectEdit->setText(subject.toPlainText());
  }
  if (result) {
    TSpellCheckResult body = TSpellCheckResult::Completed;
    if (!fHTMLMode || !fHTMLEditor) {
      body = TfrmSpellCheck::Execute(*fSpell, fTextEditor->document(), window());
    } else if (IsEditorReady()) {
      // The check runs on the document's text; each change goes to the same
      // place of the HTML control, so that its markup stays as it is.
      QTextDocument text(fHTMLEditor->DocumentText());
      body = TfrmSpellCheck::Execute(*fSpell, &text, window(),
                                     [this](int Position, int Length, const QString& With) {
                                       DropSourceCache();
                                       fHTMLEditor->SetCaretPosition(Position, Length);
                                       fHTMLEditor->ReplaceSelection(With);
                                     });
    }
    result = body == TSpellCheckResult::Completed;
    if (result && EndMessage)
      ShowUserMessage(TMessageKind::Information, QLatin1String(kSpellingComplete), TMessageButtons::OK, this);
  }
  fTextEditor->moveCursor(QTextCursor::Start);
  if (SubjectEdit) SubjectEdit->deselect();
  fSpellChecking = false;
  AddToDebugLog(tag, QStringLiteral("End"));
  return result;
}

bool TfraEditor::GetLiveSpelling() const { return fSpell->LiveSpelling(); }
bool TfraEditor::GetLiveCorrect() const { return fSpell->LiveCorrect(); }

void TfraEditor::SetLiveSpelling(bool Value) {
  fTmrLiveCheck->stop();
  fLiveTimerTag = 0;
  if (fReadOnly) {
    fSpell->SetLiveSpelling(false);
  } else if (fHTMLEditor && !IsEditorReady() && Value) {
    StartLiveSpellingDelayed();
    UpdateLiveSpellControl();
    return;
  } else {
    fSpell->SetLiveSpelling(Value);
  }
  StoreLiveSpellOptions(*fSpell);
  UpdateLiveSpellControl();
}

void TfraEditor::SetLiveCorrect(bool Value) {
  fSpell->SetLiveCorrect(Value && !fReadOnly);
  UpdateLiveSpellControl();
  StoreLiveSpellOptions(*fSpell);
}

void TfraEditor::StartLiveSpellingDelayed() {
  fTmrLiveCheck->setInterval(1500);
  fLiveTimerTag = kLiveStartTag;
  fTmrLiveCheck->start();
}

void TfraEditor::UpdateLiveSpellControl() {
  const bool plain = !fHTMLEditor || !fTextEditor->isHidden();
  QWidget* control = plain ? static_cast<QWidget*>(fTextEditor) : fHTMLEditor->Widget();
  if (control == fLiveControl) return;
  fLiveControl = control;
  fTextLiveMarks->setDocument(plain ? fTextEditor->document() : nullptr);
  if (fHTMLEditor) fHTMLEditor->SetLiveSpellChecker(plain ? nullptr : fSpell);
}

void TfraEditor::_SetLiveSpellCheckingOptions() {
  fLiveOptionsPending = false;
  const TEditorSettings settings = EditorSettings();
  SetLiveCorrect(settings.UseLiveAutoCorrect && !fReadOnly);
  SetLiveSpelling(settings.UseLiveSpellChecking && !fReadOnly);
  AddToDebugLog(QStringLiteral("_SetLiveSpellCheckingOptions"), QStringLiteral("End"));
}

void TfraEditor::tmrLiveCheckTimer() {
  if (fHTMLEditor && !IsEditorReady()) return;  // busy: the tick comes again
  fTmrLiveCheck->stop();
  if (fLiveTimerTag == kLiveStartTag) {
    if (fHTMLEditor && !IsEditorReady()) {
      fTmrLiveCheck->start();
      return;
    }
    fLiveTimerTag = 0;
    fSpell->SetLiveSpelling(!fReadOnly);
    UpdateLiveSpellControl();
    StoreLiveSpellOptions(*fSpell);
    return;
  }
  if (fControlCreated && fHTMLMode && fHTMLEditor && !fSpellChecking) fHTMLEditor->Widget()->update();
}
