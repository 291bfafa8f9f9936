/*
 * Runs the letter and label editor's Preview and Print commands as a mail merge over the
 * recipients chosen in the recipients dialog. Both commands first check text and recipients, then
 * have MakeJob bundle a walk over the recipients, a cache of parsed field templates and the
 * callbacks a run needs. Letters are merged one at a time, straight to the print device or into
 * the preview page. Labels are first built into one document, which is then shown or printed. The
 * recipients dialog's current position, the editor's print run log ID and its set of counted
 * members are shared between these steps, so the print run has to be logged before it starts.
 */
#include "gui/importexport/letters/LetterMergeCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <map>
#include <memory>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "importexport/documents/RtfWriter.h"
#include "importexport/letters/LabelLayout.h"
#include "importexport/letters/LetterDocumentMerge.h"
#include "importexport/letters/LetterEditorTexts.h"
#include "importexport/letters/LetterMergeRun.h"
#include "importexport/letters/LetterRecipients.h"
#include "memberdb/LetterPrintRunLog.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SendingCounters.h"
#include "memberdb/dmML.h"
#include "messages/FieldValueSource.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/PreviewRules.h"
#include "messages/RandomField.h"
#include "messages/RecipientFieldValues.h"
#include "gui/messages/dlgPreview.h"
#include "gui/messages/frmSpellCheck.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace {

// Compared with a plain greater-than against the whole recipient count: 100 recipients end
// silently, 101 beep.
constexpr int kBeepRecipientCount = 100;  // a longer run beeps at its end
constexpr int kPreviewSheetLimit = 10;    // the sheets of labels a preview builds
// Clears bit 0x80 and keeps the low seven, so a source code of 0x83 compares as 3. Apply it before
// each comparison with an rs... constant, or a code carrying the top bit matches none of them.
constexpr int kSourceMask = 0x7F;         // a recipient source code without its top bit

// Sources whose recipients are rows of the member table, so that table's current row can be read
// for the recipient. Expects a code already masked with kSourceMask.
bool IsMemberSource(int Source) {
  return Source == rsAllMembers || Source == rsSelectedGroups || Source == rsCheckedMembers;
}

// The letter recipients dialog's walk as the runs read it.
class TRecipientsWalk final : public ILetterRecipients {
 public:
  // Neither object is owned, and DM may be null when there is no database. The walk has no
  // position of its own: whatever moves the dialog's current recipient moves this walk too.
  TRecipientsWalk(TdlgSendRecipients& Recipients, TdmML* DM) : fR(Recipients), fDM(DM) {}
  int Count() override { return fR.GetRecipientCount(); }
  bool First() override { return fR.FirstRecipient(); }
  bool Next() override { return fR.NextRecipient(); }
  int Position() const override { return fR.CurrentIndex(); }
  bool Current(const QStringList& Names, TLetterRecipient& Recipient) override {
    // Cleared first, so that nothing of the previous recipient stays behind in a reused record.
    Recipient = TLetterRecipient();
    return fR.GetCurrentRecipient(Names, Recipient.Address, true, Recipient.Exclusion, Recipient.Values,
                                  Recipient.DisplayName);
  }
  // True means that tblMain can be read for this recipient; the Printed callback in MakeJob takes
  // the member's Index from it straight afterwards. Member sources need no search. A custom list
  // is looked up by e-mail address, and a recipient from another source is not matched to a
  // member.
  bool LocateMember(const TLetterRecipient& Recipient) override {
    if (!fDM) return false;
    const int source = fR.GetRecipientSource() & kSourceMask;
    if (IsMemberSource(source)) return true;
    return source == rsCustomList &&
           LocateMemberByEmail(*fDM, MakeSmtpAddress(Recipient.Address, Recipient.DisplayName, false), elmEmailOnly,
                               true);
  }

 private:
  TdlgSendRecipients& fR;
  TdmML* fDM;
};

// The administrator profile's sender and its signature.
struct TAdminSender {
  TSmtpAddress Address;
  TSendingSignature Signature;
};

