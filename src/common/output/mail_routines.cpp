/*
 * Sends mail through the company's SMTP settings and logs each attempt in DIGITAL_LOGFILE.
 * deliver() turns every failure, including a failed settings load, into a MailOutcome instead of
 * an exception, so both public routes reach the log write. The two routes differ in what a failing
 * log write does.
 */
#include "common/output/mail_routines.h"

#include "common/params/company_params.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

void write_mail_log(Session& s, std::string_view recipient, const std::vector<std::string>& attachments,
                    const platform::MailOutcome& outcome) {
    // A failed attempt's status carries the error text. left() cuts it, the recipient and the file
    // name to fixed lengths. Only the first attachment is logged.
    std::string status = outcome.sent ? "SEND" : "NOT SENT: " + outcome.error;
    s.db().exec(fmt::format("INSERT INTO {} (emailno, sendid, senddate, filename, status) "
                            "VALUES (left($1,60), left($2,10), LOCALTIMESTAMP(0), left($3,200), left($4,100))",
                            s.table("DIGITAL_LOGFILE")),
                {std::string(recipient), s.login.TypedUserId, attachments.empty() ? std::string() : attachments.front(),
                 status});
}

platform::MailOutcome deliver(Session& s, std::string_view recipient, std::string_view subject,
                              std::string_view body, const std::vector<std::string>& attachments) {
    platform::MailOutcome outcome;
    try {
        auto company = LoadMailServer(s);
        platform::MailMessage m{.from = company.from,
                                .to = {std::string(recipient)},
                                .subject = std::string(subject),
                                .body = std::string(body),
                                .attachments = attachments};
        // The recipient is checked after the settings load, so a failing load reports its own
        // error instead.
        if (recipient.empty()) outcome = {false, "The mail has no recipient."};
        else outcome = platform::send_mail(company.server, m);
    } catch (const std::exception& e) {
        outcome = {false, e.what()};
    }
    return outcome;
}

}  // namespace

CompanyMailServer LoadMailServer(Session& s) {
    auto r = s.db().exec(fmt::format("SELECT smtpserver, smtpuserid, certmailid FROM {} LIMIT 1", s.table("PARA")));
    CompanyMailServer out;
    // With no PARA row, the settings stay default and empty, and the password is not read.
    if (r.empty()) return out;
    out.server.address = r[0][0].text();
    out.server.user = r[0][1].text();
    out.server.password = GetSmtpPassword(s);
    // An empty CERTMAILID falls back to the SMTP user as the sender.
    out.from = r[0][2].text().empty() ? out.server.user : r[0][2].text();
    return out;
}

bool MailByOutlook(Session& s, std::string_view recipient, std::string_view attachment_path,
                   std::string_view subject) {
    std::vector<std::string> att;
    if (!attachment_path.empty()) att.emplace_back(attachment_path);
    auto outcome = deliver(s, recipient, subject, {}, att);
    try {
        write_mail_log(s, recipient, att, outcome);
    } catch (const std::exception&) {
        // This route never fails towards its caller; the mail's own outcome stands.
    }
    return outcome.sent;
}

platform::MailOutcome SendMapiMail(Session& s, std::string_view recipient, std::string_view subject,
                                   std::string_view note_text, std::string_view attachment1,
                                   std::string_view attachment2, std::string_view attachment3) {
    std::vector<std::string> att;
    for (auto a : {attachment1, attachment2, attachment3})
        if (!a.empty()) att.emplace_back(a);
    auto outcome = deliver(s, recipient, subject, note_text, att);
    // Unlike MailByOutlook, a failing log write here raises to the caller, even after the mail
    // went out.
    write_mail_log(s, recipient, att, outcome);
    return outcome;
}

}  // namespace tarvex
