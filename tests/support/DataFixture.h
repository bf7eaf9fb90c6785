#pragma once
// Both data modules attached through a private server, with the record
// rules acting on a recording screen. Every case starts from the shared
// installation put back as it was made (see TestInstallation::reset).
#include "data/DataModules.h"
#include "data/RecordRules.h"
#include "support/Recording.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <memory>

class DataFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = &TestInstallation::shared(); }

    void SetUp() override;
    void TearDown() override;

    // A second workstation on the same database, with rules of its own.
    struct Station {
        std::unique_ptr<TDM> dm;
        std::unique_ptr<TDM2> dm2;
        QStringList calls;
        std::unique_ptr<FakeScreen> screen;
    };
    // serverAddress: another way to the server (a relay); empty: the installation's.
    std::unique_ptr<Station> connectStation(const QString &serverAddress = {});

    void exec(const QString &sql) { dm->ExecuteDirect(sql); }
    int count(const QString &sql);

    static TestInstallation *installation;
    std::unique_ptr<Station> station;
    TDM *dm = nullptr;
    TDM2 *dm2 = nullptr;
    FakeScreen *screen = nullptr;
    QStringList *calls = nullptr;
    RecordingMessages shownMessages;
};
