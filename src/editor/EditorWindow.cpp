/*
 * Builds a fixed-size window with two read-only grids, one for the test catalogue and one for the
 * tests linked to one component code, plus a form for new catalogue entries. load must run after
 * construction: it checks the component, opens both sets and sets the buttons. Each action writes
 * through the Sql helpers on the connection, then refreshes the affected set and, when linking or
 * adding, moves it to the row just written. setButtons enables linking and unlinking only while
 * the matching set is open and has rows.
 */
#include "editor/EditorWindow.h"

#include "data/Connection.h"
#include "data/Statements.h"
#include "data/DataModules.h"
#include "data/SetDefinition.h"
#include "data/DbError.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Plain text, so nothing in the caption is read as markup.
QLabel *caption(const QString &text, const QRect &geometry, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton *button(const char *name, const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}
} // namespace

// Catalogo and Ensaios are declared before m_catalogo and m_ensaios, so each set exists before the
// data source bound to it is built.
EditorWindow::EditorWindow(Connection &db, const QString &componentCode, QWidget *parent)
    : QWidget(parent),
      Catalogo(QStringLiteral("Catalogo"), db, SetDefinitions::especificacoes()),
      Ensaios(QStringLiteral("Ensaios"), db, SetDefinitions::ensaios()),
      m_db(db),
      m_code(componentCode),
      m_catalogo(QStringLiteral("DS_Catalogo"), Catalogo),
      m_ensaios(QStringLiteral("DS_Ensaios"), Ensaios)
{
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowTitle(QString::fromUtf8(EditorTitle));
    setFixedSize(780, 572);

    LabelComponente = caption(QString(), {12, 8, 756, 26}, this, true);
    LabelComponente->setObjectName(QStringLiteral("LabelComponente"));
    QPalette navy = LabelComponente->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LabelComponente->setPalette(navy);

    // Both grids show the same two columns, 250 and 470 pixels wide.
    const QList<GridColumn> columns = {{QStringLiteral("ENSAIO"), QStringLiteral("Ensaio"), 250, {}},
                                       {QStringLiteral("ESPECIFICACAO"), QStringLiteral("Especificação"), 470, {}}};
    caption(QStringLiteral("Catálogo de especificações"), {12, 40, 400, 18}, this, true);
    GradeCatalogo = new BoundGrid(this);
    GradeCatalogo->setObjectName(QStringLiteral("GradeCatalogo"));
    GradeCatalogo->setGeometry(12, 60, 756, 180);
    GradeCatalogo->setReadOnly(true);
    GradeCatalogo->setColumns(columns);
    GradeCatalogo->setDataSource(&m_catalogo);

    BotLigar = button("BotLigar", QStringLiteral("&Ligar ao componente"), {12, 246, 220, 30}, this);
    BotDesligar = button("BotDesligar", QStringLiteral("&Desligar do componente"), {244, 246, 220, 30}, this);

    caption(QStringLiteral("Ensaios ligados ao componente"), {12, 284, 400, 18}, this, true);
    GradeEnsaios = new BoundGrid(this);
    GradeEnsaios->setObjectName(QStringLiteral("GradeEnsaios"));
    GradeEnsaios->setGeometry(12, 304, 756, 140);
    GradeEnsaios->setReadOnly(true);
    GradeEnsaios->setColumns(columns);
    GradeEnsaios->setDataSource(&m_ensaios);

    caption(QStringLiteral("Novo ensaio no catálogo"), {12, 452, 400, 18}, this, true);
    caption(QStringLiteral("Ensaio"), {12, 474, 100, 24}, this);
    EditEnsaio = new QLineEdit(this);
    EditEnsaio->setObjectName(QStringLiteral("EditEnsaio"));
    EditEnsaio->setGeometry(118, 474, 650, 24);
    // The field accepts at most 100 characters for a test name; the requirement field below
    // accepts 250.
    EditEnsaio->setMaxLength(100);
    refuseUnstorableText(EditEnsaio);
    caption(QStringLiteral("Especificação"), {12, 502, 100, 24}, this);
    EditEspecificacao = new QLineEdit(this);
    EditEspecificacao->setObjectName(QStringLiteral("EditEspecificacao"));
    EditEspecificacao->setGeometry(118, 502, 650, 24);
    EditEspecificacao->setMaxLength(250);
    refuseUnstorableText(EditEspecificacao);
    BotIncluir = button("BotIncluir", QStringLiteral("&Incluir no catálogo"), {12, 534, 220, 30}, this);
    BotFechar = button("BotFechar", QStringLiteral("&Fechar"), {548, 534, 220, 30}, this);

    connect(BotLigar, &QPushButton::clicked, this, [this] { runGuarded([this] { BotLigarClick(); }); });
    connect(BotDesligar, &QPushButton::clicked, this, [this] { runGuarded([this] { BotDesligarClick(); }); });
    connect(BotIncluir, &QPushButton::clicked, this, [this] { runGuarded([this] { BotIncluirClick(); }); });
    // Closing needs no guard and goes straight to QWidget::close.
    connect(BotFechar, &QPushButton::clicked, this, &QWidget::close);
    // Enter moves from the test's name to the next field, and there adds the entry.
    connect(EditEnsaio, &QLineEdit::returnPressed, EditEspecificacao, [this] { EditEspecificacao->setFocus(); });
    // Enter in the second field adds the entry exactly as the button does, including the
    // empty-name check.
    connect(EditEspecificacao, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { BotIncluirClick(); }); });
}

