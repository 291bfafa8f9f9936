#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "dialogs/CustomFilters.h"

// What the Other Filters view needs of the custom filter catalogue: names
// for drawing the combo, the inputs and buttons each filter takes and the
// condition it sets as the member table's filter. The catalogue is
// installed at start-up; without it the combo shows bare numbers and no
// filter can be chosen.

// The inputs one filter shows.
struct TCustomFilterInputs {
  bool Number = false;   // spnCustomFilter
  bool Unit = false;     // cmbCustomFilterDateMod
  bool Label = false;    // lblCustomFilterText
  bool Text = false;     // edtCustomFilter
  bool Buttons = false;  // btnOtherFilterSelected and btnOtherFilterAll
};

struct TCustomFilterCatalogue {
  std::function<QString(int Index)> Name;  // empty for separators
  std::function<bool(int Index)> IsHeading;
  std::function<bool(int Index)> IsSeparator;
  std::function<QString(int Index)> NumberLabel;
  std::function<TCustomFilterInputs(int Index)> Inputs;
  std::function<bool(int Index, TOtherFilterButtonTexts& Buttons)> Buttons;  // false: no buttons
  std::function<QString(int Index, int Number, const QString& Text, int Unit, const TCustomFilterContext& Context)>
      BuildCondition;
  // The unit combo's items and the text box's hint.
  std::function<QStringList()> Units;
  std::function<QString()> TextHint;
};

// The installed catalogue, or null (the missing service is logged once).
const TCustomFilterCatalogue* CustomFilterCatalogue();
// Installs a provider; an empty function removes it.
void SetCustomFilterCatalogueHook(std::function<const TCustomFilterCatalogue*()> Hook);
// The catalogue of the dialogs layer, which the program installs.
const TCustomFilterCatalogue& DialogsCustomFilterCatalogue();
