// Column values through the excipient set: exact decimals, the display
// format with the system's separators, texts as the server returns them.
// Built twice: under a Brazilian and under an English locale.
#include "data/DbError.h"
#include "support/DataFixture.h"

#include <QLocale>
#include <QVariant>

namespace {
// Fixture that starts every test on one excipient row, code 000001, with the set already open and
// in edit, so a test can set fields at once; any step that posts leaves edit, so the next change
// needs another edit.
class Fields : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The row goes straight into the table before the set opens, so the open reads it as the
        // only row; the queries below select without a where clause and rely on that single row.
        exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Talco', 'EXC')"));
        dm->Componentes.open();
        dm->Componentes.edit();
    }
    // Looks the field up by name on every call, so each use sees the set's current record.
    Field field(const char *name) { return dm->Componentes.fieldByName(QLatin1String(name)); }
    // Posts (which writes and re-reads) and returns the stored text of an expression.
    QString stored(const QString &expression)
    {
        dm->Componentes.post();
        // Reads the table directly after the post, so the result is what the server holds and not
        // what the set caches.
        return scalar(dm->mainDatabase, QStringLiteral("select %1 from COMPONEN").arg(expression)).toString();
    }
    // A number typed the way this machine's regional settings write it.
    static QString typed(QString text) { return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint()); }
};

// Each case gives the text typed in local notation, the server's cast of the stored value at the
// column's eight decimals, and what asString gives back with its trailing zeros dropped; for
// example "0.1" is stored as 0.10000000 and read back as "0.1".
TEST_F(Fields, DecimalsAreExactBothWays)
{
    const struct {
        const char *typedText;
        const char *storedText;
        const char *readBack;
    } cases[] = {
        {"1234567.12345678", "1234567.12345678", "1234567.12345678"},
        {"-0.00000001", "-0.00000001", "-0.00000001"},
        {"-1234.56785", "-1234.56785000", "-1234.56785"},
        {"0.1", "0.10000000", "0.1"},
        {"1", "1.00000000", "1"},
        {"2.000000005", "2.00000001", "2.00000001"}, // past the scale: half away from zero
        {"-2.000000005", "-2.00000001", "-2.00000001"},
    };
    // stored() posts, so every case has to put the row back in edit before setting the field.
    for (const auto &c : cases) {
        dm->Componentes.edit();
        // Under a locale whose decimal point is a comma, "-1234.56785" is typed as "-1234,56785".
        field("CUSTOUNITR").setAsString(typed(QLatin1String(c.typedText)));
        // The nine-decimal cases show the rounding: 2.000000005 keeps eight decimals as
        // 2.00000001, and its negative as -2.00000001, each away from zero.
        EXPECT_EQ(stored(QStringLiteral("cast(CUSTOUNITR as varchar(30))")), QLatin1String(c.storedText))
            << c.typedText;
        // Read after the post's re-read, so this checks the value that came back from the server,
        // written again with the local decimal point.
        EXPECT_EQ(field("CUSTOUNITR").asString(), typed(QLatin1String(c.readBack))) << c.typedText;
    }
    dm->Componentes.edit();
    // A letter inside the number is refused with RecordSetError when the field is set, not later
    // at post.
    EXPECT_THROW(field("CUSTOUNITR").setAsString(QStringLiteral("12a")), RecordSetError);
}

