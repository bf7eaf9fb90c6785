// The grid over the excipient set.
#include "widgets/WidgetFixture.h"

#include "widgets/BoundGrid.h"

#include <QHeaderView>
#include <QTest>

#include <memory>

namespace {
class Grid : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        addComponents(3);
        addComponent(QStringLiteral("000009"), QStringLiteral("D"), QStringLiteral("1234.5"));
        set().open();
        grid = std::make_unique<BoundGrid>();
        grid->setColumns({{QStringLiteral("codigo"), QStringLiteral("Code"), 80, {}},
                         {QStringLiteral("COMPONENTE"), {}, 200, {}},
                         {QStringLiteral("CUSTOUNITR"), QStringLiteral("Cost"), 90, {}}});
        grid->setDataSource(&dm->DS_Componentes);
        grid->resize(500, 300);
    }
    void TearDown() override
    {
        grid.reset();   // before the data modules go
        WidgetFixture::TearDown();
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QString indicator(int row) const { return grid->model()->headerData(row, Qt::Vertical).toString(); }
    void showGrid()
    {
        grid->show();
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
    EXPECT_EQ(cell(3, 2), QStringLiteral("1.234,5000"));
    EXPECT_EQ(indicator(0), QStringLiteral("▶"));
    EXPECT_TRUE(indicator(1).isEmpty());
}

TEST_F(Grid, CurrentRowAndTheSetsRowFollowEachOther)
{
    showGrid();
    const QModelIndex third = grid->model()->index(2, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(third).center());
    EXPECT_EQ(set().recNo(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_EQ(indicator(2), QStringLiteral("▶"));

    set().first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().recNo(), 1);
}

TEST_F(Grid, EditedCellIsWrittenAndPostedWhenTheRowIsLeft)
{
    showGrid();
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("AMIDO"), Qt::EditRole));
    EXPECT_EQ(set().state(), DataSetState::Edit);
    EXPECT_EQ(indicator(0), QStringLiteral("I"));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("000001")), QStringLiteral("Amido"));

    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("X"), Qt::EditRole));
    EXPECT_EQ(set().state(), DataSetState::Browse);
}

TEST_F(Grid, CtrlDeleteDeletesTheRowOnlyWhenConfirmed)
{
    showGrid();
    set().moveToRow(1);
    for (const bool answer : {false, true}) {
        shownMessages.answer = answer;
        shownMessages.shown.clear();
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("confirm: Delete record?")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000002'")), answer ? 0 : 1);
        EXPECT_EQ(grid->model()->rowCount(), answer ? 3 : 4);
    }
}

TEST_F(Grid, DownPastTheLastRowAppendsOnlyWhenEditable)
{
    showGrid();
    set().last();
    grid->setReadOnly(true);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    grid->setReadOnly(false);
    QTest::keyClick(grid.get(), Qt::Key_Down);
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
    grid->grab();
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(drawn.contains({row, row == 2})) << row;

    struct Case {
        int row;
        bool selected;
        QColor background;   // invalid: left as it was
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
        const QColor shown = c.selected ? option.palette.color(QPalette::Highlight) : option.backgroundBrush.color();
        const QColor untouched = c.selected ? palette.color(QPalette::Highlight) : QBrush().color();
        EXPECT_EQ(shown, c.background.isValid() ? c.background : untouched) << c.row;
    }
}
} // namespace
