#pragma once
// What to do with an Access library: 打开 (the module reads it where it lies,
// read-only), 转换为新格式 (a new library of ours; the original is kept) or
// 取消. The text explains both choices with the paths involved.
#include <string>

#include "../framework/Dialog.h"
#include "../framework/MessageRoute.h"

class CAccessChoiceDlg : public CDialog {
public:
    enum Choice { Open, Convert, Cancel };
    CAccessChoiceDlg(const std::wstring& text, CWnd* parent);
    Choice Ask();

protected:
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnConvert();

    static const MessageRoute<CAccessChoiceDlg> s_routes[];
    std::wstring m_text;
};