TAdminSender AdminSender() {
  TAdminSender a;
  TSendingProfile profile;
  // The profile has to be read first, because its Signature member selects the signature loaded
  // below.
  SendingProfiles().GetProfile(kAdminRole, profile);
  a.Address = SendingProfiles().GetSenderAddress(kAdminRole);
  SendingProfiles().GetSignature(profile.Signature, a.Signature, false);
  return a;
}

// The text of each merge field for a recipient: the field's name merged as
// plain text, each name parsed once. The administrator is the sender, in
// print as in the preview.
class TLetterFieldTexts {
 public:
  TLetterFieldTexts(const QStringList& Fields, const QStringList& Defaults, const TLetterMergeSettings& Settings)
      : fFields(Fields) {
    // The sender and signature are read once here and serve every recipient of the run, so a
    // profile edited later does not affect an existing object.
    const TAdminSender admin = AdminSender();
    fSettings.Sender = admin.Address;
    fSettings.Signature = admin.Signature.GetText(false, false, QString(), 0);
    fSettings.DateFormat = Settings.DateFormat;
    fSettings.DateCurrentYear = Settings.DateCurrentYear;
    fSettings.HasDefaults = true;
    fSettings.Defaults = Defaults;
  }
  // The first call for a field name parses it into a template and stores it; later recipients
  // reuse that template with new values. With 3 fields and 500 letters there are at most 3 parses.
  // R.Values must have been fetched for the same field list the constructor received, which
  // MakeJob ensures by using one list for both.
  QString Text(const QString& FieldName, const TLetterRecipient& R) {
    auto it = fTemplates.find(FieldName);
    if (it == fTemplates.end())
      it = fTemplates
               .emplace(FieldName, std::make_unique<TPersonalizationTemplate>(FieldName, fFields,
                                                                              TMergeTarget::PlainText, fSettings))
               .first;
    fValues.Assign(R.Values);
    QString out;
    it->second->Render(MakeSmtpAddress(R.Address, R.DisplayName, false), fValues, out);
    return out;
  }

 private:
  QStringList fFields;
  TMessageMergeSettings fSettings;
  TValueListSource fValues;
  std::map<QString, std::unique_ptr<TPersonalizationTemplate>> fTemplates;
};

// The merge state around a run: the editor rests, the members are in print
// order; all is put back when it goes.
class TMergeScope {
 public:
  // Lives on the stack of RunLetters and BuildLabels, so the editor and the cursor are restored on
  // an early return or an exception as well. Both functions have returned before their callers
  // show a message, so the message box does not appear under the wait cursor.
  TMergeScope(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients) : fEditor(Editor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fEditor.SetMerging(true);
    Recipients.SortMembersForSending(fEditor.LetterPrintDialog().cmbPrintOrder->currentIndex());
  }
  ~TMergeScope() {
    fEditor.SetMerging(false);
    MainWindow::HideProgress(false);
    QApplication::restoreOverrideCursor();
  }
  TMergeScope(const TMergeScope&) = delete;
  TMergeScope& operator=(const TMergeScope&) = delete;

 private:
  TdlgLetterEditor& fEditor;
};

TMergeProgress MergeProgress(bool Labels) {
  const QString caption = Labels ? QStringLiteral("Printing Labels") : QStringLiteral("Printing Letters");
  // The caption is captured by value because the callback outlives this function. The result of
  // ShowProgress is handed back to the run unchanged.
  return [caption](const QString& Text, int Position, int Count) {
    return MainWindow::ShowProgress(caption, Text, Position, Count, false, true);
  };
}

// A job over the recipients for the editor's fields.
struct TMergeJobParts {
  // Job holds raw pointers to Walk and Texts, so the parts have to stay together for as long as
  // the job or its callbacks are used. Job is declared last and is therefore destroyed first,
  // before the objects it points to.
  QStringList Fields;
  QStringList Defaults;
  std::unique_ptr<TRecipientsWalk> Walk;
  std::unique_ptr<TLetterFieldTexts> Texts;
  TLetterMergeJob Job;
};

