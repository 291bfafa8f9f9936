#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The steps of the member search: each step marks members by writing a
// search-hit number into SearchHit with one statement, and the result of
// the search is the set of members carrying the current hit number.

// Search types, as the search bar's type list orders them.
enum TSearchType { stNewSearch = 0, stWithinResults = 1, stAddToResults = 2, stRemoveFromResults = 3 };

// One condition of a search step, as the search bar holds it.
struct TSearchStep {
  QString FieldName;   // member field, "Common Fields", "Address Fields", "Group", "HIST:n", custom or message field
  int Kind = 1;        // the value kind of GetFieldValueKind
  int Evaluator = 0;   // operator code 0..11
  QString Value;       // one value or a comma list
  QString Value2;      // the upper bound of a range
  int SearchType = stNewSearch;
};

// The values of a comma list: split at commas outside double quotes, items
// trimmed and unquoted, empty items dropped; Language values become their
// two-letter codes and Sex values "M" or "F".
QStringList ExpandSearchValues(const QString& FieldName, const QString& Value);

// The IDs (comma list, "-1" when none) of the live groups whose names meet
// the condition; Message (when none matches and it is not empty) is shown.
QString FindGroupsByCondition(TdmML& DM, const QString& Operator, const QString& Value, const QString& Message);

// The statement of one step. CurrentHit is the hit number of the result so
// far; ResultHit receives the number the result carries after the step (a
// new number for a new search and a search within the results, taken above
// every SearchHit in the table; the current one when adding or removing).
// Removing writes 0, which no hit number ever is. Returns '' when there is
// nothing to run (a message field without a message reference). Raises
// EError for values or fields the builders refuse.
QString BuildSearchStepSQL(TdmML& DM, const TSearchStep& Step, int CurrentHit, int& ResultHit);

// The description of a step, e.g. Country is "France" (FieldCaption without a
// leading "!"); a value longer than 60 characters is "within selection"
// for countries, languages and groups, else cut with "...".
QString DescribeSearchStep(const QString& FieldCaption, const TSearchStep& Step);
// The line a step adds to the list of steps: the description behind "AND ",
// "OR " or "AND NOT " by search type; the description alone for a new search.
QString SearchStepLine(const QString& Description, int SearchType);

// The field list's recently used block: the heading "!Recently Used", the
// fields, most recent first, and a separator (an empty item). Moves Text to
// the top of the block (inserting the block when missing), removing an older
// copy from the block, keeping at most 6 fields.
void AddRecentSearchField(QStringList& Items, const QString& Text);
// The fields of the recently used block of Items.
QStringList RecentSearchFieldsOf(const QStringList& Items);
constexpr int MaxRecentSearchFields = 6;