TEST_F(Fields, DisplayFormatGroupsThousandsWithFourDecimals)
{
    const QLocale locale = QLocale::system();
    // Guards that the process locale is the one the run asked for: an LC_ALL of "pt_BR.UTF-8" is
    // cut at the dot to "pt_BR" and must equal the system locale's name.
    ASSERT_EQ(locale.name(), qEnvironmentVariable("LC_ALL").section(QLatin1Char('.'), 0, 0));
    const QString group = locale.groupSeparator(), point = locale.decimalPoint();
    field("CUSTOUNITR").setAsString(typed(QStringLiteral("1234567.5")));
    // Four display decimals round 0.00005 to 0.0001, as the expectation below shows.
    field("QDEESTOQUE").setAsFloat(0.00005);
    field("MULTIPLICADOR").setAsFloat(2.5);
    // All three values are posted together, so the display texts below come from the re-read row.
    dm->Componentes.post();
    // Built from the locale's own separators: "1.234.567,5000" under a Brazilian locale and
    // "1,234,567.5000" under an English one.
    EXPECT_EQ(field("CUSTOUNITR").displayText(), QStringLiteral("1") + group + QStringLiteral("234") + group
                                                     + QStringLiteral("567") + point + QStringLiteral("5000"));
    EXPECT_EQ(field("QDEESTOQUE").displayText(), QStringLiteral("0") + point + QStringLiteral("0001"));
    // With no format the field shows only the digits it needs, so 2.5 keeps one decimal.
    EXPECT_EQ(field("MULTIPLICADOR").displayText(), QStringLiteral("2") + point + QStringLiteral("5")); // no format
    // ESTOQUECRITICO was never set; its null shows as empty text.
    EXPECT_EQ(field("ESTOQUECRITICO").displayText(), QString());
}

TEST_F(Fields, TextsKeepTheirBlanksAndTheirWindows1252Characters)
{
    // The three trailing blanks are part of the value and must survive the post.
    field("COMPONENTE").setAsString(QStringLiteral("Talco   "));
    // Every character here, the euro sign and the dash included, exists in Windows-1252, and the
    // CR LF pair must come back unchanged.
    field("FICHATECNICA").setAsString(QStringLiteral("Preço: 12 € — Müller\r\nSegunda linha"));
    field("CONDARMAZENA").setAsString(QStringLiteral("Ao abrigo da luz"));
    // NormalizeName keeps the blanks; the server returns them.
    EXPECT_EQ(stored(QStringLiteral("octet_length(COMPONENTE)")), QStringLiteral("8"));
    EXPECT_EQ(field("COMPONENTE").asString(), QStringLiteral("Talco   "));
    EXPECT_EQ(field("FICHATECNICA").asString(), QStringLiteral("Preço: 12 € — Müller\r\nSegunda linha"));
    // A zero difference between byte length and character length means every character, € and —
    // included, took a single byte on the server.
    EXPECT_EQ(scalar(dm->mainDatabase,
                     QStringLiteral("select octet_length(FICHATECNICA) - char_length(FICHATECNICA) from COMPONEN"))
                  .toInt(),
              0);

    // The earlier post left edit state; the refused set below must happen during an edit to test
    // the field and not the state.
    dm->Componentes.edit();
    try {
        // ℃ has no Windows-1252 code: the set raises DbError, whose server text names the
        // character set.
        field("CONDARMAZENA").setAsString(QStringLiteral("Guardar a 25 ℃"));
        FAIL() << "took a character outside Windows-1252";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.serverText().contains(QStringLiteral("Windows-1252")));
    }
    // The refused text does not replace the field's earlier value.
    EXPECT_EQ(field("CONDARMAZENA").asString(), QStringLiteral("Ao abrigo da luz"));
}

TEST_F(Fields, ReadingAsIntegerNeedsAWholeNumber)
{
    // LOTE takes any text; only reading it as an integer requires a whole number.
    field("LOTE").setAsString(QStringLiteral("12"));
    EXPECT_EQ(field("LOTE").asInteger(), 12);
    // Storing "12 B" succeeds; the refusal comes later, in asInteger.
    field("LOTE").setAsString(QStringLiteral("12 B"));
    try {
        field("LOTE").asInteger();
        FAIL();
    } catch (const RecordSetError &error) {
        // The message quotes the text exactly as stored, blank included.
        EXPECT_EQ(error.message(), QStringLiteral("'12 B' is not a valid integer value"));
    }
    EXPECT_EQ(field("CUSTOFIXO").asString(), QString()); // a missing value reads as empty text
    // A null field reads as 0.0 through asFloat.
    EXPECT_EQ(field("CUSTOFIXO").asFloat(), 0.0);
    field("TEMPOMANIP").setAsString(QStringLiteral("30"));
    // The lower-case name finds TEMPOMANIP, so field lookup ignores case.
    EXPECT_EQ(field("tempomanip").asInteger(), 30);
}