// Leaves the job's Test, Limit, Start and End at their defaults; RunLetters and BuildLabels set
// them afterwards. The result is on the heap, so the addresses taken below stay valid when it is
// returned.
std::unique_ptr<TMergeJobParts> MakeJob(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients,
                                        const TLetterMergeSettings& Settings) {
  auto p = std::make_unique<TMergeJobParts>();
  // The placeholders and conditions of every field, nested ones included.
  GetPersonalizationFieldsUsedInMessage(p->Fields, Editor.PlainTextWithFields(), false, &p->Defaults, false);
  // Without a database this is null: the run can still go ahead, but the Printed callback returns
  // at once and counts nobody.
  TdmML* db = Settings.Database ? Settings.Database() : nullptr;
  p->Walk = std::make_unique<TRecipientsWalk>(Recipients, db);
  p->Texts = std::make_unique<TLetterFieldTexts>(p->Fields, p->Defaults, Settings);
  TLetterMergeJob& j = p->Job;
  j.Recipients = p->Walk.get();
  j.FieldNames = p->Fields;
  TLetterFieldTexts* texts = p->Texts.get();
  j.FieldText = [texts](const QString& Name, const TLetterRecipient& R) { return texts->Text(Name, R); };
  j.Progress = MergeProgress(Editor.LabelMode());
  j.BeforeMerge = [] { ResetRandomFieldValue(); };
  TRecipientsWalk* walk = p->Walk.get();
  const int code = Editor.LabelMode() ? kLabelHistory : kLetterHistory;
  TdlgLetterEditor* editor = &Editor;
  // The member date field holds the day only, so the opening time alone
  // would count a member again on a second run the same day.
  j.Printed = [db, walk, code, editor](const TLetterRecipient& R) {
    // LocateMember comes first because it puts tblMain on the recipient's row, from which the
    // Index below is read.
    if (!db || !walk->LocateMember(R)) return;
    const int id = db->tblMain->FieldByName(QStringLiteral("Index"))->AsInteger();
    // The set belongs to the editor, not to the job, so it spans several runs from one editor. A
    // member who is twice in the list, or is printed again before the editor closes, is counted
    // once.
    if (editor->CountedMembers().contains(id)) return;
    editor->CountedMembers().insert(id);
    // The log ID is read when a recipient is reported, not when the job is made, so the entry must
    // have been recorded before the run starts.
    RecordAdminMessageSent(*db, editor->PrintRunLogID(), code, QDateTimeToDateTime(editor->TimeOpened()));
  };
  return p;
}

// Asks only when there are no fields; true means go on.
bool AskIdenticalLetters(TdlgLetterEditor& Editor, const QStringList& Fields) {
  if (!Fields.isEmpty()) return true;
  return ShowUserMessage(TMessageKind::Question,
                         QStringLiteral("Your text does not contain any personalization fields, so all printed "
                                        "letters will be identical. Are you sure you want to continue?"),
                         TMessageButtons::YesNo, &Editor) == TMessageAnswer::Yes;
}

// Sets Count in every case, to 0 when there is no recipients dialog. A non-null result guarantees
// a count of at least 1; on null the user has already been told, so callers just return.
TdlgSendRecipients* RecipientsOrSay(TdlgLetterEditor& Editor, int& Count) {
  TdlgSendRecipients* r = dlgSendRecipients();
  Count = r ? r->GetRecipientCount() : 0;
  if (Count > 0) return r;
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("You have not specified any recipients for this document (or your recipients do not "
                                 "have postal addresses)."),
                  TMessageButtons::OK, &Editor);
  return nullptr;
}

