#include "dialogs/AddressUpdate.h"

#include <QFile>

#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/MainWindowServices.h"

namespace {

QString DomainOf(const QString& Text) {
  const QString text = Text.trimmed();
  return text.contains(QLatin1Char('@')) ? GetEmailDomain(text, true, false) : text;
}

}  // namespace

TAddressUpdateForm PrefillAddressUpdate(const TSmtpAddress& OldAddress, const TSmtpAddress& NewAddress) {
  TAddressUpdateForm form;
  form.OldAddress = OldAddress.Email.trimmed();
  form.NewAddress = NewAddress.Email.trimmed();
  form.OldDomain = GetEmailDomain(form.OldAddress, true, false);
  form.NewDomain = GetEmailDomain(form.NewAddress, true, true);
  return form;
}

bool AddressUpdateOKEnabled(TAddressUpdatePage Page, const TAddressUpdateForm& Form) {
  switch (Page) {
    case TAddressUpdatePage::Single:
      return Form.OldAddress.contains(QLatin1Char('@')) && Form.NewAddress.contains(QLatin1Char('@'));
    case TAddressUpdatePage::Domain:
      return Form.OldDomain.contains(QLatin1Char('.')) && Form.NewDomain.contains(QLatin1Char('.'));
    case TAddressUpdatePage::Batch:
      return Form.Batch.contains(QLatin1Char(',')) && Form.Batch.contains(QLatin1Char('@'));
  }
  return false;
}

QString AddressUpdateRefusal(TAddressUpdatePage Page, const TAddressUpdateForm& Form) {
  if (Page == TAddressUpdatePage::Single && Form.OldAddress == Form.NewAddress)
    return QStringLiteral("You have specified the same old and new addresses.");
  if (Page == TAddressUpdatePage::Domain && Form.OldDomain == Form.NewDomain)
    return QStringLiteral("You have specified the same old and new domains.");
  return QString();
}

bool LoadAddressUpdateFile(const QString& FileName, QString& Text) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(file.readAll());
  text.remove(QLatin1Char('"'));
  Text = text;
  return file.error() == QFileDevice::NoError;
}

TAddressUpdate::TAddressUpdate(TdmML& DM, TAddressUpdateSettings Settings) : fDM(DM), fSettings(std::move(Settings)) {}

QString TAddressUpdate::SummaryHeading() {
  return QStringLiteral("%1 was unable to update all of your email addresses").arg(QStringLiteral("Quorvant"));
}

bool TAddressUpdate::ShowSummary(TAddressUpdatePage Page) const {
  return Page == TAddressUpdatePage::Batch && fSettings.AlwaysShowProcessingFailures && !Failures.isEmpty();
}

bool TAddressUpdate::UpdateOne(const TSmtpAddress& Old, const TSmtpAddress& New, bool SendAcknowledgement,
                               bool Messages) {
  TMemberAddressChange change(fDM, fSettings.Change);
  const bool result = change.ChangeEmailDomain(Old, New, false, Messages, SendAcknowledgement, 0, false);
  if (!change.LastProcessingResult().isEmpty()) Failures << change.LastProcessingResult() + "|" + Old.Email;
  return result;
}

bool TAddressUpdate::Run(TAddressUpdatePage Page, const TAddressUpdateForm& Form, bool SendAcknowledgement) {
  Failures.clear();
  switch (Page) {
    case TAddressUpdatePage::Single:
      UpdateOne(MakeSmtpAddressFromEmail(Form.OldAddress, fSettings.FixNameCasing),
                MakeSmtpAddressFromEmail(Form.NewAddress, fSettings.FixNameCasing), SendAcknowledgement, true);
      return true;
    case TAddressUpdatePage::Domain:
      UpdateOne(TSmtpAddress{QString(), "*@" + DomainOf(Form.OldDomain)},
                TSmtpAddress{QString(), "*@" + DomainOf(Form.NewDomain)}, SendAcknowledgement, true);
      return true;
    case TAddressUpdatePage::Batch: {
      QStringList lines = Form.Batch.split(QLatin1Char('\n'));
      if (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();  // the memo's last line break
      return RunBatch(lines, SendAcknowledgement);
    }
  }
  return true;
}

TAddressUpdateLine TAddressUpdate::ReadLine(const QString& Line) const {
  TAddressUpdateLine line;
  const QString text = Line.trimmed();
  if (text.isEmpty()) return line;
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (comma < 0) {
    line.Error = QStringLiteral("Comma not specified");
    return line;
  }
  line.Old = MakeSmtpAddressFromEmail(text.left(comma).trimmed(), fSettings.FixNameCasing);
  line.New = MakeSmtpAddressFromEmail(text.mid(comma + 1).trimmed(), fSettings.FixNameCasing);
  if (!IsEmailLike(line.Old.Email)) {
    line.Error = QStringLiteral("Old address not specified");
    return line;
  }
  TAddressValidation validation(&fDM, fSettings.Change.Validation);
  TSmtpAddress checked = line.New;
  int code = 0;
  if (!validation.ValidEmailAddress(checked, false, QString(), false, code, QString())) {
    line.Error = QStringLiteral("New address invalid: ") + GetEmailErrorCode(code);
    return line;
  }
  line.Readable = true;
  return line;
}

bool TAddressUpdate::RunBatch(const QStringList& Lines, bool SendAcknowledgement) {
  bool result = true;
  bool yesToAll = false;
  const int count = static_cast<int>(Lines.size());
  for (int i = 0; i < count; ++i) {
    const TAddressUpdateLine line = ReadLine(Lines[i]);
    if (!line.Readable) {
      if (!yesToAll) {
        const TMessageAnswer answer = ShowUserMessage(
            TMessageKind::Question,
            QStringLiteral("Line %1 could not be processed: ").arg(i + 1) + "\r\n\r\n" + line.Error +
                "\r\n\r\nContinue processing?",
            TMessageButtons::YesNoAll);
        if (answer == TMessageAnswer::No || answer == TMessageAnswer::Cancel) {
          result = false;
          break;
        }
        if (answer == TMessageAnswer::All) yesToAll = true;
      }
      if (!line.Error.isEmpty()) Failures << line.Error + "|" + Lines[i].trimmed();
      continue;
    }
    if (!MainWindow::ShowProgress(QStringLiteral("Updating Addresses"),
                                  QStringLiteral("Changing %1 to %2").arg(line.Old.Email, line.New.Email), i + 1,
                                  count, false, true))
      break;
    if (!UpdateOne(line.Old, line.New, SendAcknowledgement, false)) break;
  }
  MainWindow::HideProgress(count > kAddressUpdateBeepAbove);
  return result;
}
