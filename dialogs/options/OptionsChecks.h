#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "dialogs/options/OptionsPages.h"
#include "foundation/UserMessages.h"

class TOptionsModel;

// One OK check of the Options window as data: when it speaks, what it says
// and how, which answers keep the window open (on which page) and what it
// corrects. A check without text acts silently.
struct TOptionsCheck {
  using TApplies = std::function<bool(TOptionsModel&)>;
  using TText = std::function<QString(const TOptionsModel&)>;
  using TStops = std::function<bool(TMessageAnswer)>;
  using TCorrection = std::function<void(TOptionsModel&, TMessageAnswer)>;
  TOptionsCheck(int Step, TApplies Applies, TText Text, TMessageKind Kind = TMessageKind::Information,
                TMessageButtons Buttons = TMessageButtons::OK, bool DontShowAgain = false, TStops Stops = nullptr,
                TOptionsPage Page = TOptionsPage::Groups, bool ShowPage = true, TCorrection Correction = nullptr,
                bool ReportAsFailure = false)
      : Step(Step), Applies(std::move(Applies)), Text(std::move(Text)), Kind(Kind), Buttons(Buttons),
        DontShowAgain(DontShowAgain), Stops(std::move(Stops)), Page(Page), ShowPage(ShowPage),
        Correction(std::move(Correction)), ReportAsFailure(ReportAsFailure) {}

  int Step;  // its place in the order, from 1
  // True when the check has something to say or do (it may ask the program:
  // the group checks tell the user themselves).
  std::function<bool(TOptionsModel&)> Applies;
  std::function<QString(const TOptionsModel&)> Text;  // empty: nothing shown
  TMessageKind Kind = TMessageKind::Information;
  TMessageButtons Buttons = TMessageButtons::OK;
  bool DontShowAgain = false;  // asked with the don't-show-again dialog ("To Address Warning")
  // The answers that stop the OK (the window stays open); null: none.
  std::function<bool(TMessageAnswer)> Stops;
  TOptionsPage Page = TOptionsPage::Groups;  // shown when it stops
  bool ShowPage = true;
  // Applied after the answer, before stopping or going on; null: none.
  std::function<void(TOptionsModel&, TMessageAnswer)> Correction;
  // Reported as a failure of saving rather than shown as a message.
  bool ReportAsFailure = false;
};

// The eighteen checks in their order.
const std::vector<TOptionsCheck>& OptionsChecks();
