/*
 * Sends one plain-text mail with optional file attachments over SMTP through libcurl's easy
 * interface. send_mail checks its inputs, builds the envelope, the header lines and the MIME body,
 * runs the transfer, and turns any failure into a message instead of throwing. Each libcurl object
 * sits in a unique_ptr with its matching free call, so every return path releases it.
 */
#include "platform/mail.h"

#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <mutex>

namespace tarvex::platform {

namespace {

void global_init() {
    static std::once_flag once;
    // call_once runs the process-wide libcurl setup a single time, even when mails go out from
    // several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string smtp_url(const std::string& address) {
    if (address.find("://") != std::string::npos) return address;
    return "smtp://" + address;
}

// Header lines must not carry line breaks from their values.
std::string header_value(const std::string& v) {
    std::string out;
    for (char c : v)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

// Inputs are checked before libcurl is touched, so a missing attachment is reported by its path
// without any connection being made.
MailOutcome send_mail(const MailServer& server, const MailMessage& message) {
    if (server.address.empty()) return {false, "No mail server is set."};
    if (message.to.empty()) return {false, "The mail has no recipient."};
    for (const auto& path : message.attachments) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return {false, "The attachment " + path + " was not found."};
    }
    global_init();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return {false, "The mail transport could not be started."};
    CURL* c = curl.get();

    curl_easy_setopt(c, CURLOPT_URL, smtp_url(server.address).c_str());
    // With require_tls, TLS is mandatory; without it TLS is tried, and plain text is accepted when
    // the server lacks TLS.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(server.require_tls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!server.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + header_value(message.from) + ">").c_str());
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    // curl_slist_append returns the head of the list, so ownership is released into the call and
    // taken back from its result.
    for (const auto& to : message.to) rcpt.reset(curl_slist_append(rcpt.release(), ("<" + header_value(to) + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    std::string to_line;
    for (const auto& to : message.to) to_line += (to_line.empty() ? "" : ", ") + header_value(to);
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const std::string& h : {"From: " + header_value(message.from), "To: " + to_line,
                                 "Subject: " + header_value(message.subject)})
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    // For SMTP, libcurl sends these lines as the headers of the MIME message.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, message.body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(body, "text/plain; charset=utf-8");
    for (const auto& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, path.c_str());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, server.timeout_seconds);
    // Keeps libcurl from using signals for its timeouts, which matters when mail is sent off the
    // main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        // libcurl's detailed error text is preferred over the generic text for the code, and a
        // nonzero server reply code is added to it.
        std::string why = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        if (code) why += " (server reply " + std::to_string(code) + ")";
        return {false, why};
    }
    return {true, {}};
}

}  // namespace tarvex::platform
