/*
 * Links to the excipient set as a DataLink and, on a record change, queues one zero-delay call of
 * the callback; changes arriving before that call runs are folded into it.
 */
#include "details/ExcipientWatch.h"

#include "platform/ErrorReport.h"

#include <QTimer>

ExcipientWatch::ExcipientWatch(RecordSet &excipients, QObject *parent, std::function<void()> changed)
    : QObject(parent), m_excipients(excipients), m_changed(std::move(changed))
{
    m_excipients.addLink(this);
}

ExcipientWatch::~ExcipientWatch()
{
    m_excipients.removeLink(this);
}

void ExcipientWatch::recordChanged()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        runGuarded([this] { m_changed(); });
    });
}
