// The manual window on a real manual database: its placement file, the
// subject's pages, paging, adding and deleting pages, the 1000 characters
// of a page.
#include "Installation.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/SqlText.h"
#include "help/ManualWindow.h"
#include "platform/Desktop.h"
#include "platform/InstallFolder.h"
#include "support/DataFixture.h"
#include "widgets/BoundControls.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {
class Manual : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        setBeepListener([this] { ++beeps; });
    }
    void TearDown() override
    {
        form.reset();
        setBeepListener({});
        DataFixture::TearDown();
    }
    QString placementFile() const { return installation->folder() + QLatin1String(PlacementFileName); }
    void writePlacement(const QByteArray &content)
    {
        QFile file(placementFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray placement()
    {
        QFile file(placementFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void addPage(const QString &subject, int page, const QString &text)
    {
        openManualDatabase(installation->folder())
            ->executeDirect(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"),
                            {subject, page, text});
    }
    // "page:text" of the subject's stored pages, by page.
    QStringList stored(const QString &subject)
    {
        auto db = openManualDatabase(installation->folder());
        QStringList pages;
        for (const auto &row :
             db->selectRows(QStringLiteral("select PAGINA, TEXTO from TUTORIAL where coalesce(ASSUNTO, '') = ")
                            + sqlQuoted(subject) + QStringLiteral(" order by PAGINA")))
            pages << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
        return pages;
    }
    TForm2 &open(const QString &subject)
    {
        form = std::make_unique<TForm2>(*dm, subject, installation->folder());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    void close() { form->close(); }
    int page() { return dm->Tutorial.fieldByName(QStringLiteral("PAGINA")).asInteger(); }
    QString text() { return form->DBRichEdit1->toPlainText(); }
    bool pageButtons() { return form->BitBtn1->isEnabled() && form->BitBtn2->isEnabled(); }

    std::unique_ptr<TForm2> form;
    int beeps = 0;
};

const QByteArray Heading = "POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n";

TEST_F(Manual, TheFirstUseCreatesThePlacementFileAndAnEmptyFirstPageIsStoredAtClosing)
{
    open(QStringLiteral("CÓDIGO"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manual do TELVORIM"));
    EXPECT_EQ(placement(), Heading
                               + "MARGEM SUPERIOR.......: 200\r\nMARGEM ESQUERDA.......: 300\r\n"
                                 "ALTURA................: 272\r\nLARGURA...............: 513\r\n");
    // The defaults, moved left onto the test's screen, 800 wide (they fit a 1024 by 768 one).
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
    EXPECT_EQ(form->frameGeometry(), QRect(287, 200, 513, 272));
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(dm->Tutorial.state(), DataSetState::Insert);
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->DBRichEdit1);
    EXPECT_TRUE(form->Aviso->isHidden());
    close();
    EXPECT_EQ(stored(QStringLiteral("CÓDIGO")), QStringList{"1:"});
    EXPECT_FALSE(dm->Tutorial.active());
}

TEST_F(Manual, TheWindowOpensWhereItWasLeft)
{
    open(QStringLiteral("DENSIDADE"));
    form->move(40, 30);
    form->resize(form->size() + QSize(100, 150));
    const QRect left = form->frameGeometry();
    // The controls follow the outer size.
    EXPECT_EQ(form->DBRichEdit1->size(), QSize(left.width() - 24, left.height() - 130));
    EXPECT_EQ(form->BitBtn1->y(), left.height() - 60);
    close();
    EXPECT_EQ(parsePlacement(placement()).placement,
              ManualPlacement({left.top(), left.left(), left.height(), left.width()}));
    EXPECT_TRUE(placement().contains("MARGEM SUPERIOR.......: 030\r\nMARGEM ESQUERDA.......: 040\r\n"));
    open(QStringLiteral("DENSIDADE"));
    EXPECT_EQ(form->frameGeometry(), left);
}

// A placement left on a larger screen, or one too small to use, never puts
// the manual (a modal window, with no Esc) out of reach: it opens wholly on
// the screen, at a size that fits it.
TEST_F(Manual, APlacementOffTheScreenOpensOnIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.topLeft(), QPoint(0, 0));
    const struct {
        const char *name;
        ManualPlacement stored; // top, left, height, width
        QRect outer;            // left, top, width, height
    } cases[] = {
        {"right of and below the screen", {5000, 6000, 272, 513}, {area.width() - 513, area.height() - 272, 513, 272}},
        {"above and left of it", {-500, -900, 300, 400}, {0, 0, 400, 300}},
        {"larger than the screen", {100, 100, 5000, 6000}, area},
        {"too small to use", {10, 20, 3, 1}, {20, 10, 513, 272}},
    };
    for (const auto &c : cases) {
        writePlacement(placementText(c.stored));
        open(QStringLiteral("NAVEGADOR"));
        EXPECT_EQ(form->frameGeometry(), c.outer) << c.name;
        // The controls lie in the window.
        EXPECT_LE(form->BitBtn1->geometry().bottom(), form->height()) << c.name;
        EXPECT_LE(form->BitBtn1->geometry().right(), form->width()) << c.name;
        close();
        EXPECT_EQ(parsePlacement(placement()).placement,
                  ManualPlacement({c.outer.top(), c.outer.left(), c.outer.height(), c.outer.width()}))
            << c.name;
    }
}

// Maximised (the title bar's button, a double click on it), the window
// keeps its normal placement: the whole screen was once saved and came back
// as a plain window twice the usual size.
TEST_F(Manual, AMaximisedWindowKeepsItsNormalPlacement)
{
    writePlacement(placementText({50, 60, 300, 500}));
    open(QStringLiteral("NAVEGADOR"));
    const QRect normal = form->frameGeometry();
    ASSERT_EQ(normal, QRect(60, 50, 500, 300));
    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry() != normal; }));
    close();
    EXPECT_EQ(parsePlacement(placement()).placement, ManualPlacement({50, 60, 300, 500}));
}

TEST_F(Manual, ThePlacementFileAsPeopleLeaveIt)
{
    const struct {
        const char *name;
        QByteArray content;
        QRect outer; // left, top, width, height
        bool complaint;
    } cases[] = {
        {"zero padded",
         Heading
             + "MARGEM SUPERIOR.......: 050\r\nMARGEM ESQUERDA.......: 060\r\n"
               "ALTURA................: 0300\r\nLARGURA...............: 600\r\n",
         {60, 50, 600, 300},
         false},
        {"reordered",
         "LARGURA...............: 640\r\nMARGEM ESQUERDA.......: 070\r\nALTURA................: 320\r\n"
         "MARGEM SUPERIOR.......: 080\r\n",
         {70, 80, 640, 320},
         false},
        {"a key missing",
         Heading + "MARGEM SUPERIOR.......: 090\r\nALTURA................: 330\r\nLARGURA...............: 450\r\n",
         {300, 90, 450, 330},
         false},
        {"malformed values",
         Heading
             + "MARGEM SUPERIOR.......: 1OO\r\nMARGEM ESQUERDA.......: 010\r\n"
               "ALTURA................: alto\r\nLARGURA...............: 660\r\n",
         {10, 200, 660, 272},
         true},
    };
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        writePlacement(c.content);
        open(QStringLiteral("NAVEGADOR"));
        EXPECT_EQ(form->frameGeometry(), c.outer) << c.name;
        ASSERT_EQ(shownMessages.shown.size(), c.complaint ? 1 : 0) << c.name;
        if (c.complaint) {
            EXPECT_TRUE(shownMessages.shown.first().startsWith(QStringLiteral("error: O arquivo ") + placementFile()));
            EXPECT_TRUE(shownMessages.shown.first().contains(QStringLiteral("ALTURA................: alto")));
        }
        close();
        // Closing writes the file anew, whole and readable.
        EXPECT_TRUE(parsePlacement(placement()).badLines.isEmpty()) << c.name;
        EXPECT_TRUE(placement().startsWith(Heading)) << c.name;
    }
}

