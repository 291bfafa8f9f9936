#pragma once

#include <QString>

class TdmML;
class TXStringGrid;

// Reads "FIELDNAME,DATA" or "FIELDNAME=DATA" lines from FileName into the
// custom field grid (names in column 0, values in column 1). The separator
// is "," when the text's first "," comes before its first "=" (or there is
// no "="), else "=". A name not in the grid with a value asks once whether
// unknown fields become new Text fields. True when a value was set or a row
// added; errors are shown and the rows set so far stay.
bool ImportCustomFieldValues(TdmML& DM, TXStringGrid& Grid, const QString& FileName);
