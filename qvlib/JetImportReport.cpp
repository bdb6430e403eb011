/*
 * Tells an import result on the console. Show is the whole account, and Questionable builds its
 * last part as a plain string, so that list can also be had without a console.
 */
#include "JetImportReport.h"

namespace {
std::wstring Copied(const JetImportResult& result) {
    return L"[index] " + std::to_wstring(result.chapterRows) + L" 行、[ysdek] " + std::to_wstring(result.quotaRows) + L" 行";
}
}  // namespace

std::wstring CJetImportReport::Questionable(const JetImportResult& result) {
    if (result.questionable.empty()) return std::wstring();
    std::wstring text = L"注意：驱动程序 " + result.driver + L" 读不出 BMP 以外的字符（每个读成 ??），以下 " +
                        std::to_wstring(result.questionable.size()) + L" 处文字含有“?”，请与原文件核对：\n";
    for (const QuestionableText& entry : result.questionable)
        text += L"  [" + entry.table + L"] 行键 " + std::to_wstring(entry.key) + L" 列 " + entry.column + L"：" + entry.text + L"\n";
    return text;
}

void CJetImportReport::Show(const JetImportResult& result, const std::wstring& target, CConsole& console) {
    // Tested before the outcome because a refusal in the verification, or a cancel during it,
    // still has rows to report.
    if (result.copied) {
        console.Err(L"已复制 " + Copied(result) + L"\n");
        console.Err(L"校验：重新读取两边并逐行比较\n");
    }
    // Refused and cancelled leave here, so standard output stays empty unless the import
    // succeeded.
    switch (result.outcome) {
    case JetImportResult::Cancelled: console.Err(L"qvlib import-jet：已取消，未留下任何文件\n"); return;
    case JetImportResult::Refused: console.Err(L"qvlib import-jet：" + result.reason + L"\n"); return;
    case JetImportResult::Imported: break;
    }
    for (const std::wstring& name : result.skippedTables) console.Out(L"未复制的表：[" + name + L"]\n");
    if (result.reordered) console.Out(L"注意：原文件中的行未按行键顺序存放，新定额库按行键顺序存放\n");
    console.Out(L"已导入 " + Copied(result) + L"（驱动程序：" + result.driver + L"），校验一致：" + target + L"\n");
    // Questionable gives an empty string when nothing is in doubt, so this needs no test of its
    // own.
    console.Out(Questionable(result));
}