// Shows why a run stopped, when it is something to tell.
void TellOutcome(TdlgLetterEditor& Editor, const TMergeRunOutcome& Outcome, const QString& ErrorPrefix) {
  // A seek message takes precedence over an error text. A run that stopped with neither, or failed
  // with an empty error, ends without a message.
  const QString seek = SeekFailureMessage(Outcome.Seek);
  if (!seek.isEmpty())
    ShowUserMessage(TMessageKind::Information, seek, TMessageButtons::OK, &Editor);
  else if (Outcome.Result == TMergeRunResult::Failed && !Outcome.Error.isEmpty())
    ShowUserMessage(TMessageKind::Error, ErrorPrefix + Outcome.Error, TMessageButtons::OK, &Editor);
}

bool CheckLetterText(TdlgLetterEditor& Editor, const QStringList& Fields, const TLetterMergeSettings& Settings) {
  // Embedded objects appear in the plain text as replacement characters, so these are removed
  // before the test: a letter holding just a picture and blank lines counts as empty. A letter
  // with at least one merge field passes even with no other text.
  if (Fields.isEmpty() &&
      Editor.ContentDocument()->toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed().isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not entered any text for this letter."),
                    TMessageButtons::OK, &Editor);
    return false;
  }
  if (!Settings.CheckSpellingBeforeSending) return true;
  // Stopping the spelling check does not stop the printing by itself; the user is asked, and Yes
  // carries on.
  if (TfrmSpellCheck::Execute(Editor.SpellChecker(), Editor.ContentDocument(), &Editor) != TSpellCheckResult::Cancelled)
    return true;
  return ShowUserMessage(
             TMessageKind::Question,
             QStringLiteral("The spelling check was stopped before it finished. Do you want to print anyway?"),
             TMessageButtons::YesNo, &Editor) == TMessageAnswer::Yes;
}

bool ConfirmPrinting(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients, int Count, const QString& Message) {
  // An empty message means that no confirmation is wanted, so printing goes ahead unasked.
  if (Message.isEmpty()) return true;
  const QString text = QStringLiteral("Printing For: ") + Recipients.GetRecipientsCaption(true) +
                       QStringLiteral("\r\nCount: ") + IntToStrSep(Count) + QStringLiteral("\r\n\r\n") +
                       BarsToLineBreaks(Message, false);
  return ShowUserMessage(TMessageKind::Question, text, TMessageButtons::OKCancel, &Editor) == TMessageAnswer::OK;
}

QString CurrentMemberName(TdlgSendRecipients& Recipients, const TLetterMergeSettings& Settings) {
  TdmML* db = Settings.Database ? Settings.Database() : nullptr;
  // Active is tested before IsEmpty, so a closed table is not asked for its rows. Without a
  // current member the print dialog gets an empty name.
  if (!db || !IsMemberSource(Recipients.GetRecipientSource() & kSourceMask) || !db->tblMain->Active() ||
      db->tblMain->IsEmpty())
    return QString();
  return db->tblMain->FieldByName(QStringLiteral("FullName"))->AsString();
}

void RecordRun(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients, int Count,
               const TLetterMergeSettings& Settings) {
  TdmML* db = Settings.Database ? Settings.Database() : nullptr;
  // With no database the editor's log ID stays as it was.
  if (!db) return;
  TLetterPrintRunEntry e;
  e.Labels = Editor.LabelMode();
  e.Date = CurrentDateTime();
  // Taken from the entry's own date rather than a second clock reading, so the two cannot differ
  // around midnight.
  e.Subject = LetterRunTitle(e.Labels, DateToShortText(e.Date));
  // This is the editor's content before merging, not the text of one recipient's letter.
  e.Body = QString::fromUtf8(DocumentToRtf(*Editor.ContentDocument()));
  e.Sender = AdminSender().Address;
  e.GroupFilterText = Recipients.GetGroupFilterText();
  e.RecipientCaption = Recipients.GetRecipientsCaption(false);
  e.RecipientCount = Count;
  e.SelectedGroups = Recipients.GetSelectedGroups();
  // Keeping the ID in the editor ties the members counted in this run to the entry, and
  // PrintLetterMerge uses it to avoid logging the run again.
  Editor.SetPrintRunLogID(RecordLetterPrintRun(*db, e));
}

