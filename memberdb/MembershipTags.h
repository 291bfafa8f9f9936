#pragma once

#include <QString>

// The source tag of a membership row ("InsertionInfo"): "~", the decimal
// code and, with a detail, "~" and the detail. A field may hold two tags
// separated by "|"; the first is the main source.

// Codes callers pass.
constexpr int stAdminAdjustment = 100;
constexpr int stWebForm = 101;
constexpr int stImportFile = 107;
constexpr int stExampleMember = 113;
constexpr int stAdminProcessing = 116;

QString MakeTildeTag(int Code, const QString& Detail = QString());
// The display text of one tag; a text without the leading "~" is returned
// unchanged, an unknown code as the tag without its "~". The code goes to
// FirstCode while that is still -1.
QString DescribeTildeTag(const QString& Tag, int& FirstCode);
// The text of one or two tags (joined by a line break); Code is the first
// tag's code, -1 when there is none.
QString DescribeInsertionInfo(const QString& Info, int& Code);
