/*
 * TForm2 is the manual window: a modal dialog that shows and edits the pages stored for one help
 * subject, one record of dm.Tutorial at a time, with the subject in DBEdit1 and the page text in
 * DBRichEdit1. Its first activation reads the saved placement, fits it to the owner's screen and
 * opens the subject's pages, inserting page 1 when there are none. Closing, by any path through
 * done, posts the current page, writes the placement back and closes the record set. A context
 * menu adds or deletes pages, the arrow buttons step between them, and setPageButtons keeps the
 * buttons and the memo's read-only state in step with the number of stored pages.
 */
#include "help/ManualWindow.h"

#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Statements.h"
#include "data/SqlText.h"
#include "platform/Desktop.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "widgets/BoundControls.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// These lines form the warning shown over the page when its text passes PageCapacity; the first
// and sixth are the headings, set in bold below.
const char *const WarningLines[] = {"PROBLEMA:",
                                    "Foi ultrapassado o limite de",
                                    "1000 caracteres por página.",
                                    "O texto excedente não será",
                                    "gravado no tutorial.",
                                    "SOLUÇAO:",
                                    "Crie uma nova página e ",
                                    "cole nela o texto excedente."};

constexpr int ButtonHeight = 25;

// Half of a width rounded to the nearest whole number, a half to the even one.
int halfToEven(int width)
{
    const int half = width / 2;
    if (width % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}
} // namespace

TForm2::TForm2(TDM &dm, const QString &helpSubject, const QString &installFolder, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_subject(helpSubject), m_folder(installFolder)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Manual do TELVORIM"));
    // Only the close button on the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QPalette background = palette();
    // The Light colour is painted only because autoFillBackground is set just below.
    background.setColor(QPalette::Window, QApplication::palette().color(QPalette::Light));
    setPalette(background);
    setAutoFillBackground(true);

    DBEdit1 = new BoundText(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(6, 6, 242, 51);
    DBEdit1->setAlignment(Qt::AlignCenter);
    DBEdit1->setWordWrap(true);
    DBEdit1->setTextFormat(Qt::PlainText);
    DBEdit1->bind(&dm.DS_Tutorial, QStringLiteral("ASSUNTO"));

    DBRichEdit1 = new BoundMemo(this);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setGeometry(6, 64, 489, 142);
    DBRichEdit1->setFrameStyle(QFrame::NoFrame);
    DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBRichEdit1->allowTextPastLength();
    DBRichEdit1->bind(&dm.DS_Tutorial, QStringLiteral("TEXTO"));
    // Each change of the text recounts its characters through DBRichEdit1Change.
    connect(DBRichEdit1, &QPlainTextEdit::textChanged, this, [this] { runGuarded([this] { DBRichEdit1Change(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Incluirnovapgina1 = PopupMenu1->addAction(QStringLiteral("Incluir nova página"));
    Incluirnovapgina1->setObjectName(QStringLiteral("Incluirnovapgina1"));
    Excluirpginacorrente1 = PopupMenu1->addAction(QStringLiteral("Excluir página corrente"));
    Excluirpginacorrente1->setObjectName(QStringLiteral("Excluirpginacorrente1"));
    connect(Incluirnovapgina1, &QAction::triggered, this, [this] { runGuarded([this] { Incluirnovapgina1Click(); }); });
    connect(Excluirpginacorrente1, &QAction::triggered, this,
            [this] { runGuarded([this] { Excluirpginacorrente1Click(); }); });
    DBRichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, so it is mapped from the viewport to
    // open the menu under the pointer.
    connect(DBRichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBRichEdit1->viewport()->mapToGlobal(at)); });

    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    BitBtn2->setGeometry(6, 212, 246, ButtonHeight);
    // Neither button is auto-default, so Enter in the dialog presses neither page button.
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    BitBtn1->setGeometry(249, 212, 246, ButtonHeight);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn2Click(); }); });

    Aviso = new QFrame(this);
    Aviso->setObjectName(QStringLiteral("Aviso"));
    Aviso->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Aviso->setAutoFillBackground(true);
    QPalette yellow = Aviso->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    yellow.setColor(QPalette::WindowText, Qt::black);
    Aviso->setPalette(yellow);
    auto *lines = new QVBoxLayout(Aviso);
    lines->setContentsMargins(8, 4, 8, 4);
    lines->setSpacing(0);
    for (const char *line : WarningLines) {
        auto *label = new QLabel(QString::fromUtf8(line), Aviso);
        label->setTextFormat(Qt::PlainText);
        // Comparing pointers is enough, since line runs over the same array.
        if (line == WarningLines[0] || line == WarningLines[5]) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        lines->addWidget(label);
    }
    Aviso->adjustSize();
    // The warning sits at the top-left over the subject box and stays hidden until the text is too
    // long.
    Aviso->move(6, 2);
    Aviso->hide();

    // This is the same size as ManualPlacement's defaults, kept until FormActivate applies the
    // saved placement.
    resize(513, 272);
}

