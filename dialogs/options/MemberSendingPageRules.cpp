#include "dialogs/options/MemberSendingPageRules.h"

#include "foundation/EmailSyntax.h"
#include "foundation/MailRoutines.h"

namespace {

bool Is(int Value, auto Enum) { return Value == static_cast<int>(Enum); }

QString Upper1(const QString& Option) { return Option.size() == 1 ? Option.toUpper() : Option; }

bool AddressShowable(const QString& Text) { return Text.indexOf(u'@') >= 1; }
bool NameShowable(const QString& Text) { return Text.size() >= 2; }

}  // namespace

TMemberSendingControlStates MemberSendingControlStatesOf(const TMemberSendingChoices& C) {
  TMemberSendingControlStates s;
  const bool a = C.Allow;
  s.Main = a;
  s.AccountSettings = a && C.NewAccount;
  s.ForwardAll = a && C.NewAccount;
  s.Determination = C.Determination;
  if (!C.NewAccount && Is(C.Determination, TMemberMessageDetermination::ForwardAll))
    s.Determination = static_cast<int>(TMemberMessageDetermination::Subject);
  s.Addresses = a && Is(C.Rights, TForwardingRights::SpecifiedAddresses);
  s.SendingGroupShown = Is(C.Rights, TForwardingRights::SpecificGroups);
  s.SendingGroup = a && s.SendingGroupShown;
  s.DontSendByDefault =
      a && (Is(C.Rights, TForwardingRights::ListWithRights) || Is(C.Rights, TForwardingRights::GroupWithRights));
  const bool fromSubject = a && Is(C.Destination, TDestinationGroupRule::FromSubject);
  s.DefaultGroupBox = fromSubject && Is(s.Determination, TMemberMessageDetermination::ForwardAll);
  s.DefaultGroupCombo = s.DefaultGroupBox && C.DefaultGroupChecked;
  s.SubGroups = fromSubject && C.AllowSubGroups;
  return s;
}

QString MemberSendingAccountText(bool NewAccount, const QString& Summary, const QString& AccountName) {
  const QString text = NewAccount ? AccountName : Summary;
  return text.trimmed().isEmpty() ? QStringLiteral("None") : text;
}

TSenderChoices SenderChoicesOf(const QString& AddressOption, const QString& NameOption) {
  TSenderChoices c;
  const QString address = Upper1(AddressOption);
  if (address == u"S")
    c.Address = TSenderAddressChoice::Sender;
  else if (address != u"D" && AddressShowable(address)) {
    c.Address = TSenderAddressChoice::Custom;
    c.CustomAddress = address;
  }
  const QString name = Upper1(NameOption);
  if (name == u"G")
    c.Name = TSenderNameChoice::Group;
  else if (name == u"S")
    c.Name = TSenderNameChoice::Sender;
  else if (name == u"D" || !NameShowable(name))
    c.Name = TSenderNameChoice::Default;
  else {
    c.Name = TSenderNameChoice::Custom;
    c.CustomName = name;
  }
  return c;
}

QString SenderAddressOptionOf(const TSenderChoices& C) {
  switch (C.Address) {
    case TSenderAddressChoice::Sender: return QStringLiteral("S");
    case TSenderAddressChoice::Custom: return C.CustomAddress.trimmed();
    default: return QStringLiteral("D");
  }
}

QString SenderNameOptionOf(const TSenderChoices& C) {
  switch (C.Name) {
    case TSenderNameChoice::Group: return QStringLiteral("G");
    case TSenderNameChoice::Sender: return QStringLiteral("S");
    case TSenderNameChoice::Custom: return C.CustomName.trimmed();
    default: return QStringLiteral("D");
  }
}

bool SenderChoicesShowable(const TSenderChoices& C) {
  if (C.Address == TSenderAddressChoice::Custom && !AddressShowable(C.CustomAddress)) return false;
  return C.Name != TSenderNameChoice::Custom || NameShowable(C.CustomName);
}

QString CustomAddressPrefill(const QString& AutomatedSenderEmail) {
  if (!AutomatedSenderEmail.contains(u'@')) return QString();
  return QStringLiteral("%Group%@") + GetEmailDomain(AutomatedSenderEmail, true, true);
}

QString CustomNamePrefill() { return QStringLiteral("%Group%"); }

TSmtpAddress SenderExampleMember() { return TSmtpAddress{QStringLiteral("SENDER'S NAME"), QStringLiteral("sender@example.org")}; }
QString SenderExampleGroup() { return QStringLiteral("EXAMPLE_GROUP"); }

QString SenderExampleText(const TSenderChoices& C, const TForwardedSenderOf& Sender) {
  if (!SenderChoicesShowable(C)) return QStringLiteral("Invalid values specified");
  if (!Sender) return QString();
  return GetSmtpAddressText(Sender(SenderAddressOptionOf(C), SenderNameOptionOf(C)));
}

QString SenderChoicesFailure(const TSenderChoices& C) {
  if (C.Address == TSenderAddressChoice::Custom) {
    QString address = C.CustomAddress.trimmed();
    address.remove(u'%');
    if (!IsValidEmailAddressSyntax(address))
      return QStringLiteral(
          "You have specified the custom email option, but have not specified a valid e-mail address.");
  }
  if (C.Name == TSenderNameChoice::Custom && C.CustomName.trimmed().size() < 2)
    return QStringLiteral("You have specified the custom sender name option, but have not specified a valid name.");
  return QString();
}

bool StoredTextFlag(bool Checked, const QString& Plain, const QString& Html) {
  return Checked && !(Plain.trimmed().isEmpty() && Html.trimmed().isEmpty());
}
