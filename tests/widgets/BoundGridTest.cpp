// The grid over the excipient set.
#include "widgets/WidgetFixture.h"

#include "platform/NameNormalisation.h"
#include "widgets/BoundGrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>

namespace {
// Each test gets a fresh grid over dm->DS_Componentes whose set holds the three rows of
// addComponents(3) and then one with code 000009, name D and cost 1234.5, which the tests reach as
// row 3.
class Grid : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        addComponents(3);
        addComponent(QStringLiteral("000009"), QStringLiteral("D"), QStringLiteral("1234.5"));
        set().open();
        grid = std::make_unique<BoundGrid>();
        // Each column gives the field, the header caption, the width and a list of choices; an
        // empty caption shows the field name, which is why the second header reads COMPONENTE.
        grid->setColumns({{QStringLiteral("codigo"), QStringLiteral("Code"), 80, {}},
                          {QStringLiteral("COMPONENTE"), {}, 200, {}},
                          {QStringLiteral("CUSTOUNITR"), QStringLiteral("Cost"), 90, {}}});
        grid->setDataSource(&dm->DS_Componentes);
        grid->resize(500, 300);
    }
    void TearDown() override
    {
        grid.reset(); // before the data modules go
        WidgetFixture::TearDown();
    }
    // Reads the display role, so values come back in their shown form: the cost 1234.5 of row 3
    // reads "1.234,5000".
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    // The row indicator is the vertical header text: "▶" on the current row, "I" while it is
    // edited, "*" on an inserted row and empty on the others.
    QString indicator(int row) const { return grid->model()->headerData(row, Qt::Vertical).toString(); }
    void showGrid()
    {
        grid->show();
        // Clicks and key presses below need the grid shown and active before they are sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }

    std::unique_ptr<BoundGrid> grid;
};

TEST_F(Grid, ShowsTheColumnsGivenWithTheRowsInTheirDisplayForm)
{
    QAbstractItemModel *model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("COMPONENTE"));
    EXPECT_EQ(grid->columnWidth(0), 80);
    EXPECT_EQ(grid->columnWidth(1), 200);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(1, 1), QStringLiteral("B"));
    // Under the Brazilian settings the point groups thousands and the comma separates four
    // decimals.
    EXPECT_EQ(cell(3, 2), QStringLiteral("1.234,5000"));
    EXPECT_EQ(indicator(0), QStringLiteral("▶"));
    EXPECT_TRUE(indicator(1).isEmpty());
}

TEST_F(Grid, CurrentRowAndTheSetsRowFollowEachOther)
{
    showGrid();
    const QModelIndex third = grid->model()->index(2, 1);
    // recNo counts from zero: the click on the third row gives 2, and first() gives 0 further
    // down.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(third).center());
    EXPECT_EQ(set().recNo(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_EQ(indicator(2), QStringLiteral("▶"));

    set().first();
    // Moving the set moves the grid's current row, just as the click on a row moved the set.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().recNo(), 1);
}

TEST_F(Grid, EditedCellIsWrittenAndPostedWhenTheRowIsLeft)
{
    showGrid();
    // The text goes into the row at once, putting the set in Edit and marking the row "I"; it is
    // posted only when Down leaves the row.
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("AMIDO"), Qt::EditRole));
    EXPECT_EQ(set().state(), DataSetState::Edit);
    EXPECT_EQ(indicator(0), QStringLiteral("I"));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    // The stored name is Amido, not AMIDO as it was typed.
    EXPECT_EQ(stored(QStringLiteral("000001")), QStringLiteral("Amido"));

    // Once read-only, the model refuses the cell and the set never leaves Browse.
    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("X"), Qt::EditRole));
    EXPECT_EQ(set().state(), DataSetState::Browse);
}

