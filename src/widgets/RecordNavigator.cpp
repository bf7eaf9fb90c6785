/*
 * Builds one tool button per Button value, named and drawn from a table, and turns each click into
 * the matching call on the attached set. After every click, and whenever the set's record or state
 * changes, updateButtons recomputes every enabled flag. It works from the state, the empty flag
 * and the row number, so the buttons follow the set without the set knowing them.
 */
#include "widgets/RecordNavigator.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
struct ButtonLook {
    const char *name;
    const char *glyph;
};
// Indexed by Button value, so the entries must keep the enum's order and count.
constexpr ButtonLook looks[] = {{"First", "|◀"}, {"Prior", "◀"}, {"Next", "▶"}, {"Last", "▶|"},  {"Insert", "+"},
                                {"Delete", "−"}, {"Edit", "▲"},  {"Post", "✓"}, {"Cancel", "✕"}, {"Refresh", "↻"}};
} // namespace

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(looks[i].name));
        b->setText(QString::fromUtf8(looks[i].glyph));
        b->setToolTip(QLatin1String(looks[i].name));
        // A tool button keeps the focus where it is, so the focused control
        // writes its text when the set posts.
        b->setFocusPolicy(Qt::NoFocus);
        // The buttons fill the navigator's height, as tall as the side buttons beside it.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

void RecordNavigator::setDataSource(DataSource *source)
{
    attach(source);
    updateButtons();
}

void RecordNavigator::click(Button which)
{
    RecordSet *set = dataSet();
    if (!set)
        return;
    runGuarded([set, which] {
        switch (which) {
        case First: set->first(); break;
        case Prior: set->prior(); break;
        case Next: set->next(); break;
        case Last: set->last(); break;
        case Insert: set->insert(); break;
        case Delete:
            // Declining the question leaves the row and the set's state as they were.
            if (messages().confirm(QString::fromUtf8(DeleteRecordQuestion)))
                set->remove();
            break;
        case Edit: set->edit(); break;
        case Post: set->post(); break;
        case Cancel: set->cancel(); break;
        case Refresh: set->refresh(); break;
        case ButtonCount: break;
        }
    });
    // Runs after every click, whether or not the set's call changed anything.
    updateButtons();
}

void RecordNavigator::updateButtons()
{
    const RecordSet *set = dataSet();
    const DataSetState state = set ? set->state() : DataSetState::Closed;
    const bool browsing = state == DataSetState::Browse;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    const bool empty = !set || set->isEmpty();
    // recNo counts from 0. With 5 rows at recNo 0, First and Prior are off; at recNo 4 (5 − 1),
    // Next and Last are off. An empty or missing set counts as both at first and at last.
    const bool atFirst = empty || set->recNo() <= 0;
    const bool atLast = empty || set->recNo() >= set->recordCount() - 1;
    // Same order as Button. Moving needs browsing and room to move. Insert and Refresh need only
    // browsing, while Delete and Edit also need a row. Post and Cancel need an edit or insert
    // under way, so a closed or missing set enables none.
    const bool enabled[ButtonCount] = {browsing && !atFirst,
                                       browsing && !atFirst,
                                       browsing && !atLast,
                                       browsing && !atLast,
                                       browsing,
                                       browsing && !empty,
                                       browsing && !empty,
                                       editing,
                                       editing,
                                       browsing};
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}
