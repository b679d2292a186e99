/*
 * Tests sending a mail with an attachment through the SMTP server stored in PARA, using a fake
 * server on loopback. LoopbackSmtp binds a kernel-chosen loopback port and accepts one connection
 * on a background thread. It answers each SMTP command and keeps the DATA body. The fixture writes
 * a small attachment file, and server() stores the fake server's port in PARA.smtpserver. Each
 * test then calls a mail routine and checks the outcome, the received message and the status row
 * in DIGITAL_LOGFILE. The server must be built before server() records its port.
 */
#include "common/output/mail_routines.h"
#include "common/params/company_params.h"
#include "pg_harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace tarvex {
namespace {

// A one-connection SMTP listener on loopback: it takes one mail (or refuses
// its recipient) and keeps what it received.
class LoopbackSmtp {
public:
    // sin_port is left at zero by a{}, so bind lets the kernel pick a free port and getsockname
    // reads back the one it chose. The thread starts last, after listen.
    explicit LoopbackSmtp(bool refuse_recipient) : refuse_(refuse_recipient) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackSmtp() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    // Joining first waits until the client has sent QUIT or closed the connection, so data_ is no
    // longer being written by the other thread when it is returned.
    std::string data() {
        if (thread_.joinable()) thread_.join();
        return data_;
    }

private:
    void serve() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // The write result is discarded; the !-cast form only silences an unused-result warning.
        auto say = [&](const std::string& s) { (void)!::write(c, s.data(), s.size()); };
        say("220 loopback ESMTP\r\n");
        std::string buf;
        bool in_data = false;
        char chunk[4096];
        // Each read appends to buf. The inner loop then consumes every complete line or DATA body
        // that buf holds, because one read may carry several commands or only part of one.
        for (;;) {
            ssize_t n = ::read(c, chunk, sizeof chunk);
            if (n <= 0) break;
            buf.append(chunk, size_t(n));
            for (;;) {
                if (in_data) {
                    // In DATA mode the body ends at CRLF.CRLF. data_ keeps everything before it,
                    // and the erase also drops the five-character terminator. Without a terminator
                    // yet, break waits for more bytes.
                    auto end = buf.find("\r\n.\r\n");
                    if (end == std::string::npos) break;
                    data_ = buf.substr(0, end);
                    buf.erase(0, end + 5);
                    in_data = false;
                    say("250 queued\r\n");
                    continue;
                }
                auto eol = buf.find("\r\n");
                if (eol == std::string::npos) break;
                std::string line = buf.substr(0, eol);
                buf.erase(0, eol + 2);
                if (line.starts_with("EHLO") || line.starts_with("HELO")) say("250-loopback\r\n250 8BITMIME\r\n");
                else if (line.starts_with("MAIL FROM")) say("250 ok\r\n");
                else if (line.starts_with("RCPT TO")) say(refuse_ ? "550 no such user\r\n" : "250 ok\r\n");
                else if (line == "DATA") {
                    say("354 go ahead\r\n");
                    in_data = true;
                } else if (line == "QUIT") {
                    say("221 bye\r\n");
                    ::close(c);
                    return;
                } else say("250 ok\r\n");
            }
        }
        ::close(c);
    }

    bool refuse_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Holds only the last message body; a second DATA in the same connection would overwrite it.
    std::string data_;
};

class MailRoutinesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ::setenv("TARVEX_SECRET_KEY", "000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0", 1);
        for (auto t : {"PARA", "DIGITAL_LOGFILE"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (company, certmailid) VALUES ('T', 'bills@broker.test')");
        attachment_ = std::filesystem::temp_directory_path() / "tarvex_bill_attachment.txt";
        std::ofstream(attachment_) << "BILL OF C001 FOR 06-05-2024\n";
    }
    void server(int port) {
        // smtpserver holds host:port, and the port is the one the LoopbackSmtp instance picked.
        con().exec("UPDATE " + table("PARA") + " SET smtpserver = $1", {"127.0.0.1:" + std::to_string(port)});
    }
    std::string log_status() {
        // DIGITAL_LOGFILE is emptied in SetUp, so the status read here comes from the send in the
        // current test.
        return con().exec("SELECT status FROM " + table("DIGITAL_LOGFILE")).value<std::string>();
    }
    std::filesystem::path attachment_;
};

TEST_F(MailRoutinesTest, MailArrivesWithItsAttachmentAndIsLogged) {
    LoopbackSmtp smtp(false);
    server(smtp.port());
    auto outcome = SendMapiMail(session(), "client@example.test", "Bill 06-05-2024", "Please find your bill.", "",
                                attachment_.string());
    EXPECT_TRUE(outcome.sent) << outcome.error;
    // data() blocks until the client quits, so the checks below see the whole message.
    std::string data = smtp.data();
    EXPECT_NE(data.find("Subject: Bill 06-05-2024"), std::string::npos);
    EXPECT_NE(data.find("Please find your bill."), std::string::npos);
    EXPECT_NE(data.find("tarvex_bill_attachment.txt"), std::string::npos);
    EXPECT_NE(data.find("QklMTCBPRiBDMDAx"), std::string::npos);  // the attachment, base64
    // "SEND" is the status logged for a delivered mail.
    EXPECT_EQ(log_status(), "SEND");
}

TEST_F(MailRoutinesTest, RefusedMailIsReportedAsRefused) {
    LoopbackSmtp smtp(true);
    server(smtp.port());
    // A 550 for the recipient makes MailByOutlook return false and log a status that begins with
    // NOT SENT.
    EXPECT_FALSE(MailByOutlook(session(), "nobody@example.test", attachment_.string(), "Bill"));
    EXPECT_TRUE(log_status().starts_with("NOT SENT"));
}

TEST_F(MailRoutinesTest, MissingServerOrAttachmentIsNotSent) {
    // SetUp inserted PARA with no smtpserver, so this send fails before any server is involved.
    auto outcome = SendMapiMail(session(), "client@example.test", "x", "y", "");
    EXPECT_FALSE(outcome.sent);
    // Port 1 just gives smtpserver a value. The error checked below names the missing file.
    server(1);
    outcome = SendMapiMail(session(), "client@example.test", "x", "y", "/no/such/file.pdf");
    EXPECT_FALSE(outcome.sent);
    EXPECT_NE(outcome.error.find("/no/such/file.pdf"), std::string::npos);
}

}  // namespace
}  // namespace tarvex
