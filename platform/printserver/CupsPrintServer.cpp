// Queue and job states from the print server through libcups' IPP requests.
#include "CupsPrintServer.h"

#include <QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Asks the print server about queues and jobs over IPP and turns the replies into QueueState,
// JobState or a job number. queue and job each build a request and pass it to ask, which adds the
// user and the wanted attributes, sends it over a fresh connection and sorts the outcome into no
// answer, refusal or reply. newestJob uses the same kind of connection but leaves the request to
// libcups. The unique_ptr wrappers free replies and close connections on every return path, and no
// connection outlives its call.
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

// A connection of this question's own (libcups' shared one waits a minute
// per request), with the short time limits; none when the server cannot be reached.
Http connectToServer(double answerSeconds) {
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           CupsPrintServer::kConnectMs, nullptr));
    // No callback: a request waiting longer than this fails.
    if (http) httpSetTimeout(http.get(), answerSeconds, nullptr, nullptr);
    return http;
}

struct Answer {
    Ipp ipp;              // none when the server refused (an unknown queue or job)
    bool answered = true;  // false: not reached, or no answer in time
};

// Takes over the request: it is freed here on every path, so callers must not touch it afterwards.
// N comes from the array, so the attribute count cannot drift from the list.
template <int N>
Answer ask(ipp_t* request, const char* const (&attributes)[N], double answerSeconds) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", N, nullptr, attributes);
    const Http http = connectToServer(answerSeconds);
    if (!http) {
        // Nothing was sent, so the request has to be freed by hand; once it is passed on,
        // cupsDoRequest frees it, even when it fails.
        ippDelete(request);
        return {{}, false};
    }
    Ipp answer(cupsDoRequest(http.get(), request, "/"));
    if (!answer) return {{}, false};
    // IPP success codes end at this one; anything higher, such as client-error-not-found (0x0406),
    // is an answer that refuses, so answered stays true while ipp is empty.
    if (ippGetStatusCode(answer.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return {std::move(answer)};
}

// Percent-encodes what a URI cannot hold: the queue "Front Desk" gives a path of
// /printers/Front%20Desk. The host only names the target, while the connection itself goes to
// cupsServer().
QString uri(const char* resource, const QString& name = {}) {
    char out[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, out, sizeof out, "ipp", nullptr, "localhost", ippPort(), "%s%s", resource,
                     name.toUtf8().constData());
    return QString::fromUtf8(out);
}

// The server's message, else its reasons other than "none" when asked for.
QString reasonOf(ipp_t* answer, const char* message, const char* keywords = nullptr) {
    // A blank message counts as none, so the keywords still get their turn.
    if (ipp_attribute_t* m = ippFindAttribute(answer, message, IPP_TAG_TEXT)) {
        const QString text = QString::fromUtf8(ippGetString(m, 0, nullptr)).trimmed();
        if (!text.isEmpty()) return text;
    }
    QStringList out;
    ipp_attribute_t* k = keywords ? ippFindAttribute(answer, keywords, IPP_TAG_KEYWORD) : nullptr;
    for (int i = 0; k && i < ippGetCount(k); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(k, i, nullptr));
        if (reason != QLatin1String("none")) out << reason;
    }
    return out.join(QStringLiteral(", "));
}

}  // namespace

QueueState CupsPrintServer::queue(const QString& name) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uri("/printers/", name).toUtf8().constData());
    static const char* const attributes[] = {"printer-state", "printer-state-message", "printer-state-reasons",
                                             "printer-is-accepting-jobs"};
    const Answer asked = ask(request, attributes, answerSeconds_);
    // known is false here too, so a caller must look at answered before taking the queue for
    // missing.
    if (!asked.answered) return {.answered = false};
    const Ipp& answer = asked.ipp;
    if (!answer) return {};
    QueueState state;
    state.known = true;
    // An attribute the server leaves out keeps its default: not stopped, and accepting.
    if (ipp_attribute_t* s = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(s, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0);
    state.reason = reasonOf(answer.get(), "printer-state-message", "printer-state-reasons");
    return state;
}

std::optional<int> CupsPrintServer::newestJob(const QString& queue) {
    const Http http = connectToServer(answerSeconds_);
    if (!http) return std::nullopt;
    cups_job_t* jobs = nullptr;
    // The 1 limits the list to this user's jobs; CUPS_WHICHJOBS_ALL includes finished ones, so a
    // job that printed quickly is still found. A negative count is a failure, unlike 0 for an
    // empty list.
    const int count = cupsGetJobs2(http.get(), &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0) return std::nullopt;
    int newest = 0;
    // Takes the highest id instead of relying on list order: 41, 57, 43 gives 57.
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

JobState CupsPrintServer::job(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    // The job is picked by its id together with the server's root URI, so the queue's name is not
    // needed.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri("/").toUtf8().constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    static const char* const attributes[] = {"job-state", "job-printer-state-message"};
    const Answer asked = ask(request, attributes, answerSeconds_);
    if (!asked.answered) return {.answered = false};
    const Ipp& answer = asked.ipp;
    ipp_attribute_t* s = answer ? ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    // A refusal or a reply without a state leaves the phase Unknown with answered true, distinct
    // from a server that stayed silent.
    if (!s) return {};
    JobState state;
    switch (ippGetInteger(s, 0)) {
        case IPP_JSTATE_COMPLETED: state.phase = JobState::Phase::Completed; break;
        case IPP_JSTATE_CANCELED: state.phase = JobState::Phase::Cancelled; break;
        case IPP_JSTATE_ABORTED: state.phase = JobState::Phase::Aborted; break;
        case IPP_JSTATE_STOPPED: state.phase = JobState::Phase::Stopped; break;
        default: state.phase = JobState::Phase::Waiting; break;
    }
    // A job's reasons can be stale ("job-printing" on a stopped job): its
    // message only.
    state.reason = reasonOf(answer.get(), "job-printer-state-message");
    return state;
}

}  // namespace platform
