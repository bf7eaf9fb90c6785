#pragma once
// Another excipient may become current while a panel is open: by the
// navigator, by a search, or by a refresh that leaves another row at the row
// number. The watch tells the panel once the event that changed it is over
// (never in the middle of the set's own work), so that an open panel always
// shows the current excipient.
#include "data/RecordSet.h"

#include <QObject>

#include <functional>

class ExcipientWatch : public QObject, public DataLink {
public:
    // changed runs, at most once per event, after the current row of
    // excipients may have changed; the watch lives as long as parent.
    ExcipientWatch(RecordSet &excipients, QObject *parent, std::function<void()> changed);
    ~ExcipientWatch() override;

    void recordChanged() override;

private:
    RecordSet &m_excipients;
    std::function<void()> m_changed;
    bool m_queued = false;
};
