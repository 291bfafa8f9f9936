#pragma once

#include <QString>
#include <QStringList>

class TdmML;

// The member search's conditions as statement text. Every value enters the
// text in a checked form: text through SqlText, numbers, dates and yes/no
// values parsed and written back as literals (a value that does not parse
// raises EError), and field names only when they are member-table or custom
// fields. Each comparison comes back in parentheses, so that joined
// conditions keep their meaning.

// One comparison of FieldSQL (a field already in statement form, e.g.
// "\"Country\"" or "L2.\"ValueStr\"") with Value (and Value2 for a range).
// Evaluator is the search's operator code 0..11. AsText compares upper-cased
// text (Mobile by its last 15 digits in MobileRaw); IsDate reads the values
// as dates; otherwise they are numbers or yes/no. Raises EError "Unknown
// evaluator" for an operator that does not apply to the kind, and "Invalid
// number: " / "Invalid date: " for a value that does not parse.
QString BuildFieldCondition(const QString& FieldSQL, int Evaluator, const QString& Value, const QString& Value2,
                            bool AsText, bool IsDate);

// Whether values of the kind are compared as they are (numbers, dates,
// yes/no, sent messages, annual dates) instead of as upper-case text.
bool IsKindComparedAsIs(int Kind);

// The UPDATE writing NewMarker into SearchHit of the members meeting the
// condition: FieldOrCategory a member field, "Common Fields", "Address
// Fields" or "CustomFields" (the custom values, of CustomFieldName when that
// names a live custom field); Values (an empty list counts as one empty
// value) are OR-joined, or AND-joined for the negative operators 1, 3 and 9,
// across every field of a category alike. With RestrictMarker 0 or more only
// members whose SearchHit is RestrictMarker are written. An unknown field
// raises EError "Unknown field: ".
QString BuildSearchUpdateSQL(TdmML& DM, const QString& FieldOrCategory, int Kind, int Evaluator,
                             const QStringList& Values, const QString& Value2, int NewMarker, int RestrictMarker,
                             const QString& CustomFieldName);
