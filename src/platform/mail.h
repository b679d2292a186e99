// Outgoing mail over SMTP (libcurl): one message with a plain-text body and
// attached files. Sending reports whether the server accepted the message;
// a refusal or a transport failure is never reported as sent. Credentials
// are passed to libcurl only and never logged.
#pragma once

#include <string>
#include <vector>

namespace tarvex::platform {

struct MailServer {
    // "host", "host:port" or a full "smtp://" / "smtps://" address.
    std::string address;
    std::string user;
    std::string password;
    // Require TLS (STARTTLS on smtp://); otherwise TLS is used when offered.
    bool require_tls = false;
    long timeout_seconds = 60;
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    std::vector<std::string> attachments;  // file paths, attached in this order
};

struct MailOutcome {
    bool sent = false;
    std::string error;  // why it was not sent
};

MailOutcome send_mail(const MailServer& server, const MailMessage& message);

}  // namespace tarvex::platform
