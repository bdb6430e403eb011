#pragma once
// Keeps the tool's output in memory, in the order it came, for a program
// that shows the messages itself (a window's log, a message box).
#include <string>
#include <vector>

#include "Console.h"

struct ConsoleMessage {
    enum Stream { Out, Err } stream;
    std::wstring text;  // data bytes come as UTF-8 and are kept decoded
};

class CCollectedConsole : public CConsole {
public:
    void Out(const std::wstring& text) override { m_messages.push_back({ConsoleMessage::Out, text}); }
    void Err(const std::wstring& text) override { m_messages.push_back({ConsoleMessage::Err, text}); }
    void OutBytes(const std::string& bytes) override;

    const std::vector<ConsoleMessage>& Messages() const { return m_messages; }
    // All the text of one stream, joined.
    std::wstring Text(ConsoleMessage::Stream stream) const;

private:
    std::vector<ConsoleMessage> m_messages;
};
