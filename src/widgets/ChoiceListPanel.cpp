/*
 * Builds a panel laid over others for choosing a row: a title, a read-only grid, a prompt, an
 * Enter default button and an Esc cancel button. The panel filters the grid's key presses before
 * the grid handles them: F1 calls openManual, and other keys go to gridKeyPress, which subclasses
 * may override. By default, Enter and Esc click the matching button. Enter that no control used
 * reaches keyPressEvent, which clicks Enter while it is enabled.
 */
#include "widgets/ChoiceListPanel.h"

#include "platform/ErrorReport.h"
#include "widgets/BoundGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

bool isEnterKey(int key)
{
    // Both the main Return key and the keypad's Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

ChoiceListPanel::ChoiceListPanel(const Layout &layout, QWidget *parent)
    : OverlayPanel(layout.name, layout.rectangle, parent)
{
    m_title = addTitleBar(layout.titleName, QString::fromUtf8(layout.title), 24);

    m_grid = new BoundGrid(this);
    m_grid->setObjectName(QLatin1String(layout.grid));
    m_grid->setGeometry(layout.gridRect);
    // setReadOnly also turns off Ctrl+Delete in this grid.
    m_grid->setReadOnly(true); // whole rows, no editing
    // The panel's filter sees grid keys before BoundGrid's keyPressEvent and its key hook.
    m_grid->installEventFilter(this);

    m_prompt = new QLabel(QString::fromUtf8(layout.prompt), this);
    m_prompt->setObjectName(QLatin1String(layout.promptName));
    m_prompt->setTextFormat(Qt::PlainText); // "<ENTER>" is no tag
    m_prompt->setGeometry(layout.promptRect);

    auto button = [this](const char *name, const QRect &geometry) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        // Enter on a focused button presses that button, as the operator expects.
        b->setAutoDefault(true);
        return b;
    };
    m_enter = button(layout.enter, layout.enterRect);
    m_enter->setText(QStringLiteral("Enter"));
    m_enter->setDefault(true);
    m_esc = button(layout.esc, layout.escRect);
    m_esc->setText(QStringLiteral("Esc"));
    setCancelButton(m_esc);
    // Tab goes from the grid to Enter, then to Esc.
    setTabOrder(m_grid, m_enter);
    setTabOrder(m_enter, m_esc);
}

bool ChoiceListPanel::gridKeyPress(int key)
{
    if (isEnterKey(key)) {
        m_enter->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_esc->click();
        return true;
    }
    return false;
}

void ChoiceListPanel::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control of the panel used presses its default button.
    if (isEnterKey(event->key()) && m_enter->isEnabled()) {
        m_enter->click();
        return;
    }
    OverlayPanel::keyPressEvent(event);
}

bool ChoiceListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1) {
            // F1 is used up even when openManual does nothing.
            runGuarded([this] { openManual(); });
            return true;
        }
        bool used = false;
        runGuarded([&] { used = gridKeyPress(key); });
        // The key reaches the grid only when gridKeyPress did not use it.
        return used;
    }
    return OverlayPanel::eventFilter(watched, event);
}
