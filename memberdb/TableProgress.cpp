#include "memberdb/TableProgress.h"

#include <cmath>

#include "foundation/NumberRoutines.h"

namespace {

struct TWeight {
  const char* Component;
  int Base;
  int Weight;
};

constexpr TWeight kWeights[] = {
    {"tblMain", 0, 100},          {"tblGroups", 100, 2},    {"tblLinks", 102, 60},
    {"tblSendTasks", 162, 20},    {"tblHistory", 182, 200}, {"tblStats", 382, 6},
    {"tblPending", 388, 10},      {"tblSendLog", 398, 40},  {"tblErrors", 438, 10},
    {"tblRemoved", 448, 30},      {"tblCustomFieldList", 478, 1}, {"tblAssignedCustomFields", 479, 30},
};
constexpr TWeight kOther = {"", 509, 6};
constexpr int kTotal = 515;

struct TDisplayName {
  const char* FileName;
  const char* Name;
};

constexpr TDisplayName kDisplayNames[] = {
    {"qvt_main.dat", "Members Table"},          {"qvt_stat.dat", "Statistics Table"},
    {"qvt_link.dat", "Membership Table"},       {"qvt_hist.dat", "History Table"},
    {"qvt_task.dat", "Sending Tasks Table"},    {"qvt_opts.dat", "Pending Members Table"},
    {"qvt_errs.dat", "Processing Errors Table"}, {"qvt_rmvd.dat", "Removed Members Table"},
    {"qvt_sent.dat", "Sending History Table"},  {"qvt_grps.dat", "Groups Table"},
    {"qvt_cust.dat", "Additional Fields Table"}, {"qvt_clnk.dat", "Custom Fields Table"},
    {"qvt_blok.dat", "Blocked Addresses Table"},
};

}  // namespace

int TableProgressPercent(const QString& Component, int PercentDone) {
  TWeight weight = kOther;
  for (const TWeight& w : kWeights)
    if (Component == QLatin1String(w.Component)) weight = w;
  const int part = weight.Base + static_cast<int>(std::nearbyint(double(PercentDone) * weight.Weight / 100.0));
  return CalcPercent(part, kTotal, true);
}

QString TableDisplayName(const QString& FileName) {
  for (const TDisplayName& d : kDisplayNames)
    if (FileName.compare(QLatin1String(d.FileName), Qt::CaseInsensitive) == 0) return QString::fromLatin1(d.Name);
  return FileName;
}