// The cell editor follows the rules of a bound edit: under the Brazilian
// settings "0.29" is refused, never stored as 29.
TEST_F(Grid, NumbersTypedInACellFollowTheRegionalSettings)
{
    // Everything below depends on a system decimal comma, so the test stops here without one.
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    showGrid();
    const QModelIndex cost = grid->model()->index(3, 2);
    EXPECT_FALSE(grid->model()->setData(cost, QStringLiteral("0.29"), Qt::EditRole));
    // The refusal shows exactly one error message, the one that names the typed text.
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: '0.29' is not a valid floating point value")});
    set().cancel();
    // The cost is read back with a decimal comma and without the four display decimals.
    EXPECT_EQ(set().fieldByName(QStringLiteral("CUSTOUNITR")).asString(), QStringLiteral("1234,5"));

    // Typed: the point is refused at the keystroke like in a bound edit.
    grid->setCurrentIndex(cost);
    grid->edit(cost);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("0.29"));
    // The point is dropped as it is typed, so "0.29" becomes "029".
    EXPECT_EQ(editor->text(), QStringLiteral("029"));
    QTest::keyClicks(editor, QStringLiteral(",5"));
    EXPECT_EQ(editor->text(), QStringLiteral("029,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's text queued
    // Still only the message from the setData above: the committed "029,5" raised none.
    EXPECT_EQ(shownMessages.shown.size(), 1) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    // The leading zero is not kept: "029,5" is stored as 29,5.
    EXPECT_EQ(set().fieldByName(QStringLiteral("CUSTOUNITR")).asString(), QStringLiteral("29,5"));
}

// What the detail panels build on: keys seen before the grid and its cell
// editor see them, the typed text put into the row on demand, and the
// column left by the operator (never by the program) reported on its row.
TEST_F(Grid, KeysTheTypedTextAndTheColumnLeft)
{
    showGrid();
    QStringList seen;
    // The hook sees every key before the grid or its editor; returning true swallows it, and F5
    // here writes the editor's text into the row.
    grid->setKeyHook([&](QKeyEvent *event) {
        seen << QString::number(event->key(), 16);
        if (event->key() != Qt::Key_F5)
            return false;
        grid->commitEdit();
        return true;
    });
    QList<QPair<int, int>> exits; // column, row of the set
    // Records the column left and where the set stands at the moment the signal comes.
    QObject::connect(grid.get(), &BoundGrid::columnExited, [&](int column) { exits.append({column, set().recNo()}); });

    grid->setCurrentIndex(grid->model()->index(0, 1));
    exits.clear();
    QTest::keyClicks(grid.get(), QStringLiteral("x")); // opens the editor
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("yz"));
    QTest::keyClick(editor, Qt::Key_F5);
    // Keys are recorded in hex: 58, 59 and 5a are Qt::Key_X, Key_Y and Key_Z and 1000034 is
    // Qt::Key_F5, so the x that opened the editor passed the hook too.
    EXPECT_EQ(seen, (QStringList{"58", "59", "5a", "1000034"}));
    EXPECT_NE(QApplication::focusWidget(), editor); // the typing is over
    EXPECT_EQ(set().fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("xyz"));
    EXPECT_EQ(grid->selectedField(), QStringLiteral("COMPONENTE"));

    grid->selectColumn(2);
    // A column chosen by the program reports no exit.
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(grid->selectedColumn(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Left);
    const QModelIndex code = grid->model()->index(2, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(code).center());
    // Left from column 2 reports {2, 0}; the click then reports column 1 with recNo still 0, so
    // the signal comes before the set moves to row 2.
    EXPECT_EQ(exits, (QList<QPair<int, int>>{{2, 0}, {1, 0}}));
    EXPECT_EQ(set().recNo(), 2);
    // Once the click is done the set is on row 2 and column 0 is chosen.
    EXPECT_EQ(grid->selectedColumn(), 0);
}

TEST_F(Grid, DownPastTheLastRowAppendsOnlyWhenEditable)
{
    showGrid();
    set().last();
    grid->setReadOnly(true);
    // Read-only, Down on the last row does nothing: no insert and still four rows.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    grid->setReadOnly(false);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // Editable, the same key appends a row in Insert state at recNo 4 and makes it the current
    // one.
    EXPECT_EQ(set().state(), DataSetState::Insert);
    EXPECT_EQ(set().recNo(), 4);
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(indicator(4), QStringLiteral("*"));
}

TEST_F(Grid, CellStyleHookTintsRows)
{
    QList<QPair<int, bool>> drawn;
    grid->setCellStyle([&drawn](int row, bool selected, QStyleOptionViewItem &option) {
        drawn.append({row, selected});
        BoundGrid::tintEvenRows(row, selected, option);
    });
    showGrid();
    set().moveToRow(2);
    // Rendering the grid runs the hook once for each row, with the selected flag set only on row
    // 2, where the set stands.
    grid->grab();
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(drawn.contains({row, row == 2})) << row;

    struct Case {
        int row;
        bool selected;
        QColor background; // invalid: left as it was
    };
    const QPalette palette = grid->palette();
    // The first row keeps the default colours; the second, fourth, ... are tinted.
    const QList<Case> cases = {{1, true, QColor(255, 255, 151)},
                               {3, false, palette.color(QPalette::ToolTipBase)},
                               {0, true, QColor()},
                               {2, false, QColor()}};
    for (const Case &c : cases) {
        QStyleOptionViewItem option;
        option.palette = palette;
        BoundGrid::tintEvenRows(c.row, c.selected, option);
        // A selected row is checked through its Highlight colour and any other through its
        // background brush.
        const QColor shown = c.selected ? option.palette.color(QPalette::Highlight) : option.backgroundBrush.color();
        // Untouched means the palette's own Highlight, or the colour of a default QBrush.
        const QColor untouched = c.selected ? palette.color(QPalette::Highlight) : QBrush().color();
        EXPECT_EQ(shown, c.background.isValid() ? c.background : untouched) << c.row;
    }
}

// Letters typed in a grid never jump to a row starting with them (Qt's
// keyboard search): the current row is the current excipient.
TEST_F(Grid, TypedLettersNeverMoveToAnotherRow)
{
    showGrid();
    grid->setReadOnly(true);
    set().first();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1)); // the names
    // Each of these could match a row under Qt's keyboard search (D is the fourth row's name), yet
    // both the set and the grid stay on row 0.
    for (const char *typed : {"C", "D", "b", "0"}) {
        QTest::keyClicks(grid.get(), QLatin1String(typed));
        EXPECT_EQ(set().recNo(), 0) << typed;
        EXPECT_EQ(grid->currentIndex().row(), 0) << typed;
    }
}

