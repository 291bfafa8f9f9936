/*
 * Works out the wizard's caption, heading and page moves from Page and InUse, so that an unused
 * mapping page is neither counted nor reached.
 */
#include "importexport/ImportWizardPages.h"

QString TImportWizardPages::Caption() const {
  int total = 0, current = 0;
  for (int p = 0; p < 3; ++p) {
    if (!InUse(p)) continue;
    ++total;
    // Without multiple columns, Page 2 gives current 2 and total 2: "Step 2 of 2".
    if (p <= Page) ++current;
  }
  return QStringLiteral("Import Contacts (Step %1 of %2)").arg(current).arg(total);
}

QString TImportWizardPages::Heading() const {
  switch (Page) {
    case 0: return QStringLiteral("Import Contacts into your Mailing List");
    case 1: return QStringLiteral("Specify Destination for Import Fields");
    default: return QStringLiteral("Other Import Options");
  }
}

int TImportWizardPages::NextPage() const {
  for (int p = Page + 1; p < 3; ++p)
    if (InUse(p)) return p;
  return Page;
}

int TImportWizardPages::PreviousPage() const {
  for (int p = Page - 1; p >= 0; --p)
    if (InUse(p)) return p;
  return Page;
}