EditorWindow::~EditorWindow()
{
    // The grids listen to the sets, which go before the window's children do.
    delete GradeCatalogo;
    delete GradeEnsaios;
}

bool EditorWindow::load()
{
    // A null value, not an empty one, means no component has that code; the window reports it and
    // stays unloaded.
    const QVariant name = Sql::componentName(m_db, m_code);
    if (name.isNull()) {
        messages().error(QString::fromUtf8(UnknownComponentMessage).arg(m_code));
        return false;
    }
    LabelComponente->setText(QStringLiteral("Componente: %1 - %2").arg(m_code, name.toString()));
    Catalogo.open();
    // The filter is set before opening, so Ensaios holds only this component's links.
    Ensaios.setFilterValue(m_code);
    Ensaios.open();
    setButtons();
    return true;
}

void EditorWindow::setButtons()
{
    BotLigar->setEnabled(Catalogo.active() && !Catalogo.isEmpty());
    BotDesligar->setEnabled(Ensaios.active() && !Ensaios.isEmpty());
}

void EditorWindow::BotLigarClick()
{
    // setButtons first runs in load, so before that the buttons are clickable over closed sets;
    // this check makes such a click do nothing.
    if (!Catalogo.active() || Catalogo.isEmpty())
        return;
    const int test = Catalogo.fieldByName(QStringLiteral("CODIGOESPEC")).asInteger();
    // A false result is taken to mean the link already exists: nothing is refreshed.
    if (!Sql::linkTest(m_db, m_code, test)) {
        messages().information(QString::fromUtf8(AlreadyLinkedMessage));
        return;
    }
    Ensaios.refresh();
    // The refreshed list moves to the new link, so that link is the current row for an unlink.
    Ensaios.locate(QStringLiteral("CODIGOESPEC"), test);
    setButtons();
}

void EditorWindow::BotDesligarClick()
{
    if (!Ensaios.active() || Ensaios.isEmpty())
        return;
    const int test = Ensaios.fieldByName(QStringLiteral("CODIGOESPEC")).asInteger();
    // The result is not checked: the list is refreshed either way, and the current row is wherever
    // the refresh leaves it.
    Sql::unlinkTest(m_db, m_code, test);
    Ensaios.refresh();
    setButtons();
}

void EditorWindow::BotIncluirClick()
{
    // Only the name is required; an empty requirement is passed on as it is.
    const QString name = EditEnsaio->text().trimmed();
    if (name.isEmpty()) {
        messages().information(QString::fromUtf8(MissingTestNameMessage));
        EditEnsaio->setFocus();
        return;
    }
    const QString requirement = EditEspecificacao->text().trimmed();
    // addTest returns the new entry's CODIGOESPEC, which is used to make that entry the current
    // catalogue row.
    const int code = Sql::addTest(m_db, name, requirement);
    Catalogo.refresh();
    Catalogo.locate(QStringLiteral("CODIGOESPEC"), code);
    EditEnsaio->clear();
    EditEspecificacao->clear();
    setButtons();
    // The focus goes to the link button, so the new current entry can be linked at once from the
    // keyboard.
    BotLigar->setFocus();
}
