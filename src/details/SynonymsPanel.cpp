/*
 * Keeps the list of other names for the current excipient. Enter in the grid, or leaving a typed
 * row, runs one check: it normalises the name, refuses a name that is itself a registered
 * component, and stores the rest with the excipient's CODIGO and GRUPO. GravaSinonimo runs a
 * statement on the database before that check, then reopens the row for editing and closes
 * SQLQuery1. The clean-up pass runs the same check on every row before the list is closed.
 */
#include "details/SynonymsPanel.h"

#include "data/DataModules.h"
#include "data/NameLookup.h"
#include "data/RecordRules.h"
#include "data/Statements.h"
#include "platform/Messages.h"
#include "platform/NameNormalisation.h"
#include "widgets/ChoiceListPanel.h"

#include <QLabel>
#include <QPushButton>

QString synonymNotStoredMessage(const QString &name, const QString &excipientName)
{
    return QStringLiteral("Não foi possível cadastrar <") + name + QStringLiteral("> como sinônimo de ")
         + excipientName;
}

SynonymsPanel::SynonymsPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen)
    : DetailListPanel({"PainelSinonimos",
                       QRect(55, 130, 439, 235),
                       "Panel22",
                       "Sinônimos",
                       "GradeSinonimos",
                       QRect(8, 32, 300, 193),
                       {{QStringLiteral("APELIDO"), QString(), 270, {}}},
                       false,
                       "BotFechSinon",
                       "&Fechar",
                       QRect(318, 193, 112, 32),
                       &dm.DS_Sinonimos,
                       "CODIGO",
                       "APELIDO",
                       nullptr},
                      mainPanel, dm, screen)
{
    // The base class built the grid, the title and the close button; these members only point at
    // them under the panel's own names.
    GradeSinonimos = m_grid;
    Panel22 = m_title;
    BotFechSinon = m_close;
    // Four one-line hint labels are stacked to the right of the grid: label i sits at y = 48 +
    // 20·i (48, 68, 88 and 108) and is named Label302 to Label305.
    QLabel **hint[] = {&Label302, &Label303, &Label304, &Label305};
    const char *const lines[] = {"Tecle <enter>", "após digitar", "o nome do", "sinônimo."};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(lines[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(302 + i));
        label->setTextFormat(Qt::PlainText); // "<enter>" is no tag
        label->setGeometry(318, 48 + 20 * i, 112, 18);
        *hint[i] = label;
    }
}

bool SynonymsPanel::GradeSinonimosKeyPress(int key)
{
    // Any other key is left unhandled here.
    if (!isEnterKey(key))
        return false;
    GravaSinonimo();
    // Enter is consumed whatever the check decided.
    return true;
}

bool SynonymsPanel::GravaSinonimo()
{
    // The statement runs on the database directly, before the list's row is checked.
    m_dm.ExecuteDirect(QString::fromUtf8(Sql::RemoveNamelessSynonyms));
    const bool went = checkAndStore();
    // Ready for the next name; an empty list gets a blank row.
    set().edit();
    m_dm.SQLQuery1.close();
    return went;
}

bool SynonymsPanel::checkAndStore()
{
    RecordSet &list = set();
    // A synonym stored before keeps its stored form while it is not typed over.
    const QString name = NormalizeNameKeeping(text("APELIDO"), storedText("APELIDO")).left(50);
    // An empty name comes only from a blank entry, since the name is cut to 50 characters after it
    // is normalised.
    if (name.isEmpty()) {
        // Nothing typed: the row goes without a word.
        if (list.isEmpty())
            return false;
        list.remove();
        return true;
    }
    // The name is normalised again for the lookup, because the kept stored form need not be
    // normalised.
    if (componentNamed(m_dm, NormalizeName(name)).found) {
        messages().information(QLatin1Char('"') + name + QLatin1Char('"')
                               + QString::fromUtf8(SynonymIsComponentMessage));
        // The result is whatever dropTypedRow reports.
        return dropTypedRow();
    }
    try {
        list.edit();
        list.fieldByName(QStringLiteral("APELIDO")).setAsString(name);
        list.fieldByName(QStringLiteral("CODIGO")).setAsString(excipient("CODIGO"));
        list.fieldByName(QStringLiteral("GRUPO")).setAsString(excipient("GRUPO"));
        postChecked();
    } catch (const ExcipientRemoved &) {
        // A removed excipient is passed on to the caller and is not reported as a refused synonym.
        throw;
    } catch (const std::exception &) {
        messages().information(synonymNotStoredMessage(name, excipient("COMPONENTE")));
        // The edit is cancelled, so a refused name does not stay in the row.
        list.cancel();
    }
    // A stored row stays in the list, so success also returns false; only a row that went returns
    // true.
    return false;
}

void SynonymsPanel::beforeCleanUp()
{
    RecordSet &list = set();
    try {
        if (!text("APELIDO").isEmpty()) {
            // By position, so that a row removed never makes the pass skip the next.
            int row = 0;
            // A removed row keeps row where it is, so it points at the next row; a stored row
            // returns false and row moves on. Example: with three rows, if row 1 is removed, row
            // stays 1, which is now the former row 2.
            while (row < list.recordCount()) {
                list.moveToRow(row); // ends the edit the check left
                // Moving can end an edit that removes a row, which shrinks the count.
                if (row >= list.recordCount())
                    break;
                const QString name = text("APELIDO");
                // Blank or space-led names are removed without the check.
                if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
                    list.remove();
                else if (!GravaSinonimo())
                    ++row;
            }
        }
    } catch (...) {
        // Nothing here keeps the panel open.
    }
    // The list is closed even when the pass threw.
    list.close();
}
