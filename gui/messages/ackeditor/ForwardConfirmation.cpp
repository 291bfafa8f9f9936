/*
 * Shows a member's message in the acknowledgement editor window and hands the edited version back
 * through the caller's own arguments. The message goes in as lists of lines, is joined for the
 * editor and split again afterwards. Nothing is written to a file here; the arguments change only
 * when the window is accepted, so after a cancel the caller still holds the message as received.
 */
#include "gui/messages/ackeditor/ForwardConfirmation.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "foundation/DebugLogHook.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"

namespace {

// Plain/HTML switch, encoding, attach, stationery and link: no
// personalization, no pictures, no editing of a separate plain body.
constexpr quint8 kConfirmFeatures = 181;

// "\r\n" comes first in the pattern so that it counts as one break: "a\r\nb" gives two lines, not
// three with an empty one between. Empty text gives an empty list, where split alone would give
// one empty line.
QStringList LinesOf(const QString& Text) {
  if (Text.isEmpty()) return {};
  return Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString TrueFalse(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

bool ConfirmForwardMembersMessage(const QString& Heading, const QString& RecipientLabel, QStringList& Attachments,
                                  bool& IsHtml, QStringList& HtmlLines, QStringList& PlainLines, QString& Subject) {
  const QString tag = QStringLiteral("ConfirmForwardMembersMessage");
  AddToDebugLog(tag, QStringLiteral("Start, Subject: ") + Subject);
  TdlgEditAckMessage window(nullptr);
  window.SetCaption(QStringLiteral("Confirm Member's Message"));
  window.HelpTopic = QStringLiteral("index23.htm");
  // Field group 0 goes with the missing personalization command: a member's message is not a
  // template.
  window.InitializeEditor(kConfirmFeatures, 0);
  window.SetHeading(Heading);
  window.RecipientLabel = RecipientLabel;
  window.edtSubject->setText(Subject);
  if (IsHtml) window.Editor->SetHTMLBody(HtmlLines.join(QStringLiteral("\r\n")));
  else window.Editor->SetPlainTextBody(PlainLines.join(u'\n'));
  // The files came with a received message: opening one asks first.
  window.Editor->AttachmentFrame()->Setup(QStringLiteral("-"), false, {}, {}, true, true);
  window.Editor->AttachmentFrame()->AddFileList(Attachments, false);
  window.Editor->SetModified(false);
  AddToDebugLog(tag, QStringLiteral("Display confirmation message"));
  const bool accepted = window.exec() == QDialog::Accepted;
  AddToDebugLog(tag, QStringLiteral("Showmodal Result=") + TrueFalse(accepted));
  if (accepted) {
    // The user may have switched the format, so the mode is read back first and decides what
    // happens to HtmlLines.
    IsHtml = window.Editor->HTMLMode();
    if (IsHtml) {
      try {
        HtmlLines = LinesOf(window.Editor->GetMessageBody(false, true));
      } catch (const std::exception&) {
        AddToDebugLog(tag, QStringLiteral("GetMessageBody ERROR"));
      }
    } else {
      HtmlLines.clear();
    }
    // Read in both modes, so an HTML message also returns its plain-text body.
    PlainLines = LinesOf(window.Editor->GetPlainTextBody());
    Subject = window.edtSubject->text();
    Attachments = window.Editor->AttachmentFrame()->GetAttachmentList();
  }
  AddToDebugLog(tag, QStringLiteral("End.  Result=") + TrueFalse(accepted));
  return accepted;
}