TEST_F(Manual, PagesOneAtATimeAndAChangedPageIsStoredOnMoving)
{
    for (int p : {2, 1, 3})
        addPage(QStringLiteral("NAVEGADOR"), p, QStringLiteral("página %1").arg(p));
    addPage(QStringLiteral("OUTRO"), 1, QStringLiteral("de outro assunto"));
    open(QStringLiteral("NAVEGADOR"));
    EXPECT_EQ(text(), QStringLiteral("página 1"));
    EXPECT_EQ(dm->Tutorial.state(), DataSetState::Edit);
    EXPECT_TRUE(pageButtons());
    form->BitBtn2->click(); // the first page stays
    EXPECT_EQ(page(), 1);
    form->BitBtn1->click();
    EXPECT_EQ(text(), QStringLiteral("página 2"));
    form->DBRichEdit1->setFocus();
    form->DBRichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->DBRichEdit1, QStringLiteral(" revista"));
    form->BitBtn1->click();
    form->BitBtn1->click(); // the last page stays
    EXPECT_EQ(page(), 3);
    form->BitBtn2->click();
    EXPECT_EQ(text(), QStringLiteral("página 2 revista"));
    close();
    EXPECT_EQ(stored(QStringLiteral("NAVEGADOR")), (QStringList{"1:página 1", "2:página 2 revista", "3:página 3"}));
}

