#pragma once

#include <QString>

class Tfrmmain;
class TXDataGrid;

// Wires the office stand-ins into the program: the word-processor document
// conversion of the editors, the statistics view's grid print and save,
// and "Print Members..." (the mailing-list print dialog).
void InstallOfficeProgramServices(Tfrmmain& Window);

// The grid print and save of an address grid (its e-mail column named
// "colEmail", a name column "colName" when it has one).
void SaveAddressGrid(TXDataGrid* Grid, const QString& FileStem);
void PrintAddressGrid(TXDataGrid* Grid, const QString& Heading);
