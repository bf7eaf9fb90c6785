#pragma once
#include <QString>

// The logged-in operator, alive for the whole run.
struct Operator {
    QString CurrentUser;   // up to 60 characters
    QString CurrentAccess; // the access string, up to 100 characters
    bool FinancialAccess = false;
    QString CurrentStation; // 2 characters once a workstation is claimed
};
