/*
 * Serves each hook call with a short-lived POP client that logs in and out again, so no connection
 * outlives the call.
 */
#include "incoming/PopLogin.h"

#include "incoming/Pop3Client.h"
#include "sending/mailsend/MailSendHooks.h"

void InstallPopLoginService() {
  SetPopLoginHook([](const TPopLogin& Login) {
    TPop3Client client;
    client.SetExtraCaCertificates(Login.CaCertificates);
    client.SetImplicitTlsPort(Login.ImplicitTlsPort);
    if (Login.Log) client.SetLogHook(Login.Log);
    Pop_Connect(client, Login.Settings, 30000);
    Pop_Disconnect(client);
  });
}
