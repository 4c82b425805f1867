#pragma once
// A Modbus TCP peer that answers each request with whatever the test scripts: wrong function
// codes, malformed headers, stale replies, one byte at a time, a reset. Runs in its own thread
// so that the blocking client under test can talk to it from the test's thread.
#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class ScriptedPeer {
public:
    struct Answer {
        QByteArray bytes;      // sent as they are; empty: no reply
        int delayMs = 0;       // before the first byte
        int chunkSize = 0;     // 0: in one write; otherwise chunks with a pause between
        int chunkPauseMs = 3;  // the pause between two chunks
        bool reset = false;    // reset the connection instead of answering
    };
    using Responder = std::function<Answer(const QByteArray &request)>;

    ScriptedPeer();
    ~ScriptedPeer();
    quint16 port() const { return m_port; }
    void setResponder(Responder r);
    QList<QByteArray> requests() const;

    // A reply frame with the request's transaction id and the given unit id + PDU (hex).
    static QByteArray replyTo(const QByteArray &request, const QByteArray &pduHex);
    // A function-3 reply carrying `words` for the request.
    static QByteArray readReply(const QByteArray &request, const QList<quint16> &words);

private:
    void run();
    int m_listen = -1;
    std::atomic<int> m_client{-1};
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    Responder m_responder;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
