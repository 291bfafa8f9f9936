/*
 * Reads and writes a member's properties through the edit window's controls, with computed values
 * taken from the record in the context. Callers pass a property number to a typed getter or
 * setter; each switch handles its special cases, and plain text goes through TextControl to
 * ControlText or SetControlText, which work out the widget's type. Access with the wrong type ends
 * in one of the RaiseIncompatible calls. The object owns neither the controls nor the context, but
 * refers to the caller's.
 */
#include "mainwindow/WindowPropertyAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>

#include "foundation/DateTimeText.h"
#include "gui/controls/FixedDateTimePicker.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/ListControlRoutines.h"
#include "mainwindow/MemberPropertyTable.h"
#include "foundation/LanguageCodes.h"

namespace {

// A null pointer fails each cast, so a property without a control reads as an empty text;
// SetControlText drops a write to it in the same way.
QString ControlText(QWidget* W) {
  if (auto* e = qobject_cast<QLineEdit*>(W)) return e->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(W)) return m->toPlainText();
  if (auto* cb = qobject_cast<QComboBox*>(W)) return cb->currentText();
  if (auto* l = qobject_cast<QLabel*>(W)) return l->text();
  return QString();
}

void SetControlText(QWidget* W, const QString& Text) {
  if (auto* e = qobject_cast<QLineEdit*>(W)) e->setText(Text);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(W)) m->setPlainText(Text);
  else if (auto* cb = qobject_cast<QComboBox*>(W)) SetComboText(cb, Text, -1);
  else if (auto* l = qobject_cast<QLabel*>(W)) l->setText(Text);
}

}  // namespace

QWidget* TWindowPropertyAccess::TextControl(int N) const {
  switch (N) {
    case mpEmail: return c.edtEmail;
    case mpFullName: return c.edtFullName;
    case mpTitle: return c.cmbTitle;
    case mpFirstName: return c.edtFirstName;
    case mpLastName: return c.edtLastName;
    case mpCompany: return c.edtCompany;
    case mpAddress: return c.edtAddress;
    case mpCity: return c.edtCity;
    case mpState: return c.edtState;
    case mpZIP: return c.edtZIP;
    case mpCountry: return c.cmbCountry;
    case mpPhone: return c.edtPhone;
    case mpMobile: return c.edtMobile;
    case mpFax: return c.edtFax;
    case mpGender: return c.cmbSex;
    case mpLanguage: return c.cmbLanguage;
    case mpUserID: return c.edtUserID;
    case mpSubscriptionDate: return c.lblJoinDate;
    case mpGroupMembership: return c.edtGroups;
    case mpMemberActivity: return c.lblActivity;
    case mpMessagesSent: return c.lblAdminSent;
    case mpMessagesRead: return c.lblUserRead;
    case mpResponses: return c.lblResponses;
    case mpNotes: return c.memComments;
    default: return nullptr;
  }
}

// Looks at the box as it is now, not at the record, so unticking it empties both vacation texts at
// once.
bool TWindowPropertyAccess::VacationShown() const {
  return fContext.Mode == memEdit && c.chkVacation->isChecked();
}

void TWindowPropertyAccess::Arrange() const {
  if (c.ArrangeStatusIcons) c.ArrangeStatusIcons();
}

QString TWindowPropertyAccess::GetTextProperty(int N) {
  if (N < 0 || N >= kMemberPropertyCount || IsTextAccessRefused(N)) RaiseIncompatibleTextAccess(N);
  const TMemberRecordValues& r = fContext.Record;
  switch (N) {
    case mpBirthday: return ShortDateOrEmpty(GetDateProperty(N));
    case mpLastMessage: return r.LastMessageSubject;
    case mpMemberSent: return fContext.MemberSendingShown ? c.lblUserSent->text() : QString();
    // Reads the spin box, not the record, so the caller sees a count that was changed in the
    // window; mpLastUndeliverable tests the same box.
    case mpMessagesReturned: return QString::number(c.spnBounceCount->value());
    case mpVacationSince: return VacationShown() ? ShortDateOrEmpty(r.VacationSince) : QString();
    case mpVacationExpiry: return VacationShown() ? ShortDateOrEmpty(r.VacationExpiry) : QString();
    case mpLastUpdated:
      if (fContext.Mode != memEdit) return DateTimeToText(CurrentDateTime());
      return r.ModifyDate > 0 ? DateTimeToText(r.ModifyDate) : QStringLiteral("Unknown");
    case mpRemindersSent:
      return r.ReminderSentCount < 1 ? QStringLiteral("None")
                                     : FormatCountAndDate(r.ReminderSentCount, QStringLiteral(", last "),
                                                          r.LastReminder);
    case mpLastUndeliverable:
      return fContext.Mode == memEdit && c.spnBounceCount->value() > 0 ? ShortDateOrEmpty(r.LastBounce) : QString();
    case mpGroupSubscribeDate:
    case mpGroupSubscribeCount:
    case mpGroupSubscribeInfo: return QString();
    default: return ControlText(TextControl(N));
  }
}