TEST_F(Manual, PastAThousandCharactersTheWarningBeepsAndOnlyAThousandAreStored)
{
    open(QStringLiteral("DENSIDADE"));
    // A line break is a character like any other.
    form->DBRichEdit1->insertPlainText(QString(998, QLatin1Char('a')) + QStringLiteral("\nb"));
    EXPECT_EQ(form->DBRichEdit1->toolTip(), QStringLiteral("1000"));
    EXPECT_TRUE(form->Aviso->isHidden());
    EXPECT_EQ(beeps, 0);
    // Typing goes on past the page's room, with the warning and a beep at each change.
    QTest::keyClicks(form->DBRichEdit1, QStringLiteral("cd"));
    EXPECT_EQ(form->DBRichEdit1->toolTip(), QStringLiteral("1002"));
    EXPECT_TRUE(form->Aviso->isVisible());
    EXPECT_EQ(beeps, 2);
    // The page's own menu keeps the excess in sight, to be cut and pasted on a new page.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                      form->DBRichEdit1->viewport()->mapTo(form.get(), QPoint(400, 60))); // beside the warning
    ASSERT_EQ(QApplication::activePopupWidget(), form->PopupMenu1);
    form->PopupMenu1->close();
    EXPECT_EQ(text().size(), 1002);
    EXPECT_TRUE(form->Aviso->isVisible());
    QTest::keyClick(form->DBRichEdit1, Qt::Key_Backspace);
    QTest::keyClick(form->DBRichEdit1, Qt::Key_Backspace);
    EXPECT_TRUE(form->Aviso->isHidden());
    EXPECT_EQ(beeps, 3);
    QTest::keyClicks(form->DBRichEdit1, QStringLiteral("xyz"));
    close();
    EXPECT_EQ(stored(QStringLiteral("DENSIDADE")),
              QStringList{QStringLiteral("1:") + QString(998, QLatin1Char('a')) + QStringLiteral("\nb")});
}

TEST_F(Manual, ANewPageAfterADeletionTakesTheHighestNumberPlusOne)
{
    for (int p : {1, 2, 3})
        addPage(QStringLiteral("PESQUISAR"), p, QStringLiteral("p%1").arg(p));
    open(QStringLiteral("PESQUISAR"));
    form->BitBtn1->click();
    form->Excluirpginacorrente1->trigger(); // page 2, without a question
    EXPECT_TRUE(shownMessages.shown.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("PESQUISAR")), (QStringList{"1:p1", "3:p3"}));
    form->Incluirnovapgina1->trigger();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(QApplication::focusWidget(), form->DBRichEdit1);
    QTest::keyClicks(form->DBRichEdit1, QStringLiteral("p4"));
    close();
    EXPECT_EQ(stored(QStringLiteral("PESQUISAR")), (QStringList{"1:p1", "3:p3", "4:p4"}));
}

TEST_F(Manual, ANewPageWhileTheFirstIsItselfNew)
{
    // The first page, new and not yet stored, is stored first (as closing
    // would store it), and the new page follows it.
    for (const char *typed : {"primeira", ""}) {
        const QString subject = QStringLiteral("MULTIPLICADOR ") + QLatin1String(typed);
        open(subject);
        QTest::keyClicks(form->DBRichEdit1, QLatin1String(typed));
        form->Incluirnovapgina1->trigger();
        EXPECT_EQ(page(), 2) << typed;
        EXPECT_TRUE(pageButtons()) << typed;
        close();
        EXPECT_EQ(stored(subject), (QStringList{QStringLiteral("1:") + QLatin1String(typed), "2:"})) << typed;
    }
}

TEST_F(Manual, DeletingTheOnlyPageLeavesNothingToWriteIn)
{
    addPage(QStringLiteral("TABELA"), 1, QStringLiteral("única"));
    open(QStringLiteral("TABELA"));
    EXPECT_FALSE(pageButtons());
    form->Excluirpginacorrente1->trigger();
    EXPECT_TRUE(form->DBRichEdit1->QPlainTextEdit::isReadOnly());
    form->Excluirpginacorrente1->trigger(); // nothing left to delete
    close();
    EXPECT_TRUE(shownMessages.shown.isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("TABELA")).isEmpty());
}

