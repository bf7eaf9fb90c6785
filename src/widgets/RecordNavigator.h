#pragma once
// The row of buttons that moves through a set and edits it, enabled by the
// set's state.
#include "widgets/FieldLink.h"

#include <QWidget>

#include <array>

class QToolButton;

class RecordNavigator : public QWidget, public SourceLink {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };

    explicit RecordNavigator(QWidget *parent = nullptr);
    void setDataSource(DataSource *source);
    QToolButton *button(Button which) const { return m_buttons[which]; }
    void click(Button which);

    void recordChanged() override { updateButtons(); }
    void stateChanged() override { updateButtons(); }

private:
    void updateButtons();
    std::array<QToolButton *, ButtonCount> m_buttons{};
};