// Letters go to the device as they are merged, with the range chosen in the print dialog, which
// must have been executed before. Exceptions are left to the caller.
TMergeRunOutcome RunLetters(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients,
                            const TLetterMergeSettings& Settings, QPagedPaintDevice& Device) {
  TdlgLetterPrint& dlg = Editor.LetterPrintDialog();
  auto parts = MakeJob(Editor, Recipients, Settings);
  parts->Job.Test = dlg.IsTestPrint();
  parts->Job.Limit = dlg.GetTestCount();
  parts->Job.Start = dlg.GetStartExtent();
  parts->Job.End = dlg.GetEndExtent();
  TMergeScope scope(Editor, Recipients);
  return PrintLetterRun(parts->Job, *Editor.ContentDocument(), Device);
}

// Only Test, Limit, Start and End of Extents are used; recipients and callbacks come from MakeJob.
// Passing the range in lets the preview ask for a few sheets while printing follows the print
// dialog. Target receives the labels.
TMergeRunOutcome BuildLabels(TdlgLetterEditor& Editor, TdlgSendRecipients& Recipients,
                             const TLetterMergeSettings& Settings, TLetterMergeJob Extents, QTextDocument& Target) {
  auto parts = MakeJob(Editor, Recipients, Settings);
  parts->Job.Test = Extents.Test;
  parts->Job.Limit = Extents.Limit;
  parts->Job.Start = Extents.Start;
  parts->Job.End = Extents.End;
  TMergeScope scope(Editor, Recipients);
  try {
    return BuildLabelRun(parts->Job, *Editor.ContentDocument(), LabelsPerSheet(Editor.SheetDefinition()), Target);
  } catch (const std::exception& E) {
    TMergeRunOutcome failed;
    failed.Error = ExceptionMessage(E);
    return failed;
  }
}

// A device supplied by the settings wins over the print dialog's printer. The title is set only on
// a QPrinter; another paged device is returned without it. The caller does not own the result.
QPagedPaintDevice& RunDevice(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings, const QString& Title) {
  QPagedPaintDevice* device = Settings.PrintDevice ? Settings.PrintDevice() : nullptr;
  if (!device) device = &Editor.LetterPrintDialog().Printer();
  if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->setDocName(Title);
  return *device;
}

// The preview page shows a gap before each label after the first.
void SpaceLabelsApart(QTextDocument& Labels) {
  constexpr qreal kGap = 14;  // pixels
  for (QTextBlock b = Labels.begin(); b.isValid(); b = b.next()) {
    // A block that forces a page break before itself starts a new label; the first label has
    // nothing above it to be kept apart from.
    if (b == Labels.begin() || !(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) continue;
    QTextBlockFormat f;
    f.setTopMargin(kGap);
    // Merging changes the top margin alone and keeps the page break. The margin is set, not added
    // to, so a second pass over the same document still leaves 14 pixels.
    QTextCursor(b).mergeBlockFormat(f);
  }
}

}  // namespace

// Builds the labels without the preview's sheet limit. There is no return value: a missing
// recipients dialog or any result but Finished ends in an EError, which the preview's callback
// catches.
void GenerateAllLabels(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings, QTextDocument& Target) {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) throw EError(QStringLiteral("Aborted"));
  TLetterMergeJob extents;
  extents.Test = true;
  const TMergeRunOutcome o = BuildLabels(Editor, *r, Settings, extents, Target);
  if (o.Result != TMergeRunResult::Finished) throw EError(QStringLiteral("Aborted"));
}