TEST_F(Manual, TheEmptySubjectFindsItsPageAgain)
{
    open(QString());
    QTest::keyClicks(form->DBRichEdit1, QStringLiteral("sem assunto"));
    close();
    open(QString());
    EXPECT_EQ(text(), QStringLiteral("sem assunto"));
    EXPECT_EQ(dm->Tutorial.state(), DataSetState::Edit);
    close();
    EXPECT_EQ(stored(QString()), QStringList{"1:sem assunto"});
}
} // namespace

namespace {
// Every operator of a workstation writes the placement file, whoever made it.
TEST_F(Manual, ThePlacementFileIsWritableByTheOperatorsGroup)
{
    QFile::remove(placementFile());
    const mode_t previous = ::umask(022);
    open(QStringLiteral("CÓDIGO"));
    close();
    ::umask(previous);
    EXPECT_TRUE(QFile::permissions(placementFile()) & QFileDevice::WriteGroup);
}

// A manual that cannot be opened says what to do, in Portuguese, and no
// empty manual window stays on the screen.
TEST_F(Manual, AManualThatCannotBeOpenedSaysWhatToDo)
{
    dm->manualDatabase.setParam(QStringLiteral("Database"),
                                installation->folder() + QStringLiteral("sem-acesso/TUTORIAL.BD"));
    form = std::make_unique<TForm2>(*dm, QStringLiteral("CÓDIGO"), installation->folder());
    form->show();
    QTRY_VERIFY(!shownMessages.shown.isEmpty());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(shownMessages.shown.size(), 1);
    EXPECT_TRUE(shownMessages.shown.at(0).startsWith(QStringLiteral("error: Não foi possível abrir o manual ")))
        << shownMessages.shown.at(0).toStdString();
    EXPECT_TRUE(shownMessages.shown.at(0).contains(QStringLiteral("grupo telvorim-operadores")));
}

// The manual's lock files go beside the manual, in a folder its group shares.
TEST(ManualLock, TheLockFolderLiesBesideTheManualAndIsSharedByItsGroup)
{
    const QByteArray saved = qgetenv("FIREBIRD_LOCK");
    qunsetenv("FIREBIRD_LOCK");
    QTemporaryDir dir;
    const QString shared = dir.path() + QStringLiteral("/manual");
    const QString programs = dir.path() + QStringLiteral("/programas/");
    QDir().mkpath(shared);
    QDir().mkpath(programs);
    ::chmod(QFile::encodeName(shared).constData(), 02770);
    QFile(shared + QStringLiteral("/TUTORIAL.BD")).open(QIODevice::WriteOnly);
    QFile::link(shared + QStringLiteral("/TUTORIAL.BD"), programs + QStringLiteral("TUTORIAL.BD"));
    const mode_t previous = ::umask(077);
    const QString folder = useManualLockFolder(programs);
    ::umask(previous);
    const QString used = qEnvironmentVariable("FIREBIRD_LOCK");
    qputenv("FIREBIRD_LOCK", saved);

    EXPECT_EQ(folder, QFileInfo(shared).canonicalFilePath() + QStringLiteral("/.firebird-lock"));
    EXPECT_EQ(used, folder);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(02770));
}
} // namespace

namespace {
// An installed register's folder holds a link to the placement file, which
// lives in the operators' folder and need not exist yet.
TEST(ManualPlacementFile, ALinkToAFileNotYetWrittenIsFollowed)
{
    QTemporaryDir dir;
    const QString shared = dir.path() + QStringLiteral("/manual/");
    const QString programs = dir.path() + QStringLiteral("/programas/");
    QDir().mkpath(shared);
    QDir().mkpath(programs);
    QFile::link(shared + QLatin1String(PlacementFileName), programs + QLatin1String(PlacementFileName));
    ::chmod(QFile::encodeName(programs).constData(), 0555); // like /usr/lib/telvorim
    EXPECT_NO_THROW(readPlacementFile(programs));
    ManualPlacement moved;
    moved.top = 10;
    EXPECT_NO_THROW(writePlacementFile(programs, moved));
    ::chmod(QFile::encodeName(programs).constData(), 0755);
    EXPECT_TRUE(QFileInfo(programs + QLatin1String(PlacementFileName)).isSymLink());
    EXPECT_EQ(readPlacementFile(programs).placement.top, 10);
}
} // namespace
