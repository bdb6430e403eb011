#pragma once
#include "../framework/CString.h"
#include "../framework/Object.h"

// A quota row found by its number; all texts empty when nothing was found.
class QuotaRecord : public CObject {
public:
    CString m_strNumber;
    CString m_strName;
    CString m_strUnit;
    CString m_strUnitCode;
    CString m_strRowKey;
};