TForm2::~TForm2() = default;

bool TForm2::event(QEvent *event)
{
    // Placement and pages are read once, when the window first becomes active.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // The base class handles the activation first. FormActivate then runs with the window
        // shown, so frameGeometry already includes the window manager's frame.
        const bool result = QDialog::event(event);
        runGuarded([this] { FormActivate(); });
        return result;
    }
    return QDialog::event(event);
}

void TForm2::FormActivate()
{
    PlacementReading reading;
    try {
        // When the file cannot be read or created, its message is shown and reading keeps the
        // default placement with no bad lines.
        reading = readPlacementFile(m_folder);
    } catch (const std::exception &error) {
        messages().error(QString::fromUtf8(error.what()));
    }
    if (!reading.badLines.isEmpty()) {
        const ManualPlacement defaults;
        messages().error(QStringLiteral("O arquivo %1 tem valores que não são números inteiros:\n%2\n"
                                        "A janela do manual usa para eles as medidas padrão"
                                        " (margem superior %3, margem esquerda %4, altura %5, largura %6).")
                             .arg(m_folder + QLatin1String(PlacementFileName), reading.badLines.join(QLatin1Char('\n')))
                             .arg(defaults.top)
                             .arg(defaults.left)
                             .arg(defaults.height)
                             .arg(defaults.width));
    }
    // The file keeps the outer measures of the window; the frame the window
    // manager adds is known now that the window is shown. The window lies
    // wholly on the register's screen, whatever the file says.
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    // Without a screen, an 800 by 600 area at the origin is assumed.
    const QRect area = owner->screen() ? owner->screen()->availableGeometry() : QRect(0, 0, 800, 600);
    const ManualPlacement p = fittedPlacement(reading.placement, area.left(), area.top(), area.width(), area.height());
    const QSize frame = frameExtra();
    move(p.left, p.top);
    // resize takes the inner size, so the frame is taken off. For example, a fitted 513 by 272
    // with a frame adding 8 and 31 gives 505 by 241. qMax keeps each side at least 1.
    resize(qMax(1, p.width - frame.width()), qMax(1, p.height - frame.height()));
    // The margins are noted right after placement, so a window maximised before any move or resize
    // still has them for currentPlacement.
    noteNormalFrame();

    RecordSet &pages = m_dm.Tutorial;
    pages.close();
    pages.setCommandText(Sql::manualPagesOf(m_subject));
    try {
        pages.open();
    } catch (const DbError &error) {
        // Usually a folder the operator may not use: say what to do, and
        // show no empty manual.
        messages().error(QString::fromUtf8(ManualUnavailableMessage)
                             .arg(m_folder + QLatin1String(ManualDatabaseFileName), error.serverText()));
        // reject goes through done, so FormClose still runs and the placement is still written.
        reject();
        return;
    }
    pages.first();
    if (pages.isEmpty()) {
        // A subject without pages starts with page 1 being inserted, and it is not stored until
        // posted.
        pages.append();
        pages.fieldByName(QStringLiteral("ASSUNTO")).setAsString(m_subject);
        pages.fieldByName(QStringLiteral("PAGINA")).setAsString(QStringLiteral("1"));
        DBRichEdit1->setFocus();
    }
    setPageButtons();
    pages.edit();
}

void TForm2::setPageButtons()
{
    const RecordSet &pages = m_dm.Tutorial;
    // A page being inserted is not yet stored, so it is left out of the count. One stored page
    // plus a new one counts as 1 and leaves both buttons off; two stored pages turn them on.
    const int stored = pages.active() ? pages.recordCount() - (pages.state() == DataSetState::Insert ? 1 : 0) : 0;
    BitBtn1->setEnabled(stored >= 2);
    BitBtn2->setEnabled(stored >= 2);
    // With no page left there is nothing to write in until one is added.
    DBRichEdit1->setReadOnly(!pages.active() || pages.isEmpty());
}

QSize TForm2::frameExtra() const
{
    // The difference is clamped at zero, so a window not yet framed takes nothing off.
    const QSize extra = frameGeometry().size() - size();
    return {std::max(extra.width(), 0), std::max(extra.height(), 0)};
}

