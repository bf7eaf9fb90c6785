// Every way of deleting a row asks first, with OK and Cancel, and deletes
// only on OK; a list that is only for choosing never deletes.
#include "widgets/WidgetFixture.h"

#include "platform/MessageBoxes.h"
#include "widgets/BoundGrid.h"
#include "widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {
// The shared fixture is all these tests need.
class DeleteConfirmation : public WidgetFixture {};

TEST_F(DeleteConfirmation, AskedByEveryWayOfDeleting)
{
    // A way of deleting: how to build its widget, how to press its delete and whether it asks and
    // deletes.
    struct Way {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<void(QWidget *)> press;
        bool deletes;
    };
    // Builds a grid on the component names; read-only and not deletable, it is a list only for
    // choosing.
    auto grid = [this](bool readOnly, bool deletable) {
        auto g = std::make_unique<BoundGrid>();
        g->setColumns({{QStringLiteral("COMPONENTE"), {}, 200, {}}});
        g->setDataSource(&dm->DS_Componentes);
        g->setReadOnly(readOnly);
        g->setDeletable(deletable);
        return g;
    };
    auto ctrlDelete = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier); };
    const QList<Way> ways = {
        {"navigator",
         [this] {
             auto n = std::make_unique<RecordNavigator>();
             n->setDataSource(&dm->DS_Componentes);
             return std::unique_ptr<QWidget>(std::move(n));
         },
         [](QWidget *w) {
             QTest::mouseClick(static_cast<RecordNavigator *>(w)->button(RecordNavigator::Delete), Qt::LeftButton);
         },
         true},
        {"editable grid", [&] { return std::unique_ptr<QWidget>(grid(false, true)); }, ctrlDelete, true},
        {"table view grid", [&] { return std::unique_ptr<QWidget>(grid(true, true)); }, ctrlDelete, true},
        {"list to choose from", [&] { return std::unique_ptr<QWidget>(grid(true, false)); }, ctrlDelete, false},
    };
    for (const Way &way : ways) {
        // Each way runs twice, once answered Cancel and once OK.
        for (const bool ok : {false, true}) {
            // Two fresh rows and a reopened set, moved by next() to the second one, code 000002.
            exec(QStringLiteral("delete from COMPONEN"));
            addComponents(2);
            set().close();
            set().open();
            set().next();
            auto widget = way.make();
            // The answer the fixture gives when the confirmation box is shown.
            shownMessages.answer = ok;
            shownMessages.shown.clear();
            way.press(widget.get());
            // A way asks exactly when it can delete; the list to choose from shows no box at all.
            const bool asked = way.deletes;
            EXPECT_EQ(shownMessages.shown,
                      asked ? QStringList{QStringLiteral("confirm: Delete record?")} : QStringList())
                << way.what << " " << ok;
            // Only an OK to the question deletes: the navigator answered Cancel leaves code 000002
            // in the table and two records in the set.
            const bool deleted = asked && ok;
            EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000002'")), deleted ? 0 : 1)
                << way.what << " " << ok;
            EXPECT_EQ(set().recordCount(), deleted ? 1 : 2) << way.what << " " << ok;
        }
    }
}

// The boxes the program shows (this question, the Retry/Cancel of a write
// that failed, errors and information) have Portuguese buttons, whatever
// translations the system has.
TEST(MessageBoxes, TheirButtonsArePortuguese)
{
    const struct {
        BoxKind kind;
        QStringList buttons;
    } cases[] = {
        {BoxKind::Confirm, {"OK", "Cancelar"}},
        {BoxKind::Retry, {"Repetir", "Cancelar"}},
        {BoxKind::Error, {"OK"}},
        {BoxKind::Information, {"OK"}},
    };
    for (const auto &c : cases) {
        const auto box =
            makeMessageBox(c.kind, QStringLiteral("Cadastro de Excipientes"), QString::fromUtf8(DeleteRecordQuestion));
        QStringList shown;
        for (const QAbstractButton *button : box->buttons())
            shown << button->text();
        // Both lists are sorted, so the buttons may come in any order.
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << int(c.kind);
        // Every kind shows the same text, the question passed in.
        EXPECT_EQ(box->text(), QStringLiteral("Delete record?"));
    }
}
} // namespace
