// Sending one mail with attached files through the company's mail server
// (PARA.SMTPSERVER, SMTPUSERID, the protected SMTPASSWORD, CERTMAILID as the
// sender). Both routes say whether the mail went out and write one row of
// the mail log DIGITAL_LOGFILE either way; nothing reports success on a
// failure. The password is never logged or shown.
#pragma once

#include "common/session.h"
#include "platform/mail.h"

#include <string>
#include <string_view>

namespace tarvex {

// The company's mail server and sender. Raises when the protected password
// can't be read.
struct CompanyMailServer {
    platform::MailServer server;
    std::string from;
};
CompanyMailServer LoadMailServer(Session& s);

// One mail, no body text, one attachment. Never raises: a failure to read
// the settings or to send is returned as not sent (and logged).
bool MailByOutlook(Session& s, std::string_view recipient, std::string_view attachment_path,
                   std::string_view subject);

// One mail with note text and up to three attachments; empty paths are
// skipped and the others attached in order.
platform::MailOutcome SendMapiMail(Session& s, std::string_view recipient, std::string_view subject,
                                   std::string_view note_text, std::string_view attachment1,
                                   std::string_view attachment2 = {}, std::string_view attachment3 = {});

}  // namespace tarvex
