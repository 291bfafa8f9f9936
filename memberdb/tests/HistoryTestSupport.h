#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "foundation/ListOptions.h"
#include "memberdb/HistoryServices.h"

namespace qvt::test {

// History services with settings and groups set by the test, installed for
// the object's lifetime.
class ScopedHistoryServices : public THistoryServices {
public:
  ScopedHistoryServices() { SetHistoryServices(this); }
  ~ScopedHistoryServices() override { SetHistoryServices(nullptr); }
  ScopedHistoryServices(const ScopedHistoryServices&) = delete;
  ScopedHistoryServices& operator=(const ScopedHistoryServices&) = delete;

  bool Disabled = false;
  bool Deep = false;
  int Method = 1;
  int Ratio = 3;
  bool Exclusive = false;
  TBlockingOptions Blocking;
  QMap<int, QString> Groups;  // ID to name
  QMap<int, QString> Subjects;  // sent-message index to subject
  QMap<int, QString> Commands;  // command index to word
  std::vector<std::pair<int, TDateTime>> Statistics;  // kind, date of each event recorded
  QString GroupNames;  // the names of any ID list
  mutable QString GroupIDs;  // the last ID list asked for
  QString WindowTitle;  // the removal-record window shown last
  QStringList WindowLines;
  QMap<QString, QString> Languages;  // name to code
  QStringList Custom;  // the current member's custom fields

  bool HistoryDisabled() const override { return Disabled; }
  bool DeepLogging() const override { return Deep; }
  int ResponseMethod() const override { return Method; }
  int HardBounceRatio() const override { return Ratio; }
  const TBlockingOptions& BlockingOptions() const override { return Blocking; }
  bool MembershipTableExclusive() const override { return Exclusive; }
  QString GroupName(int GroupID) const override { return Groups.value(GroupID); }
  int GroupID(const QString& Name) const override {
    for (auto it = Groups.begin(); it != Groups.end(); ++it)
      if (it.value().compare(Name, Qt::CaseInsensitive) == 0) return it.key();
    return -1;
  }
  QString SentMessageSubject(int MessageID) const override { return Subjects.value(MessageID); }
  QString RemoteCommandWord(int Index) const override { return Commands.value(Index); }
  QString AddressRefusalText(const QString& Email) const override {
    return Email.contains('@') ? "Unknown" : "Missing @";
  }
  QString GroupIDListToNames(const QString& IDs) const override {
    GroupIDs = IDs;
    return GroupNames;
  }
  void ShowRemovalRecordWindow(const QString& Title, const QStringList& Lines) override {
    WindowTitle = Title;
    WindowLines = Lines;
  }
  QStringList CurrentMemberCustomFields() const override { return Custom; }
  QString LanguageNameToCode(const QString& Name) const override { return Languages.value(Name); }
  void RecordStatisticsEvent(int Kind, int /*Amount*/, TDateTime Date) override { Statistics.emplace_back(Kind, Date); }
};

}  // namespace qvt::test
