#pragma once

// Shows "Sending Profiles" over the active window; True when closed with
// OK. An error is logged and shown, and gives False.
bool PromptToEditSendingProfiles();
