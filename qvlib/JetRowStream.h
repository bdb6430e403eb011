#pragma once
// The rows of one Access table, read through ODBC on a thread of their own
// while the caller works on the rows already read (writes them, compares
// them). Rows come in batches through a short queue, so the reading runs at
// most a few batches ahead. The connection is used by that thread alone
// until the stream ends.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../data/JetConnection.h"

class CJetRowStream {
public:
    CJetRowStream(CJetConnection& jet, const std::wstring& table, const std::vector<JetColumn>& columns);
    // Stops the reading (if still going) and waits for its thread.
    ~CJetRowStream();
    CJetRowStream(const CJetRowStream&) = delete;
    CJetRowStream& operator=(const CJetRowStream&) = delete;

    // The next row, or null at the end of the table or when reading failed
    // (Failed tells). The row stays valid until the next call.
    const TableRow* Next();
    bool Failed(std::wstring& message) const;

private:
    typedef std::vector<TableRow> Batch;
    static const size_t kBatchRows = 256;
    static const size_t kBatchesAhead = 8;

    void Read(CJetConnection& jet, const std::wstring& table, const std::vector<JetColumn>& columns);
    bool Deliver(Batch& batch, size_t& filled);
    void Finish(bool ok, const std::wstring& message);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;   // read, not yet taken
    std::vector<Batch> m_spare;  // taken and used: their rows keep their buffers for the next reads
    bool m_finished = false;
    bool m_stopped = false;
    bool m_failed = false;
    std::wstring m_message;

    Batch m_current;  // the caller's batch
    size_t m_next = 0;
    std::thread m_thread;
};
