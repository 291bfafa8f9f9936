#pragma once

#include <QList>
#include <QString>

class TdmML;
class Tfrmmain;
struct TExportDataParams;

// The selected members' IDs as the batch operation Operation collects them
// (action 23); false when that failed or gave none.
bool CollectSelectedMemberIDs(Tfrmmain& Window, const QString& Operation, QList<int>& IDs);
// Runs one member export of DB with the program's settings; its result.
bool RunMemberExport(Tfrmmain& Window, TdmML& DB, const TExportDataParams& Params);

// Wires "Export Members..." into the program: the export dialog over the
// window's view, selection and checked group, its export through the
// export module with the program's settings.
void InstallMemberExportProgramServices(Tfrmmain& Window);
