#pragma once

#include <QString>
#include <QStringList>

class Tfrmmain;
class TdmML;

// The Advanced entries of the mode tree's menu that act on the database and
// the program: the SQL editor, the daily tasks, the structure check of any
// database, the subscription import, the confirmation of automated actions,
// the debug-logging items and sending without the ISP limits; and the debug
// panel's controls.
void InstallToolMenuCommands(Tfrmmain& Window);

// Runs the SQL the user typed (its lines as one statement) on the database
// in a transaction of its own: committed when it ran, rolled back on an
// error or a cancel, so a failed statement changes nothing. The member table
// is refreshed and the result shown. False when nothing was committed.
bool RunTypedSqlStatement(TdmML& DM, const QStringList& Lines);

// Brings the tables of the database in Folder to the current layout with
// progress, checking each and keeping the engine's backups.
void CheckDatabaseStructure(const QString& Folder, const QString& Password, bool CompressIndexes);

// The explanation of the subscription file that "Advanced Subscription
// Import..." asks about.
QString AdvancedSubscriptionImportQuestion();
