/*
 * Reads the country names once into a list kept for the run and lets the user tick some of them in
 * a dialog. SelectBlockedCountries takes the names from LoadCountryList, turns the caller's
 * countries into ticks and hands the ticked names back after OK.
 */
#include "gui/dialogs/CountryList.h"

#include <QDir>

#include <optional>

#include "dialogs/AddressDataFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditCountries.h"

namespace {
std::optional<QStringList> gCountries;  // the program-wide list once read
}

void LoadCountryList(QStringList& List) {
  if (!gCountries) {
    bool ok = false;
    // A missing file was told by its finder; only a file that cannot be read is told here.
    const QString file = AddressDataFile(QStringLiteral("Countries.ddt"));
    QStringList names = file.isEmpty() ? QStringList() : ReadTextLines(file, &ok);
    names.removeAll(QString());
    // A failed read is kept as an empty list, so later calls neither try the file nor show the
    // message again until ResetCountryList.
    gCountries = ok ? names : QStringList();
    if (!ok && !file.isEmpty()) ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load country list!"));
  }
  List = *gCountries;
}

void ResetCountryList() { gCountries.reset(); }

QList<bool> PreselectedCountries(const QStringList& Names, const QStringList& Blocked) {
  QList<bool> checked;
  // Gives one flag per name at the same index: France and Spain with "spain" blocked give false,
  // true.
  for (const QString& name : Names) checked << Blocked.contains(name, Qt::CaseInsensitive);
  return checked;
}

bool SelectBlockedCountries(QWidget* Owner, QStringList& Countries) {
  QStringList names;
  LoadCountryList(names);
  TdlgEditCountries dlg(Owner);
  dlg.setWindowTitle(QStringLiteral("Select Blocked Countries"));
  dlg.SetHeading(QStringLiteral("Block countries from joining your mailing list:"));
  dlg.SetItems(names, PreselectedCountries(names, Countries));
  if (dlg.exec() != QDialog::Accepted) return false;
  Countries = dlg.CheckedItems();
  return true;
}
