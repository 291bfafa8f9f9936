#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

class TdmML;

// The member analysis of the statistics view: the members counted by the
// values of one member field, as chart items and legend texts.

enum TMemberDetailChart { mdcNone, mdcPie, mdcBar };
struct TMemberDetailType {
  int Values = 0;  // how many values are shown
  TMemberDetailChart Chart = mdcNone;
};
// The display types of the type combo, in order, and what each shows.
QStringList MemberDetailTypeEntries();
TMemberDetailType MemberDetailType(int Index);

enum TMemberDetailFieldKind { mdkPlain, mdkDate, mdkCustom, mdkInteger };

struct TMemberDetailQuery {
  QString FieldName;  // the member-table field or the custom field's name
  TMemberDetailFieldKind Kind = mdkPlain;
  int CustomFieldID = -1;
  TMemberDetailType Type;
  int TimeScale = 2;  // of a date field: 0 daily, 1 weekly, 2 monthly, 3 quarterly, 4 annually
  int GroupID = -1;   // -1 all members
};

// The kind of the field named by a field combo's text.
TMemberDetailFieldKind MemberDetailFieldKind(TdmML& DM, const QString& FieldName);
// The grouping statement of Query.
QString MemberDetailStatement(TdmML& DM, const TMemberDetailQuery& Query);
// The label of a date part value at TimeScale: weekday and month names,
// "Mon d" of a week (a week past the year's last day reads "Dec 31"), else
// the value.
QString MemberDetailDatePartText(int TimeScale, int Value);

struct TMemberDetailItem {
  QString Label;
  int Value = 0;
  QColor Color;
  bool operator==(const TMemberDetailItem&) const = default;
};
struct TMemberDetailResult {
  QString Title;                         // "Membership by ..."
  std::vector<TMemberDetailItem> Bars;   // in the order counted
  std::vector<TMemberDetailItem> Slices; // the bars from the last to the first
  QStringList Legend;                    // the heading, then one text per item
  QString Error;                         // an exception's message; no items then
};

// One row of the grouping statement: its value as text and its count.
struct TMemberDetailRow {
  QString Value;
  QString Count;
};
// The items of Rows (in the statement's order): at most Type.Values items of
// positive counts, then, when rows were left or none counted, the remainder
// of MemberTotal as "Other" (or "Unspecified").
void AddMemberDetailItems(const TMemberDetailQuery& Query, const std::vector<TMemberDetailRow>& Rows,
                          int MemberTotal, TMemberDetailResult& Result);
// Runs the statement of Query and builds the items; MemberTotal is the
// number of members analysed (the unique total, or the group's members).
TMemberDetailResult BuildMemberDetail(TdmML& DM, const TMemberDetailQuery& Query, const QString& FieldCaption,
                                      int MemberTotal);

// Legend texts: "^" and a heading, or label "~" count "~" colour.
QString MemberDetailLegendText(const TMemberDetailItem& Item);
struct TMemberDetailLegend {
  bool Heading = false;
  QString Label;  // the heading's text for a heading
  int Count = 0;
  QColor Color;   // invalid when the colour text does not convert
};
TMemberDetailLegend ParseMemberDetailLegend(const QString& Text);