bool TForm2::inNormalState() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void TForm2::noteNormalFrame()
{
    if (!inNormalState())
        return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // QRect's right and bottom are inclusive on both rectangles, so their differences give the
    // right and bottom border widths.
    m_normalFrame = QMargins(std::max(inner.left() - outer.left(), 0), std::max(inner.top() - outer.top(), 0),
                             std::max(outer.right() - inner.right(), 0), std::max(outer.bottom() - inner.bottom(), 0));
}

ManualPlacement TForm2::currentPlacement() const
{
    // Maximised, the window manager may drop the borders: the normal
    // measures take the frame they had.
    const QRect outer = inNormalState() ? frameGeometry() : normalGeometry().marginsAdded(m_normalFrame);
    // The values follow ManualPlacement's field order: top, left, height, width.
    return {outer.top(), outer.left(), outer.height(), outer.width()};
}

void TForm2::FormClose()
{
    RecordSet &pages = m_dm.Tutorial;
    try {
        // The page is posted before the set closes, so text typed since the last post is kept.
        pages.post();
    } catch (...) {
        // Whatever the database said, the window closes.
    }
    try {
        // The placement is written even when the post failed.
        writePlacementFile(m_folder, currentPlacement());
    } catch (const std::exception &error) {
        messages().error(QString::fromUtf8(error.what()));
    }
    // The set is closed last; the next manual window reopens it with its own subject's query.
    pages.close();
}

void TForm2::done(int result)
{
    if (!m_closed) {
        // m_closed makes FormClose run only once, even when done is called again.
        m_closed = true;
        runGuarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key keeps QDialog's own handling from rejecting the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Resizes and moves refresh the normal-state margins; in other states noteNormalFrame leaves
    // the last ones in place.
    noteNormalFrame();
    FormResize();
}

void TForm2::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    noteNormalFrame();
}

void TForm2::FormResize()
{
    const QRect outer = frameGeometry();
    const int h = outer.height();
    const int w = outer.width();
    const int w2 = halfToEven(w);
    // At the default 513 by 272, the memo gets 489 by 142, the same as in the constructor.
    DBRichEdit1->setGeometry(DBRichEdit1->x(), DBRichEdit1->y(), w - 24, h - 130);
    DBEdit1->setGeometry(DBEdit1->x(), DBEdit1->y(), w - 24, DBEdit1->height());
    // The buttons sit 60 above the bottom and share the width: at 513 wide, w2 is 256, each button
    // is 245 wide, and BitBtn1 starts at 248.
    BitBtn2->setGeometry(BitBtn2->x(), h - 60, w2 - 11, ButtonHeight);
    BitBtn1->setGeometry(w2 - 8, h - 60, w2 - 11, ButtonHeight);
}

void TForm2::DBRichEdit1Change()
{
    const int characters = int(DBRichEdit1->toPlainText().size());
    DBRichEdit1->setToolTip(QString::number(characters));
    // Only a count above PageCapacity warns, and each change made while over it beeps again.
    if (characters > PageCapacity) {
        systemBeep();
        Aviso->show();
        // The warning is raised so that it lies above the subject box and the memo.
        Aviso->raise();
    } else {
        Aviso->hide();
    }
}

void TForm2::Incluirnovapgina1Click()
{
    RecordSet &pages = m_dm.Tutorial;
    // The page being edited is stored (or, untouched and new, dropped)
    // before the highest number is read, so a new page never takes the
    // number of one just stored.
    pages.checkBrowseMode();
    DirectQuery &query = m_dm.SQLQueryTutorial;
    Sql::openHighestManualPage(query, m_subject);
    const QVariant highest = query.value(QStringLiteral("QdePaginas"));
    // No stored page gives a null value and page 1; a highest page of 3 gives 4.
    const int page = highest.isNull() ? 1 : highest.toInt() + 1;
    pages.append();
    pages.fieldByName(QStringLiteral("ASSUNTO")).setAsString(m_subject);
    pages.fieldByName(QStringLiteral("PAGINA")).setAsString(QString::number(page));
    // The new page is posted at once, so its number is taken before the operator types.
    pages.post();
    query.close();
    setPageButtons();
    DBRichEdit1->setFocus();
}

void TForm2::Excluirpginacorrente1Click()
{
    RecordSet &pages = m_dm.Tutorial;
    // With no open set or no page, there is nothing to delete.
    if (!pages.active() || pages.isEmpty())
        return;
    pages.remove();
    // Deleting the last page makes the memo read-only until a page is added.
    setPageButtons();
}

void TForm2::BitBtn1Click()
{
    // BitBtn1, with the right arrow, moves to the next page; BitBtn2, with the left arrow, moves
    // to the previous one.
    m_dm.Tutorial.next();
}

void TForm2::BitBtn2Click()
{
    m_dm.Tutorial.prior();
}
