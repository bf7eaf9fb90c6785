#pragma once
// The detail panels driven through the window with the keyboard, on real
// Firebird: Amido (000001) and Talco (000002) are the fixture's excipients.
#include "data/DataModules.h"
#include "data/SqlText.h"
#include "details/AssociatedItemsPanel.h"
#include "details/IncompatiblesPanel.h"
#include "details/SynonymsPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"
#include "widgets/ChoiceListPanel.h"

// Texts in failures as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class DetailsFixture : public WindowFixture {
protected:
    SynonymsPanel *synonyms() { return window->PainelSinonimos; }
    AssociatedItemsPanel *items() { return window->PainelItens; }
    IncompatiblesPanel *incompatibles() { return window->PainelIncompat; }

    void addComponent(const char *code, const QString &name, const char *group = "EXC", const char *unit = "g")
    {
        exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values ('%1', %2, '%3', '%4')")
                 .arg(QLatin1String(code), sqlQuoted(name), QLatin1String(group), QLatin1String(unit)));
    }
    void addSynonym(const QString &name, const char *code, const char *group = "EXC")
    {
        exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (%1, '%2', '%3')")
                 .arg(sqlQuoted(name), QLatin1String(code), QLatin1String(group)));
    }
    // Logs in with the rows added so far, the excipient with this code current.
    void start(const char *current = "000001")
    {
        dm->Componentes.refresh();
        login(QStringLiteral("ana"), QStringLiteral("1234"));
        makeCurrent(current);
    }
    void makeCurrent(const char *code)
    {
        ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QLatin1String(code)));
    }

    // Keys go where the operator's keys would: to the widget with the focus
    // (the grid, or the cell editor once typing has opened it).
    static QWidget *focus() { return QApplication::focusWidget(); }
    static void type(const QString &text)
    {
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(focus(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), k, modifiers);
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A row of the grid as shown, its cells joined by "|".
    static QStringList rows(const BoundGrid *grid)
    {
        QStringList shown;
        const QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            shown << cells.join(QLatin1Char('|'));
        }
        return shown;
    }
    // Rows of a table, each as its columns joined by "|", in the order given.
    QStringList stored(const QString &select)
    {
        QStringList lines;
        for (const auto &row : dm->mainDatabase.selectRows(select)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    std::string said() { return shownMessages.shown.join(QLatin1Char('|')).toStdString(); }
};