void TWindowPropertyAccess::SetTextProperty(int N, const QString& Text) {
  // Stricter than the getter: the birthday has to be set as a date, and the numbers from
  // mpGroupSubscribeDate up can't be written. The comparison depends on the order of the property
  // numbers, so a new writable text property must come before mpGroupSubscribeDate.
  if (N < 0 || N >= kMemberPropertyCount || N == mpBirthday || IsTextAccessRefused(N) || N >= mpGroupSubscribeDate)
    RaiseIncompatibleTextAccess(N);
  switch (N) {
    case mpGender: SetComboText(c.cmbSex, Text, -1); break;
    case mpLanguage:
      // The list is filled on the first non-empty language, so clearing the field does not cost a
      // fill; the items are added before SetComboText gets the text.
      if (!Text.isEmpty() && c.cmbLanguage->count() == 0) {
        QStringList codes;
        FillLanguageList(codes, true);
        c.cmbLanguage->addItems(codes);
      }
      SetComboText(c.cmbLanguage, Text, -1);
      break;
    // Accepted but dropped, without an error: the getters of these five use the record, the clock
    // or the spin box.
    case mpLastMessage:
    case mpMessagesReturned:
    case mpVacationSince:
    case mpVacationExpiry:
    case mpLastUpdated: break;
    case mpMemberSent:
      // lblUserSent and its caption serve two properties. MemberSendingShown picks which one may
      // write, so setting both in either order leaves the right one: the member's messages when it
      // is on, the reminders when it is off.
      if (!fContext.MemberSendingShown) break;
      c.lblUserSentCap->setText(QStringLiteral("Messages sent by member:"));
      c.lblUserSentCap->setToolTip(
          QStringLiteral("The number of messages that have been sent by the member to the mailing list and the last "
                         "date that a message was sent"));
      c.lblUserSent->setText(Text);
      break;
    case mpRemindersSent:
      if (fContext.MemberSendingShown) break;
      c.lblUserSentCap->setText(QStringLiteral("Reminder Messages Sent:"));
      c.lblUserSentCap->setToolTip(QStringLiteral("The last date that a reminder message was sent to the user"));
      c.lblUserSent->setText(Text);
      break;
    case mpLastUndeliverable:
      // Just the label gets the bracketed form; the getter builds its text from the record, so the
      // brackets don't come back on a read.
      c.lblLastBounce->setText(Text.isEmpty() ? QString() : QStringLiteral("(Last on %1)").arg(Text));
      break;
    default: SetControlText(TextControl(N), Text); break;
  }
}

bool TWindowPropertyAccess::GetBoolProperty(int N) {
  switch (N) {
    case mpNewUser: return fContext.Mode != memEdit || fContext.Record.NewUser;
    case mpOnVacation: return c.chkVacation->isChecked();
    case mpSendingRights: return c.chkSendingRights->isChecked();
    case mpSendAcknowledgement: return c.chkSendAcknowledgement->isChecked();
    case mpSendWelcomeMessage: return c.chkSendWelcomeMessage->isChecked();
    // isHidden() tells the icon's own state; isVisible() would also be false while the window
    // around it is hidden.
    case mpRemoteAdministrator: return !c.imgAdmin->isHidden();
    default: RaiseIncompatibleVarType();
  }
}

void TWindowPropertyAccess::SetBoolProperty(int N, bool Value) {
  switch (N) {
    case mpNewUser: break;
    case mpOnVacation: c.chkVacation->setChecked(Value); break;
    case mpSendingRights: c.chkSendingRights->setChecked(Value); break;
    case mpSendAcknowledgement: c.chkSendAcknowledgement->setChecked(Value); break;
    case mpSendWelcomeMessage: c.chkSendWelcomeMessage->setChecked(Value); break;
    case mpRemoteAdministrator:
      // An administrator's icon stays hidden when remote commands are not allowed, and
      // GetBoolProperty then reads false.
      c.imgAdmin->setVisible(Value && fContext.AllowRemoteAdminCommands);
      Arrange();
      break;
    default: RaiseIncompatibleVarType();
  }
}

TDateTime TWindowPropertyAccess::GetDateProperty(int N) {
  if (N == mpBirthday) return c.dtsBirthday->Checked() ? EncodeDateTime(c.dtsBirthday->DateTime().date()) : 0;
  if (N == mpNextReminder) return 0;
  RaiseIncompatibleVarType();
}

void TWindowPropertyAccess::SetDateProperty(int N, TDateTime Value) {
  if (N == mpBirthday) {
    // A value of 0 or less means no birthday: the picker gets today's date as a starting point but
    // is left unchecked, and GetDateProperty reads 0 back.
    c.dtsBirthday->SetDateTime(QDateTime(DateOfDateTime(Value > 0 ? Value : CurrentDate()), QTime(0, 0)));
    c.dtsBirthday->SetChecked(Value > 0);
  } else if (N != mpNextReminder) {
    RaiseIncompatibleVarType();
  }
}

int TWindowPropertyAccess::GetIntProperty(int N) {
  if (N == mpStarStatus) return fContext.Record.StarStatus;
  if (N == mpUndeliverableCount) return c.spnBounceCount->value();
  RaiseIncompatibleVarType();
}

void TWindowPropertyAccess::SetIntProperty(int N, int Value) {
  if (N == mpStarStatus) {
    QLabel* stars[] = {c.imgStar1, c.imgStar2, c.imgStar3};
    for (int i = 0; i < 3; ++i) {
      // Value 2 shows the first two stars and hides the third; 0 hides all three. The hint comes
      // from the record, not from Value.
      stars[i]->setVisible(Value > i);
      stars[i]->setToolTip(fContext.Record.StarStatusText);
    }
    Arrange();
  } else if (N == mpUndeliverableCount) {
    c.spnBounceCount->setValue(Value);
  } else {
    RaiseIncompatibleVarType();
  }
}