// What a text means is decided by the regional settings alone: a text whose
// separators do not fit them is refused, never read some other way.
TEST_F(Fields, NumbersAreReadByTheRegionalSettingsOnly)
{
    // A comma decimal point selects the Brazilian column of expectations; any other selects the
    // English one.
    const bool brazilian = QLocale::system().decimalPoint() == QLatin1String(",");
    const struct {
        const char *text;
        const char *brazil; // stored CUSTOUNITR, or nullptr when refused
        const char *english;
    } cases[] = {
        {"0.29", nullptr, "0.29000000"},
        {"0,29", "0.29000000", nullptr},
        {"1.234,5", "1234.50000000", nullptr},
        {"1,234.5", nullptr, "1234.50000000"},
        {"12.345.678,1", nullptr, nullptr}, // eight whole digits: beyond the column
        {"1.23,4", nullptr, nullptr},       // groups of three only
        {"1,23.4", nullptr, nullptr},
        {"1.23.456", nullptr, nullptr}, // a short group between two others
        {"1,23,456", nullptr, nullptr},
        {"1234.567", nullptr, "1234.56700000"}, // a separator after four digits groups nothing
        {"1234,567", "1234.56700000", nullptr},
        {"1.2345", nullptr, "1.23450000"},
        {"1,2345", "1.23450000", nullptr},
        {" -7 ", "-7.00000000", "-7.00000000"},
        {"+,5", "0.50000000", nullptr},
        {"1e3", nullptr, nullptr}, // no exponent in a decimal column
        {"--1", nullptr, nullptr},
        {"", "", ""}, // empty clears
    };
    for (const auto &c : cases) {
        // nullptr means this locale must refuse the text; the empty string means the field is
        // cleared, and the coalesce below turns that null into empty text.
        const char *expected = brazilian ? c.brazil : c.english;
        dm->Componentes.edit();
        // Setting 3 first gives every case a known value, so a refusal can be checked by finding
        // 3.00000000 still stored.
        field("CUSTOUNITR").setAsString(QStringLiteral("3"));
        if (expected) {
            // Under the Brazilian locale "1.234,5" reads the dot as a group mark and the comma as
            // the decimal point, giving 1234.50000000; "1.2345" is refused there because a group
            // must hold exactly three digits.
            field("CUSTOUNITR").setAsString(QLatin1String(c.text));
            EXPECT_EQ(stored(QStringLiteral("coalesce(cast(CUSTOUNITR as varchar(30)), '')")), QLatin1String(expected))
                << c.text;
        } else {
            // "12.345.678,1" is refused under both locales: its eight whole digits exceed the
            // seven the column holds.
            EXPECT_THROW(field("CUSTOUNITR").setAsString(QLatin1String(c.text)), RecordSetError) << c.text;
            EXPECT_EQ(stored(QStringLiteral("cast(CUSTOUNITR as varchar(30))")), QStringLiteral("3.00000000"))
                << c.text;
        }
    }
}

