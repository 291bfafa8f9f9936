#pragma once

#include <QString>

class Tfrmmain;
class TXDataGrid;
struct TPrinterAccess;

// Wires the office stand-ins into the program: the word-processor document
// conversion of the editors, the statistics view's grid print and save,
// and "Print Members..." (the mailing-list print dialog).
void InstallOfficeProgramServices(Tfrmmain& Window);

// The grid print and save of an address grid (its e-mail column named
// "colEmail", a name column "colName" when it has one).
void SaveAddressGrid(TXDataGrid* Grid, const QString& FileStem);
void PrintAddressGrid(TXDataGrid* Grid, const QString& Heading);

// The printers the statistics grid print offers (the system's until set;
// an empty access sets them back).
void SetStatisticsGridPrinters(const TPrinterAccess& Printers);
