#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The country names of "Countries.ddt" in the program's folder, one a line,
// read on the first call of the run.

// Replaces List's lines by the country names. A file that cannot be read
// shows "Unable to load country list!" once; List then stays empty.
void LoadCountryList(QStringList& List);
// Forgets the names read, so the next call reads the file again (tests).
void ResetCountryList();

// Which of Names start checked: those found in Blocked, case ignored.
QList<bool> PreselectedCountries(const QStringList& Names, const QStringList& Blocked);

// Shows "Select Blocked Countries" with every country checked that is in
// Countries; OK replaces Countries by the checked names in list order and
// answers true, Cancel leaves it and answers false.
bool SelectBlockedCountries(QWidget* Owner, QStringList& Countries);