// Returns false when a check or the label build stops it before the preview opens. Once the
// preview has been shown the result is true, even if printing from it is then cancelled or fails.
bool PreviewLetterMerge(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings) {
  QStringList fields, defaults;
  Editor.GetPersonalizationFieldsUsedInMessage(fields, defaults);
  int count = 0;
  TdlgSendRecipients* r = RecipientsOrSay(Editor, count);
  if (!r) return false;
  r->CheckSourceFileChanged();
  if (!AskIdenticalLetters(Editor, fields)) return false;
  const bool labels = Editor.LabelMode();
  const TLabelDef sheet = Editor.SheetDefinition();
  QTextDocument* content = Editor.ContentDocument();
  // The page count is raised to at least 1, so the estimate does not start from a letter of zero
  // pages.
  const qint64 pages = LetterPageEstimate(labels, count, LabelsPerSheet(sheet), std::max(1, content->pageCount()));
  TdlgPreview preview(&Editor);
  TPreviewModes modes;
  modes.CanNavigate = !labels;
  modes.CanExclude = !labels;
  const TAdminSender admin = AdminSender();
  preview.LoadMessage(pkLetter, labels ? QStringLiteral("Preview Labels") : QStringLiteral("Preview Letters"),
                      r->GetRecipientsCaption(true), count, admin.Address, admin.Signature, admin.Address.Email,
                      MakeTextXMessage(QString(), Editor.PlainTextWithFields(), QString(), false),
                      !labels && !fields.isEmpty(), fields, defaults, Settings.DateFormat, Settings.DateCurrentYear,
                      modes);
  preview.SetStatisticsLines(
      {(labels ? QStringLiteral("Labels (Estimated): |") : QStringLiteral("Recipients (Estimated): |")) +
           IntToStrSep(count),
       QStringLiteral("Printed Pages (Estimated): |") + IntToStrSep(pages)});
  // Declared outside the branch because the letter fill callback keeps a raw pointer into it, and
  // that callback is used while preview.exec() runs further down.
  std::unique_ptr<TMergeJobParts> walk;
  if (labels) {
    TLetterMergeJob extents;
    extents.Test = true;
    // Keeps a preview of a long list quick: at 30 labels a sheet, 10 sheets cover 300 labels. If
    // recipients remain, MoreLabels offers the button-driven full build below.
    extents.Limit = kPreviewSheetLimit;
    const TMergeRunOutcome built = BuildLabels(Editor, *r, Settings, extents, *preview.LetterDocument());
    if (built.Result != TMergeRunResult::Finished) {
      TellOutcome(Editor, built, QStringLiteral("An error was encountered creating your labels: "));
      return false;
    }
    SpaceLabelsApart(*preview.LetterDocument());
    // The label document is complete already, so the fill does nothing and leaves it in place.
    preview.SetLetterDocumentFill([](QTextDocument&) {});
    if (built.MoreLabels)
      preview.SetShowAllLabels(true, [&Editor, &Settings, &preview] {
        try {
          GenerateAllLabels(Editor, Settings, *preview.LetterDocument());
        } catch (const EError&) {
          // "Aborted": the preview keeps what was built.
        }
        // A full build replaces the spaced document with fresh labels, so the gaps have to be set
        // again.
        SpaceLabelsApart(*preview.LetterDocument());
      });
  } else {
    // No TMergeScope is used for the letter preview, so the sort is done here, before the
    // recipients are handed over, to page through them in print order.
    r->SortMembersForSending(Editor.LetterPrintDialog().cmbPrintOrder->currentIndex());
    preview.SetRecipients(&r->PreviewRecipients());
    walk = MakeJob(Editor, *r, Settings);
    TMergeJobParts* parts = walk.get();
    preview.SetLetterDocumentFill([parts, content](QTextDocument& Page) {
      TLetterRecipient recipient;
      // Reads the recipient the dialog now stands on and does not move it. If there is none, the
      // page keeps its content.
      if (!parts->Walk->Current(parts->Fields, recipient)) return;
      std::unique_ptr<QTextDocument> merged =
          MergeLetterDocument(*content, [&](const QString& Name) { return parts->Texts->Text(Name, recipient); });
      Page.clear();
      // The fragment copies the merged letter into the page, so the temporary document can go at
      // the end of the call.
      QTextCursor(&Page).insertFragment(QTextDocumentFragment(merged.get()));
    });
  }
  if (preview.exec() == TdlgPreview::kPrintResult) PrintLetterMerge(Editor, Settings);
  return true;
}

