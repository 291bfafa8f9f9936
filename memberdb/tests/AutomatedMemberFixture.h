#pragma once

#include <QString>
#include <QStringList>

#include <cmath>

#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/ReminderCache.h"
#include "memberdb/Reminders.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberListFixture.h"
#include "platform/Clock.h"

namespace qvt::test {

// The settings the birthday, reminder and vacation routines read.
class TTestAutomationSettings : public TAutomationSettings {
public:
  bool SendBirthdayGreetings() const override { return Birthdays; }
  int SendReminderFrequency() const override { return Frequency; }
  void SetSendReminderFrequency(int Value) override { Frequency = Value; }
  bool SendReminderForUnassignedGroups() const override { return Unassigned; }
  bool SendWelcomeMessageForUnassignedGroups() const override { return WelcomeUnassigned; }
  int MaximumVacationDays() const override { return MaxVacation; }
  bool VacationAcknowledgement() const override { return VacationAck; }
  QString AckLanguage() const override { return QStringLiteral("German"); }

  bool Birthdays = true;
  int Frequency = 12;
  bool Unassigned = false;
  bool WelcomeUnassigned = false;
  int MaxVacation = 90;
  bool VacationAck = true;
};

// A database under a fixed clock whose automated messages are recorded.
// The reminder sender stores the new reminder dates as the messages
// subsystem does; the expiry writer keeps its rows in the pending-request
// table.
class AutomatedMemberTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    dm->DatabaseOpen = true;
    SetClock(&clock);
    SetAutomationSettings(&settings);
    ClearReminderCache();
    TMemberMessageSenders senders;
    senders.SendBirthdayGreeting = [this](const TBirthdayGreeting& g) {
      greetings << g.Recipient.Email;
      return true;
    };
    senders.SendReminderMessage = [this](int member, int group) {
      reminders << QStringLiteral("%1:%2").arg(member).arg(group);
      if (!LocateMemberID(*dm, member, true)) return false;
      SetCurrentMemberLastReminder(*dm, group, true, 0, false);
      return true;
    };
    senders.SendVacationAcknowledgement = [this](const TVacationAcknowledgement& a) {
      acks << QStringLiteral("%1|%2|%3|%4|%5|%6")
                  .arg(a.Subject, a.MessageFile, a.Recipient.Email)
                  .arg(a.HistoryCode)
                  .arg(a.EnglishText, a.Text);
      return true;
    };
    SetMemberMessageSendersHook(senders);
    SetAcknowledgementTextHooks([](const QString& key, const QString& language) { return language + ":" + key; },
                                [](const QString& key) { return key; });
    InstallExpiryWriter();
  }
  void TearDown() override {
    SetMemberMessageSendersHook({});
    SetPendingRequestServicesHook({});
    SetAcknowledgementTextHooks({}, {});
    SetAutomationSettings(nullptr);
    SetClock(nullptr);
    ClearReminderCache();
    MemberListTest::TearDown();
  }

  void InstallExpiryWriter() {
    TPendingRequestServices s;
    s.SetVacationExpiryDate = [this](const TSmtpAddress& address, int member, int days, TDateTime date) {
      ++expiryWrites;
      TLORNEXTable& p = *dm->tblPending;
      p.SetFiltered(false);
      bool found = false;
      for (p.First(); !p.Eof(); p.Next()) {
        found = p.FieldByName("UserID")->AsInteger() == member && p.FieldByName("Action")->AsInteger() == -3;
        if (found) break;
      }
      const auto fill = [&](TLORNEXTable& t) {
        t.FieldByName("Action")->SetAsInteger(-3);
        t.FieldByName("UserID")->SetAsInteger(member);
        t.FieldByName("Email")->SetAsString(address.Email);
        t.FieldByName("Group")->SetAsInteger(0);
        SetDateTimeField(t, "Date", date);
        t.FieldByName("Details")->SetAsString(QString::number(days));
        SetDateTimeField(t, "ExpiryDate", days > 0 ? std::floor(date) + days : 0);
      };
      if (found) EditRecord(p, fill);
      else AppendRecord(p, fill);
      return true;
    };
    s.ClearVacationExpiry = [this](int member, bool vacationOnly) {
      TLORNEXTable& p = *dm->tblPending;
      p.SetFiltered(false);
      p.First();
      while (!p.Eof()) {
        if (p.FieldByName("UserID")->AsInteger() == member &&
            (!vacationOnly || p.FieldByName("Action")->AsInteger() == -3))
          p.Delete();
        else
          p.Next();
      }
      return true;
    };
    s.ProcessOldDoubleOptRequests = [] { return true; };
    s.ProcessExpiredVacations = [] { return true; };
    SetPendingRequestServicesHook(s);
  }

  // "code/detailID" of the history rows carrying the address.
  QStringList HistoryOf(const QString& email) {
    return HistoryWhere([&](TLORNEXTable& h) {
      return h.FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0;
    });
  }

  // "details|expiry date" of the member's vacation-expiry rows.
  QStringList ExpiryRows(int member) {
    QStringList rows;
    TLORNEXTable& p = *dm->tblPending;
    p.SetFiltered(false);
    for (p.First(); !p.Eof(); p.Next())
      if (p.FieldByName("UserID")->AsInteger() == member && p.FieldByName("Action")->AsInteger() == -3)
        rows << p.FieldByName("Details")->AsString() + "|" + DateText(DateTimeField(p, "ExpiryDate"));
    return rows;
  }

  // "yyyy-mm-dd", '' for an empty date.
  static QString DateText(TDateTime Date) { return Date > 0 ? DateToIsoText(Date) : QString(); }
  static TDateTime Day(int y, int m, int d, int hour = 10) { return EncodeDateTime(QDate(y, m, d), QTime(hour, 0)); }
  void SetNow(TDateTime value) { clock.Set(DateTimeToQDateTime(value)); }

  int AddMemberBorn(const QString& email, const QDate& birthday) {
    const int id = AddMember(email);
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) {
      SetDateTimeField(m, "Birthday", EncodeDateTime(birthday));
      m.FieldByName("BirthMonthDay")->SetAsInteger(birthday.month() * 100 + birthday.day());
    });
    return id;
  }

  TFixedClock clock{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  TTestAutomationSettings settings;
  QStringList greetings, reminders, acks;
  int expiryWrites = 0;
};

}  // namespace qvt::test
