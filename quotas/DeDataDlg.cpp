/*
 * Holds a quota item's texts for editing: LoadTexts sets the members, DoDataExchange pairs each
 * with its control, and the unit methods put m_calcunit through the catalogue.
 */
#include "DeDataDlg.h"

#include "../res/resource.h"
#include "../rules/UnitCatalogue.h"

const CRuntimeClass CDeDataDlg::classCDeDataDlg = {"CDeDataDlg", &CDialog::classCDialog};

CDeDataDlg::CDeDataDlg(CWnd* parent) : CDialog(IDD_QUOTA_EDIT, parent) {}

bool CDeDataDlg::HasUnitName() const { return IsUnitName(m_calcunit); }

// Overwrites the name, so a second call would look up a code as if it were a name.
void CDeDataDlg::CalcUnitToCode() { m_calcunit = UnitCodeFromName(m_calcunit); }

void CDeDataDlg::LoadTexts(const CString texts[4]) {
    m_denumber = texts[0];
    m_fxname = texts[1];
    m_danw = texts[2];
    m_calcunit = texts[3];
}

void CDeDataDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_QUOTA_NUMBER, m_denumber);
    DDX_Text(dx, IDC_QUOTA_NAME, m_fxname);
    DDX_CBString(dx, IDC_QUOTA_UNIT, m_danw);
    DDX_CBString(dx, IDC_CALC_UNIT, m_calcunit);
}