// Returns true only for a run that finished. Nothing is logged or changed in the editor until the
// print dialog has been accepted, so a refusal before that leaves no trace.
bool PrintLetterMerge(TdlgLetterEditor& Editor, const TLetterMergeSettings& Settings) {
  AddToDebugLog(QStringLiteral("tbitPrintClick"), QStringLiteral("Commence"));
  QStringList fields, defaults;
  Editor.GetPersonalizationFieldsUsedInMessage(fields, defaults);
  if (!CheckLetterText(Editor, fields, Settings)) return false;
  int count = 0;
  TdlgSendRecipients* r = RecipientsOrSay(Editor, count);
  if (!r) return false;
  if (!AskIdenticalLetters(Editor, fields)) return false;
  if (!ConfirmPrinting(Editor, *r, count, Settings.ConfirmationMessage)) return false;
  const bool labels = Editor.LabelMode();
  TdlgLetterPrint& dlg = Editor.LetterPrintDialog();
  if (dlg.Execute(count, labels, CurrentMemberName(*r, Settings)) != QDialog::Accepted) return false;
  // Test prints are not logged. An ID of -1 means this editor has no entry yet; a second real
  // print from the same editor keeps the first entry.
  if (!dlg.IsTestPrint() && Editor.PrintRunLogID() == -1) RecordRun(Editor, *r, count, Settings);
  Editor.SetModified(false);
  const QString title = LetterRunTitle(labels, DateToShortText(CurrentDateTime()));
  TMergeRunOutcome outcome;
  if (labels) {
    TLetterMergeJob extents;
    extents.Test = dlg.IsTestPrint();
    extents.Limit = dlg.GetTestCount();
    extents.Start = dlg.GetStartExtent();
    extents.End = dlg.GetEndExtent();
    // Labels are built completely before the device is touched, so a stopped or failed build
    // prints nothing.
    outcome = BuildLabels(Editor, *r, Settings, extents, *Editor.SheetDocument());
    if (outcome.Result == TMergeRunResult::Finished) {
      QString error;
      if (!PrintLabelDocument(*Editor.SheetDocument(), Editor.SheetDefinition(), RunDevice(Editor, Settings, title),
                              error)) {
        ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered printing your labels: ") + error,
                        TMessageButtons::OK, &Editor);
        return false;
      }
    } else {
      TellOutcome(Editor, outcome, QStringLiteral("An error was encountered creating your labels: "));
    }
  } else {
    try {
      outcome = RunLetters(Editor, *r, Settings, RunDevice(Editor, Settings, title));
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(E), TMessageButtons::OK, &Editor);
      return false;
    }
    TellOutcome(Editor, outcome, QString());
  }
  if (outcome.Result != TMergeRunResult::Finished) return false;
  // The count is that of the whole recipient list, not of the letters printed, so a short range
  // out of 2000 recipients beeps too.
  if (count > kBeepRecipientCount && Settings.Beep) Settings.Beep();
  // A test or partial run leaves the editor open for the remaining recipients; only a whole run
  // closes it.
  if (dlg.IsWholeRun()) Editor.CloseWithOK();
  return true;
}

void InstallLetterMergeServices(std::function<TLetterMergeSettings()> Settings) {
  SetLetterMergeHook([Settings](TdlgLetterEditor& Editor, TLetterMergeCommand Command) {
    // The settings are fetched anew for each command, so changes apply to the next one without
    // installing again. The copy lives until the command returns, which the preview's callbacks
    // rely on because they hold it by reference.
    const TLetterMergeSettings s = Settings ? Settings() : TLetterMergeSettings();
    return Command == TLetterMergeCommand::Preview ? PreviewLetterMerge(Editor, s) : PrintLetterMerge(Editor, s);
  });
}
