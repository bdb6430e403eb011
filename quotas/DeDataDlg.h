#pragma once
// The quota edit dialog "定额编辑": carries one quota item's four texts
// between its members and its controls. It never touches the library and
// shows no message of its own; the commands check what it returns.
#include "../framework/CString.h"
#include "../framework/Dialog.h"

class CDeDataDlg : public CDialog {
public:
    explicit CDeDataDlg(CWnd* parent);
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeDataDlg; }
    static const CRuntimeClass classCDeDataDlg;

    // The calculation unit against the unit catalogue.
    bool HasUnitName() const;
    // Replaces the calculation unit's name by its code, in place.
    void CalcUnitToCode();
    // The four texts, in the list's column order.
    void LoadTexts(const CString texts[4]);

    CString m_denumber;  // quota number
    CString m_fxname;    // quota name
    CString m_danw;      // quota unit, free text
    CString m_calcunit;  // calculation unit: a catalogue name

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
