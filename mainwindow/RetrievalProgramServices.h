#pragma once

class Tfrmmain;
struct TAccountRetrieval;
struct TRetrievalRequest;

// The account-run command: the retrieval window of one account for the
// list-mail check, the auto-responder rules for its run order, and the
// services the retrieval pipeline reads of the running program.
void InstallRetrievalProgramServices(Tfrmmain& Window);

// The run's switches for a request of the list-mail check.
TRetrievalRequest RetrievalRequestOf(const TAccountRetrieval& Request);
