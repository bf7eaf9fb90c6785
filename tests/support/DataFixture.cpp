/*
 * Builds a workstation from both data modules attached to the shared installation's server, with
 * the record rules acting on a fake screen whose description and code read the current excipient
 * row. SetUp resets the installation before connecting, and keeps raw pointers into the station,
 * which TearDown destroys.
 */
#include "support/DataFixture.h"

#include "data/Connection.h"

#include <QVariant>

TestInstallation *DataFixture::installation = nullptr;

std::unique_ptr<DataFixture::Station> DataFixture::connectStation()
{
    auto s = std::make_unique<Station>();
    s->dm = std::make_unique<TDM>(installation->folder());
    s->dm2 = std::make_unique<TDM2>(installation->folder());
    s->dm->DataModuleCreate(installation->serverAddress());
    s->dm2->DataModuleCreate(installation->serverAddress());
    // The screen logs into the station's own calls list. Station declares calls before screen, so
    // the screen is destroyed first and never outlives the list.
    s->screen = std::make_unique<FakeScreen>(s->calls);
    // The description edit is bound to COMPONENTE, the code edit to CODIGO.
    TDM *module = s->dm.get();
    s->screen->description = [module] {
        return module->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString();
    };
    s->screen->code = [module] { return module->Componentes.fieldByName(QStringLiteral("CODIGO")).asString(); };
    installRecordRules(*s->dm, *s->dm2, *s->screen);
    return s;
}

void DataFixture::SetUp()
{
    installation->reset();
    station = connectStation();
    dm = station->dm.get();
    dm2 = station->dm2.get();
    screen = station->screen.get();
    calls = &station->calls;
}

void DataFixture::TearDown()
{
    station.reset();
}

int DataFixture::count(const QString &sql)
{
    return scalar(dm->mainDatabase, sql).toInt();
}
