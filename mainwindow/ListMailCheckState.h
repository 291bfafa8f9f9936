#pragma once

class TRetrievalWindow;

// The run-time state of the list-mail check.
struct TListMailCheckState {
  bool Running = false;                 // a check is under way
  bool RetrievingInBackground = false;  // the current account is fetched while the window is hidden
  TRetrievalWindow* BackgroundWindow = nullptr;  // its retrieval window
  bool NoRetrievalTasks = false;        // none active, or disabled after an error; cleared by a settings load
  bool NoAutoResponderRules = false;    // the last reading found no rule
  int Counter = 0;                      // the account being fetched, from 1
  int Total = 0;                        // the accounts of the check
  bool UserAsked = false;               // a command or switch started the check
};
