#include "mainwindow/CustomFilterCatalogue.h"

#include <QStringList>

#include "foundation/ServiceRegistry.h"

namespace {
TServiceHook<const TCustomFilterCatalogue*()> gCatalogue{"SetCustomFilterCatalogueHook",
                                                         "the custom filter catalogue"};
}  // namespace

const TCustomFilterCatalogue* CustomFilterCatalogue() { return gCatalogue.Provided() ? gCatalogue() : nullptr; }

void SetCustomFilterCatalogueHook(std::function<const TCustomFilterCatalogue*()> Hook) { gCatalogue.Set(std::move(Hook)); }

const TCustomFilterCatalogue& DialogsCustomFilterCatalogue() {
  static const TCustomFilterCatalogue catalogue = [] {
    TCustomFilterCatalogue c;
    c.Name = &GetCustomFilterName;
    c.IsHeading = &IsCustomFilterHeading;
    c.IsSeparator = &IsCustomFilterSeparator;
    c.NumberLabel = &GetCustomFilterNumberLabel;
    c.Inputs = [](int Index) {
      TCustomFilterInputs i;
      i.Number = CustomFilterHasNumber(Index);
      i.Unit = CustomFilterHasUnit(Index);
      i.Label = CustomFilterHasLabel(Index);
      i.Text = CustomFilterHasText(Index);
      i.Buttons = CustomFilterHasButtons(Index);
      return i;
    };
    c.Buttons = &GetOtherFilterButtonTexts;
    c.BuildCondition = &BuildCustomFilterCondition;
    c.Units = &CustomFilterUnits;
    c.TextHint = &CustomFilterTextHint;
    return c;
  }();
  return catalogue;
}
