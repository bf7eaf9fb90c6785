#include "details/SubstanceListPanel.h"

#include "data/DataModules.h"
#include "data/NameLookup.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/NameNormalisation.h"
#include "widgets/ChoiceListPanel.h"

#include <QHeaderView>
#include <QPushButton>

#include <exception>

QString synonymDataErrorMessage(const QString &code, const QString &name)
{
    return QStringLiteral("Erro nos dados. Não encontrei o Código ") + code + QStringLiteral(" de SINONIMOS (apelido: ")
         + name + QStringLiteral(") no Cadastro de DM.Componentes.");
}

SubstanceListPanel::SubstanceListPanel(const DetailListValues &values, QWidget *mainPanel, TDM &dm,
                                       RegisterScreen &screen)
    : DetailListPanel(values, mainPanel, dm, screen)
{
}

void SubstanceListPanel::setSubstanceValues(const SubstanceValues &values)
{
    m_values = values;
    ChoiceListPanel *list = values.options;
    list->grid()->setColumns({{QStringLiteral("COMPONENTE"), QString(), list->grid()->width() - 30, {}}});
    list->grid()->setDataSource(&m_dm.DS_CompNome);
    QFont bold = list->grid()->horizontalHeader()->font();
    bold.setBold(true);
    list->grid()->horizontalHeader()->setFont(bold);
    connect(list->enterButton(), &QPushButton::clicked, this, [this] { runGuarded([this] { optionChosen(); }); });
    connect(list->escButton(), &QPushButton::clicked, this, [this] { runGuarded([this] { optionsAbandoned(); }); });
}

QString SubstanceListPanel::synonymStep(const QString &name)
{
    const SynonymFound synonym = synonymNamed(m_dm, name);
    if (!synonym.found)
        return name;
    const ComponentFound named = componentWithCode(m_dm, synonym.code);
    if (named.found)
        return named.name.left(50);
    messages().information(synonymDataErrorMessage(synonym.code, name));
    // The code names nothing; the name the operator typed is still the best guess.
    return name;
}

void SubstanceListPanel::resolve()
{
    RecordSet &list = set();
    if (list.isEmpty())
        return;
    const QString typed = text("SUBSTANCIA");
    if (typed.isEmpty() || typed.startsWith(QLatin1Char(' '))) {
        list.remove();
        return;
    }
    // A name already resolved and stored is never resolved again: it is
    // the registered name as it was stored, whatever form that took.
    if (changed("SUBSTANCIA"))
        resolveTyped(typed, true);
}

void SubstanceListPanel::resolveTyped(const QString &typed, bool optionsAllowed)
{
    const QString target = synonymStep(NormalizeName(typed).left(40));
    const ComponentFound found = componentNamed(m_dm, target);
    if (found.found)
        take({found.code, found.name, found.unit}, false);
    else if (optionsAllowed)
        showOptions(target);
}

void SubstanceListPanel::typedRowLeft()
{
    const QString typed = text("SUBSTANCIA");
    if (typed.startsWith(QLatin1Char(' '))) {
        dropTypedRow(); // as the resolution removes it
        return;
    }
    resolveTyped(typed, !closing());
    if (!set().editing())
        return;
    if (closing())
        dropTypedRow();
    else
        throw SilentAbort();
}

void SubstanceListPanel::showOptions(const QString &name)
{
    RecordSet &names = m_dm.CompNome;
    names.close();
    names.setCommandText(QLatin1String(m_values.candidates));
    names.open();
    names.findNearest({name});
    ChoiceListPanel *list = m_values.options;
    list->showPanel();
    list->grid()->setFocus();
    list->grid()->selectColumn(0);
    // Only the options can be answered now.
    setEnabled(false);
    m_close->setEnabled(false);
}

void SubstanceListPanel::optionChosen()
{
    setEnabled(true);
    RecordSet &names = m_dm.CompNome;
    const Component chosen{names.fieldByName(QStringLiteral("CODIGO")).asString(),
                           names.fieldByName(QStringLiteral("COMPONENTE")).asString(),
                           names.fieldByName(QStringLiteral("UNID")).asString()};
    // A refused write is reported, but never leaves the options hanging open
    // over a list whose rows were read again.
    std::exception_ptr failure;
    try {
        take(chosen, true);
    } catch (...) {
        failure = std::current_exception();
    }
    backFromOptions(m_values.columnAfterChoice);
    if (failure)
        std::rethrow_exception(failure);
}

void SubstanceListPanel::optionsAbandoned()
{
    dropTypedRow();
    backFromOptions("SUBSTANCIA");
}

void SubstanceListPanel::backFromOptions(const char *column)
{
    // The row goes on in editing; an empty list gets a blank row.
    set().edit();
    m_dm.CompNome.close();
    // Hidden first: the focus may not go to the grid while the list covers it.
    m_values.options->hidePanel();
    setEnabled(true);
    m_close->setEnabled(true);
    setCancelButton(m_close);
    if (m_grid->isVisible() && m_grid->isEnabled())
        m_grid->setFocus();
    for (int c = 0; c < m_grid->gridModel()->columnCount(); ++c)
        if (m_grid->gridModel()->gridColumn(c).column == QLatin1String(column))
            m_grid->selectColumn(c);
}
