/*
 * Describes each record-set operation as one case: whether rows are present, an unrecorded set-up
 * step, the recorded operation, the hook names it should run in order, and the state it should
 * leave. RecordedSet replaces every hook of a RecordSet with one that appends the hook's name to a
 * log. checkEventCase opens the set, runs the set-up, clears the log, then runs the operation,
 * logging a thrown exception as a "fails: " entry. The same table is run against any row source
 * holding the UNIDADES rows.
 */
#pragma once
// The event order of every record-set operation, as a table of cases that
// runs on any row source: real Firebird and an in-memory table.
#include "data/RecordSet.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// A set over UNIDADES (no key: all columns identify a row) whose hooks
// record their names.
struct RecordedSet {
    // Overwrites whatever hooks the set had. The hooks capture this, so a RecordedSet must stay
    // where it was built while the set can still call them.
    explicit RecordedSet(RecordSet &recorded) : set(recorded)
    {
        // record(name) returns a hook that appends that name to log.
        auto record = [this](const char *name) { return [this, name] { log << QLatin1String(name); }; };
        set.hooks.beforeInsert = record("BeforeInsert");
        set.hooks.afterInsert = record("AfterInsert");
        set.hooks.beforeEdit = record("BeforeEdit");
        set.hooks.beforePost = record("BeforePost");
        set.hooks.afterPost = record("AfterPost");
        set.hooks.afterCancel = record("AfterCancel");
        set.hooks.beforeDelete = record("BeforeDelete");
        set.hooks.afterDelete = record("AfterDelete");
        set.hooks.afterScroll = record("AfterScroll");
        set.hooks.beforeClose = record("BeforeClose");
        // Logs only the hook's name. The error text reaches the log separately, as the "fails: "
        // entry that checkEventCase adds if the exception escapes.
        set.hooks.onPostError = [this](const std::exception &) { log << QStringLiteral("OnPostError"); };
    }
    Field unit() { return set.fieldByName(QStringLiteral("unidade")); }
    RecordSet &set;
    QStringList log;
};

struct EventCase {
    const char *name;
    // Whether the set is filled is up to the caller that builds the row source; the case only
    // states which it expects.
    bool withRows;                                // the units g, kg and mg; none otherwise
    // Runs before the log is cleared, so the hooks it triggers are not compared.
    std::function<void(RecordedSet &)> before;    // not recorded
    std::function<void(RecordedSet &)> operation; // recorded
    // The expected log in order. A "fails: " entry holds the text of an exception the operation
    // let escape.
    QStringList hooks;
    DataSetState stateAfter;
};

inline void PrintTo(const EventCase &c, std::ostream *os)
{
    *os << c.name;
}

// Leaves a modified edit. This separates the cases that post from "next cancels an unchanged
// edit", where an edit without a change is cancelled instead.
inline void editChanged(RecordedSet &r)
{
    r.set.edit();
    r.unit().setAsString(QStringLiteral("t"));
}
// Replaces the recording beforeInsert hook, so the only entry is the exception's text, and the set
// stays in Browse.
inline void throwing(RecordedSet &r)
{
    r.set.hooks.beforeInsert = [] { throw RecordSetError(QStringLiteral("stop")); };
}

