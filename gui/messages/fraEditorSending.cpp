// Sending from the editor: the questions before a delivery, the test copy
// and the preview with its summary. The host queues the delivery itself.

#include <QFileInfo>
#include <QLineEdit>

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/SendingSpeedText.h"
#include "messages/EditorSettings.h"
#include "messages/MessageSummary.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/RecipientFieldValues.h"
#include "messages/TrueAttachmentList.h"
#include "messages/PreviewRules.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/dlgPreview.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "sending/SendingHooks.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

// What the host's OnGetProfile reports.
struct THostProfile {
  QString Profile;  // the profile's ID; '' for the administrator's
  QString Sender;   // the sender's display text; '' for the profile's
  bool IsDefault = true;
};

}  // namespace

void TfraEditor::CreateSendingActions() {
  fActImportant = NewAction(this, "actImportant", tr("Important"));
  fActImportant->setCheckable(true);
  fActImportant->setToolTip(tr("Set message importance to high"));
}

static THostProfile AskHostProfile(TfraEditor* Frame, const TfraEditor::TEvents& Events) {
  THostProfile r;
  if (!Events.OnGetProfile) return r;
  bool isDefault = true;
  Events.OnGetProfile(Frame, r.Profile, r.Sender, isDefault);
  r.IsDefault = isDefault;
  return r;
}

void TfraEditor::GetSendingProfile(TSendingProfile& Profile) {
  SendingProfiles().GetProfile(kAdminRole, Profile);
  const THostProfile host = AskHostProfile(this, fEvents);
  if (!host.Profile.isEmpty()) SendingProfiles().ProfileByID(host.Profile.toInt(), kAdminRoleProfileID, Profile);
}

bool TfraEditor::UsesDefaultProfile() { return AskHostProfile(this, fEvents).IsDefault; }

void TfraEditor::GetSenderAddress(TSmtpAddress& Address) {
  ClearSmtpAddress(Address);
  const THostProfile host = AskHostProfile(this, fEvents);
  if (!host.Sender.isEmpty()) SetSmtpAddressText(Address, host.Sender);
}

void TfraEditor::GetEffectiveSenderAddress(TSmtpAddress& Address) {
  GetSenderAddress(Address);
  if (IsSmtpAddressAssigned(Address)) return;
  TSendingProfile profile;
  GetSendingProfile(profile);
  Address = profile.GetSenderAddress();
}

qint64 TfraEditor::GetMessageSizeEstimate() {
  if (!fHTMLMode) return EstimateMessageSize(false, fTextEditor->toPlainText().size(), 0);
  if (!fSourceCache.isEmpty()) return EstimateMessageSize(true, fSourceCache.size(), GetPlainTextBody().size());
  if (!fPendingHTML.isEmpty()) return EstimateMessageSize(true, fPendingHTML.size(), 0);
  return EstimateMessageSize(true, GetHTMLSource().size(), GetPlainTextBody().size());
}

void TfraEditor::UpdateAttachmentList(const QString& Body) {
  if (fHTMLMode) PruneEmbeddedImageList(Body);
  const TTrueAttachments list =
      ::GetTrueAttachmentsList(fAttachments->GetAttachmentList(), fHTMLMode, true, fEmbeddedImages);
  fAttachmentList = list.Files;
  fAttachmentStatus = list.Status;
  fAttachmentsSize = list.TotalSize;
  NotifyAttachmentsChanged(list.Status);
}

bool TfraEditor::CanSendMessage() {
  TSendingProfile profile;
  GetSendingProfile(profile);
  if (!SendingProfiles().ValidateAndSave(profile)) return false;
  const auto confirm = [this](const char* Text) {
    return ShowUserMessage(TMessageKind::Question, QLatin1String(Text), TMessageButtons::YesNo, this) ==
           TMessageAnswer::Yes;
  };
  if (fSubjectEdit && fSubjectEdit->text().trimmed().isEmpty() &&
      !confirm("You have not entered a subject for this message. Are you sure you want to commence sending?"))
    return false;
  if (!HasMessageText() &&
      !confirm("You have not entered any text for this message. Are you sure you want to commence sending?"))
    return false;
  if (EditorSettings().CheckSpellingBeforeSending && !CheckSpelling(fSubjectEdit, false) &&
      !confirm("The spelling check was stopped before it finished. Do you want to send anyway?"))
    return false;
  if (!CheckPersonalization(true)) return false;
  if (fHTMLMode) {
    TdmMailSend* mail = EditorMailSend();
    // Only the default e-mail software cannot send HTML; the check tells the user.
    if (mail ? !mail->CheckSendingFormatSupportsHtml(profile) : profile.GetSendingMethod() == 1) {
      if (!mail)
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("You are currently using MAPI message sending which does not support rich "
                                       "text (HTML) messages."),
                        TMessageButtons::OK, this);
      return false;
    }
    if (fEmbeddedImages.isEmpty()) CheckSourceForEmbeddedImages(true, GetMessageBody(false, false), false);
  }
  return true;
}

TXMessage TfraEditor::MakeMessageForSending() {
  QString body = GetMessageBody(true, true);
  if (fHTMLMode) body = PrepareBodyForSending(body, true);
  return MakeXMessage(fSubjectEdit ? fSubjectEdit->text() : QString(), body, GetPlainTextBody(), fHTMLMode,
                      GetCharSet(), fActImportant->isChecked());
}