TEST_F(Fields, DecimalsRefuseWhatTheirColumnCannotHold)
{
    const QString point = QLocale::system().decimalPoint();
    // Seven nines before the point and eight after make the largest value the column holds.
    field("CUSTOUNITR").setAsString(QStringLiteral("9999999") + point + QStringLiteral("99999999"));
    EXPECT_EQ(stored(QStringLiteral("cast(CUSTOUNITR as varchar(30))")), QStringLiteral("9999999.99999999"));
    // Refused: eight whole digits either way, and nine decimals that round half away from zero to
    // 10000000.00000000, which no longer fits.
    const QString refused[] = {QStringLiteral("10000000"), QStringLiteral("-10000000"),
                               QStringLiteral("9999999") + point + QStringLiteral("999999995")};
    for (const QString &text : refused) {
        dm->Componentes.edit();
        try {
            field("CUSTOUNITR").setAsString(text);
            FAIL() << text.toStdString();
        } catch (const RecordSetError &error) {
            // The message starts with the refused text quoted and names the column; anything after
            // that is left free.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("'%1' is not a valid value for field 'CUSTOUNITR'").arg(text)))
                << error.message().toStdString();
        }
        // A huge double is refused for MULTIPLICADOR as well, while the same edit is still open.
        EXPECT_THROW(field("MULTIPLICADOR").setAsFloat(1e300), RecordSetError);
        // Posting after both refusals stores the earlier largest value unchanged.
        EXPECT_EQ(stored(QStringLiteral("cast(CUSTOUNITR as varchar(30))")), QStringLiteral("9999999.99999999"));
    }
}

// Stock figures are doubles: no scaled integer in between can wrap them.
TEST_F(Fields, FloatingPointColumnsKeepTheRangeOfADouble)
{
    const QLocale locale = QLocale::system();
    const struct {
        // Texts carry the local decimal point, replaced in at run time, while the value is the
        // plain double that text must give.
        QString text;
        double value;
    } cases[] = {
        {QStringLiteral("20000"), 20000.0},
        {QStringLiteral("9223,3721").replace(QLatin1Char(','), locale.decimalPoint()), 9223.3721},
        {QStringLiteral("10000"), 10000.0},
        {QStringLiteral("12345678901234567890"), 12345678901234567890.0},
        {QStringLiteral("-2,5E-7").replace(QLatin1Char(','), locale.decimalPoint()), -2.5e-7},
        {QStringLiteral("1e300"), 1e300},
    };
    for (const auto &c : cases) {
        dm->Componentes.edit();
        field("ESTOQUEMAXIMO").setAsString(c.text);
        dm->Componentes.post();
        // The read goes straight to the server and is compared to the exact double, with no
        // tolerance.
        EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select ESTOQUEMAXIMO from COMPONEN")).toDouble(), c.value)
            << c.text.toStdString();
        EXPECT_EQ(field("ESTOQUEMAXIMO").asFloat(), c.value) << c.text.toStdString();
    }
    dm->Componentes.edit();
    field("ESTOQUEMAXIMO").setAsString(QStringLiteral("20000"));
    // The display uses group marks and four decimals: "20.000,0000" under a Brazilian locale.
    EXPECT_EQ(field("ESTOQUEMAXIMO").displayText(), QStringLiteral("20") + locale.groupSeparator()
                                                        + QStringLiteral("000") + locale.decimalPoint()
                                                        + QStringLiteral("0000"));
    // What the field shows, read back, is the same number.
    field("ESTOQUEMAXIMO").setAsString(field("ESTOQUEMAXIMO").displayText());
    // The display text, group marks included, is parsed back to exactly 20000.
    EXPECT_EQ(field("ESTOQUEMAXIMO").asFloat(), 20000.0);
    // Refused: "1e999" overflows a double, "1,2,3.4" fits neither locale's grouping, "e5" has no
    // digits before the exponent, "1e" none after it, and "0x10" is hexadecimal.
    for (const char *bad : {"1e999", "1,2,3.4", "e5", "1e", "0x10"})
        EXPECT_THROW(field("ESTOQUEMAXIMO").setAsString(QLatin1String(bad)), RecordSetError) << bad;
    // None of the refused texts changed the value.
    EXPECT_EQ(field("ESTOQUEMAXIMO").asFloat(), 20000.0);
}
} // namespace
