#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "foundation/DateRoutines.h"
#include "memberdb/StatsChartData.h"

class TdmML;

// The group list of the statistics view without widgets: its filters, the
// column sets, the cell and export texts.

// The entries of the group filter, in their order.
enum TGroupListFilter {
  glfAll = 0, glfTopTen, glfBottomTen, glfPopular, glfUnpopular, glfActive, glfInactive, glfFindGroup, glfCount
};
QStringList GroupListFilterEntries();

// The top-ten and bottom-ten ID lists, computed on first use and kept for
// the owner's life.
class TTopGroupLists {
public:
  // REQUIRES: Bottom false for the largest groups, true for the smallest.
  const QString& IDs(TdmML& DM, bool Bottom);

private:
  std::optional<QString> fTop, fBottom;
};

struct TGroupFilterRequest {
  int Filter = glfAll;
  QString SearchText;  // the text of "Find Group"
  bool HideEmpty = false;
  int UniqueMembers = 0;  // the unique member total
  TDateTime Now = 0;
  QString TopTenIDs, BottomTenIDs;  // comma lists (used by their filters only)
};

// The filter text of the display table. "Find Group" matches the names that
// begin with the typed text taken literally (no wildcard of the user's own);
// an empty text matches no group.
QString GroupListFilterText(const TGroupFilterRequest& Request);
// The condition of "Find Group" alone.
QString FindGroupCondition(const QString& SearchText);

// Filters tblGroups_Display by Request (the top and bottom lists taken from
// Lists when the filter needs them), logs the filter, and answers the pie's
// slices of the groups it shows in member-count order. Small groups go into
// "Other Groups" except for the top, bottom and find filters.
std::vector<TPieSlice> FilterGroupList(TdmML& DM, TGroupFilterRequest Request, TTopGroupLists& Lists);
QString GroupPieTitle(int Filter);

// ---- columns

// The group list's columns in order, with their fields.
struct TGroupColumn {
  const char* Name;   // dxGroups...
  const char* Field;    // of the group table
  bool Footer;          // a sum (or count) in the footer
  const char* Caption;  // of the header
};
const std::vector<TGroupColumn>& GroupListColumns();
// The column sets of the menu.
enum TGroupColumnSet { gcsMembership = 0, gcsStatistics = 1, gcsSettings = 2, gcsAll = 3, gcsCustom = 4 };
// Whether Column is shown in Set; empty for gcsCustom (the user's choice stays).
std::optional<bool> GroupColumnVisible(int Set, const QString& Column, bool MemberSending);

// ---- cells

// The program-wide switches the Send... columns follow.
struct TGroupCellSettings {
  bool SubscribeAck = true, UnsubscribeAck = true, Welcome = true, Reminder = true, DoubleOptIn = true,
       DoubleOptOut = true;
  bool MemberSending = false;
  bool ReplyNameShown = false;  // the ReplyName column is visible
  QString DefaultSenderAddress;  // the default profile's sender as name and address text
  QString DefaultSenderName;
  QString DefaultProfileName;
  std::function<QString(int ID)> ProfileName;  // of a profile by ID, '' when unknown
};
struct TGroupCellText {
  QString Text;
  bool Grey = false;  // drawn in the button-shadow colour unless selected
  bool operator==(const TGroupCellText&) const = default;
};
// The shown text of Column for Value; Row gives another field of the same
// row by name (ReplyName for ReplyEmail). Every text is plain.
TGroupCellText GroupCellText(const QString& Column, const QString& Value,
                             const std::function<QString(const QString& Field)>& Row, const TGroupCellSettings& Settings);

// The footer of Column: the row count as "n Groups" under the Group column,
// Sum under the member count and the other counts, '' under the others.
QString GroupFooterText(const QString& Column, qint64 Rows, qint64 Sum);

// The date field that goes with a count field of the group table
// (JoinCount: LastJoinDate ...); '' for another field.
QString GroupCountDateField(const QString& CountField);

// The fields the group list export writes, in order.
const QStringList& GroupExportFields();
// The export's cell text: the six Send... fields as "Custom" (1), "None" (2)
// or "Default"; other fields unchanged.
QString GroupExportCellText(const QString& Field, const QString& Text);
