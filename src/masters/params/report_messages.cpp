/*
 * Keeps one footer and HTML template text per report type in REPORTMSGFO. ReportFooter returns the
 * footer of the type's first row, or an empty string when the type has no row. SaveReportMessage
 * reads the template file whole into memory, then updates the type's first row or inserts one,
 * both inside one transaction.
 */
#include "masters/params/report_messages.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace tarvex::masters::params {

std::string ReportFooter(Session& s, std::string_view report_type) {
    auto r = s.db().exec("SELECT reportfooter FROM " + s.table("REPORTMSGFO") + " WHERE reporttype = $1 LIMIT 1",
                         {report_type});
    return r.empty() ? std::string() : r[0][0].text();
}

bool SaveReportMessage(Session& s, const ReportMessageInput& in, Prompter& p) {
    // A footer without a path is accepted and writes an empty template over any stored one.
    if (in.footer.empty() && in.template_path.empty()) {
        p.validate("Report Message is Missing");
        return false;
    }
    std::string html;
    if (!in.template_path.empty()) {
        // Opened in binary mode, so the file's bytes are stored as read, without line-ending
        // translation.
        std::ifstream f(in.template_path, std::ios::binary);
        if (!f) {
            p.error(fmt::format("The template file {} can't be read; nothing was saved.", in.template_path));
            return false;
        }
        std::stringstream buf;
        buf << f.rdbuf();
        html = buf.str();
    }
    const std::string t = s.table("REPORTMSGFO");
    db::Transaction tx(s.db());
    // The row is addressed by the ctid of its first match, so only one row changes; the INSERT
    // runs only when none matched.
    auto r = s.db().exec("UPDATE " + t + " SET reportfooter = $2, htmltemplate = $3 WHERE ctid = (SELECT ctid FROM " +
                             t + " WHERE reporttype = $1 LIMIT 1)",
                         {in.report_type, in.footer, html});
    if (r.affected() == 0)
        s.db().exec("INSERT INTO " + t + " (reporttype, reportfooter, htmltemplate) VALUES ($1, $2, $3)",
                    {in.report_type, in.footer, html});
    tx.commit();
    p.message("Report Message Successfully Saved");
    return true;
}

}  // namespace tarvex::masters::params
