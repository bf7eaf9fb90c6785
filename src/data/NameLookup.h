#pragma once
// The exact look-ups of names that the detail panels make: case-sensitive,
// of components of every group, and finding a name in any of the forms it
// may be stored in (the normal form preferred; see StoredNameForms). Each
// runs on the scratch query SQLQuery1 and leaves it closed.
#include <QString>

class TDM;

struct ComponentFound {
    bool found = false;
    QString code, name, unit; // name: as stored
};

struct SynonymFound {
    bool found = false;
    QString name, code; // name: as stored; code: of the component it names
};

// The component whose name is the given normal name in one of its stored forms.
ComponentFound componentNamed(TDM &dm, const QString &normalName);
// The component with the given code.
ComponentFound componentWithCode(TDM &dm, const QString &code);
// The synonym that is the given normal name in one of its stored forms.
SynonymFound synonymNamed(TDM &dm, const QString &normalName);
