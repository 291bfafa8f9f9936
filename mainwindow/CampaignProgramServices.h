#pragma once

class Tfrmmain;

// The campaign window behind Tfrmmain::PromptToSendCampaign: "New
// Campaign...", a ".xcamp" opened by type, and the open campaign's
// recipients and profile for the automated-message editor's preview.
void InstallCampaignServices(Tfrmmain& Window);