// In a cell, as in a bound edit, what the column cannot hold is refused
// however it arrives; the wheel never chooses in a cell's list.
TEST_F(Grid, ACellRefusesWhatItsColumnCannotHold)
{
    // Every unit becomes mg, so the list column starts on one of its own choices.
    exec(QStringLiteral("update COMPONEN set UNID = 'mg'"));
    set().refresh();
    // Giving UNID its choices makes its cell editor a QComboBox, whose line edit is the one
    // tested.
    grid->setColumns({{QStringLiteral("COMPONENTE"), {}, 200, {}},
                      {QStringLiteral("UNID"), {}, 90, {QStringLiteral("g"), QStringLiteral("mg")}}});
    showGrid();
    set().first();
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        const QModelIndex index = grid->model()->index(0, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        QWidget *editor = QApplication::focusWidget();
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (auto *list = qobject_cast<QComboBox *>(editor))
            line = list->lineEdit();
        ASSERT_TRUE(line);
        const QString before = line->text();
        // A tab and Ω are each tried twice, pasted and committed through the input method.
        for (const QString &text : {QStringLiteral("a\tb"), QStringLiteral("Ω")}) {
            shownMessages.shown.clear();
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(line, QKeySequence::Paste);
            EXPECT_EQ(line->text(), before) << text.toStdString();
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(line, &commit);
            EXPECT_EQ(line->text(), before) << text.toStdString();
            // Each of the two refusals shows its own message.
            EXPECT_EQ(shownMessages.shown.size(), 2) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
        }
        if (auto *list = qobject_cast<QComboBox *>(line->parentWidget())) {
            QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
            // The wheel is sent straight to the list and leaves its text as it was.
            EXPECT_EQ(list->currentText(), before);
        }
        grid->commitEdit();
    }
    // With every input refused, the row ends unmodified.
    EXPECT_FALSE(set().modified());
    set().cancel();
}
} // namespace
