#pragma once

// Installs the POP login of POP before SMTP behind the sending module's
// hook (sending/mailsend/MailSendHooks.h): the POP3 client connects within
// 30 seconds, logs in and logs out.
void InstallPopLoginService();
