#pragma once

// Whether Exchange-format addresses are to be resolved: asked once per run.
// -1 not asked yet, 0 no, 1 yes.
int ExchangeAddressDetection();
// Asks while the answer is not known yet; the tri-state afterwards.
int AskExchangeAddressDetection();
// Forgets the answer (a new run).
void ResetExchangeAddressDetection();
