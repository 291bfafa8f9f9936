#pragma once

#include <QString>
#include <QStringList>

// The history kinds list of the history views and the history criteria of
// the member search.

// Fills the history kinds list: per family a header item "-1~caption~range
// filter", then one item "icon~title~code filter" per code; an empty item
// between families. The filters name the history table's HistoryCode field.
void FillHistoryKinds(QStringList& Strings);

// "HIST:" followed by the code.
QString MakeHistoryCriterion(int Code);
// Whether the text begins with "HIST:".
bool IsHistoryCriterion(const QString& Text);
// The code of a criterion; raises EError "Unknown history item!" when the
// text after "HIST:" is not a whole number.
int ParseHistoryCriterion(const QString& Criterion);
// The 37 criteria of the member search, in their order.
void FillHistoryCriteria(QStringList& Strings);
// The codes a criterion code stands for, joined by ","; '' for -1 (any history).
QString GetHistoryCriterionCodes(int Code);
// The caption of a criterion code and its icon.
QString GetHistoryCriterionDisplay(int Code, int& Icon);

// The group a subscription row names (DetailID for 9001 and 1011), else -1.
int GetSubscriptionGroupID(int HistoryCode, int DetailID);
// The filter of a group's history rows; '' for a group ID of 0 or less.
QString GetGroupHistoryFilter(int GroupID);
