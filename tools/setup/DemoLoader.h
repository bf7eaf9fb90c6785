#pragma once
#include <QString>

// The demo users, for the README and the tests.
struct DemoUser {
    const char *name;
    const char *password;
    bool registerRight;
    bool financialRight;
    const char *station;
};
const DemoUser *demoUsers(int *count);

class Connection;

// Writes the manual's pages the suite ships into a manual database.
void loadManualPages(Connection &manual);

// Loads the demo data set into a new installation (through its server when
// it runs). Refuses an installation that already holds components or users.
void loadDemoData(const QString &folder);