inline std::vector<EventCase> eventCases()
{
    // Operations may imply others here: edit on an empty set becomes an insert, and remove while
    // inserting becomes a cancel. next posts a changed edit but cancels an unchanged one, and
    // insert posts a changed edit first. close with a changed edit runs only BeforeClose. A
    // missing required value runs BeforePost and OnPostError, then throws and leaves Insert.
    return {
        EventCase{"open with rows",
                  true,
                  [](RecordedSet &r) { r.set.close(); },
                  [](RecordedSet &r) { r.set.open(); },
                  {"AfterScroll"},
                  DataSetState::Browse},
        EventCase{"open empty",
                  false,
                  [](RecordedSet &r) { r.set.close(); },
                  [](RecordedSet &r) { r.set.open(); },
                  {},
                  DataSetState::Browse},
        EventCase{"insert",
                  true,
                  nullptr,
                  [](RecordedSet &r) { r.set.insert(); },
                  {"BeforeInsert", "AfterInsert", "AfterScroll"},
                  DataSetState::Insert},
        EventCase{"append",
                  true,
                  nullptr,
                  [](RecordedSet &r) { r.set.append(); },
                  {"BeforeInsert", "AfterInsert", "AfterScroll"},
                  DataSetState::Insert},
        EventCase{"edit", true, nullptr, [](RecordedSet &r) { r.set.edit(); }, {"BeforeEdit"}, DataSetState::Edit},
        EventCase{"edit on an empty set inserts",
                  false,
                  nullptr,
                  [](RecordedSet &r) { r.set.edit(); },
                  {"BeforeInsert", "AfterInsert", "AfterScroll"},
                  DataSetState::Insert},
        EventCase{"edit while editing does nothing",
                  true,
                  [](RecordedSet &r) { r.set.edit(); },
                  [](RecordedSet &r) { r.set.edit(); },
                  {},
                  DataSetState::Edit},
        EventCase{"post",
                  true,
                  editChanged,
                  [](RecordedSet &r) { r.set.post(); },
                  {"BeforePost", "AfterPost"},
                  DataSetState::Browse},
        EventCase{"post in browse does nothing",
                  true,
                  nullptr,
                  [](RecordedSet &r) { r.set.post(); },
                  {},
                  DataSetState::Browse},
        EventCase{"post without a required value",
                  true,
                  [](RecordedSet &r) { r.set.insert(); },
                  [](RecordedSet &r) { r.set.post(); },
                  {"BeforePost", "OnPostError", "fails: Field 'UNIDADE' must have a value"},
                  DataSetState::Insert},
        EventCase{"cancel an edit",
                  true,
                  editChanged,
                  [](RecordedSet &r) { r.set.cancel(); },
                  {"AfterCancel"},
                  DataSetState::Browse},
        EventCase{"cancel an insert",
                  true,
                  [](RecordedSet &r) { r.set.insert(); },
                  [](RecordedSet &r) { r.set.cancel(); },
                  {"AfterCancel", "AfterScroll"},
                  DataSetState::Browse},
        EventCase{"delete",
                  true,
                  nullptr,
                  [](RecordedSet &r) { r.set.remove(); },
                  {"BeforeDelete", "AfterDelete", "AfterScroll"},
                  DataSetState::Browse},
        EventCase{"delete while inserting cancels",
                  true,
                  [](RecordedSet &r) { r.set.insert(); },
                  [](RecordedSet &r) { r.set.remove(); },
                  {"AfterCancel", "AfterScroll"},
                  DataSetState::Browse},
        EventCase{"delete on an empty set",
                  false,
                  nullptr,
                  [](RecordedSet &r) { r.set.remove(); },
                  {"fails: Cannot perform this operation on an empty dataset"},
                  DataSetState::Browse},
        EventCase{"next posts a changed edit",
                  true,
                  editChanged,
                  [](RecordedSet &r) { r.set.next(); },
                  {"BeforePost", "AfterPost", "AfterScroll"},
                  DataSetState::Browse},
        EventCase{"next cancels an unchanged edit",
                  true,
                  [](RecordedSet &r) { r.set.edit(); },
                  [](RecordedSet &r) { r.set.next(); },
                  {"AfterCancel", "AfterScroll"},
                  DataSetState::Browse},
        EventCase{"insert ends a changed edit first",
                  true,
                  editChanged,
                  [](RecordedSet &r) { r.set.insert(); },
                  {"BeforePost", "AfterPost", "BeforeInsert", "AfterInsert", "AfterScroll"},
                  DataSetState::Insert},
        EventCase{"a hook that fails stops the operation",
                  true,
                  throwing,
                  [](RecordedSet &r) { r.set.insert(); },
                  {"fails: stop"},
                  DataSetState::Browse},
        EventCase{
            "close", true, editChanged, [](RecordedSet &r) { r.set.close(); }, {"BeforeClose"}, DataSetState::Closed}};
}

// Opens the set, runs the case and checks the hooks it ran and the state it left.
inline void checkEventCase(const EventCase &c, RecordSet &set)
{
    // The set is opened here for every case, so the open cases close it in their set-up step to
    // make the recorded open a real one.
    RecordedSet r(set);
    r.set.open();
    if (c.before)
        c.before(r);
    // Drops the hooks run by open and by the set-up, such as AfterScroll from opening a set with
    // rows.
    r.log.clear();
    try {
        c.operation(r);
    } catch (const std::exception &error) {
        // Only std::exception is caught; the text is read as UTF-8.
        r.log << QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
    EXPECT_EQ(r.log, c.hooks);
    EXPECT_EQ(r.set.state(), c.stateAfter);
}
