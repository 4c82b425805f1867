/*
 * Sets up a libmodbus TCP context on loopback with port 0, so the system picks a free port, which
 * getsockname reads back; a background thread then serves. The destructor sets the stop flag and
 * shuts down the listening and client sockets, which unblocks accept and receive. It then joins
 * the thread before freeing the socket, mapping and context.
 */
#pragma once
// An independent Modbus TCP server built on libmodbus: 200 holding registers (40001..40200),
// register i holding 3 * i + 1. Serves one client at a time in its own thread.
#include <QtGlobal>
#include <modbus.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

class LibmodbusServer {
public:
    static constexpr int Registers = 200;

    LibmodbusServer()
    {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        m_map = modbus_mapping_new(0, 0, Registers, 0);
        for (int i = 0; i < Registers; ++i)
            m_map->tab_registers[i] = quint16(3 * i + 1);
        m_listen = modbus_tcp_listen(m_ctx, 1);
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~LibmodbusServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        const int c = m_client.load();
        if (c >= 0)
            ::shutdown(c, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
        modbus_mapping_free(m_map);
        modbus_free(m_ctx);
    }
    quint16 port() const { return m_port; }
    // Takes a register address counted from 40001, so reg(40001) is 1 and reg(40200) is 598.
    quint16 reg(int reg) const { return m_map->tab_registers[reg - 40001]; }

private:
    void run()
    {
        while (!m_stop) {
            // modbus_tcp_accept takes a pointer to the socket, so a copy is passed.
            int listenFd = m_listen;
            const int c = modbus_tcp_accept(m_ctx, &listenFd);
            // Accept fails once the listening socket is shut down, which ends the thread.
            if (c < 0)
                return;
            m_client = c;
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            for (;;) {
                // Only -1 ends the session; a result of 0 is skipped without a reply.
                const int rc = modbus_receive(m_ctx, query);
                if (rc > 0)
                    modbus_reply(m_ctx, query, rc, m_map);
                else if (rc == -1)
                    break;
            }
            m_client = -1;
            modbus_close(m_ctx);
        }
    }

    modbus_t *m_ctx = nullptr;
    modbus_mapping_t *m_map = nullptr;
    int m_listen = -1;
    std::atomic<int> m_client{-1};
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
