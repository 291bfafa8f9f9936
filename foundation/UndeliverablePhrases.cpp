#include "foundation/UndeliverablePhrases.h"

QStringList DefaultUndeliverablePhrases() {
  return {
      // English subjects
      "Address not found",
      "Delivery Failure",
      "Delivery failed",
      "Delivery Notification: Delivery has failed",
      "Delivery Status Notification (Failure)",
      "failure notice",
      "Mail delivery failed",
      "Mail delivery failure",
      "Mail System Error - Returned Mail",
      "Message delivery failure",
      "Message not delivered",
      "Nondeliverable mail",
      "Returned mail",
      "Undeliverable",
      "Undelivered Mail",
      // German subjects
      "Benachrichtigung zum Übermittlungsstatus (Fehler)",
      "Nicht zustellbar",
      "Unzustellbar",
      "Zustellung fehlgeschlagen",
      // French subjects
      "Échec de la remise",
      "Echec de la remise",
      "Non distribuable",
      "Non remis",
      "Notification d'état de remise (échec)",
      // Spanish subjects
      "Error en la entrega",
      "Mensaje no entregado",
      "No se puede entregar",
      "Notificación de estado de entrega (error)",
      // senders: the start of the address or the whole display name
      "SENDER: MAILER-DAEMON",
      "SENDER: postmaster@",
      "SENDER: Mail Delivery Subsystem",
      "SENDER: Mail Delivery System",
      "SENDER: Mail Administrator",
  };
}
