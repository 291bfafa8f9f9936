#include "memberdb/HistoryCriteria.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "foundation/Exceptions.h"
#include "memberdb/HistoryCodes.h"

namespace {

constexpr const char* CodeField = "HistoryCode";
constexpr const char* CriterionPrefix = "HIST:";

struct THistoryFamily {
  const char* Caption;
  int First, Last;
};

constexpr std::array<THistoryFamily, 14> Families{{
    {"Administrator History", 1000, 1011},
    {"Subscribe History", 9000, 9017},
    {"Update History", 10000, 10007},
    {"Unsubscribe History", 11001, 11009},
    {"Double Opt-In/Out History", 7000, 7001},
    {"Message Sending History", 6000, 6024},
    {"Member Sending History", 5000, 5009},
    {"Undeliverable Message History", 1999, 2009},
    {"Customer Relationship Management", 14000, 14012},
    {"Outlook Contacts Synchronization", 13000, 13015},
    {"Vacation History", 12000, 12004},
    {"Tracking History", 8000, 8005},
    {"Automated Message History", 3000, 3011},
    {"Serious Error History", -117, -100},
}};

// Codes that never get an item of their own in the kinds list.
constexpr std::array<int, 5> UnlistedKinds{2004, 3002, 9013, 10004, 11008};

constexpr std::array<int, 37> Criteria{-1,    9001,  10002, 10007, 11002, 6005,  5007,  6014,  6019,  6017,
                                       3009,  3008,  3003,  3011,  3010,  8003,  12001, 12000, 2005,  2006,
                                       -99,   2000,  -33,   14000, 14001, 14002, 14003, 14004, 14005, -34,
                                       14006, 14007, 14008, 14009, 14010, 14011, 14012};

constexpr std::array<int, 39> GroupHistoryCodes{1001, 1008, 1007, 5002, 5003, 1005, 6011, 6009, 3000, 3004,
                                                7000, 3001, 7001, 3003, 3011, 9001, 1011, 9002, 9003, 9004,
                                                9005, 9006, 9008, 9010, 9011, 9012, 9014, 9015, 11002, 11003,
                                                11004, 5008, 6020, 6002, 6021, 6022, 6023, 1004, 8004};

QString JoinCodes(std::initializer_list<int> Codes) {
  QStringList items;
  for (int code : Codes) items << QString::number(code);
  return items.join(',');
}

void AddCodeItem(QStringList& Strings, int Code) {
  Strings << QString("%1~%2~%3=%4").arg(QString::number(GetHistoryIcon(Code)), GetHistoryTitle(Code), CodeField,
                                          QString::number(Code));
}

}  // namespace

void FillHistoryKinds(QStringList& Strings) {
  Strings.clear();
  for (const THistoryFamily& family : Families) {
    if (Strings.size() > 1) Strings << QString();
    Strings << QString("-1~%1~(%2>=%3) and (%4<=%5)")
                   .arg(family.Caption, CodeField, QString::number(family.First), CodeField,
                        QString::number(family.Last));
    for (const THistoryCode& code : HistoryCodeTable()) {
      if (code.Code < family.First || code.Code > family.Last) continue;
      if (std::find(UnlistedKinds.begin(), UnlistedKinds.end(), code.Code) != UnlistedKinds.end()) continue;
      AddCodeItem(Strings, code.Code);
    }
    if (family.First == 1000) AddCodeItem(Strings, 4003);
  }
}

QString MakeHistoryCriterion(int Code) { return CriterionPrefix + QString::number(Code); }

bool IsHistoryCriterion(const QString& Text) { return Text.startsWith(CriterionPrefix); }

int ParseHistoryCriterion(const QString& Criterion) {
  bool ok = false;
  const int code = Criterion.mid(5).toInt(&ok);
  if (!ok) throw EError("Unknown history item!");
  return code;
}

void FillHistoryCriteria(QStringList& Strings) {
  for (int code : Criteria) Strings << MakeHistoryCriterion(code);
}

QString GetHistoryCriterionCodes(int Code) {
  switch (Code) {
    case 2000: return JoinCodes({2000, 1999, 2008, 2009, 2007, 2002});
    case 3010: return JoinCodes({3010, 3004, 7000, 3001, 7001, 3007, 3006, 3000, 3005});
    case 8003: return JoinCodes({8003, 8000, 8004, 8005});
    case 9001: return JoinCodes({9001, 9006, 1011});
    case 10002: return JoinCodes({10002, 1002});
    case 10007: return JoinCodes({10007, 1000, 10006, 1005});
    case 12000: return JoinCodes({12000, 12003});
    case -99:
      return JoinCodes({14000, 14006, 14007, 14008, 14009, 14010, 8005, 8004, 8003, 8000, 9001, 9006, 11002, 10002,
                        10006, 10007, 5006, 3000, 3001, 12001, 12000});
    case -34: return JoinCodes({14006, 14007, 14008, 14009});
    case -33: return JoinCodes({14000, 14001, 14002, 14003, 14004, 14005});
    case -1: return QString();
  }
  return QString::number(Code);
}

QString GetHistoryCriterionDisplay(int Code, int& Icon) {
  Icon = GetHistoryIcon(Code);
  switch (Code) {
    case -1: Icon = 104; return "Any History";
    case -99: Icon = 158; return "Any activity";
    case -34: Icon = 158; return "Any customer response";
    case -33: Icon = 148; return "Any customer contact";
    case 2000: return "Message returned as undeliverable";
    case 3010: Icon = 145; return "Sent other automated message";
    case 8003: Icon = 241; return "Read or responded to message";
  }
  return GetHistoryTitle(Code);
}

int GetSubscriptionGroupID(int HistoryCode, int DetailID) {
  return HistoryCode == 9001 || HistoryCode == 1011 ? DetailID : -1;
}

QString GetGroupHistoryFilter(int GroupID) {
  if (GroupID <= 0) return QString();
  QStringList codes;
  for (int code : GroupHistoryCodes) codes << QString::number(code);
  return QString("(\"%1\" IN (%2)) AND (\"%3\" = %4)").arg(CodeField, codes.join(','), "DetailID",
                                                            QString::number(GroupID));
}
