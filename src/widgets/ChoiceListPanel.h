#pragma once
// A list to choose one row from, laid over the panels it serves: a title, a
// read-only grid of whole rows, a prompt, an "Enter" button (the default)
// and an "Esc" button (the cancel button). Enter and Esc in the grid press
// the two buttons; F1 there asks for the manual. The closest-names lists of
// the search and the options lists of the detail panels are all this panel.
#include "widgets/OverlayPanel.h"

#include <QString>

#include <functional>

class BoundGrid;
class QLabel;
class QPushButton;

class ChoiceListPanel : public OverlayPanel {
    Q_OBJECT
public:
    // Object names, texts and rectangles (inside the panel but the panel's own).
    struct Layout {
        const char *name, *titleName, *title, *grid, *promptName, *prompt, *enter, *esc;
        QRect rectangle, gridRect, promptRect, enterRect, escRect;
    };
    ChoiceListPanel(const Layout &layout, QWidget *parent);

    BoundGrid *grid() const { return m_grid; }
    QLabel *titleBar() const { return m_title; }
    QLabel *prompt() const { return m_prompt; }
    QPushButton *enterButton() const { return m_enter; }
    QPushButton *escButton() const { return m_esc; }

    // F1 in the grid (nothing until the manual comes).
    std::function<void()> openManual = [] {};

protected:
    // A key pressed in the grid, before the grid sees it; true when used.
    // By default Enter and Esc press the two buttons.
    virtual bool gridKeyPress(int key);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    BoundGrid *m_grid;
    QLabel *m_title;
    QLabel *m_prompt;
    QPushButton *m_enter, *m_esc;
};

bool isEnterKey(int key);
