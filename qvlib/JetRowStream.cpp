#include "JetRowStream.h"

#include <exception>

CJetRowStream::CJetRowStream(CJetConnection& jet, const std::wstring& table, const std::vector<JetColumn>& columns)
    : m_thread(&CJetRowStream::Read, this, std::ref(jet), table, columns) {}

CJetRowStream::~CJetRowStream() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CJetRowStream::Read(CJetConnection& jet, const std::wstring& table, const std::vector<JetColumn>& columns) {
    // Nothing may leave the thread: a failure ends the stream and is told to the caller.
    try {
        Batch batch;
        size_t filled = 0;
        std::wstring message;
        bool ok = jet.ReadRows(table, columns, [&](TableRow& row) {
            // Assigned over a used row, its text keeps its buffer.
            if (filled < batch.size()) batch[filled] = row;
            else batch.push_back(row);
            return ++filled < kBatchRows || Deliver(batch, filled);
        }, message);
        if (ok && filled > 0) Deliver(batch, filled);
        Finish(ok, message);
    } catch (const std::exception&) {
        Finish(false, L"读取表 " + table + L" 时内存不足");
    }
}

// Hands the first `filled` rows of the batch over, waiting while the caller
// is far behind; false when the caller has stopped the stream. `batch` comes
// back as a used one when there is one (its rows to be written over), and
// `filled` as 0.
bool CJetRowStream::Deliver(Batch& batch, size_t& filled) {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_stopped || m_ready.size() < kBatchesAhead; });
    if (m_stopped) return false;
    batch.resize(filled);
    m_ready.push_back(std::move(batch));
    batch = Batch();
    filled = 0;
    if (!m_spare.empty()) {
        batch = std::move(m_spare.back());
        m_spare.pop_back();
    }
    guard.unlock();
    m_changed.notify_all();
    return true;
}

void CJetRowStream::Finish(bool ok, const std::wstring& message) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
        m_failed = !ok;
        m_message = message;
    }
    m_changed.notify_all();
}

const TableRow* CJetRowStream::Next() {
    if (m_next < m_current.size()) return &m_current[m_next++];
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_current.empty()) m_spare.push_back(std::move(m_current));
    m_current = Batch();
    m_next = 0;
    m_changed.wait(guard, [this] { return !m_ready.empty() || m_finished; });
    if (m_ready.empty()) return nullptr;
    m_current = std::move(m_ready.front());
    m_ready.pop_front();
    guard.unlock();
    m_changed.notify_all();
    return &m_current[m_next++];
}

bool CJetRowStream::Failed(std::wstring& message) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_failed) message = m_message;
    return m_failed;
}