bool TfraEditor::SendTestMessage(int RecipientCount, const QStringList& Recipients) {
  Q_UNUSED(RecipientCount);
  if (!CanSendMessage()) return false;
  TdmMailSend* mail = EditorMailSend();
  if (!mail) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("This command is not available."),
                    TMessageButtons::OK, this);
    return false;
  }
  TXMessage message;
  try {
    message = MakeMessageForSending();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()), TMessageButtons::OK, this);
    return false;
  }
  ProcessPictures(false);
  UpdateAttachmentList(QString());
  TSendingProfile profile;
  GetSendingProfile(profile);
  TTestMessagePersonalization p;
  p.Personalized = fPersonalized;
  p.UsedFields = UsedFields;
  p.FieldDefaults = FieldDefaults;
  p.DateFormat = DateFormat;
  p.DateCurrentYear = DateCurrentYear;
  TSendingSignature signature;
  if (profile.Signature > 0) SendingProfiles().GetSignature(profile.Signature, signature, false);
  const TSmtpAddress sender = profile.GetSenderAddress();
  p.Personalize = [p, signature, sender](const TXMessage& Message, const TSmtpAddress& To) {
    // The test address's own fields; any other field shows its name.
    QStringList values;
    BuildMemberFieldValues(values, GetSmtpAddressEmail(To), To.Name, true, &p.UsedFields);
    const auto merge = [&](const QString& Text, TMergeTarget Target, const QString& Signature) {
      QString result;
      ReplacePersonalizationFields(Text, Target, To, p.UsedFields, values, &p.FieldDefaults, sender, Signature,
                                   p.DateFormat, p.DateCurrentYear, result);
      return result;
    };
    TXMessage merged = Message;
    const QString plainSignature = signature.GetText(false, true, QString(), 0);
    merged.Subject = merge(Message.Subject, TMergeTarget::Subject, QString());
    merged.Body = merge(Message.Body, Message.IsHTML ? TMergeTarget::Html : TMergeTarget::PlainText,
                        Message.IsHTML ? signature.GetText(true, true, QString(), 0) : plainSignature);
    merged.PlainTextBody = merge(Message.PlainTextBody, TMergeTarget::PlainText, plainSignature);
    return merged;
  };
  return mail->SendTestMessage(window(), profile, {}, {}, Recipients, 0, message, fAttachmentList, &p);
}

bool TfraEditor::PreviewMessage(const TPreviewModes& Options, const TXMessage& Message, int RecipientsPerMessage,
                                int RecipientCount, const QString& RecipientsText,
                                IPreviewRecipients* Recipients) {
  if (!CheckPersonalization(true)) return false;
  if (RecipientCount == 0) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified any recipients for this message."),
                    TMessageButtons::OK, this);
    return false;
  }
  TSendingProfile profile;
  GetSendingProfile(profile);
  TSmtpAddress effective;
  GetEffectiveSenderAddress(effective);
  if (fHTMLMode && fEmbeddedImages.isEmpty()) CheckSourceForEmbeddedImages(true, GetMessageBody(false, false), false);
  const TPreviewSender sender =
      PreviewSenderFor(effective, profile.GetSenderAddress(), profile.CanSetCustomSender(false));
  TSendingSignature signature;
  SendingProfiles().GetSignature(profile.Signature, signature, false);

  TdlgPreview dialog(window());
  dialog.SetRecipients(Recipients);
  dialog.LoadMessage(pkEmail, QStringLiteral("Preview Message"), RecipientsText, RecipientCount, sender.Sender,
                     signature, sender.Text, Message, fPersonalized, UsedFields, FieldDefaults, DateFormat,
                     DateCurrentYear, Options);
  if (fHTMLMode) {
    PruneEmbeddedImageList(QString());
    for (const QString& image : std::as_const(fEmbeddedImages))
      if (!dialog.CopyIntoPreviewFolder(image))
        AddToDebugLog(QStringLiteral("PreviewMessage"), QStringLiteral("Image not copied: ") + image);
  }
  UpdateAttachmentList(QString());
  QStringList lines;
  FillMessageSummary(lines, RecipientCount, fAttachmentsSize, fAttachmentList, profile.GetSendingMethod(),
                     RecipientsPerMessage);
  dialog.SetStatisticsLines(lines);
  if (OnPreviewLoaded) OnPreviewLoaded(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void TfraEditor::FillMessageSummary(QStringList& Lines, int RecipientCount, qint64 AttachmentsSize,
                                    const QStringList& Files, int SendingMethod, int RecipientsPerMessage) {
  TMessageSummaryInput in;
  in.MessageSize = GetMessageSizeEstimate();
  in.AttachmentsSize = AttachmentsSize;
  in.Files = Files;
  in.HTMLMode = fHTMLMode;
  in.RecipientCount = RecipientCount;
  in.RecipientsPerMessage = RecipientsPerMessage;
  if (RecipientCount > 1) {
    const TSendingLimitState& limits = SendingLimits();
    if (IsSendingRestricted(SendingMethod, false))
      in.Notes.LimitsText = SummaryLimitsNote(IsCountRestrictionActive(limits.Count),
                                              GetSendingThroughputText(limits.Count, limits.Time, false));
    if (SendingMethod == 6) in.Notes.AmazonLimitsText = SummaryAmazonNote(GetAmazonDailyLimitText());
    const double seconds = GetMeasuredDeliveryTime(SendingMethod);
    if (seconds > 0) in.Notes.SendingRateText = SummaryRateNote(FormatSendingSpeed(true, seconds));
    in.Notes.SendingTimeText = SummaryTimeNote(GetEstimatedSendingTimeText(0, RecipientCount, SendingMethod, 0));
  }
  ::FillMessageSummary(Lines, in);
}
