#include "gui/sending/profiles/SignatureWindows.h"

#include <QApplication>

#include "gui/sending/profiles/dlgEditSignature.h"
#include "gui/sending/profiles/dlgSignatureList.h"
#include "sending/SendingProfiles.h"
#include "sending/SendingSignature.h"

void EditSignatureList(QWidget* Owner) {
  TdlgSignatureList dialog(Owner ? Owner : QApplication::activeWindow());
  dialog.exec();
}

int EditSendingSignature(int SignatureID, QWidget* Owner) {
  TSendingSignature signature;
  if (SignatureID > 0 && !SendingProfiles().GetSignature(SignatureID, signature, true)) return 0;
  TdlgEditSignature dialog(Owner ? Owner : QApplication::activeWindow());
  dialog.SetName(signature.Name);
  dialog.SetPlainText(signature.PlainSignature);
  dialog.SetCustomHtml(!signature.HTMLSignature.isEmpty());
  dialog.SetHtmlText(signature.HTMLSignature.isEmpty() ? QString() : signature.HTMLSignature);
  if (signature.HTMLSignature.isEmpty()) dialog.SetCustomHtml(false);
  if (dialog.exec() != QDialog::Accepted) return 0;
  signature.Name = dialog.Name();
  signature.PlainSignature = dialog.PlainText();
  signature.HTMLSignature = dialog.CustomHtml() ? dialog.HtmlText() : QString();
  if (SignatureID <= 0) return SendingProfiles().AddSignature(signature);
  return SendingProfiles().SaveSignature(signature) ? signature.ID : 0;
}

bool EditPlainAndHtmlText(const QString& Caption, const QString& Heading, QStringList& PlainLines,
                          QStringList& HtmlLines, QWidget* Owner) {
  TdlgEditSignature dialog(Owner ? Owner : QApplication::activeWindow());
  dialog.setWindowTitle(Caption);
  dialog.SetHeading(Heading);
  const QString html = HtmlLines.join(QLatin1Char('\n'));
  dialog.SetPlainText(PlainLines.join(QLatin1Char('\n')));
  dialog.SetCustomHtml(!html.trimmed().isEmpty());
  if (!html.trimmed().isEmpty()) dialog.SetHtmlText(html);
  if (dialog.exec() != QDialog::Accepted) return false;
  HtmlLines = dialog.CustomHtml() ? dialog.HtmlText().split(QLatin1Char('\n')) : QStringList();
  PlainLines = dialog.PlainText().split(QLatin1Char('\n'));
  return true;
}
