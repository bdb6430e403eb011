/*
 * Decodes UTF-8 data bytes as they arrive, and joins the messages of one stream in arrival order,
 * passing over the other's.
 */
#include "CollectedConsole.h"

#include "../framework/TextCodec.h"

void CCollectedConsole::OutBytes(const std::string& bytes) { m_messages.push_back({ConsoleMessage::Out, WideFromUtf8(bytes)}); }

std::wstring CCollectedConsole::Text(ConsoleMessage::Stream stream) const {
    std::wstring text;
    for (const ConsoleMessage& message : m_messages)
        if (message.stream == stream) text += message.text;
    return text;
}
