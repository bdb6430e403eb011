/*
 * Scans the list once and cuts each recognised pair out in place; with repeats the last value
 * wins, and UTF-8 stands when none is given.
 */
#include "OutputEncoding.h"

bool TakeEncodingOption(std::vector<std::wstring>& args, RedirectedEncoding& encoding, std::wstring& message) {
    encoding = RedirectedEncoding::Utf8;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != L"--encoding") continue;
        std::wstring value = i + 1 < args.size() ? args[i + 1] : std::wstring();
        for (wchar_t& ch : value) ch = static_cast<wchar_t>(towlower(ch));
        if (value == L"gbk" || value == L"cp936") encoding = RedirectedEncoding::Gbk;
        else if (value == L"utf-8" || value == L"utf8") encoding = RedirectedEncoding::Utf8;
        else {
            message = i + 1 < args.size() ? L"--encoding 只接受 utf-8 或 gbk：" + args[i + 1] : L"--encoding 需要一个值（utf-8 或 gbk）";
            return false;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        // The erase pulled the next argument into slot i, so step back; at 0 the unsigned wrap is
        // undone by ++i.
        --i;
    }
    return true;
}
